// A headless screen over a temporary directory, for the screen tests. A test
// may change `settings` and open the screen again: a fresh host and console
// (and tracker) on them.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "console/screen.h"
#include "tests/harness/headless_host.h"
#include "tracker/state.h"

namespace screen_test {

template <class Host = harness::HeadlessHost>
struct HeadlessScreen : ::testing::Test {
  harness::TempDir dir;
  platform::Settings settings = harness::headless_settings(dir.path());
  std::unique_ptr<Host> host;
  std::unique_ptr<console::Console> con;

  // The clock set to this time; keys come 5 ms apart, so that screens that
  // empty the key buffer still see them.
  void open_screen(int year, int month, int day, int hour, int minute) {
    con.reset();
    host = std::make_unique<Host>(dir.path(), settings);
    con = std::make_unique<console::Console>(*host);
    host->set_time(year, month, day, hour, minute, 0);
    host->typing_pause(5);
  }
  harness::HeadlessHost& h() { return *host; }
};

// The same with a tracker on the console.
struct TrackerScreen : HeadlessScreen<> {
  std::unique_ptr<tracker::Tracker> t;

  void open_tracker(int year, int month, int day, int hour, int minute) {
    t.reset();
    open_screen(year, month, day, hour, minute);
    t = std::make_unique<tracker::Tracker>(*con);
  }
};

}  // namespace screen_test
