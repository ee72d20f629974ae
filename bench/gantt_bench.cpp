// The screen Gantt chart with 2000 tasks: preparing the chart table, drawing
// the first screen, and scrolling a page or a line, in program time and in
// bytes to the terminal (16 colours).
#include <benchmark/benchmark.h>

#include <deque>

#include "platform/render.h"
#include "tests/tracker/gantt_fixture.h"
#include "tracker/gantt/screen.h"

namespace {

namespace key = platform::key;

// Keys come from a list (then F8); every present is rendered and counted,
// as the terminal host shows the screen before it waits for a key.
class CountingHost : public platform::Host {
 public:
  CountingHost() : platform::Host(platform::Settings{}), renderer_(platform::ColorDepth::Ansi16, platform::BlinkMode::Software) {}
  std::deque<platform::KeyCode> keys;
  std::uint64_t bytes = 0;
  std::uint64_t first_screen_bytes = 0;
  platform::DateTime now() override { return {}; }
  std::int64_t monotonic_us() override { return 0; }
  void reset() {
    renderer_.invalidate();
    bytes = first_screen_bytes = 0;
    first_ = true;
  }

 protected:
  platform::KeyCode read_key(std::int64_t) override {
    if (keys.empty()) return key::F(8);
    const platform::KeyCode k = keys.front();
    keys.pop_front();
    return k;
  }
  void present(bool) override {
    const std::size_t n = renderer_.frame(video(), true).size();
    if (n == 0) return;
    if (first_) first_screen_bytes = n, first_ = false;
    else bytes += n;
  }
  void sleep_us(std::int64_t) override {}

 private:
  platform::Renderer renderer_;
  bool first_ = true;
};

struct Chart {
  CountingHost host;
  console::Console con{host};
  tracker::Tracker t{con};
  tracker::CHART_TABLE chart;
  Chart() {
    t.tasks.allocate_blocks();
    chart.allocate_blocks(t.tasks.MAXIMUM_TASKS);
    gantt_test::add_tasks(t.tasks, gantt_test::many_tasks(2000));
    tracker::PREPARE_CHART_TABLE(t.tasks, chart, 0);
  }
  // Opens the chart on March 89, runs the keys and closes it.
  void run(std::deque<platform::KeyCode> keys) {
    host.reset();
    host.keys = std::move(keys);
    tracker::ChartOptions options;
    options.month = 3;
    options.year = 89;
    tracker::OPEN_CHART(t, chart, options);
  }
};

void BM_PrepareChartTable(benchmark::State& state) {
  Chart c;
  for (auto _ : state) benchmark::DoNotOptimize(tracker::PREPARE_CHART_TABLE(c.t.tasks, c.chart, 0));
  state.counters["rows"] = c.chart.ROW_COUNT;
}

void BM_FirstScreen(benchmark::State& state) {
  Chart c;
  for (auto _ : state) c.run({});
  state.counters["bytes"] = static_cast<double>(c.host.first_screen_bytes);
}

// Each iteration opens the chart and moves `range(0)` times with the key.
void scroll(benchmark::State& state, platform::KeyCode k) {
  Chart c;
  const int moves = static_cast<int>(state.range(0));
  for (auto _ : state) c.run(std::deque<platform::KeyCode>(static_cast<std::size_t>(moves), k));
  state.counters["bytes_per_move"] = static_cast<double>(c.host.bytes) / moves;
  state.counters["moves"] = moves;
}
void BM_PageDown(benchmark::State& state) { scroll(state, key::PgDn); }
void BM_LineDown(benchmark::State& state) { scroll(state, key::Down); }
void BM_MonthRight(benchmark::State& state) { scroll(state, key::Right); }

BENCHMARK(BM_PrepareChartTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageDown)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineDown)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MonthRight)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
