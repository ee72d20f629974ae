// Any bytes as a project file: LOAD_PROJECT never fails, leaves a table that
// keeps its promises (every task numbered, no line end inside a task, the
// order in place), and what a save writes loads back as the same tasks. The
// first byte chooses how many blocks of 100 tasks the table has, so that it
// also fills up.
//
// The round trip holds unless a task's item number starts with "E", "I" or
// "O" (such a line is skipped when read again), or its actual end is one the
// next load repairs again: more than one NUL (a load mends only the first),
// or a NUL mended into a date that was blank before and now gets its "/".
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/bench_host.h"
#include "console/attrmap.h"
#include "console/screen.h"
#include "platform/host.h"
#include "tracker/data/projfile.h"
#include "tracker/open_save.h"

namespace {

namespace fs = std::filesystem;
using namespace tracker;

// The benchmarks' host: every key an alert waits for comes at once, and time
// passes only in waits.
struct World : bench::Folder<> {
  console::ATTR_MAP map;
  PARAM_RECORD params;
  World() : Folder("project-fuzz") { params.current_project = "FUZZ.PJT"; }
  void write(const std::string& bytes) const {
    std::ofstream(dir / "FUZZ.PJT", std::ios::binary | std::ios::trunc) << bytes;
  }
};

#define check(condition)                                           \
  do {                                                             \
    if (!(condition)) {                                            \
      std::fprintf(stderr, "broken promise: %s\n", #condition);    \
      std::abort();                                                \
    }                                                              \
  } while (0)

bool round_trips(const TASK_TABLE& t) {
  for (int p = 1; p <= t.CURRENT_TASKS; ++p) {
    const TASK_RECORD& r = t.task(p);
    if (r.item[0] == 'E' || r.item[0] == 'I' || r.item[0] == 'O') return false;
    if (std::count(r.actual_end.begin(), r.actual_end.end(), '\0') > 0) return false;
    const bool empty_end = std::all_of(r.actual_end.begin(), r.actual_end.end(),
                                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
    if (!empty_end && r.actual_end[5] != '/') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static World world;
  if (size == 0) return 0;
  const int blocks = 1 + data[0] % kMaxBlocks;
  world.write(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

  TASK_TABLE table;
  table.allocate_blocks(blocks);
  const int n = LOAD_PROJECT(*world.con, world.map, world.params, table, 'N');
  check(n == table.CURRENT_TASKS && n >= 0 && n <= table.MAXIMUM_TASKS);
  for (int p = 1; p <= n; ++p) {
    check(table.order[static_cast<std::size_t>(p)] == p && !table.is_deleted(p));
    const TASK_RECORD& r = table.task(p);
    const std::string_view item(r.item.data(), r.item.size());
    check(item != "    " && item != "   0");
    check(item_number_value(item) <= table.LAST_ITEM_NUMBER);
    check(std::string_view(project_line(r)).find_first_of("\r\n\x1a") == std::string_view::npos);
  }
  const platform::DateTime date{.year = 2026, .month = 12, .day = 22};
  const std::string saved = project_bytes(table, kTrackerFile, kAllTasks, date);
  check(saved.size() == static_cast<std::size_t>(n) * 67);
  check(project_bytes(table, kDbase3File, kAllTasks, date).size() == 289 + static_cast<std::size_t>(n) * 66);
  if (!round_trips(table)) return 0;

  world.write(saved);
  TASK_TABLE again;
  again.allocate_blocks(blocks);
  check(LOAD_PROJECT(*world.con, world.map, world.params, again, 'N') == n);
  check(project_bytes(again, kTrackerFile, kAllTasks, date) == saved);
  return 0;
}
