#include <cstdio>
#include <exception>

#include "console/screen.h"
#include "platform/terminal_host.h"
#include "tracker/cli.h"
#include "tracker/mastermenu.h"

int main(int argc, char** argv) {
  try {
    // With arguments one report or chart is written for a script, without a terminal.
    if (argc > 1) return tracker::run_command_line(argc, argv);
    platform::TerminalHost host(platform::Settings::from_environment());
    console::Console con(host);
    return tracker::run_milepost(con);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "milepost: %s\n", e.what());
    return argc > 1 ? 2 : 1;
  }
}
