// The grid's tools on a project of 2000 tasks: the sort on eight keys, a
// search that wraps the whole list without a hit, the automatic adjustment of
// every task by 1, 10 and 97 years of work days (the dates lie in 1940-1941,
// so 97 years is the most the 1940-2039 window holds; a longer shift is
// refused), and a move of 1000 tasks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "dates/window.h"
#include "tracker/data/sort.h"
#include "tracker/grid/reschedule.h"
#include "tracker/grid/search.h"

namespace {

using namespace tracker;

struct Project {
  TASK_TABLE table;
  explicit Project(int n = kMaxTasks) {
    table.allocate_blocks();
    std::mt19937 rng(1);
    auto date = [&] {
      char text[9];
      std::snprintf(text, sizeof text, "%02d/%02d/%02d", 1 + static_cast<int>(rng() % 12),
                    1 + static_cast<int>(rng() % 28), 40 + static_cast<int>(rng() % 2));
      return std::string(text);
    };
    for (int p = 1; p <= n; ++p) {
      table.order[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(p);
      TASK_RECORD& r = table.record(p);
      store_field(r, column::ITEM, item_number_text(p));
      store_field(r, column::DESCRIPTION, "Task number " + std::to_string(rng() % 500));
      store_field(r, column::PRIORITY, std::string(1, static_cast<char>("ABCab"[rng() % 5])));
      store_field(r, column::RESPONSIBILITY, rng() % 2 ? "JDS" : "abe");
      store_field(r, column::SCHEDULED_START, date());
      store_field(r, column::SCHEDULED_END, date());
      store_field(r, column::ACTUAL_START, rng() % 2 ? date() : "        ");
      store_field(r, column::ACTUAL_END, rng() % 4 ? "        " : date());
    }
    table.CURRENT_TASKS = n;
  }
  void shuffle(std::mt19937& rng) {
    for (int p = table.CURRENT_TASKS; p > 1; --p)
      std::swap(table.order[static_cast<std::size_t>(p)],
                table.order[static_cast<std::size_t>(1 + static_cast<int>(rng() % static_cast<unsigned>(p)))]);
  }
};

void BM_SortEightKeys(benchmark::State& state) {
  Project project;
  std::mt19937 rng(2);
  for (auto _ : state) {
    state.PauseTiming();
    project.shuffle(rng);
    state.ResumeTiming();
    SORT_TASKS(project.table, 1, project.table.CURRENT_TASKS, {4, 3, 6, 5, 2, 7, 8, 1}, 'A');
  }
}
BENCHMARK(BM_SortEightKeys)->Unit(benchmark::kMillisecond);

void BM_SearchWrapsWithoutHit(benchmark::State& state) {
  Project project;
  for (auto _ : state) {
    auto hit = SCAN_TASKS(project.table, 'A', "NO SUCH TEXT", "11111111", {1000, 2, 1});
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_SearchWrapsWithoutHit)->Unit(benchmark::kMillisecond);

void BM_AutoAdjustAllTasks(benchmark::State& state) {
  Project project;
  const dates::WorkDayIndex index{dates::DateSettings{}};
  const int shift = static_cast<int>(state.range(0)) * 261;  // about a year of work days each
  bool forward = true;
  for (auto _ : state) {
    // Forth and back, so the dates stay inside the window.
    const AdjustResult r = AUTO_ADJUST(project.table, index, 1, project.table.CURRENT_TASKS, forward ? shift : -shift);
    if (r != AdjustResult::kDone) state.SkipWithError("a date left the window");
    forward = !forward;
  }
}
BENCHMARK(BM_AutoAdjustAllTasks)->Arg(1)->Arg(10)->Arg(97)->Unit(benchmark::kMillisecond);

void BM_WorkDayIndexRebuild(benchmark::State& state) {
  dates::DateSettings s;
  s.holiday_flags = std::string(26, 'Y');
  dates::derive_user_holidays(s);
  dates::WorkDayIndex index;
  for (auto _ : state) index.rebuild(s);
}
BENCHMARK(BM_WorkDayIndexRebuild)->Unit(benchmark::kMillisecond);

void BM_MoveThousandTasks(benchmark::State& state) {
  Project project;
  bool down = true;
  for (auto _ : state) {
    // 1..1000 to the end of the list, then back to the top.
    if (down) MOVE_TASKS(project.table, 1, 1000, kMaxTasks + 1);
    else MOVE_TASKS(project.table, 1001, 2000, 1);
    down = !down;
  }
}
BENCHMARK(BM_MoveThousandTasks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
