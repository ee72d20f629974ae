// milepost run from a script: one standard report or one Gantt chart of a
// project, written to a file or standard output, without a terminal. It
// reads MILEPOST.PRM and the project as the screens do and writes neither;
// it takes no network lock, so a project another tracker holds is read too.
#pragma once
#include "platform/clock.h"
#include "platform/dosfs.h"

namespace tracker {

// With the real folder and clock; argv[0] is the program. Returns the exit
// status: 0 done, 1 nothing to report or a refused output, 2 a wrong option
// or a file that cannot be read or written.
int run_command_line(int argc, char** argv);
// The same against a given file system and time (tests).
int run_command_line(int argc, char** argv, const platform::DosFs& fs, const platform::DateTime& now);

}  // namespace tracker
