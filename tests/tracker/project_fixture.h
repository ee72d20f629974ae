// A tracker with a headless screen, a temporary current directory, default
// settings and a full-sized task table, for the project file tests.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/attrmap.h"
#include "console/screen.h"
#include "tests/harness/headless_host.h"
#include "tracker/data/params.h"
#include "tracker/data/projfile.h"
#include "tracker/data/tasks.h"
#include "tracker/open_save.h"

namespace project_test {

// A task line of 65 characters; the dates in file order.
inline std::string task_line(int item, const std::string& description, const std::string& actual_end = "        ",
                             const std::string& actual_start = "        ") {
  std::string desc = description;
  desc.resize(25, ' ');
  return tracker::item_number_text(item) + desc + "A" + "JDS" + "11/30/26" + "12/04/26" + actual_end + actual_start;
}

// n numbered lines; every third one completed.
inline std::vector<std::string> numbered_lines(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i)
    lines.push_back(task_line(i, "Task number " + std::to_string(i), i % 3 == 0 ? "12/10/26" : "        ",
                              "12/01/26"));
  return lines;
}

struct ProjectFixture : ::testing::Test {
  harness::TempDir dir;
  harness::HeadlessHost host{dir.path()};
  console::Console con{host};
  console::ATTR_MAP map;
  tracker::PARAM_RECORD params;
  tracker::TASK_TABLE table;

  ProjectFixture() {
    table.allocate_blocks();
    params.current_project = "TEST.PJT";
  }
  void write_project(const std::vector<std::string>& lines, const std::string& name = "TEST.PJT") {
    dir.write(name, platform::dos_text(lines));
  }
  int load(char lock_mode = 'Y') { return tracker::LOAD_PROJECT(con, map, params, table, lock_mode); }
  std::string line_at(int position) const { return tracker::project_line(table.task(position)); }
  std::string item_at(int position) const { return tracker::GET_COLUMN(table, position, tracker::column::ITEM, 'A'); }

  // The alert box with this message is on the screen at the next key wait;
  // a key then acknowledges it.
  void expect_alert(const std::string& message) {
    host.check([this, message] {
      const int w = std::max(15, static_cast<int>(message.size()));
      const int left = 40 - (w + 1) / 2;
      EXPECT_EQ(host.text(11, left, w), message + std::string(static_cast<std::size_t>(w) - message.size(), ' '))
          << host.dump();
      EXPECT_EQ(host.text(13, 32, 15), " PRESS ANY KEY ");
    });
    host.key(' ');
  }
  void expect_file_error(int error) {
    host.check([this, error] {
      const std::string text = "FILE ERROR - " + std::to_string(error) + ", PRESS ANY KEY:";
      EXPECT_EQ(host.text(22, 0, 80), text + std::string(80 - text.size(), ' ')) << host.dump();
      EXPECT_TRUE(host.attrs_are(22, 0, 80, 0x0C));
    });
    host.key(' ');
  }
};

}  // namespace project_test
