/*
 * Handles the command line, then runs the door sign on a terminal and turns an escaping exception
 * into a message and exit status 1.
 */
#include <cstdio>
#include <exception>

#include "console/screen.h"
#include "doorsign/menu.h"
#include "platform/cmdline.h"
#include "platform/terminal_host.h"

namespace {

constexpr platform::ProgramUsage kUsage = {
    "doorsign",
    "usage: doorsign [--help | --version]\n",
    "Shows an away message in large letters on the terminal until its owner\n"
    "ends it; passers-by leave notes with F1. Without options it starts on the\n"
    "screen, reading and writing its settings in \\DS.PRM (the root of drive C:).\n"
    "Exit status: 0 done, 2 a wrong option.\n"};

}  // namespace

int main(int argc, char** argv) {
  // A negative status means no option settled the run, so the screen starts.
  if (const int status = platform::only_standard_options(argc, argv, kUsage); status >= 0) return status;
  try {
    // Declared inside the try block, so both objects are destroyed before the handler prints.
    platform::TerminalHost host(platform::Settings::from_environment());
    console::Console con(host);
    return doorsign::run_doorsign(con);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "doorsign: %s\n", e.what());
    return 1;
  }
}
