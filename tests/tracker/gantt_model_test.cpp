// The Gantt chart's model: dates to columns in both views and in print, a
// row's four dates to cells, the gun-sight date operations, preparing the
// chart table and writing the changed dates back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dates/window.h"
#include "tests/tracker/gantt_fixture.h"
#include "tracker/data/sort.h"
#include "tracker/gantt/model.h"

namespace {

using tracker::ChartType;
using tracker::ChartView;

// Fails the test on an invalid date, since a mistyped one would otherwise become kNoDate and could
// match an expected "no date". EXPECT is used because ASSERT can't stand in a function that
// returns a value.
int serial(const std::string& mmddyy) {
  const int s = dates::serial_of_date(mmddyy, 'A');
  EXPECT_NE(s, dates::kNoDate) << mmddyy;
  return s;
}
// Gives the two-digit year times 1000 plus the day of the year: "03/06/89" is day 31 + 28 + 6 =
// 65, so 89065.
std::int32_t dn(const std::string& mmddyy) { return tracker::day_number_of_stored_date(mmddyy); }
// Turns a day number back into text; 0 stands for no date and becomes an empty string, which is
// how the tables write a missing date.
std::string date_of(std::int32_t day_number) {
  return day_number == 0 ? "" : dates::date_of_serial(tracker::serial_of_day_number(day_number), 'A');
}

ChartView monthly(int month, int yy) { return {ChartType::Monthly, month, yy}; }
ChartView annual(int yy) { return {ChartType::Annual, 1, yy}; }

struct ColumnCase {
  ChartView view;
  const char* date;
  int column;
};

// In the monthly view day d is in column 14 + d of month A or 46 + d of month B, so 31 March is at
// 45 and 30 April at 76. In the annual view the column is 15 plus the whole weeks in (day of year
// - 1 + weekday of 1 January, Sunday being 0): for 31 December 1990 that is (364 + 1) / 7 = 52, so
// 67. The second year starts at 69.
TEST(GanttColumns, OfADateInEachScreenView) {
  const ColumnCase cases[] = {
      // Monthly: A from 15, B from 47, 14 before, 78 after.
      {monthly(3, 89), "02/28/89", 14},
      {monthly(3, 89), "03/01/89", 15},
      {monthly(3, 89), "03/31/89", 45},
      {monthly(3, 89), "04/01/89", 47},
      {monthly(3, 89), "04/30/89", 76},
      {monthly(3, 89), "05/01/89", 78},
      {monthly(2, 88), "02/29/88", 43},
      {monthly(2, 88), "03/01/88", 47},
      // December's month B is the next year's January.
      {monthly(12, 89), "12/31/89", 45},
      {monthly(12, 89), "01/15/90", 61},
      {monthly(12, 89), "01/15/89", 14},
      // Across the century: January 2000 follows December 1999.
      {monthly(12, 99), "11/30/99", 14},
      {monthly(12, 99), "01/01/00", 47},
      {monthly(12, 99), "01/31/00", 77},
      {monthly(12, 99), "02/01/00", 78},
      {monthly(1, 0), "12/31/99", 14},
      {monthly(1, 0), "01/01/00", 15},
      // Annual, weeks from Sunday to Saturday: 1 January 1990 is a Monday.
      {annual(90), "12/31/89", 14},
      {annual(90), "01/01/90", 15},
      {annual(90), "01/06/90", 15},
      {annual(90), "01/07/90", 16},
      {annual(90), "12/31/90", 67},
      // The next year with the first year's offset.
      {annual(90), "01/01/91", 69},
      {annual(90), "01/06/91", 69},
      {annual(90), "01/07/91", 70},
      {annual(90), "03/10/91", 78},
      {annual(90), "01/01/92", 78},
      // 2000 starts on a Saturday and is a leap year: 54 weeks.
      {annual(0), "01/01/00", 15},
      {annual(0), "01/02/00", 16},
      {annual(0), "12/31/00", 68},
      {annual(0), "01/01/01", 69},
      {annual(99), "12/31/99", 67},
      {annual(99), "01/01/00", 69},
      {annual(98), "01/01/00", 78},
      // The window's end: 2039 is followed by 1940.
      {monthly(12, 39), "01/10/40", 56},
      {annual(39), "01/01/40", 69},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " in " + (c.view.type == ChartType::Monthly ? "monthly " : "annual ") +
                 std::to_string(c.view.month) + "/" + std::to_string(c.view.year));
    EXPECT_EQ(tracker::screen_axis(c.view).column_of(serial(c.date)), c.column);
  }
  EXPECT_EQ(tracker::screen_axis(monthly(3, 89)).column_of(dates::kNoDate), 0);
}

// The reverse of column_of, limited to columns that hold a real day: February 1989 ends at 14 + 28
// = 42, so 43 has none.
TEST(GanttColumns, DayUnderAScreenColumn) {
  const auto axis = tracker::screen_axis(monthly(2, 89));
  EXPECT_EQ(axis.serial_at(15), serial("02/01/89"));
  EXPECT_EQ(axis.serial_at(42), serial("02/28/89"));
  EXPECT_EQ(axis.serial_at(43), dates::kNoDate);  // past 28 February
  EXPECT_EQ(axis.serial_at(46), dates::kNoDate);  // the separator
  EXPECT_EQ(axis.serial_at(47), serial("03/01/89"));
  EXPECT_EQ(axis.serial_at(77), serial("03/31/89"));
  EXPECT_EQ(axis.serial_at(14), dates::kNoDate);
  // An annual column stands for a week, so it has no single day to return.
  EXPECT_EQ(tracker::screen_axis(annual(89)).serial_at(20), dates::kNoDate);
}

// Print columns count from 0. A month takes 32, 31 for days and one to separate, so 1 December is
// at 32 and 31 January at 64 + 30 = 94. A year takes 54, 53 for weeks and one to separate. A date
// before the chart gives -1, and one after it the column right of the last: 3 * 32 - 1 = 95.
TEST(GanttColumns, OfADateInPrint) {
  struct PrintCase {
    ChartType type;
    int month, year, periods;
    const char* date;
    int column;
  };
  const PrintCase cases[] = {
      {ChartType::Monthly, 11, 89, 3, "10/31/89", -1},
      {ChartType::Monthly, 11, 89, 3, "11/01/89", 0},
      {ChartType::Monthly, 11, 89, 3, "11/30/89", 29},
      {ChartType::Monthly, 11, 89, 3, "12/01/89", 32},
      {ChartType::Monthly, 11, 89, 3, "01/31/90", 94},
      {ChartType::Monthly, 11, 89, 3, "02/01/90", 95},
      // A year a period; each year's weeks break before its Sundays.
      {ChartType::Annual, 1, 90, 2, "01/06/90", 0},
      {ChartType::Annual, 1, 90, 2, "01/07/90", 1},
      {ChartType::Annual, 1, 90, 2, "01/05/91", 54},  // 1991 starts on a Tuesday
      {ChartType::Annual, 1, 90, 2, "01/06/91", 55},
      {ChartType::Annual, 1, 0, 1, "12/30/00", 52},
      {ChartType::Annual, 1, 0, 1, "12/31/00", 52},  // the 54th week folds into the 53rd
      // From Wednesday 1 February 1989: the rest of 1989, then January 1990.
      {ChartType::Annual, 2, 89, 1, "01/31/89", -1},
      {ChartType::Annual, 2, 89, 1, "02/01/89", 0},
      {ChartType::Annual, 2, 89, 1, "02/04/89", 0},
      {ChartType::Annual, 2, 89, 1, "02/05/89", 1},
      {ChartType::Annual, 2, 89, 1, "01/01/90", 54},
      {ChartType::Annual, 2, 89, 1, "01/31/90", 58},
      {ChartType::Annual, 2, 89, 1, "02/01/90", 107},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " from " + std::to_string(c.month) + "/" + std::to_string(c.year));
    const auto axis = tracker::print_axis(c.type, c.month, c.year, c.periods);
    EXPECT_EQ(axis.column_of(serial(c.date)), c.column);
  }
  // A year that starts in February reaches into the next January and so needs two calendar-year
  // periods; one that starts in January needs one. The monthly count stays as given.
  EXPECT_EQ(tracker::print_period_count(ChartType::Annual, 2, 1), 2);
  EXPECT_EQ(tracker::print_period_count(ChartType::Annual, 1, 1), 1);
  EXPECT_EQ(tracker::print_period_count(ChartType::Monthly, 2, 3), 3);
  // The last argument makes the axis start at column 10. Two periods of 54 columns, less the final
  // separator, end at 10 + 108 - 2 = 116.
  EXPECT_EQ(tracker::print_axis(ChartType::Annual, 2, 89, 1, 10).right_column, 10 + 2 * 54 - 2);
}

TEST(GanttViews, StepAndZoom) {
  // Years are two digits in a window from 1940 to 2039, so 99 steps to 0, and 39 to 40.
  EXPECT_EQ(tracker::step_view(monthly(12, 99), 1), monthly(1, 0));
  EXPECT_EQ(tracker::step_view(monthly(1, 0), -1), monthly(12, 99));
  EXPECT_EQ(tracker::step_view(monthly(12, 39), 1), monthly(1, 40));
  EXPECT_EQ(tracker::step_view(monthly(5, 89), -1), monthly(4, 89));
  // In an annual view a step moves the year and leaves the month, here 5, as it was.
  ChartView a{ChartType::Annual, 5, 0};
  EXPECT_EQ(tracker::step_view(a, -1), (ChartView{ChartType::Annual, 5, 99}));
  // Zoom out and in: the month comes back in the year moved to.
  ChartView v = tracker::zoom_view(monthly(5, 89));
  EXPECT_EQ(v.type, ChartType::Annual);
  v = tracker::step_view(tracker::step_view(v, 1), 1);
  EXPECT_EQ(tracker::zoom_view(v), monthly(5, 91));
}

// --- bars -------------------------------------------------------------------------------

char cell_char(tracker::Cell c) {
  // There is no default case, so a compiler can warn when a new Cell is left out; a value outside
  // the list shows as ? in the compared text.
  switch (c) {
    case tracker::Cell::Empty: return ' ';
    case tracker::Cell::ScheduledLine: return '_';
    case tracker::Cell::ScheduledMark: return '#';
    case tracker::Cell::ActualLine: return '-';
    case tracker::Cell::ActualMark: return 'x';
    case tracker::Cell::SameDay: return 'X';
    case tracker::Cell::LocateLeft: return '<';
    case tracker::Cell::LocateRight: return '>';
  }
  return '?';
}

// The row as characters from column `from` to the axis's right edge + 1.
std::string bar_text(const tracker::CHART_ROW& row, const tracker::ChartAxis& axis, tracker::BarStyle style,
                     bool locate, int from) {
  std::vector<tracker::Cell> cells;
  tracker::bar_cells(row, axis, style, locate, cells);
  std::string s;
  for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
    // Cells left of the chart are checked to be empty here, as they don't appear in the returned
    // text.
    if (c < from) {
      EXPECT_EQ(cells[static_cast<std::size_t>(c)], tracker::Cell::Empty) << "column " << c;
      continue;
    }
    s += cell_char(cells[static_cast<std::size_t>(c)]);
  }
  return s;
}

tracker::CHART_ROW row_of(const std::string& s1, const std::string& s2, const std::string& a1,
                          const std::string& a2) {
  tracker::CHART_ROW r;
  // The order is scheduled start, scheduled end, actual start, actual end. An empty string becomes
  // 0 without a call to dn.
  r.day = {s1.empty() ? 0 : dn(s1), s2.empty() ? 0 : dn(s2), a1.empty() ? 0 : dn(a1), a2.empty() ? 0 : dn(a2)};
  return r;
}

// Chart columns 15..78 as text, with `text` placed at `column` and blanks elsewhere.
std::string screen_row(int column, const std::string& text) {
  std::string s(64, ' ');
  s.replace(static_cast<std::size_t>(column - 15), text.size(), text);
  // Text that runs past column 78 makes replace lengthen the string, so it is cut back to 64
  // columns.
  return s.substr(0, 64);
}

// In "late finish", 6 and 10 March give # at 20 and 24, and 8 and 16 March give x at 22 and 30.
// Column 23 lies on both lines and shows the scheduled one, so the - begins at 25. An arrow
// appears at 46 when locate is on and the whole bar is off one side; a bar that crosses the window
// is drawn as a line instead.
TEST(GanttBars, FourDatesToScreenCells) {
  struct BarCase {
    const char* name;
    ChartView view;
    std::string s1, s2, a1, a2;
    bool locate;
    int column;
    std::string text;
  };
  // The line of a bar that ends beyond the window stops at 77, the last day column, and 78 stays
  // blank. The mark at 41 is added apart, which leaves 36 cells.
  const std::string line77(77 - 42 + 1, '_');
  const BarCase cases[] = {
      {"late finish", monthly(3, 89), "03/06/89", "03/10/89", "03/08/89", "03/16/89", false, 20, "#_x_#-----x"},
      {"actual inside", monthly(3, 89), "03/06/89", "03/17/89", "03/07/89", "03/14/89", false, 20, "#x______x__#"},
      {"same day", monthly(3, 89), "", "", "03/21/89", "03/21/89", false, 35, "X"},
      {"same day over a bar", monthly(3, 89), "03/20/89", "03/22/89", "03/21/89", "03/21/89", false, 34, "#X#"},
      {"early start", monthly(3, 89), "03/06/89", "03/10/89", "03/02/89", "", false, 16, "x   #___#"},
      {"only an end", monthly(3, 89), "", "03/24/89", "", "", false, 38, "#"},
      {"start without end", monthly(3, 89), "03/13/89", "", "", "", true, 15, ""},
      {"no dates", monthly(3, 89), "", "", "", "", true, 15, ""},
      {"into the month after B", monthly(3, 89), "03/27/89", "05/15/89", "", "", false, 41, "#" + line77},
      {"across the whole window", monthly(3, 89), "02/01/89", "05/15/89", "", "", false, 15, std::string(63, '_')},
      {"left, locate off", monthly(3, 89), "06/01/88", "06/30/88", "06/01/88", "06/29/88", false, 15, ""},
      {"left, locate on", monthly(3, 89), "06/01/88", "06/30/88", "06/01/88", "06/29/88", true, 46, "<"},
      {"right, locate on", monthly(3, 89), "02/01/90", "02/10/90", "", "", true, 46, ">"},
      {"start left, actual end right", monthly(3, 89), "", "", "01/01/89", "06/01/89", true, 15, std::string(63, '-')},
      {"same week", annual(90), "", "", "01/01/90", "01/06/90", false, 15, "X"},
      {"annual week line", annual(90), "01/01/90", "01/31/90", "", "", false, 15, "#___#"},
      {"century", monthly(12, 99), "12/30/99", "01/02/00", "", "", false, 44, "#___#"},
      {"locate in the annual view", annual(90), "01/01/89", "02/01/89", "", "", true, 46, "<"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto row = row_of(c.s1, c.s2, c.a1, c.a2);
    EXPECT_EQ(bar_text(row, tracker::screen_axis(c.view), tracker::BarStyle::Screen, c.locate, 15),
              screen_row(c.column, c.text));
  }
}

TEST(GanttBars, PrintDrawsAMissingStartFromTheLeftEdge) {
  // Day d of March is at column d - 1. In print an end without a start draws its line from column
  // 0, while on the screen a scheduled end alone shows just its mark. With the actual end on the
  // 23rd, - fills 0 to 18, and from 19 on the scheduled bar covers it, apart from the x at 22.
  const auto axis = tracker::print_axis(ChartType::Monthly, 3, 89, 2);
  // Only a scheduled end: the line from the left edge to its mark.
  EXPECT_EQ(bar_text(row_of("", "03/05/89", "", ""), axis, tracker::BarStyle::Print, false, 0).substr(0, 6),
            "____# ");
  // Schedule 20-24 March, only an actual end on the 23rd.
  EXPECT_EQ(bar_text(row_of("03/20/89", "03/24/89", "", "03/23/89"), axis, tracker::BarStyle::Print, false, 0)
                .substr(0, 24),
            std::string(19, '-') + "#__x#");
  // An actual start alone is its mark alone.
  EXPECT_EQ(bar_text(row_of("", "", "03/03/89", ""), axis, tracker::BarStyle::Print, false, 0).substr(0, 4), "  x ");
  // No arrows in print; the separator column of a period is part of a line.
  EXPECT_EQ(bar_text(row_of("06/01/88", "06/30/88", "", ""), axis, tracker::BarStyle::Print, true, 0),
            std::string(static_cast<std::size_t>(axis.right_column + 2), ' '));
  // 30 March is at 29 and 2 April at 33; the line between them runs through 31, the separator
  // column.
  EXPECT_EQ(bar_text(row_of("03/30/89", "04/02/89", "", ""), axis, tracker::BarStyle::Print, false, 0).substr(29, 5),
            "#___#");
}

// --- gun sights -------------------------------------------------------------------------

struct Sights : ::testing::Test {
  dates::DateSettings settings;  // NYYYYYN, no holidays
  dates::WorkDayIndex work_days{settings};

  // Works on a copy of the row and returns it, so the caller's original stays for comparison; the
  // result of apply_sight comes out through changed.
  tracker::CHART_ROW apply(tracker::CHART_ROW row, tracker::SightAction a, const std::string& day, bool& changed) {
    changed = tracker::apply_sight(row, a, serial(day), work_days);
    return row;
  }
};

TEST_F(Sights, SetAndMove) {
  using tracker::SightAction;
  struct SightCase {
    const char* name;
    std::string s1, s2;
    SightAction action;
    const char* day;
    std::string new_start, new_end;
  };
  // A calendar move keeps the days between the two dates, even a negative number: 20 December to
  // 10 January is 21 days, so a start on the 28th ends on 18 January. A work-day move counts work
  // days with both ends included: three of them from Saturday the 30th end on Wednesday 3 January.
  // If the old span has no work day or runs backwards, the end is put on the new start. A missing
  // end stays missing.
  const SightCase cases[] = {
      {"F1 on a task without dates", "", "", SightAction::SetStart, "02/28/89", "02/28/89", ""},
      {"F2 before the start", "03/10/89", "03/20/89", SightAction::SetEnd, "03/05/89", "03/10/89", "03/05/89"},
      {"calendar move across the year end", "12/20/89", "01/10/90", SightAction::MoveKeepDays, "12/28/89",
       "12/28/89", "01/18/90"},
      {"calendar move across the century", "12/25/99", "12/31/99", SightAction::MoveKeepDays, "12/30/99",
       "12/30/99", "01/05/00"},
      {"calendar move backwards in length", "03/20/89", "03/10/89", SightAction::MoveKeepDays, "03/15/89",
       "03/15/89", "03/05/89"},
      {"calendar move with only an end", "", "03/10/89", SightAction::MoveKeepDays, "03/01/89", "03/01/89",
       "03/10/89"},
      // Friday 29 December, Monday 1 and Tuesday 2 January: three work days.
      {"work days from a Saturday", "12/29/89", "01/02/90", SightAction::MoveKeepWorkDays, "12/30/89", "12/30/89",
       "01/03/90"},
      {"work days from a work day", "12/29/89", "01/02/90", SightAction::MoveKeepWorkDays, "12/27/89", "12/27/89",
       "12/29/89"},
      {"weekend-only task", "12/30/89", "12/31/89", SightAction::MoveKeepWorkDays, "01/10/90", "01/10/90",
       "01/10/90"},
      {"start after end", "03/20/89", "03/10/89", SightAction::MoveKeepWorkDays, "03/01/89", "03/01/89",
       "03/01/89"},
      {"work-day move with only a start", "03/20/89", "", SightAction::MoveKeepWorkDays, "03/01/89", "03/01/89", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The actual dates are the same in each case, so the last two checks can show that a sight
    // action leaves them alone.
    tracker::CHART_ROW row = row_of(c.s1, c.s2, "03/01/89", "03/02/89");
    bool changed = false;
    row = apply(row, c.action, c.day, changed);
    EXPECT_TRUE(changed);
    // 2 marks a row with changed dates; an untouched row has 1.
    EXPECT_EQ(row.changed, 2);
    EXPECT_EQ(date_of(row.day[tracker::kScheduledStart]), c.new_start);
    EXPECT_EQ(date_of(row.day[tracker::kScheduledEnd]), c.new_end);
    EXPECT_EQ(row.day[tracker::kActualStart], dn("03/01/89"));
    EXPECT_EQ(row.day[tracker::kActualEnd], dn("03/02/89"));
  }
}

TEST_F(Sights, MarksOnlyTheDatesTouchedAndStaysInTheWindow) {
  bool changed = false;
  auto row = apply(row_of("03/10/89", "03/20/89", "", ""), tracker::SightAction::SetEnd, "03/25/89", changed);
  EXPECT_EQ(row.changed_dates, tracker::kEndChanged);
  row = apply(row, tracker::SightAction::MoveKeepDays, "03/12/89", changed);
  EXPECT_EQ(row.changed_dates, tracker::kStartChanged | tracker::kEndChanged);
  // An end past 2039 would leave the window: nothing happens.
  const auto late = row_of("12/01/39", "12/31/39", "", "");
  // 1 to 31 December spans 30 days, so a start on the 20th would end in January 2040. The new
  // start by itself would fit, but a half-done move is not allowed: neither date changes.
  row = apply(late, tracker::SightAction::MoveKeepDays, "12/20/39", changed);
  EXPECT_FALSE(changed);
  EXPECT_EQ(row.day, late.day);
  EXPECT_EQ(row.changed, 1);
  row = apply(late, tracker::SightAction::MoveKeepWorkDays, "12/30/39", changed);
  EXPECT_FALSE(changed);
  EXPECT_EQ(row.changed, 1);
}

// --- the chart table --------------------------------------------------------------------

struct ChartTable : ::testing::Test {
  tracker::TASK_TABLE table;
  tracker::CHART_TABLE chart;
  ChartTable() {
    // The chart takes its size from the table's MAXIMUM_TASKS, so the table comes first; add_tasks
    // also needs the table's blocks.
    table.allocate_blocks();
    chart.allocate_blocks(table.MAXIMUM_TASKS);
  }
};

TEST_F(ChartTable, BlocksOf200Rows) {
  tracker::CHART_TABLE small;
  EXPECT_EQ(small.allocate_blocks(201), 400);
  EXPECT_EQ(chart.MAXIMUM_ROWS, 2000);
  // Rows are numbered from 1, so row 200 is index 199, the last of block 0, and row 201 opens
  // block 1. Comparing addresses proves it is the same element, not an equal one.
  EXPECT_EQ(&chart.row(200), &(*chart.blocks[0])[199]);
  EXPECT_EQ(&chart.row(201), &(*chart.blocks[1])[0]);
}

TEST_F(ChartTable, PreparedFromTheLiveTasksInListOrder) {
  using gantt_test::kNone;
  gantt_test::add_tasks(table, {
                                   {1, "Deleted", "A", "DE ", "12/01/98", "12/05/98", kNone, kNone},
                                   {2, "Bad date", "a", "de ", "13/45/89", "12/20/99", "02/30/00", "12/21/99"},
                                   {3, "No end", "A", "DE ", "11/01/99", kNone, "11/02/99", kNone},
                                   {4, "Next century", "A", "XY ", "01/05/00", "01/06/00", kNone, kNone},
                                   {5, "Last century", "A", "XY ", "12/20/99", "12/22/99", kNone, kNone},
                               });
  // add_tasks clears the flag of each task it adds, so the deletion has to be set afterwards.
  table.deleted[1] = 1;
  std::vector<int> seen;
  const auto start = tracker::PREPARE_CHART_TABLE(table, chart, serial("06/15/89"),
                                                  [&](int p) { seen.push_back(p); });
  // The callback gets the deleted position too, though just four rows are made.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5}));
  ASSERT_EQ(chart.ROW_COUNT, 4);
  const auto& bad = chart.row(1);
  EXPECT_EQ(bad.position, 2);
  EXPECT_EQ(bad.changed, 1);
  EXPECT_EQ(std::string(bad.responsibility.data(), 3), "de ");
  // Dates that don't exist, 13/45/89 and 02/30/00, become 0. 20 December is day 354 of 1999, hence
  // 99354.
  EXPECT_EQ(bad.day, (std::array<std::int32_t, 4>{0, 99354, 0, 99355}));
  EXPECT_EQ(chart.row(2).day, (std::array<std::int32_t, 4>{0, 0, 99306, 0}));  // the start without end dropped
  EXPECT_EQ(chart.row(3).day[tracker::kScheduledStart], 5);
  EXPECT_EQ(chart.row(4).position, 5);
  // The earliest start is the 1999 one, not the numerically smaller 2000 one.
  EXPECT_EQ(start, (tracker::ChartStart{12, 99}));
}

TEST_F(ChartTable, WithoutAScheduledStartTheChartStartsToday) {
  using gantt_test::kNone;
  gantt_test::add_tasks(table, {{1, "Only end", "A", "DE ", kNone, "03/05/89", kNone, kNone}});
  EXPECT_EQ(tracker::PREPARE_CHART_TABLE(table, chart, serial("07/04/26")), (tracker::ChartStart{7, 26}));
  // An empty list also starts the chart at the given day, and no row of the call before may
  // remain.
  table.CURRENT_TASKS = 0;
  EXPECT_EQ(tracker::PREPARE_CHART_TABLE(table, chart, serial("01/31/05")), (tracker::ChartStart{1, 5}));
  EXPECT_EQ(chart.ROW_COUNT, 0);
}

TEST_F(ChartTable, WriteBackWhilePositionsHoldThenTheListOrderReturns) {
  using gantt_test::kNone;
  gantt_test::add_tasks(table, {
                                   {1, "Zulu", "C", "ZZ ", "03/01/89", "03/05/89", "03/02/89", kNone},
                                   {2, "Alpha", "A", "AA ", "03/10/89", "03/15/89", "03/11/89", "03/14/89"},
                                   {3, "Mike", "B", "MM ", "03/20/89", "03/25/89", kNone, kNone},
                               });
  const std::string untouched_actual = " 3/11/89";  // valid, though not as the program writes it
  tracker::store_field(table.task(2), tracker::column::ACTUAL_START, untouched_actual);
  // The order must be marked before the sort, so that restore_list_order can bring it back later.
  tracker::mark_list_order(table);
  tracker::SORT_TASKS(table, 1, table.CURRENT_TASKS, {4, 5, 6, 3, 7, 8, 2, 1}, 'A');  // Alpha, Mike, Zulu
  // Prepared after the sort, so the positions in the rows are those of the sorted list.
  tracker::PREPARE_CHART_TABLE(table, chart, serial("01/01/89"));
  dates::DateSettings settings;
  dates::WorkDayIndex work_days(settings);
  ASSERT_EQ(tracker::GET_COLUMN(table, chart.row(1).position, tracker::column::DESCRIPTION, 'A').substr(0, 5),
            "Alpha");
  // Alpha's end and the whole of Zulu move; year 05, day 65 is 6 March 2005.
  ASSERT_TRUE(tracker::apply_sight(chart.row(1), tracker::SightAction::SetEnd, serial("03/18/89"), work_days));
  // Zulu ran from 1 to 5 March, four days on, so a start on 6 March 2005 gives an end on 10 March.
  ASSERT_TRUE(tracker::apply_sight(chart.row(3), tracker::SightAction::MoveKeepDays, serial("03/06/05"), work_days));

  // The rows hold positions in the sorted list, so writing must come before the order is restored;
  // afterwards the dates would go to other tasks. Two tasks changed, so 2 is returned.
  EXPECT_EQ(tracker::WRITE_BACK_CHART(chart, table), 2);
  EXPECT_TRUE(table.PROJECT_MODIFIED);
  tracker::restore_list_order(table);
  auto field = [&](int p, int c) { return std::string(tracker::stored_field(table.task(p), c)); };
  EXPECT_EQ(field(1, tracker::column::DESCRIPTION).substr(0, 4), "Zulu");
  EXPECT_EQ(field(1, tracker::column::SCHEDULED_START), "03/06/05");
  EXPECT_EQ(field(1, tracker::column::SCHEDULED_END), "03/10/05");
  EXPECT_EQ(field(1, tracker::column::ACTUAL_START), "03/02/89");
  EXPECT_EQ(field(2, tracker::column::SCHEDULED_START), "03/10/89");
  EXPECT_EQ(field(2, tracker::column::SCHEDULED_END), "03/18/89");
  // Dates not marked as changed keep their text. Storing all four again would turn this one into
  // "03/11/89".
  EXPECT_EQ(field(2, tracker::column::ACTUAL_START), untouched_actual);
  EXPECT_EQ(field(2, tracker::column::ACTUAL_END), "03/14/89");
  EXPECT_EQ(field(3, tracker::column::SCHEDULED_END), "03/25/89");
}

// Task 6 has a start without an end, which the chart row drops, so writing unchanged rows back
// would erase 03/13/89 from the table.
TEST_F(ChartTable, NothingChangedWritesNothing) {
  gantt_test::add_tasks(table, gantt_test::nine_tasks());
  tracker::PREPARE_CHART_TABLE(table, chart, serial("01/01/89"));
  EXPECT_EQ(tracker::WRITE_BACK_CHART(chart, table), 0);
  EXPECT_FALSE(table.PROJECT_MODIFIED);
}

TEST(GanttDayNumbers, FiveDigitsAndTheWindow) {
  EXPECT_EQ(tracker::year_day_text(5065), "05065");
  EXPECT_EQ(dates::DATE_OF_YEAR_DAY(tracker::year_day_text(5065), 'A'), "03/06/05");
  EXPECT_EQ(tracker::day_number_of_stored_date("03/06/89"), 89065);
  // The first day of 2000 is 1, which leaves 0 free for no date.
  EXPECT_EQ(tracker::day_number_of_stored_date("01/01/00"), 1);
  EXPECT_EQ(tracker::day_number_of_stored_date("        "), 0);
  EXPECT_EQ(tracker::serial_of_day_number(0), dates::kNoDate);
  // Day 366 exists in 1988, a leap year, but not in 1989.
  EXPECT_EQ(tracker::serial_of_day_number(89366), dates::kNoDate);
  EXPECT_EQ(tracker::serial_of_day_number(88366), serial("12/31/88"));
}

}  // namespace
