/*
 * Runs the program on a terminal host and console, and turns an escaping standard exception into a
 * message and exit status 1.
 */
#include <cstdio>
#include <exception>

#include "console/screen.h"
#include "platform/terminal_host.h"
#include "tracker/mastermenu.h"

int main() {
  try {
    platform::TerminalHost host(platform::Settings::from_environment());
    console::Console con(host);
    return tracker::run_milepost(con);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "milepost: %s\n", e.what());
    return 1;
  }
}
