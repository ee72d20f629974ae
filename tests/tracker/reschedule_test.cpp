// The automatic adjustment (the shift between two starts, the dates it moves
// and the ones it leaves) and the move of a block of tasks in the list.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "tests/tracker/task_fixture.h"
#include "tracker/grid/reschedule.h"

namespace {

using tracker::column::SCHEDULED_END;
using tracker::column::SCHEDULED_START;

// Turns an MM/DD/YY literal into its day number. The two-digit years run from 40 to 39: in the
// cases below 01/01/40 is the first day of the window and 12/31/39 the last.
int serial(const char* mmddyy) { return dates::serial_of_date(mmddyy, 'A'); }

struct Table {
  tracker::TASK_TABLE t;
  // Each task: scheduled start, scheduled end (MM/DD/YY as stored); item numbers 1, 2, ...
  explicit Table(const std::vector<std::pair<std::string, std::string>>& dates) {
    // The blocks are allocated before the first task goes in. Each item number is the count so far
    // plus one, so a task's item equals its first position. The start is stored as the actual
    // start too, which later shows whether that column was touched.
    t.allocate_blocks();
    for (const auto& [start, end] : dates)
      task_test::append_task(
          t, {.item = t.CURRENT_TASKS + 1, .scheduled_start = start, .scheduled_end = end, .actual_start = start});
  }
  // n tasks with empty dates, told apart by their item numbers alone; enough for the moves, which
  // look only at the order.
  explicit Table(int n) : Table(std::vector<std::pair<std::string, std::string>>(static_cast<std::size_t>(n))) {}
  // p is a position in the list, counted from 1, not a storage slot.
  std::string field(int p, int c) const { return std::string(tracker::stored_field(t.task(p), c)); }
  // The item numbers read in list order. As tasks start out as 1, 2, 3, the result shows directly
  // where each one went.
  std::vector<int> items() const {
    std::vector<int> v;
    for (int p = 1; p <= t.CURRENT_TASKS; ++p)
      v.push_back(tracker::item_number_value(tracker::GET_COLUMN(t, p, tracker::column::ITEM, 'A')));
    return v;
  }
};

// --- the shift ---------------------------------------------------------------

struct ShiftCase {
  const char* name;
  const char* old_start;
  const char* new_start;
  const char* work_days;
  // Signed: negative when the new start lies before the old one.
  int shift;
};
void PrintTo(const ShiftCase& c, std::ostream* os) { *os << c.name; }

class AdjustShift : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(AdjustShift, CountsWorkDaysBetweenTheStarts) {
  const ShiftCase& c = GetParam();
  dates::DateSettings s;
  s.work_days = c.work_days;
  // The index is built from the settings, so the work days have to be in place before this line.
  const dates::WorkDayIndex index(s);
  EXPECT_EQ(tracker::adjust_shift(index, serial(c.old_start), serial(c.new_start)), c.shift);
}

// The shift is the calendar days less the non-work days strictly between the two starts; the
// starts themselves are not tested. Friday 01/06/89 to Monday 01/09/89 is 3 days less Saturday and
// Sunday, so 1. Friday to Saturday is 1 as well, with nothing in between to take off. 12/30/99 to
// 01/04/00 is 5 less the weekend, so 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdjustShift,
    ::testing::Values(ShiftCase{"SameDay", "01/02/89", "01/02/89", "NYYYYYN", 0},
                      ShiftCase{"MondayToWednesday", "01/02/89", "01/04/89", "NYYYYYN", 2},
                      ShiftCase{"FridayToMonday", "01/06/89", "01/09/89", "NYYYYYN", 1},
                      ShiftCase{"FridayToSaturday", "01/06/89", "01/07/89", "NYYYYYN", 1},
                      ShiftCase{"Backwards", "01/04/89", "01/02/89", "NYYYYYN", -2},
                      ShiftCase{"AcrossTheYearEnd", "12/30/88", "01/02/89", "NYYYYYN", 1},
                      ShiftCase{"AcrossTheCentury", "12/30/99", "01/04/00", "NYYYYYN", 3},
                      ShiftCase{"BackAcrossTheCentury", "01/04/00", "12/30/99", "NYYYYYN", -3},
                      ShiftCase{"SevenDayWeek", "12/25/99", "01/01/00", "YYYYYYY", 7},
                      ShiftCase{"TheWholeWindow", "01/01/40", "12/31/39", "YYYYYYY", 36524}),
    [](const auto& p) { return std::string(p.param.name); });

// C calendar days less the non-work days strictly between, counted day by day.
TEST(AdjustShift, AgreesWithCountingDayByDayUnderRandomSettings) {
  // A fixed seed gives the same settings and dates on each run, so a failure can be repeated.
  std::mt19937 rng(11);
  for (int round = 0; round < 8; ++round) {
    dates::DateSettings s;
    for (char& c : s.work_days) c = rng() % 3 ? 'Y' : 'N';
    for (char& c : s.holiday_flags) c = rng() % 2 ? 'Y' : 'N';
    s.user_holidays[0] = "12/31/99";
    s.user_holidays[1] = "01/03/**";
    // Has to follow the two holiday texts and come before the index, so that the index and the
    // day-by-day count work from the same settings.
    dates::derive_user_holidays(s);
    const dates::WorkDayIndex index(s);
    for (int i = 0; i < 200; ++i) {
      const int a = static_cast<int>(rng() % dates::kWindowDays);
      // The second date lies at most 730 days to either side of the first (0 to 1460, less 730),
      // then is held inside the window.
      const int b = std::clamp(a + static_cast<int>(rng() % 1461) - 730, 0, dates::kWindowDays - 1);
      const int e = std::min(a, b), l = std::max(a, b);
      // Counts from the earlier date to the later; the sign is put back in the comparison. For
      // equal dates the loop does not run and 0 is expected.
      int expected = l - e;
      for (int d = e + 1; d < l; ++d) {
        int yy = 0, yday = 0;
        dates::year_day_of_serial(d, yy, yday);
        if (!dates::IS_WORK_DAY(yy, yday, dates::weekday_of(yy, yday), s)) --expected;
      }
      ASSERT_EQ(tracker::adjust_shift(index, a, b), b < a ? -expected : expected)
          << dates::date_of_serial(a, 'A') << " -> " << dates::date_of_serial(b, 'A') << " " << s.work_days;
    }
  }
}

// --- AUTO ADJUST ---------------------------------------------------------------

struct AdjustCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> tasks;
  // The marks are list positions and may come in either order; the row after the last task is
  // allowed too.
  int mark_a, mark_b, shift;
  tracker::AdjustResult result;
  std::vector<std::pair<std::string, std::string>> after;
};
void PrintTo(const AdjustCase& c, std::ostream* os) { *os << c.name; }

class AutoAdjust : public ::testing::TestWithParam<AdjustCase> {};

TEST_P(AutoAdjust, MovesTheScheduledDates) {
  const AdjustCase& c = GetParam();
  Table table(c.tasks);
  const dates::WorkDayIndex index{dates::DateSettings{}};  // Monday to Friday, no holidays
  EXPECT_EQ(tracker::AUTO_ADJUST(table.t, index, c.mark_a, c.mark_b, c.shift), c.result);
  // Goes over the whole list, so tasks outside the marks are checked for staying put as well.
  for (int p = 1; p <= table.t.CURRENT_TASKS; ++p) {
    EXPECT_EQ(table.field(p, SCHEDULED_START), c.after[static_cast<std::size_t>(p - 1)].first) << p;
    EXPECT_EQ(table.field(p, SCHEDULED_END), c.after[static_cast<std::size_t>(p - 1)].second) << p;
    EXPECT_EQ(table.field(p, tracker::column::ACTUAL_START), c.tasks[static_cast<std::size_t>(p - 1)].first) << p;
  }
  // The project may count as modified only if a date really changed: a zero shift, a range without
  // tasks or a refused adjustment must leave the flag off.
  const bool changed = c.after != c.tasks;
  EXPECT_EQ(table.t.PROJECT_MODIFIED, changed);
}

// Eight blanks, the width of MM/DD/YY: a date field with nothing in it.
const std::string kBlank = "        ";
using tracker::AdjustResult;

// In OverTheWeekend Thursday 01/05/89 goes to Friday and Friday 01/06/89 to Monday 01/09/89. In
// PastTheWindowChangesNothing the first task could move, but the second one's end, Friday
// 12/30/39, would land beyond 12/31/39; neither task may change, so a partly adjusted list is a
// failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoAdjust,
    ::testing::Values(
        AdjustCase{"SameWeek", {{"01/02/89", "01/03/89"}}, 1, 1, 2, AdjustResult::kDone, {{"01/04/89", "01/05/89"}}},
        AdjustCase{"OverTheWeekend", {{"01/05/89", "01/06/89"}}, 1, 1, 1, AdjustResult::kDone,
                   {{"01/06/89", "01/09/89"}}},
        AdjustCase{"BackwardsBlankEndStaysBlank", {{"01/09/89", kBlank}}, 1, 1, -1, AdjustResult::kDone,
                   {{"01/06/89", kBlank}}},
        AdjustCase{"YearEnd", {{"12/29/88", "12/30/88"}}, 1, 1, 1, AdjustResult::kDone, {{"12/30/88", "01/02/89"}}},
        AdjustCase{"Century", {{"12/30/99", "12/31/99"}}, 1, 1, 3, AdjustResult::kDone, {{"01/04/00", "01/05/00"}}},
        AdjustCase{"ZeroShiftKeepsAWeekendDate", {{"01/07/89", kBlank}}, 1, 1, 0, AdjustResult::kDone,
                   {{"01/07/89", kBlank}}},
        AdjustCase{"WeekendDateLandsOnAWorkDay", {{"01/07/89", kBlank}}, 1, 1, 1, AdjustResult::kDone,
                   {{"01/09/89", kBlank}}},
        AdjustCase{"OnlyTheRangeMarkedUpwards",
                   {{"01/02/89", kBlank}, {"01/02/89", kBlank}, {"01/02/89", kBlank}, {"01/02/89", kBlank}}, 3, 2, 1,
                   AdjustResult::kDone,
                   {{"01/02/89", kBlank}, {"01/03/89", kBlank}, {"01/03/89", kBlank}, {"01/02/89", kBlank}}},
        AdjustCase{"RangeOverTheEndOfFileRow", {{"01/02/89", kBlank}, {"01/02/89", kBlank}}, 2, 3, 1,
                   AdjustResult::kDone, {{"01/02/89", kBlank}, {"01/03/89", kBlank}}},
        AdjustCase{"RangeOnlyOnTheEndOfFileRow", {{"01/02/89", kBlank}}, 2, 2, 1, AdjustResult::kDone,
                   {{"01/02/89", kBlank}}},
        AdjustCase{"NotADateIsLeftAlone", {{"13/45/89", "01/02/89"}, {"  /  /  ", kBlank}}, 1, 2, 1,
                   AdjustResult::kDone, {{"13/45/89", "01/03/89"}, {"  /  /  ", kBlank}}},
        AdjustCase{"PastTheWindowChangesNothing", {{"12/01/39", "12/02/39"}, {"12/01/39", "12/30/39"}}, 1, 2, 1,
                   AdjustResult::kInvalidDate, {{"12/01/39", "12/02/39"}, {"12/01/39", "12/30/39"}}},
        AdjustCase{"BeforeTheWindowChangesNothing", {{"01/05/40", kBlank}, {"01/02/40", kBlank}}, 1, 2, -2,
                   AdjustResult::kInvalidDate, {{"01/05/40", kBlank}, {"01/02/40", kBlank}}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(AutoAdjust, LeavesDeletedTasksAlone) {
  Table table({{"01/02/89", "01/03/89"}, {"01/02/89", "01/03/89"}});
  // The deleted marks are kept by storage slot, so the list position goes through order first.
  table.t.deleted[static_cast<std::size_t>(table.t.order[1])] = 1;
  const dates::WorkDayIndex index{dates::DateSettings{}};
  ASSERT_EQ(tracker::AUTO_ADJUST(table.t, index, 1, 2, 1), tracker::AdjustResult::kDone);
  EXPECT_EQ(table.field(1, SCHEDULED_START), "01/02/89");
  EXPECT_EQ(table.field(2, SCHEDULED_START), "01/03/89");
}

// --- MOVE TASKS ------------------------------------------------------------------

struct MoveCase {
  const char* name;
  // Positions count from 1, and count + 1 is the end-of-file row. The block goes in front of the
  // task at the destination.
  int count, range_start, range_end, destination;
  tracker::MoveResult result;
  std::vector<int> order;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MoveTasks : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveTasks, GivesTheOrder) {
  const MoveCase& c = GetParam();
  Table table(c.count);
  EXPECT_EQ(tracker::MOVE_TASKS(table.t, c.range_start, c.range_end, c.destination), c.result);
  EXPECT_EQ(table.items(), c.order);
}

using tracker::MoveResult;

// Marks set upwards turn the block round: 3 to 2 moved to 5 takes tasks 3 and 2, in that order, to
// just before task 5, giving 1 4 3 2 5. A destination right below the block leaves the order as it
// was but still counts as moved; one on or between the marks is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveTasks,
    ::testing::Values(
        MoveCase{"DownToTheEndOfFileRow", 5, 2, 3, 6, MoveResult::kMoved, {1, 4, 5, 2, 3}},
        MoveCase{"UpToTheFirstTask", 5, 2, 3, 1, MoveResult::kMoved, {2, 3, 1, 4, 5}},
        MoveCase{"MarkedUpwardsArrivesReversed", 5, 3, 2, 5, MoveResult::kMoved, {1, 4, 3, 2, 5}},
        MoveCase{"MarkedUpwardsToTheTop", 5, 5, 3, 1, MoveResult::kMoved, {5, 4, 3, 1, 2}},
        MoveCase{"JustBelowTheSource", 5, 2, 3, 4, MoveResult::kMoved, {1, 2, 3, 4, 5}},
        MoveCase{"RangeEndOnTheEndOfFileRow", 5, 4, 6, 1, MoveResult::kMoved, {4, 5, 1, 2, 3}},
        MoveCase{"DestinationPastTheListIsTheEnd", 5, 1, 1, 9, MoveResult::kMoved, {2, 3, 4, 5, 1}},
        MoveCase{"DestinationInsideRefused", 5, 2, 4, 3, MoveResult::kWithinSource, {1, 2, 3, 4, 5}},
        MoveCase{"DestinationOnAMarkRefused", 5, 4, 2, 4, MoveResult::kWithinSource, {1, 2, 3, 4, 5}},
        MoveCase{"SourceOnlyTheEndOfFileRow", 5, 6, 6, 1, MoveResult::kNothing, {1, 2, 3, 4, 5}},
        MoveCase{"EmptyList", 0, 1, 1, 1, MoveResult::kNothing, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(MoveTasks, KeepsEveryTaskAndItsDeletedMark) {
  Table table(40);
  table.t.deleted[static_cast<std::size_t>(table.t.order[7])] = 1;
  std::mt19937 rng(3);
  for (int i = 0; i < 200; ++i) {
    // 1 to 41 takes in the end-of-file row. Refused moves come up too; their result is not looked
    // at, since they must keep the tasks just the same.
    const int a = 1 + static_cast<int>(rng() % 41), b = 1 + static_cast<int>(rng() % 41);
    const int d = 1 + static_cast<int>(rng() % 41);
    tracker::MOVE_TASKS(table.t, a, b, d);
  }
  std::vector<int> items = table.items();
  std::sort(items.begin(), items.end());
  std::vector<int> all(40);
  std::iota(all.begin(), all.end(), 1);
  // Sorted, the items must be exactly 1 to 40: a lost task or one listed twice would show here.
  EXPECT_EQ(items, all);
  // The mark was set on item 7 and must be found wherever that item now stands, and on no other
  // task.
  for (int p = 1; p <= 40; ++p) EXPECT_EQ(table.t.is_deleted(p), table.items()[static_cast<std::size_t>(p - 1)] == 7);
}

}  // namespace
