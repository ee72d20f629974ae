// The update grid over a project of 2000 tasks: opening it, the keys a user
// presses most, F3 at the top of the list (the order shift) and a save. The
// keys go straight to the grid's key handler; the "bytes" counters are what
// the terminal receives for the screen change a key makes (16 colours).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_host.h"
#include "platform/host.h"
#include "platform/render.h"
#include "tracker/grid/grid.h"
#include "tracker/open_save.h"

namespace {

namespace fs = std::filesystem;
namespace key = platform::key;
using namespace tracker;

struct Bench : bench::Folder<> {
  std::unique_ptr<Tracker> t;
  std::unique_ptr<Grid> grid;
  platform::Renderer renderer{platform::ColorDepth::Ansi16, platform::BlinkMode::Software};

  explicit Bench(int tasks = kMaxTasks) : Folder("grid-bench") {
    t = std::make_unique<Tracker>(*con);
    t->params = LOAD_PARAMETERS(std::vector<std::string>{}, host->now());
    t->params.current_project = "BENCH.PJT";
    t->STAMP = t->CALENDAR_DATE = t->params.today.date_text;
    write_project("BENCH.PJT", tasks);
    t->tasks.allocate_blocks();
    t->tasks.CURRENT_TASKS = LOAD_PROJECT(*con, t->map, t->params, t->tasks, 'N');
    t->project_loaded = true;
    grid = std::make_unique<Grid>(*t);
    grid->enter();
    bytes();
  }
  // The terminal output since the last call.
  std::size_t bytes() { return renderer.frame(host->video(), true).size(); }
};

void BM_Open(benchmark::State& state) {
  Bench b;
  for (auto _ : state) b.grid->enter();
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

void BM_TypeCharacter(benchmark::State& state) {
  Bench b;
  b.grid->move_to(1000, kFirstEditColumn);
  b.bytes();
  std::size_t bytes = 0;
  char c = 'a';
  for (auto _ : state) {
    b.grid->cursor_col = kFirstEditColumn + 5;
    b.grid->handle_key(static_cast<platform::KeyCode>(c));
    c = c == 'z' ? 'a' : static_cast<char>(c + 1);
    state.PauseTiming();
    bytes += b.bytes();
    state.ResumeTiming();
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TypeCharacter)->Unit(benchmark::kMicrosecond);

void BM_PageDownUp(benchmark::State& state) {
  Bench b;
  b.grid->move_to(1000, kFirstEditColumn);
  b.bytes();
  std::size_t bytes = 0;
  bool down = true;
  for (auto _ : state) {
    b.grid->handle_key(down ? key::PgDn : key::PgUp);
    down = !down;
    state.PauseTiming();
    bytes += b.bytes();
    state.ResumeTiming();
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PageDownUp)->Unit(benchmark::kMicrosecond);

// Down on the grid's last row: the rows move up one and a new one comes in.
// Argument 0: a terminal that cannot move rows (every moved cell rewritten,
// as before the renderer moved them).
void BM_LineDownAtTheBottom(benchmark::State& state) {
  Bench b;
  platform::TerminalCaps caps;
  caps.scroll_region = caps.insert_delete_line = state.range(0) != 0;
  b.renderer = platform::Renderer(platform::ColorDepth::Ansi16, platform::BlinkMode::Software, false, caps);
  b.bytes();
  std::size_t bytes = 0;
  int left = 0;
  for (auto _ : state) {
    if (left == 0) {  // back near the top, the cursor on the last row
      state.PauseTiming();
      b.grid->move_to(100, kFirstEditColumn);
      for (int i = 0; i < 13; ++i) b.grid->handle_key(key::Down);
      b.bytes();
      left = 1800;
      state.ResumeTiming();
    }
    b.grid->handle_key(key::Down);
    --left;
    state.PauseTiming();
    bytes += b.bytes();
    state.ResumeTiming();
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LineDownAtTheBottom)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_EndHome(benchmark::State& state) {
  Bench b;
  bool end = true;
  for (auto _ : state) {
    b.grid->handle_key(end ? key::End : key::Home);
    end = !end;
  }
}
BENCHMARK(BM_EndHome)->Unit(benchmark::kMicrosecond);

// F3 on the first task shifts the whole order; the task is taken out again
// between the timed presses.
void BM_AddAtTop(benchmark::State& state) {
  Bench b(kMaxTasks - 1);
  auto& tasks = b.t->tasks;
  for (auto _ : state) {
    b.grid->handle_key(key::F(3));
    state.PauseTiming();
    for (int p = 1; p < tasks.CURRENT_TASKS; ++p) tasks.order[static_cast<std::size_t>(p)] = tasks.order[static_cast<std::size_t>(p + 1)];
    --tasks.CURRENT_TASKS;
    --tasks.LAST_ITEM_NUMBER;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddAtTop)->Unit(benchmark::kMicrosecond);

// F7 with a change: the whole save, its messages' waits on a fake clock (no
// real time) and the safe replace with its fsync included.
void BM_Save(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    b.t->tasks.PROJECT_MODIFIED = true;
    b.grid->handle_key(key::F(7));
  }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
