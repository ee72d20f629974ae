// Loading and saving a project of 2000 tasks, in the tracker's own format and
// as dBase III. The saves go through the safe write (a temporary file, fsync,
// rename, a flushed directory), so their time is mostly the disk's; the
// "bytes" figures are the same saves without the disk.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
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

struct Project : bench::Folder<> {
  console::ATTR_MAP map;
  PARAM_RECORD params;
  TASK_TABLE table;

  Project() : Folder("project-bench") {
    params.current_project = "BENCH.PJT";
    write_project("BENCH.PJT", kMaxTasks);
    table.allocate_blocks();
    LOAD_PROJECT(*con, map, params, table, 'N');
  }
};

void BM_Load(benchmark::State& state) {
  Project p;
  for (auto _ : state) benchmark::DoNotOptimize(LOAD_PROJECT(*p.con, p.map, p.params, p.table, 'N'));
  state.SetItemsProcessed(state.iterations() * kMaxTasks);
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

void BM_SaveInPlace(benchmark::State& state) {
  Project p;
  for (auto _ : state) {
    p.table.PROJECT_MODIFIED = true;
    SAVE_PROJECT(*p.con, p.map, p.params, p.table, 'R');
  }
  state.SetItemsProcessed(state.iterations() * kMaxTasks);
}
BENCHMARK(BM_SaveInPlace)->Unit(benchmark::kMicrosecond);

void BM_SaveDbase3(benchmark::State& state) {
  Project p;
  for (auto _ : state) {
    const std::string bytes = project_bytes(p.table, kDbase3File, kAllTasks, p.host->now());
    p.host->fs().write_file_atomic("BENCH.DBF", bytes);
  }
  state.SetItemsProcessed(state.iterations() * kMaxTasks);
}
BENCHMARK(BM_SaveDbase3)->Unit(benchmark::kMicrosecond);

// The bytes of the two saves alone: argument 1 the tracker's format, 3 dBase III.
void BM_SaveBytes(benchmark::State& state) {
  Project p;
  const auto type = static_cast<FileType>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(project_bytes(p.table, type, kAllTasks, p.host->now()));
  state.SetItemsProcessed(state.iterations() * kMaxTasks);
}
BENCHMARK(BM_SaveBytes)->Arg(kTrackerFile)->Arg(kDbase3File)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
