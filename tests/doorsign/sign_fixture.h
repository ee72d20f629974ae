// A door sign on the headless host, for tests that call its screens directly.
#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "doorsign/display.h"
#include "doorsign/state.h"
#include "tests/harness/headless_host.h"

namespace signs_test {

// The headless host that also tells each animation pause, so a test can look
// at the screen in the middle of an effect.
class ObservedHost : public harness::HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  std::function<void(std::int64_t counts)> on_delay;

 protected:
  void sleep_us(std::int64_t us) override {
    HeadlessHost::sleep_us(us);
    if (on_delay) on_delay(us / platform::kMicrosecondsPerDelayCount);
  }
};

struct SignFixture : ::testing::Test {
  harness::TempDir dir;
  ObservedHost host{dir.path()};
  console::Console con{host};
  doorsign::DoorSign ds{con};

  ObservedHost& h() { return host; }
  // Keys scripted so far must all have been used.
  void expect_script_used() { EXPECT_TRUE(host.script_done()) << host.dump(); }
  // Idles until the running sign reaches frame f, or sleeps through it (the
  // screen is then as at frame f).
  harness::HeadlessHost& until_frame(int f) {
    return host.idle_until([this, f] { return doorsign::frame_shown(ds, host.monotonic_us()) == f; });
  }
};

}  // namespace signs_test
