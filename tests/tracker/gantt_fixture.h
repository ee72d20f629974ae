// Nine tasks around March and April 1989 that show every kind of bar: the
// shared fixture of the Gantt chart's screen and print tests.
#pragma once
#include <string>
#include <vector>

#include "tests/tracker/task_fixture.h"
#include "tracker/data/tasks.h"

namespace gantt_test {

using FixtureTask = task_test::TaskFields;

inline const std::string kNone = "        ";

// In list order. Viewed from March 89 (monthly), row by row:
//  1 schedule 6-10 March, actual 8-16 March          ■─x─■-----x from column 20
//  2 schedule 6-17 March, actual 7-14 March          ■x──────x──■ from column 20
//  3 schedule 20-22 March, actual start and end 21   ■X■ from column 34
//  4 actual start 2 March, schedule 6-10 March       x   ■───■ from column 16
//  5 only a scheduled end, 24 March                  ■ at column 38
//  6 only a scheduled start, 13 March                nothing
//  7 schedule 27 March - 15 May                      ■ at 41, the line to 77
//  8 schedule June 1988                              all left of the window
//  9 schedule February 1990                          all right of it
inline std::vector<FixtureTask> nine_tasks() {
  return {
      {1, "Design review meeting", "A", "JDS", "03/06/89", "03/10/89", "03/08/89", "03/16/89"},
      {2, "Build prototype board", "B", "AB ", "03/06/89", "03/17/89", "03/07/89", "03/14/89"},
      {3, "One day test", "A", "de ", "03/20/89", "03/22/89", "03/21/89", "03/21/89"},
      {4, "Early start on parts", "C", "DE ", "03/06/89", "03/10/89", "03/02/89", kNone},
      {5, "Deadline only", "B", "DEF", kNone, "03/24/89", kNone, kNone},
      {6, "Start without end", "A", "JDS", "03/13/89", kNone, kNone, kNone},
      {7, "Long field trial", "C", "AB ", "03/27/89", "05/15/89", kNone, kNone},
      {8, "Last year's survey", "A", "JDS", "06/01/88", "06/30/88", "06/01/88", "06/29/88"},
      {9, "Next year's audit", "B", "DE ", "02/01/90", "02/10/90", kNone, kNone},
  };
}

// Appends the tasks to the table (blocks allocated by the caller).
inline void add_tasks(tracker::TASK_TABLE& table, const std::vector<FixtureTask>& tasks) {
  for (const FixtureTask& t : tasks) {
    const int p = task_test::append_task(table, t);
    table.deleted[p] = 0;
    if (t.item > table.LAST_ITEM_NUMBER) table.LAST_ITEM_NUMBER = t.item;
  }
}

// n tasks that repeat the nine, numbered 1..n.
inline std::vector<FixtureTask> many_tasks(int n) {
  const std::vector<FixtureTask> nine = nine_tasks();
  std::vector<FixtureTask> v;
  for (int i = 0; i < n; ++i) {
    FixtureTask t = nine[static_cast<std::size_t>(i % 9)];
    t.item = i + 1;
    t.description = "Task " + std::to_string(i + 1) + " " + t.description;
    v.push_back(t);
  }
  return v;
}

}  // namespace gantt_test
