// The Gantt chart's model, shared by the screen chart and the printed one:
// the chart table (the charts' own copy of the listed tasks), its
// preparation from the task table, the time axis that turns dates into
// columns, a row's bar as cells, the gun-sight date operations and the
// write-back of the changed dates into the tasks.
//
// Pure: no screen, no file. Every rule about which column a date or a bar
// falls in lives here; the screen and the printer only choose characters
// and colours for the cell kinds.
//
// Dates are placed and ordered as serial days of the century window
// (dates/window.h); the rows keep the day numbers yy * 1000 + day of the
// year, 0 for no date, because the write-back is defined on them.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dates/window.h"
#include "tracker/data/tasks.h"

namespace tracker {

inline constexpr int kChartRowsPerBlock = 200;
inline constexpr int kChartBlocks = kMaxTasks / kChartRowsPerBlock;

// The four day numbers of a row, in this order.
enum ChartDate { kScheduledStart = 0, kScheduledEnd = 1, kActualStart = 2, kActualEnd = 3 };
inline constexpr std::uint8_t kStartChanged = 1;  // CHART_ROW::changed_dates bits
inline constexpr std::uint8_t kEndChanged = 2;

struct CHART_ROW {
  std::int16_t position = 0;        // the task's list position in the chart's order
  std::int8_t changed = 1;          // 1 unchanged, 2 the gun sights changed its dates
  std::uint8_t changed_dates = 0;   // which scheduled dates they changed
  std::array<char, 3> responsibility{' ', ' ', ' '};
  std::array<std::int32_t, 4> day{};  // yy * 1000 + day of the year, 0 no date
};

// Rows count from 1; row r lies in block (r - 1) / 200. GANTT SELECTIONS
// allocates the blocks once, for as many rows as the task table can hold.
struct CHART_TABLE {
  std::array<std::unique_ptr<std::array<CHART_ROW, kChartRowsPerBlock>>, kChartBlocks> blocks;
  int MAXIMUM_ROWS = 0;
  int ROW_COUNT = 0;

  CHART_TABLE() = default;
  CHART_TABLE(const CHART_TABLE&) = delete;
  CHART_TABLE& operator=(const CHART_TABLE&) = delete;

  // Takes blocks until `rows` fit (at most 2000) or memory runs out; returns MAXIMUM_ROWS.
  int allocate_blocks(int rows = kMaxTasks);
  CHART_ROW& row(int r) { return (*blocks[(r - 1) / kChartRowsPerBlock])[(r - 1) % kChartRowsPerBlock]; }
  const CHART_ROW& row(int r) const { return (*blocks[(r - 1) / kChartRowsPerBlock])[(r - 1) % kChartRowsPerBlock]; }
};

// --- day numbers -----------------------------------------------------------------

// 0 for kNoDate or a serial outside the window.
std::int32_t day_number_of_serial(int serial);
// kNoDate for 0 or a number that is no day (day of the year past the year's end).
int serial_of_day_number(std::int32_t day_number);
// The five-digit YEAR_DAY text: year 05, day 65 is "05065".
std::string year_day_text(std::int32_t day_number);
// A stored MM/DD/YY task date as a day number; blank or invalid gives 0.
std::int32_t day_number_of_stored_date(std::string_view stored);

// --- preparing the chart table -----------------------------------------------------

// The month (1-12) and two-digit year a chart starts at by default.
struct ChartStart {
  int month = 1;
  int year = 0;
  bool operator==(const ChartStart&) const = default;
};

// Every task not deleted, in list order, becomes a row: its position,
// unchanged, its responsibility and its four dates (a scheduled start
// without a scheduled end is dropped). Rows beyond MAXIMUM_ROWS are left
// out. Returns the month of the earliest scheduled start of all rows, or
// today's (a serial day) when no row has one. `progress` hears each task's
// list position as it is taken.
ChartStart PREPARE_CHART_TABLE(const TASK_TABLE& table, CHART_TABLE& chart, int today_serial,
                               const std::function<void(int position)>& progress = {});

// --- views and the time axis ----------------------------------------------------------

enum class ChartType { Monthly, Annual };

// What the screen chart shows: month A (and the one after it) or one year.
struct ChartView {
  ChartType type = ChartType::Monthly;
  int month = 1;  // month A, 1-12 (the annual view keeps it for the way back)
  int year = 0;   // two-digit year of month A, or the year shown
  bool operator==(const ChartView&) const = default;
};
// Left (-1) and Right (+1): a month in the monthly view, a year in the annual
// one; two-digit years wrap 99 -> 00 -> 99.
ChartView step_view(const ChartView& view, int direction);
// F3: the annual view shows the year of the months shown; back in monthly,
// month A is the month last shown there, in the year now shown.
ChartView zoom_view(const ChartView& view);

// Consecutive days laid on chart columns, a column a day or a week.
struct AxisPeriod {
  int first_serial = 0;   // the period's first day
  int days = 0;
  int first_column = 0;   // the column of its first day (or first week)
  bool weekly = false;
  int week_offset = 0;    // weekly: days of the first column before first_serial
  int last_column = 0;    // weekly: later weeks fold into this column
  int month = 0;          // 1-12 for a month period, 0 for a year period
  int year = 0;           // two-digit year
};

struct ChartAxis {
  int left_column = 0;    // the chart area, inclusive
  int right_column = 0;
  int locate_column = 0;  // where the arrows to rows outside stand; 0 none
  std::vector<AxisPeriod> periods;

  // The column of a serial day: inside the chart area in its period,
  // left_column - 1 before the window, right_column + 1 after it. 0 for kNoDate.
  int column_of(int serial) const;
  // The day shown in a daily column, kNoDate on a separator or past a month's end.
  int serial_at(int column) const;
};

// The screen: monthly, month A at 15-45 and month B at 47-77 (day d at 14 + d
// and 46 + d); annual, the year's weeks (Sunday to Saturday) from column 15,
// the next year's first weeks from 69, with the first year's weekday offset.
// Chart area 15-77, outside 14 and 78, arrows at 46.
inline constexpr int kScreenLeft = 15;
inline constexpr int kScreenRight = 77;
inline constexpr int kScreenLocateColumn = 46;
ChartAxis screen_axis(const ChartView& view);

// The printed chart: `periods` months of 31 day columns and a separator, or
// years of 53 week columns and a separator (a 54th week folds into the 53rd),
// from `first_column` on. An annual chart from a month other than January
// gets one period more: the rest of the starting year, whose first column
// starts on the 1st of the month, the full years, then the following year's
// months before the starting month. Weeks break before each Sunday.
inline constexpr int kMonthPeriodColumns = 32;
inline constexpr int kYearPeriodColumns = 54;
ChartAxis print_axis(ChartType type, int month, int year, int periods, int first_column = 0);
// How many periods print_axis lays out for that request.
int print_period_count(ChartType type, int month, int periods);

// --- a row's bar ----------------------------------------------------------------------

enum class Cell : std::uint8_t {
  Empty,
  ScheduledLine,  // between the scheduled start and end
  ScheduledMark,  // the scheduled start or end
  ActualLine,     // between the actual start and end; the late part where the scheduled line is not
  ActualMark,     // the actual start or end
  SameDay,        // actual start and end in one column
  LocateLeft,     // every date left of the window (screen, locate on)
  LocateRight,    // every date right of it
};

enum class BarStyle {
  Screen,  // a line needs both its ends
  Print,   // a line with only its end runs from the chart's left edge
};

// The bar of a row on an axis: cells[c] for c in 0..right_column + 1 (the
// vector is resized to that and cleared first). A scheduled start without a
// scheduled end draws nothing. Rows with every date left (or every date
// right) of the window draw only the locate arrow, and that only when
// `locate` is on and the axis has a locate column.
void bar_cells(const CHART_ROW& row, const ChartAxis& axis, BarStyle style, bool locate, std::vector<Cell>& cells);

// --- gun sights -----------------------------------------------------------------------

enum class SightAction {
  SetStart,          // F1
  SetEnd,            // F2
  MoveKeepDays,      // Ctrl+F1: the end follows, the calendar length kept
  MoveKeepWorkDays,  // Alt+F1: the end follows, the work-day count kept
};

// Applies a gun-sight key to a row for the day `serial`. The moves need both
// old scheduled dates, else they set the start as F1 does; a work-day count
// below 1 gives end = start. Nothing happens (false) when the day, or the
// end it leads to, lies outside the window. On a change the row is marked
// changed with the dates it touched. Actual dates never change.
bool apply_sight(CHART_ROW& row, SightAction action, int serial, const dates::WorkDayIndex& work_days);

// --- write-back -----------------------------------------------------------------------

// Writes the scheduled dates the sights changed into the tasks at the rows'
// list positions, as stored MM/DD/YY dates, and sets PROJECT_MODIFIED when
// any task changed. The positions are those of the chart's order: call this
// before the list order is restored by the work number, then restore, then
// save. Returns the number of tasks written.
int WRITE_BACK_CHART(const CHART_TABLE& chart, TASK_TABLE& table);

// --- heading texts shared by the screen and the print -----------------------------------

// A month, a two-digit year or a count of periods as two digits ("05").
std::string two_digit_text(int n);
// Month names as the screen heading shows them (leading blanks included).
inline constexpr std::array<std::string_view, 12> kChartMonthNames = {
    " JANUARY", "FEBRUARY", "  MARCH", "  APRIL", "   MAY", "   JUNE",
    "   JULY",  "  AUGUST", "SEPTEMBER", " OCTOBER", "NOVEMBER", "DECEMBER"};
// The two rows of the day scale for a month of 28-31 days, 31 characters each.
std::string_view day_scale(int month_days, int row);  // row 0 upper, 1 lower
inline constexpr std::string_view kYearScaleUpper = "  J   F   M    A   M   J    J   A   S    O   N   D";
inline constexpr std::string_view kYearScaleLower = "  A   B   R    P   Y   N    L   U   P    C   V   C";

}  // namespace tracker
