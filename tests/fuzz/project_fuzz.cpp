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

#include "console/attrmap.h"
#include "console/screen.h"
#include "platform/host.h"
#include "tracker/projfile.h"
#include "tracker/save.h"

namespace {

namespace fs = std::filesystem;
using namespace tracker;

// Every key an alert waits for comes at once; time passes only in waits.
class FuzzHost : public platform::Host {
 public:
  explicit FuzzHost(platform::Settings s) : platform::Host(std::move(s)) {}
  platform::DateTime now() override {
    // 22 December 2026 from 10:00 on; a day is more than any run needs.
    const std::int64_t s = 36'000 + us_ / 1'000'000;
    return {.year = 2026, .month = 12, .day = 22, .hour = static_cast<int>(s / 3600 % 24),
            .minute = static_cast<int>(s / 60 % 60), .second = static_cast<int>(s % 60)};
  }
  std::int64_t monotonic_us() override { return us_; }

 protected:
  platform::KeyCode read_key(std::int64_t) override { return platform::key::Enter; }
  void present(bool) override {}
  void sleep_us(std::int64_t us) override { us_ += us; }

 private:
  std::int64_t us_ = 0;
};

struct World {
  fs::path dir;
  std::unique_ptr<FuzzHost> host;
  std::unique_ptr<console::Console> con;
  console::ATTR_MAP map;
  PARAM_RECORD params;
  World() {
    char tmpl[] = "/tmp/project-fuzz-XXXXXX";
    dir = ::mkdtemp(tmpl);
    platform::Settings s;
    s.drives['C' - 'A'] = dir;
    s.current_directory = dir;
    host = std::make_unique<FuzzHost>(s);
    con = std::make_unique<console::Console>(*host);
    params.current_project = "FUZZ.PJT";
  }
  ~World() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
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
