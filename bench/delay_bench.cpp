// How closely a delay keeps its documented rate: each iteration is one
// DELAY of the given count, timed on the real clock with real sleeps.
#include <benchmark/benchmark.h>

#include "platform/host.h"

namespace {

class PacingHost : public platform::Host {
 public:
  PacingHost() : platform::Host(platform::Settings{}) {}
  platform::DateTime now() override { return platform::local_now(); }
  std::int64_t monotonic_us() override { return platform::monotonic_microseconds(); }

 protected:
  platform::KeyCode read_key(std::int64_t) override { return 0; }
  void present(bool) override {}
  void sleep_us(std::int64_t us) override { platform::sleep_microseconds(us); }
};

void BM_Delay(benchmark::State& state) {
  PacingHost host;
  const std::int64_t counts = state.range(0);
  std::int64_t total = 0;
  for (auto _ : state) {
    const std::int64_t t0 = platform::monotonic_microseconds();
    host.delay(counts);
    total += platform::monotonic_microseconds() - t0;
  }
  const double nominal = static_cast<double>(counts * platform::kMicrosecondsPerDelayCount);
  state.counters["nominal_us"] = nominal;
  state.counters["actual_us"] = static_cast<double>(total) / static_cast<double>(state.iterations());
  state.counters["error_pct"] = 100.0 * (state.counters["actual_us"] - nominal) / nominal;
}
// The menu spinner's pass, a sign's frame, and a wipe step.
BENCHMARK(BM_Delay)->Arg(2500)->Arg(4000)->Arg(10000)->Arg(20000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
