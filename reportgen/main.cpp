#include <cstdio>
#include <exception>

#include "console/screen.h"
#include "platform/terminal_host.h"
#include "reportgen/cli.h"
#include "reportgen/state.h"

int main(int argc, char** argv) {
  try {
    // With arguments one report runs for a script, without a terminal.
    if (argc > 1) return reportgen::run_command_line(argc, argv);
    platform::TerminalHost host(platform::Settings::from_environment());
    console::Console con(host);
    return reportgen::run_mileview(con);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mileview: %s\n", e.what());
    return 2;
  }
}
