// The Gantt chart written for a disk file: 2000 tasks over 12 periods,
// monthly (a day per column, 411 columns a line) and annual (a week per
// column, 671 columns), plain and extended, with and without grids. The
// figures are the text's making; the file is then written whole through
// the atomic replace, which the project benchmark measures.
#include <benchmark/benchmark.h>

#include <string>

#include "tracker/gantt/output.h"

namespace {

using namespace tracker;

struct Chart {
  TASK_TABLE tasks;
  CHART_TABLE chart;
  Chart() {
    tasks.allocate_blocks();
    tasks.CURRENT_TASKS = kMaxTasks;
    for (int p = 1; p <= kMaxTasks; ++p) {
      tasks.order[p] = static_cast<std::int16_t>(p);
      TASK_RECORD& t = tasks.record(p);
      t.clear();
      store_field(t, column::ITEM, item_number_text(p));
      store_field(t, column::DESCRIPTION, "Task number " + std::to_string(p));
      store_field(t, column::RESPONSIBILITY, p % 2 ? "JDS" : "MKL");
      // Starts spread over the year, a week to two months long, half of them begun.
      const int start = dates::serial_of_date("01/02/27", 'A') + (p * 7) % 330;
      store_field(t, column::SCHEDULED_START, dates::date_of_serial(start, 'A'));
      store_field(t, column::SCHEDULED_END, dates::date_of_serial(start + 7 + p % 53, 'A'));
      if (p % 2) store_field(t, column::ACTUAL_START, dates::date_of_serial(start + p % 5, 'A'));
    }
    chart.allocate_blocks();
    PREPARE_CHART_TABLE(tasks, chart, dates::serial_of_date("12/22/26", 'A'));
  }
};

Chart& chart() {
  static Chart c;
  return c;
}

void disk_chart(benchmark::State& state) {
  const bool annual = state.range(0) != 0, extended = state.range(1) != 0, grids = state.range(2) != 0;
  ChartPrint c;
  c.destination = Destination::Disk;
  c.annual = annual;
  c.start_month = 1;
  c.start_year = 27;
  c.periods = 12;
  c.responsibility = "   ";
  c.today = "12/22/26";
  c.extended = extended;
  c.vertical_grid = c.horizontal_grid = c.show_weekends = grids && !annual;
  c.page_breaks = true;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = chart_text(c, chart().chart, chart().tasks);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

BENCHMARK(disk_chart)
    ->ArgNames({"annual", "extended", "grids"})
    ->Args({0, 0, 0})
    ->Args({0, 1, 1})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
