// The standard reports over a project of 2000 tasks: the RESPONSIBILITY LIST
// built and written to a disk file (through the atomic replace), and the
// ACTIVITY LIST scrolled on the screen with every present rendered as the
// terminal host does (at most every 2 ms unless the program is about to
// wait); the screen's pace is slept on a clock that does not wait, so the
// time is the program's own and the counters give the bytes to the terminal.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_host.h"
#include "console/attrmap.h"
#include "console/screen.h"
#include "platform/clock.h"
#include "platform/render.h"
#include "tracker/reports/reports.h"

namespace {

namespace fs = std::filesystem;
using namespace tracker;

// No keys; presents are rendered and counted; the clock is the real one
// plus the time the program would have slept.
class BenchHost : public platform::Host {
 public:
  explicit BenchHost(platform::Settings s)
      : platform::Host(std::move(s)), renderer_(platform::ColorDepth::Ansi16, platform::BlinkMode::Software) {}
  platform::DateTime now() override {
    return {.year = 2026, .month = 12, .day = 22, .hour = 10, .minute = 0, .second = 0};
  }
  std::int64_t monotonic_us() override { return platform::monotonic_microseconds() + slept_us_; }
  std::uint64_t bytes = 0, frames = 0;

 protected:
  platform::KeyCode read_key(std::int64_t) override { return 0; }
  void present(bool urgent) override {
    const std::int64_t now = monotonic_us();
    if (!urgent && now - last_present_us_ < 2'000) return;
    const std::string out = renderer_.frame(video(), true);
    if (out.empty()) return;
    bytes += out.size();
    ++frames;
    last_present_us_ = now;
  }
  void sleep_us(std::int64_t us) override { slept_us_ += us; }

 private:
  platform::Renderer renderer_;
  std::int64_t last_present_us_ = -1'000'000;
  std::int64_t slept_us_ = 0;
};

struct Project : bench::Folder<BenchHost> {
  console::ATTR_MAP map;
  PARAM_RECORD params;
  TASK_TABLE table;

  Project() : Folder("reports-bench") {
    derive_parameters(params, host->now());
    table.allocate_blocks();
    const char* people[] = {"JDS", "TMK", "ALR", "BOB", "KIM"};
    for (int i = 1; i <= kMaxTasks; ++i) {
      const int p = ++table.CURRENT_TASKS;
      table.order[p] = static_cast<std::int16_t>(p);
      TASK_RECORD& r = table.task(p);
      store_field(r, column::ITEM, item_number_text(i));
      store_field(r, column::DESCRIPTION, "Task number " + std::to_string(i));
      store_field(r, column::PRIORITY, std::string(1, static_cast<char>('A' + i % 3)));
      store_field(r, column::RESPONSIBILITY, people[(i * 7) % 5]);
      store_field(r, column::SCHEDULED_START, "11/30/26");
      store_field(r, column::SCHEDULED_END, (i % 2 ? "12/04/26" : "01/15/27"));
      if (i % 3 == 0) store_field(r, column::ACTUAL_END, "12/10/26");
    }
  }
};

void BM_ResponsibilityListLines(benchmark::State& state) {
  Project p;
  ReportOptions o;
  for (auto _ : state) {
    auto lines = REPORT_LINES(p.table, p.params, p.params.today.date_text, 1, o);
    benchmark::DoNotOptimize(lines.data());
  }
}
BENCHMARK(BM_ResponsibilityListLines)->Unit(benchmark::kMillisecond);

void BM_ResponsibilityListToDisk(benchmark::State& state) {
  Project p;
  ReportOptions o;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto lines = REPORT_LINES(p.table, p.params, p.params.today.date_text, 1, o);
    int error = 0;
    auto out = platform::open_text_output(p.host->printers(), p.host->fs(), "RESP.TXT", error);
    if (error || !out) state.SkipWithError("open failed");
    const WriteResult r = write_report_output(*p.con, *out, lines);
    if (r.error || out->close()) state.SkipWithError("write failed");
    bytes = fs::file_size(p.dir / "RESP.TXT");
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ResponsibilityListToDisk)->Unit(benchmark::kMillisecond);

void BM_ActivityListToScreen(benchmark::State& state) {
  Project p;
  ReportOptions o;
  o.destination = Destination::Screen;
  std::uint64_t bytes = 0, frames = 0;
  std::size_t line_count = 1;
  for (auto _ : state) {
    p.host->bytes = p.host->frames = 0;
    const auto lines = REPORT_LINES(p.table, p.params, p.params.today.date_text, 5, o);
    line_count = lines.size();
    p.con->CLEAR_WINDOW(p.map[0x06], 0, 0, 24, 79);
    write_report_screen(*p.con, p.map, lines);
    p.host->flush();
    bytes = p.host->bytes;
    frames = p.host->frames;
  }
  state.counters["terminal_bytes"] = static_cast<double>(bytes);
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["bytes_per_line"] = static_cast<double>(bytes) / static_cast<double>(line_count);
}
BENCHMARK(BM_ActivityListToScreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
