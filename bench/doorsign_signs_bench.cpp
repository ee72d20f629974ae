// What a word sign writes to the terminal: PAGE ME runs one whole cycle of
// its timeline (extra message, visitor prompt, form preview, page 2) on a
// host with a fake clock that renders every present as the terminal host
// would. Each iteration is one cycle; the counters give the output bytes
// per frame and per wipe step. Argument 0: 16 colours, 1: 24-bit colour.
#include <benchmark/benchmark.h>

#include "console/screen.h"
#include "doorsign/signs.h"
#include "doorsign/state.h"
#include "platform/render.h"

namespace {

namespace key = platform::key;

// Presents are rendered and counted; time passes only in delays.
class CountingHost : public platform::Host {
 public:
  CountingHost(platform::ColorDepth depth, const doorsign::DoorSign* ds)
      : platform::Host(platform::Settings{}), renderer_(depth, platform::BlinkMode::Software), ds_(ds) {}
  void watch(const doorsign::DoorSign* ds) { ds_ = ds; }

  platform::DateTime now() override {
    platform::DateTime t;
    t.year = 2026, t.month = 12, t.day = 22, t.hour = 10;
    t.minute = static_cast<int>(now_us_ / 60'000'000 % 60);
    t.second = static_cast<int>(now_us_ / 1'000'000 % 60);
    return t;
  }
  std::int64_t monotonic_us() override { return now_us_; }

  std::uint64_t frame_bytes = 0, frames = 0;
  std::uint64_t wipe_bytes = 0, wipe_steps = 0;
  std::uint64_t other_bytes = 0;
  std::int64_t cycle_us = 0;

 protected:
  platform::KeyCode read_key(std::int64_t) override {
    if (!started_) {
      started_ = true;
      return key::F(1);  // the dialog: show the sign
    }
    // Once the frame counter has gone round, the cycle is over.
    if (ds_->frame >= 1199) seen_end_ = true;
    if (seen_end_ && ds_->frame < 1199) {
      cycle_us = now_us_;
      return 'x';
    }
    return 0;
  }
  void present(bool urgent) override {
    // The terminal host shows at most every 2 ms unless it is about to wait.
    if (!urgent && now_us_ - last_present_us_ < 2'000) return;
    const std::string out = renderer_.frame(video(), true);
    pending_ += out.size();
    if (!out.empty()) last_present_us_ = now_us_;
  }
  void sleep_us(std::int64_t us) override {
    const std::int64_t counts = us / platform::kMicrosecondsPerDelayCount;
    const int f = ds_->frame;
    const bool wipe_frame = f == 100 || f == 500 || f == 600 || f == 1200;
    if (counts == 10000) {
      frame_bytes += pending_;
      ++frames;
    } else if (wipe_frame && (counts == 15000 || counts == 8000 || counts == 20000 || counts == 4000)) {
      wipe_bytes += pending_;
      ++wipe_steps;
    } else {
      other_bytes += pending_;
    }
    pending_ = 0;
    now_us_ += us;
  }

 private:
  platform::Renderer renderer_;
  const doorsign::DoorSign* ds_;
  std::int64_t now_us_ = 0, last_present_us_ = -1'000'000;
  std::uint64_t pending_ = 0;
  bool started_ = false, seen_end_ = false;
};

void BM_PageMeCycle(benchmark::State& state) {
  const auto depth = state.range(0) ? platform::ColorDepth::TrueColor : platform::ColorDepth::Ansi16;
  std::uint64_t frame_bytes = 0, frames = 0, wipe_bytes = 0, wipe_steps = 0, other = 0;
  std::int64_t cycle_us = 0;
  for (auto _ : state) {
    CountingHost host(depth, nullptr);
    console::Console con(host);
    doorsign::DoorSign ds(con);
    host.watch(&ds);
    ds.answers.extra_message[doorsign::kPageMe - 1] = "BACK AT THREE";
    doorsign::SHOW_SIGN(ds, doorsign::kPageMe);
    frame_bytes += host.frame_bytes;
    frames += host.frames;
    wipe_bytes += host.wipe_bytes;
    wipe_steps += host.wipe_steps;
    other += host.other_bytes;
    cycle_us += host.cycle_us;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["bytes_per_frame"] = static_cast<double>(frame_bytes) / static_cast<double>(frames);
  state.counters["bytes_per_wipe_step"] = static_cast<double>(wipe_bytes) / static_cast<double>(wipe_steps);
  state.counters["bytes_per_cycle"] = static_cast<double>(frame_bytes + wipe_bytes + other) / n;
  state.counters["cycle_s"] = static_cast<double>(cycle_us) / n / 1e6;
  state.counters["bytes_per_s"] =
      static_cast<double>(frame_bytes + wipe_bytes + other) / (static_cast<double>(cycle_us) / 1e6);
}
BENCHMARK(BM_PageMeCycle)->ArgName("truecolor")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
