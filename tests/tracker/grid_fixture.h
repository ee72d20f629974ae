// The update grid on the headless harness: a tracker with a project loaded
// from a temporary directory, a key script, and the cells, the cursor and
// the file read back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/headless_host.h"
#include "tracker/grid/grid.h"
#include "tracker/grid/utilities.h"
#include "tracker/open_save.h"
#include "tracker/state.h"

namespace grid_test {

namespace key = platform::key;

// A 65-character task line; dates as stored (MM/DD/YY or blank).
inline std::string line(int item, std::string description, std::string start = "", std::string end = "",
                        std::string actual_start = "", std::string actual_end = "") {
  description.resize(25, ' ');
  for (std::string* d : {&start, &end, &actual_start, &actual_end}) d->resize(8, ' ');
  return tracker::item_number_text(item) + description + "A" + "JDS" + start + end + actual_end + actual_start;
}

// One step of a script: a key, typed text, or the alert that must be up at
// the next key wait (acknowledged with a blank).
struct Act {
  std::vector<platform::KeyCode> keys;
  std::string alert;
};
inline Act K(platform::KeyCode k) { return {{k}, {}}; }
inline Act T(std::string_view text) {
  Act a;
  for (char c : text) a.keys.push_back(static_cast<unsigned char>(c));
  return a;
}
inline Act A(std::string message) { return {{}, std::move(message)}; }

struct GridFixture : ::testing::Test {
  harness::TempDir dir;
  harness::HeadlessHost host{dir.path()};
  console::Console con{host};
  tracker::Tracker t{con};

  GridFixture() {
    host.set_time(2026, 12, 22, 9, 30, 0);  // a Tuesday
    host.typing_pause(5);                   // screens that empty the key buffer still see the keys
    t.tasks.allocate_blocks();
    set_format('A');
    t.params.current_project = "TEST.PJT";
  }
  void set_format(char f) {
    t.params = tracker::LOAD_PARAMETERS(std::vector<std::string>{}, host.now());
    t.params.current_project = "TEST.PJT";
    t.params.date_settings.date_format = f;
    tracker::derive_parameters(t.params, host.now());
    t.STAMP = t.params.today.date_text;
    t.CALENDAR_DATE = t.params.today.date_text;
  }
  void load(const std::vector<std::string>& lines) {
    dir.write("TEST.PJT", platform::dos_text(lines));
    t.tasks.CURRENT_TASKS = tracker::LOAD_PROJECT(con, t.map, t.params, t.tasks, 'Y');
    t.project_loaded = true;
  }
  void script(const std::vector<Act>& acts) {
    for (const Act& a : acts) {
      if (!a.alert.empty()) expect_alert(a.alert);
      for (platform::KeyCode k : a.keys) host.key(k);
    }
  }
  void expect_alert(const std::string& message) {
    host.check([this, message] {
      const int w = std::max(15, static_cast<int>(message.size()));
      const int left = 40 - (w + 1) / 2;
      std::string shown = message;
      if (shown.size() < 15) shown.insert(0, (15 - shown.size()) / 2, ' ');
      shown.resize(static_cast<std::size_t>(w), ' ');
      EXPECT_EQ(host.text(11, left, w), shown) << host.dump();
    });
    host.key(' ');
  }
  // Runs the grid until the script ends; true when the user left it.
  bool run() {
    try {
      tracker::ACTIVITY_UPDATE(t);
      return true;
    } catch (const harness::ScriptEnded&) {
      return false;
    }
  }
  std::string cell(int position, int column) const {
    return tracker::GET_COLUMN(t.tasks, position, column, t.date_format());
  }
  std::string file() const { return dir.read("TEST.PJT"); }
};

}  // namespace grid_test
