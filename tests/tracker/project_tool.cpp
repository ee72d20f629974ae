// A small tracker for the tests that need real processes, run in the
// directory that holds TEST.PJT:
//   project_tool save [N]   loads the project, changes every task, saves in
//                           place (N times)
//   project_tool reload N   loads the project N times, read-only, as a
//                           colleague's tracker does; "reloaded" when all went well
//   project_tool lock [who] waits for a byte on stdin, loads with the network
//                           lock, prints "locked" or "read-only" (with who: and
//                           the holder), leaves at end of stdin
//   project_tool hold   in a terminal: loads with the lock, shows "HOLDING",
//                       leaves the project on a key
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "console/attrmap.h"
#include "console/screen.h"
#include "platform/terminal_host.h"
#include "tests/harness/headless_host.h"
#include "tracker/data/projfile.h"
#include "tracker/open_save.h"

namespace {

using namespace tracker;

int save(console::Console& con, const console::ATTR_MAP& map, PARAM_RECORD& params, TASK_TABLE& table) {
  const int n = LOAD_PROJECT(con, map, params, table, 'N');
  for (int p = 1; p <= n; ++p) {
    std::string d = GET_COLUMN(table, p, column::DESCRIPTION, 'A');
    std::reverse(d.begin(), d.end());
    PUT_COLUMN(table, p, column::DESCRIPTION, d, 'A');
  }
  table.deleted[static_cast<std::size_t>(table.order[1])] = 1;
  table.PROJECT_MODIFIED = true;
  return SAVE_PROJECT(con, map, params, table, 'R') == SaveOutcome::kWritten ? 0 : 1;
}

int reload(console::Console& con, const console::ATTR_MAP& map, PARAM_RECORD& params, TASK_TABLE& table, int n) {
  for (int i = 0; i < n; ++i) {
    // A failure shows its box, which waits for a key the script does not have: the tool ends there.
    if (LOAD_PROJECT(con, map, params, table, 'N') == 0) return 1;
    table.PROJECT_READ_ONLY = false;
  }
  std::puts("reloaded");
  return 0;
}

int lock(console::Console& con, const console::ATTR_MAP& map, PARAM_RECORD& params, TASK_TABLE& table, bool who) {
  char go;
  if (::read(STDIN_FILENO, &go, 1) != 1) return 2;
  LOAD_PROJECT(con, map, params, table, 'Y');
  std::string said = table.PROJECT_READ_ONLY ? "read-only" : "locked";
  if (who && table.PROJECT_READ_ONLY) said += " " + table.lock_holder;
  said += "\n";
  if (::write(STDOUT_FILENO, said.data(), said.size()) < 0) return 2;
  while (::read(STDIN_FILENO, &go, 1) > 0) {
  }
  SAVE_PROJECT(con, map, params, table, 'U');
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  PARAM_RECORD params;
  params.current_project = "TEST.PJT";
  params.network = 'Y';
  console::ATTR_MAP map;
  TASK_TABLE table;
  table.allocate_blocks();
  if (mode == "hold") {
    platform::TerminalHost host(platform::Settings::from_environment());
    console::Console con(host);
    LOAD_PROJECT(con, map, params, table, 'Y');
    con.WRITE_AT(0, 0, table.PROJECT_READ_ONLY ? "HOLDING READ ONLY" : "HOLDING");
    con.WAIT_KEY();
    SAVE_PROJECT(con, map, params, table, 'U');
    return 0;
  }
  const std::filesystem::path here = std::filesystem::current_path();
  harness::HeadlessHost host(here, harness::headless_settings(here));
  console::Console con(host);
  const std::string arg = argc > 2 ? argv[2] : "";
  if (mode == "save") {
    for (int i = 0, n = arg.empty() ? 1 : std::stoi(arg); i < n; ++i)
      if (save(con, map, params, table) != 0) return 1;
    return 0;
  }
  if (mode == "reload") return reload(con, map, params, table, std::stoi(arg));
  if (mode == "lock") return lock(con, map, params, table, arg == "who");
  std::fprintf(stderr, "usage: project_tool save [N] | reload N | lock [who] | hold\n");
  return 2;
}
