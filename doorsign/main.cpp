/*
 * Runs the door sign on the terminal; a std::exception ends it with a message on stderr and status
 * 1.
 */
#include <cstdio>
#include <exception>

#include "console/screen.h"
#include "doorsign/menu.h"
#include "platform/terminal_host.h"

int main() {
  try {
    platform::TerminalHost host(platform::Settings::from_environment());
    console::Console con(host);
    return doorsign::run_doorsign(con);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "doorsign: %s\n", e.what());
    return 1;
  }
}
