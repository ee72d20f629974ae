// Task tables for the printed chart's tests: tasks in March and April 1989
// whose bars show the printed rules of a row (lines from the left edge, the
// late line), and numbered fillers. The goldens use the charts' shared
// nine-task fixture (gantt_fixture.h).
#pragma once
#include <string>
#include <vector>

#include "tracker/data/tasks.h"
#include "tracker/gantt/model.h"

namespace gantt_test {

// A task line: dates as scheduled start, scheduled end, actual start, actual end (MM/DD/YY or "").
inline std::string line(int item, std::string description, char priority, std::string responsibility,
                        std::string s1, std::string s2, std::string a1, std::string a2) {
  auto date = [](std::string d) {
    d.resize(8, ' ');
    return d;
  };
  description.resize(25, ' ');
  responsibility.resize(3, ' ');
  return tracker::item_number_text(item) + description + priority + responsibility + date(s1) + date(s2) +
         date(a2) + date(a1);
}

inline const std::vector<std::string>& print_cases() {
  static const std::vector<std::string> lines = {
      line(1, "Late finish", 'A', "DE", "03/06/89", "03/10/89", "03/08/89", "03/16/89"),
      line(2, "Inside the schedule", 'A', "JDS", "03/06/89", "03/17/89", "03/07/89", "03/14/89"),
      line(3, "Done on one day", 'B', "de", "03/20/89", "03/22/89", "03/21/89", "03/21/89"),
      line(4, "Started early, still open", 'A', "DEF", "03/06/89", "03/09/89", "03/02/89", ""),
      line(5, "Runs past April", 'B', "JDS", "04/20/89", "05/10/89", "", ""),
      line(6, "Only a scheduled end", 'A', "DE", "", "03/24/89", "", ""),
      line(7, "Only an actual end", 'A', "MKL", "03/20/89", "03/24/89", "", "03/23/89"),
      line(8, "Start without an end", 'B', "DE", "03/10/89", "", "", ""),
      line(9, "No dates yet", 'B', "DEF", "", "", "", ""),
  };
  return lines;
}

// n tasks of one week each, from 6 March 1989 on.
inline std::vector<std::string> filler_tasks(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back(line(i, "Task " + std::to_string(i), 'A', "DE", "03/06/89", "03/10/89", "", ""));
  return lines;
}

inline void fill_table(tracker::TASK_TABLE& table, const std::vector<std::string>& lines) {
  if (table.MAXIMUM_TASKS == 0) table.allocate_blocks();
  table.CURRENT_TASKS = static_cast<int>(lines.size());
  for (int i = 1; i <= table.CURRENT_TASKS; ++i) {
    table.record(i) = tracker::record_from_line(lines[static_cast<std::size_t>(i - 1)]);
    table.order[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
    table.deleted[static_cast<std::size_t>(i)] = 0;
  }
}

}  // namespace gantt_test
