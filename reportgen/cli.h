// mileview run from a script: one report from a saved definition, no terminal.
#pragma once

namespace reportgen {

// argv without the program name is argv[1..argc-1]; returns the exit status:
// 0 done, 1 a usage error, 2 a file that cannot be read or written.
int run_command_line(int argc, char** argv);

}  // namespace reportgen
