// The list sort: key columns, direction, case, blank dates, the century, the
// Shell sort's own order of equal keys, ranges, and giving the order back.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "dates/window.h"
#include "tests/tracker/task_fixture.h"
#include "tracker/data/sort.h"

namespace {

using tracker::column::ITEM;

struct Task {
  int item;
  std::string priority;
  std::string start;  // MM/DD/YY as stored
  // The default lets the case lists give just item, priority and start date.
  std::string description = "X";
};

struct Table {
  tracker::TASK_TABLE t;
  explicit Table(const std::vector<Task>& tasks) {
    t.allocate_blocks();
    for (const Task& task : tasks)
      task_test::append_task(t, {.item = task.item,
                                 .description = task.description,
                                 .priority = task.priority,
                                 .scheduled_start = task.start});
  }
  // Reads the item numbers by list position, from 1 to CURRENT_TASKS, so the result shows the
  // order the sort left; an empty table gives an empty vector.
  std::vector<int> items() const {
    std::vector<int> v;
    for (int p = 1; p <= t.CURRENT_TASKS; ++p) v.push_back(tracker::item_number_value(tracker::GET_COLUMN(t, p, ITEM, 'A')));
    return v;
  }
};

struct SortCase {
  // Becomes the suffix of the generated test's name, so it must be unique in the suite and hold no
  // spaces or punctuation.
  const char* name;
  std::vector<Task> tasks;
  tracker::SortKeys keys;
  char direction;
  // Positions in the list, counted from 1 and both included: 2 and 4 over items 5 4 3 2 1 sort
  // just the middle three, giving 5 2 3 4 1.
  int first, last;
  std::vector<int> expected;
};

class SortTable : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortTable, GivesTheOrder) {
  const SortCase& c = GetParam();
  Table table(c.tasks);
  tracker::SORT_TASKS(table.t, c.first, c.last, c.keys, c.direction);
  EXPECT_EQ(table.items(), c.expected);
}

// The item number in the later keys settles ties, so a and A, which rank as equal, come out in
// item order.
const tracker::SortKeys kByPriority = {3, 1, 1, 1, 1, 1, 1, 1};
// Ascending, a blank date comes first, then 45, 99 and 00, since the year 00 counts as later than
// 99.
const tracker::SortKeys kByStart = {5, 1, 1, 1, 1, 1, 1, 1};

INSTANTIATE_TEST_SUITE_P(
    Cases, SortTable,
    ::testing::Values(
        SortCase{"MixedCasePrioritiesTieByItem",
                 {{4, "B", ""}, {3, "a", ""}, {2, "A", ""}, {1, "a", ""}}, kByPriority, 'A', 1, 4, {1, 2, 3, 4}},
        SortCase{"BlankDatesFirstThenAcrossTheCentury",
                 {{1, "A", "01/05/00"}, {2, "A", "12/30/99"}, {3, "A", "  /  /  "}, {4, "A", "06/01/45"}},
                 kByStart, 'A', 1, 4, {3, 4, 2, 1}},
        SortCase{"Descending",
                 {{1, "A", "01/05/00"}, {2, "A", "12/30/99"}, {3, "A", "  /  /  "}}, kByStart, 'D', 1, 3, {1, 2, 3}},
        SortCase{"OnlyTheRange",
                 {{5, "A", ""}, {4, "A", ""}, {3, "A", ""}, {2, "A", ""}, {1, "A", ""}},
                 tracker::kItemNumberKeys, 'A', 2, 4, {5, 2, 3, 4, 1}},
        SortCase{"RangeClampedToTheList",
                 {{3, "A", ""}, {2, "A", ""}, {1, "A", ""}}, tracker::kItemNumberKeys, 'A', 0, 9, {1, 2, 3}},
        SortCase{"OneTask", {{7, "A", ""}}, kByPriority, 'A', 1, 1, {7}},
        SortCase{"EmptyList", {}, kByPriority, 'A', 1, 0, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SortTasks, ShellSortTieOrderDiffersFromAStableSort) {
  // All four tie on the priority; a swap across the gap 3 reverses 1 and 4.
  Table table({{1, "B", ""}, {2, "A", ""}, {3, "A", ""}, {4, "A", ""}});
  // Repeating the priority key leaves no item number to break ties. Exchanging positions 1 and 4
  // turns B A A A into A A A B, which puts item 4 ahead of 2 and 3; a stable sort would give 2 3 4
  // 1.
  tracker::SORT_TASKS(table.t, 1, 4, {3, 3, 3, 3, 3, 3, 3, 3}, 'A');
  EXPECT_EQ(table.items(), (std::vector<int>{4, 2, 3, 1}));
}

TEST(SortTasks, TwoThousandTasksComeOutSortedAndOrderIsGivenBack) {
  // The fixed seed gives the same tasks on every run.
  std::mt19937 rng(7);
  std::vector<Task> tasks;
  for (int i = 1; i <= 2000; ++i) {
    // Stopping at day 28 keeps the date valid in every month.
    const int yy = static_cast<int>(rng() % 100), mm = 1 + static_cast<int>(rng() % 12), dd = 1 + static_cast<int>(rng() % 28);
    char start[9];
    std::snprintf(start, sizeof start, "%02d/%02d/%02d", mm, dd, yy);
    tasks.push_back({i, std::string(1, static_cast<char>('A' + rng() % 3)), rng() % 10 ? start : "  /  /  "});
  }
  Table table(tasks);
  // Positions start at 1, so entry 0 is skipped.
  std::vector<std::int16_t> before(table.t.order.begin() + 1, table.t.order.begin() + 2001);
  {
    // The inner block ends the guard's life before the last check, so the sorted order has to be
    // examined inside it.
    tracker::ListOrderGuard guard(table.t);
    tracker::SORT_TASKS(table.t, 1, 2000, {5, 3, 1, 1, 1, 1, 1, 1}, 'A');
    std::vector<std::int16_t> sorted(table.t.order.begin() + 1, table.t.order.begin() + 2001);
    std::vector<std::int16_t> perm = sorted;
    std::sort(perm.begin(), perm.end());
    std::vector<std::int16_t> identity(2000);
    std::iota(identity.begin(), identity.end(), 1);
    // Equality with 1 to 2000 proves that the sort neither lost nor repeated an entry.
    ASSERT_EQ(perm, identity);
    for (int p = 2; p <= 2000; ++p) {
      // Joins the fields in the order of the sort keys 5, 3, 1, so one string comparison checks
      // all three; this relies on each field having a constant width.
      const auto key = [&](int q) {
        const auto& r = table.t.task(q);
        return dates::windowed_date_key(tracker::stored_field(r, 5), 'A') + std::string(tracker::stored_field(r, 3)) +
               std::string(tracker::stored_field(r, 1));
      };
      ASSERT_LE(key(p - 1), key(p)) << p;
    }
  }
  EXPECT_EQ(std::vector<std::int16_t>(table.t.order.begin() + 1, table.t.order.begin() + 2001), before);
}

}  // namespace
