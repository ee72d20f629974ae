// A small tracker for the tests that need real processes, run in the
// directory that holds TEST.PJT:
//   project_tool save   loads the project, changes every task, saves in place
//   project_tool lock   waits for a byte on stdin, loads with the network lock,
//                       prints "locked" or "read-only", leaves at end of stdin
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

int lock(console::Console& con, const console::ATTR_MAP& map, PARAM_RECORD& params, TASK_TABLE& table) {
  char go;
  if (::read(STDIN_FILENO, &go, 1) != 1) return 2;
  LOAD_PROJECT(con, map, params, table, 'Y');
  const char* said = table.PROJECT_READ_ONLY ? "read-only\n" : "locked\n";
  if (::write(STDOUT_FILENO, said, std::strlen(said)) < 0) return 2;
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
  if (mode == "save") return save(con, map, params, table);
  if (mode == "lock") return lock(con, map, params, table);
  std::fprintf(stderr, "usage: project_tool save | lock | hold\n");
  return 2;
}
