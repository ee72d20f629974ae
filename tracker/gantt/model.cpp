/*
 * Turns tasks into bar chart rows and carries changed dates back. PREPARE_CHART_TABLE copies each
 * task's dates into a row as day numbers, screen_axis or print_axis lays out the time periods, and
 * bar_cells uses both to fill one line of cells. apply_sight changes a row's scheduled dates and
 * flags them, and WRITE_BACK_CHART stores just the flagged ones. allocate_blocks has to run before
 * the table is prepared, because rows are added only up to MAXIMUM_ROWS. A missing date is 0 as a
 * day number, dates::kNoDate as a serial and 0 as a column.
 */
#include "tracker/gantt/model.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "dates/mldate.h"

namespace tracker {

// Rounds the request up to whole blocks and keeps those already there. If memory runs out it
// settles for the blocks it has, so callers must go by the returned capacity. A smaller request
// lowers MAXIMUM_ROWS but frees nothing.
int CHART_TABLE::allocate_blocks(int rows) {
  rows = std::clamp(rows, 0, kMaxTasks);
  const int wanted = (rows + kChartRowsPerBlock - 1) / kChartRowsPerBlock;
  int have = 0;
  for (; have < wanted; ++have) {
    if (blocks[static_cast<std::size_t>(have)]) continue;
    blocks[static_cast<std::size_t>(have)].reset(new (std::nothrow) std::array<CHART_ROW, kChartRowsPerBlock>());
    if (!blocks[static_cast<std::size_t>(have)]) break;
  }
  MAXIMUM_ROWS = have * kChartRowsPerBlock;
  ROW_COUNT = std::min(ROW_COUNT, MAXIMUM_ROWS);
  return MAXIMUM_ROWS;
}

// --- day numbers -----------------------------------------------------------------

std::int32_t day_number_of_serial(int serial) {
  if (!dates::in_window(serial)) return 0;
  int yy = 0, yday = 0;
  dates::year_day_of_serial(serial, yy, yday);
  // Day 32 of year 91 becomes 91032. The first day of year 0 becomes 1, which leaves 0 free for
  // "no date".
  return yy * 1000 + yday;
}

int serial_of_day_number(std::int32_t day_number) {
  if (day_number <= 0) return dates::kNoDate;
  const int yy = day_number / 1000, yday = day_number % 1000;
  // The day is checked against the length of its own year: 91365 is accepted, 91366 gives no date.
  if (yy > 99 || yday < 1 || yday > dates::year_length(yy)) return dates::kNoDate;
  return dates::serial_day(yy, yday);
}

std::string year_day_text(std::int32_t day_number) {
  char text[16];
  std::snprintf(text, sizeof text, "%05d", static_cast<int>(day_number));
  return text;
}

std::int32_t day_number_of_stored_date(std::string_view stored) {
  return day_number_of_serial(dates::serial_of_date(stored, 'A'));
}

// --- preparing the chart table -----------------------------------------------------

ChartStart PREPARE_CHART_TABLE(const TASK_TABLE& table, CHART_TABLE& chart, int today_serial,
                               const std::function<void(int position)>& progress) {
  chart.ROW_COUNT = 0;
  int earliest = dates::kNoDate;
  for (int p = 1; p <= table.CURRENT_TASKS; ++p) {
    if (progress) progress(p);
    if (table.is_deleted(p)) continue;
    // Tasks beyond the capacity get no row and have no say in the starting month.
    if (chart.ROW_COUNT >= chart.MAXIMUM_ROWS) break;
    const TASK_RECORD& t = table.task(p);
    CHART_ROW& row = chart.row(++chart.ROW_COUNT);
    // Rows are reused, so this also drops change flags left by an earlier chart.
    row = CHART_ROW{};
    row.position = static_cast<std::int16_t>(p);
    row.responsibility = t.responsibility;
    row.day[kScheduledStart] = day_number_of_stored_date(stored_field(t, column::SCHEDULED_START));
    row.day[kScheduledEnd] = day_number_of_stored_date(stored_field(t, column::SCHEDULED_END));
    row.day[kActualStart] = day_number_of_stored_date(stored_field(t, column::ACTUAL_START));
    row.day[kActualEnd] = day_number_of_stored_date(stored_field(t, column::ACTUAL_END));
    // A scheduled start without an end is dropped from the chart, and so cannot decide the
    // starting month. The task keeps its own start, since write-back passes over unflagged dates.
    if (row.day[kScheduledEnd] == 0) row.day[kScheduledStart] = 0;
    const int start = serial_of_day_number(row.day[kScheduledStart]);
    if (start != dates::kNoDate && (earliest == dates::kNoDate || start < earliest)) earliest = start;
  }
  const int from = earliest != dates::kNoDate ? earliest : today_serial;
  ChartStart s;
  if (dates::in_window(from)) {
    int day = 0;
    dates::date_of_serial_parts(from, s.year, s.month, day);
  }
  return s;
}

// --- views and the time axis ----------------------------------------------------------

ChartView step_view(const ChartView& view, int direction) {
  ChartView v = view;
  if (v.type == ChartType::Annual) {
    // The added 100 keeps the remainder from going negative: one step back from year 0 gives 99.
    v.year = ((v.year + direction) % 100 + 100) % 100;
    return v;
  }
  v.month += direction;
  // The month wraps to exactly 1 or 12, so monthly steps work only for a direction of 1, 0 or -1.
  if (v.month > 12) v.month = 1, v.year = (v.year + 1) % 100;
  if (v.month < 1) v.month = 12, v.year = (v.year + 99) % 100;
  return v;
}

ChartView zoom_view(const ChartView& view) {
  ChartView v = view;
  v.type = view.type == ChartType::Monthly ? ChartType::Annual : ChartType::Monthly;
  return v;
}

namespace {

AxisPeriod month_period(int month, int yy, int first_column) {
  AxisPeriod p;
  p.first_serial = dates::serial_day(yy, dates::day_of_year(month, 1, yy));
  p.days = dates::days_in_month(month, yy);
  p.first_column = first_column;
  p.last_column = first_column + p.days - 1;
  p.month = month;
  p.year = yy;
  return p;
}

// A weekly stretch of year yy from day of the year `from_yday` for `days` days.
AxisPeriod week_period(int yy, int from_yday, int days, int week_offset, int first_column, int last_column) {
  AxisPeriod p;
  p.first_serial = dates::serial_day(yy, from_yday);
  p.days = days;
  p.first_column = first_column;
  p.weekly = true;
  p.week_offset = week_offset;
  p.last_column = last_column;
  p.year = yy;
  return p;
}

int weekday_offset(int yy, int yday) { return dates::weekday_of(yy, yday) - 1; }

}  // namespace

// Besides real columns the answer can be 0 for no date, left_column - 1 for a date before the
// visible range and right_column + 1 for one after it. left_column must be above 1, or "before"
// could not be told from "no date".
int ChartAxis::column_of(int serial) const {
  if (serial == dates::kNoDate || periods.empty()) return 0;
  for (const AxisPeriod& p : periods) {
    if (serial < p.first_serial || serial >= p.first_serial + p.days) continue;
    const int offset = serial - p.first_serial;
    // week_offset makes the column change at a week's start, not every seven days from the
    // period's first day. With offset 3, days 0 to 3 share the first column and day 4 opens the
    // next, as (3 + 4) / 7 = 1.
    int column = p.weekly ? p.first_column + (p.week_offset + offset) / 7 : p.first_column + offset;
    column = std::min(column, p.last_column);
    if (column > right_column) return right_column + 1;
    return std::max(column, left_column - 1);
  }
  return serial < periods.front().first_serial ? left_column - 1 : right_column + 1;
}

int ChartAxis::serial_at(int column) const {
  for (const AxisPeriod& p : periods) {
    // A weekly column stands for several days, so it has no single date to return. The unused
    // columns between months give kNoDate too.
    if (p.weekly) continue;
    if (column >= p.first_column && column < p.first_column + p.days && column <= right_column)
      return p.first_serial + (column - p.first_column);
  }
  return dates::kNoDate;
}

ChartAxis screen_axis(const ChartView& view) {
  ChartAxis a;
  a.left_column = kScreenLeft;
  a.right_column = kScreenRight;
  a.locate_column = kScreenLocateColumn;
  if (view.type == ChartType::Monthly) {
    a.periods.push_back(month_period(view.month, view.year, 15));
    const ChartView b = step_view(view, 1);
    a.periods.push_back(month_period(b.month, b.year, 47));
  } else {
    // The next year keeps the first year's offset, so its weeks line up
    // with the first year's: 1 and 6 January 1991 share a column beside 1990.
    const int w = weekday_offset(view.year, 1);
    // 54 columns are enough for any year: with the largest offset, 6, day 366 lands at 15 + (6 +
    // 365) / 7 = 68.
    a.periods.push_back(week_period(view.year, 1, dates::year_length(view.year), w, 15, 68));
    const int next = (view.year + 1) % 100;
    a.periods.push_back(week_period(next, 1, dates::year_length(next), w, 69, 69 + 54));
  }
  return a;
}

int print_period_count(ChartType type, int month, int periods) {
  // An annual chart starting after January needs one more block, because its first and last years
  // are both partial.
  return periods + (type == ChartType::Annual && month != 1 ? 1 : 0);
}

ChartAxis print_axis(ChartType type, int month, int year, int periods, int first_column) {
  ChartAxis a;
  a.left_column = first_column;
  const int count = print_period_count(type, month, periods);
  if (type == ChartType::Monthly) {
    ChartView v{ChartType::Monthly, month, year};
    for (int k = 0; k < count; ++k, v = step_view(v, 1))
      a.periods.push_back(month_period(v.month, v.year, first_column + k * kMonthPeriodColumns));
    a.right_column = first_column + count * kMonthPeriodColumns - 2;
  } else {
    for (int k = 0; k < count; ++k) {
      const int yy = (year + k) % 100;
      const int col = first_column + k * kYearPeriodColumns;
      const int last = col + kYearPeriodColumns - 2;
      int from = 1, days = dates::year_length(yy);
      // The first and last blocks together make up one year. From April in a 365-day year, the
      // first has 365 - 91 + 1 = 275 days and the last 91 - 1 = 90.
      if (month != 1 && k == 0) {
        from = dates::day_of_year(month, 1, yy);
        days = days - from + 1;
      } else if (month != 1 && k == count - 1) {
        days = dates::day_of_year(month, 1, yy) - 1;
      }
      a.periods.push_back(week_period(yy, from, days, weekday_offset(yy, from), col, last));
    }
    a.right_column = first_column + count * kYearPeriodColumns - 2;
  }
  return a;
}

// --- a row's bar ----------------------------------------------------------------------

void bar_cells(const CHART_ROW& row, const ChartAxis& axis, BarStyle style, bool locate, std::vector<Cell>& cells) {
  const int left = axis.left_column, right = axis.right_column;
  // Cells are indexed by the column itself, so those left of left_column exist but are not part of
  // the chart area.
  cells.assign(static_cast<std::size_t>(right + 2), Cell::Empty);
  auto column = [&](int k) { return axis.column_of(serial_of_day_number(row.day[static_cast<std::size_t>(k)])); };
  const int s2 = column(kScheduledEnd);
  const int s1 = s2 != 0 ? column(kScheduledStart) : 0;  // a start without an end draws nothing
  const int a1 = column(kActualStart), a2 = column(kActualEnd);

  bool any = false, all_left = true, all_right = true;
  for (int c : {s1, s2, a1, a2}) {
    if (c == 0) continue;
    any = true;
    if (c >= left) all_left = false;
    if (c <= right) all_right = false;
  }
  if (!any) return;
  // Every date lies off the same side, so no bar is drawn, at most a locate sign. With dates off
  // both sides neither flag holds, and the line crosses the full width.
  if (all_left || all_right) {
    if (locate && axis.locate_column > 0)
      cells[static_cast<std::size_t>(axis.locate_column)] = all_left ? Cell::LocateLeft : Cell::LocateRight;
    return;
  }
  auto fill = [&](int from, int to, Cell kind) {
    for (int c = std::max(from, left); c <= std::min(to, right); ++c) cells[static_cast<std::size_t>(c)] = kind;
  };
  auto inside = [&](int c) { return c >= left && c <= right; };
  auto put = [&](int c, Cell kind) {
    if (inside(c)) cells[static_cast<std::size_t>(c)] = kind;
  };

  // Later drawing wins: actual line, scheduled line, scheduled marks, then actual marks on top. In
  // print, an end without a start gets a line from the left edge; on screen it gets just its mark.
  // An end before its start draws no line, as fill then has an empty range.
  if (a1 != 0 && a2 != 0)
    fill(a1 + 1, a2 - 1, Cell::ActualLine);
  else if (style == BarStyle::Print && a1 == 0 && a2 != 0)
    fill(left, a2 - 1, Cell::ActualLine);
  if (s1 != 0 && s2 != 0)
    fill(s1 + 1, s2 - 1, Cell::ScheduledLine);
  else if (style == BarStyle::Print && s1 == 0 && s2 != 0)
    fill(left, s2 - 1, Cell::ScheduledLine);
  if (s1 != 0) put(s1, Cell::ScheduledMark);
  if (s2 != 0) put(s2, Cell::ScheduledMark);
  // This compares columns, so on a weekly axis two different days of one week also count as the
  // same.
  if (a1 != 0 && a1 == a2) {
    put(a1, Cell::SameDay);
  } else {
    if (a1 != 0) put(a1, Cell::ActualMark);
    if (a2 != 0) put(a2, Cell::ActualMark);
  }
}

// --- gun sights -----------------------------------------------------------------------

bool apply_sight(CHART_ROW& row, SightAction action, int serial, const dates::WorkDayIndex& work_days) {
  if (!dates::in_window(serial)) return false;
  const int old_start = serial_of_day_number(row.day[kScheduledStart]);
  const int old_end = serial_of_day_number(row.day[kScheduledEnd]);
  const bool both = old_start != dates::kNoDate && old_end != dates::kNoDate;
  // With a date missing there is no length to keep, so a move only sets the start.
  if (!both && (action == SightAction::MoveKeepDays || action == SightAction::MoveKeepWorkDays))
    action = SightAction::SetStart;

  int new_end = dates::kNoDate;
  switch (action) {
    case SightAction::SetStart:
      row.day[kScheduledStart] = day_number_of_serial(serial);
      row.changed_dates |= kStartChanged;
      // Write-back needs both: changed = 2 selects the row, and the bits in changed_dates select
      // the dates.
      row.changed = 2;
      return true;
    case SightAction::SetEnd:
      row.day[kScheduledEnd] = day_number_of_serial(serial);
      row.changed_dates |= kEndChanged;
      row.changed = 2;
      return true;
    case SightAction::MoveKeepDays:
      new_end = serial + (old_end - old_start);
      break;
    case SightAction::MoveKeepWorkDays: {
      if (!work_days.built()) return false;
      // Work days from the old start to the old end, both included.
      const int count = old_start <= old_end
                            ? work_days.work_days_between(old_start, old_end) + (work_days.is_work_day(old_end) ? 1 : 0)
                            : 0;
      // A stretch without work days, or one that ends before it starts, shrinks to a single day.
      // Otherwise a new start on a work day counts as the first: Monday to Friday is 5, so a move
      // to Wednesday adds 4 and ends on Tuesday, if no holidays intervene.
      if (count < 1)
        new_end = serial;
      else
        new_end = work_days.add_work_days(serial, work_days.is_work_day(serial) ? count - 1 : count);
      break;
    }
  }
  // Checked before anything is stored, so a refused move leaves the row as it was.
  if (!dates::in_window(new_end)) return false;
  row.day[kScheduledStart] = day_number_of_serial(serial);
  row.day[kScheduledEnd] = day_number_of_serial(new_end);
  row.changed_dates |= kStartChanged | kEndChanged;
  row.changed = 2;
  return true;
}

// --- write-back -----------------------------------------------------------------------

int WRITE_BACK_CHART(const CHART_TABLE& chart, TASK_TABLE& table) {
  int written = 0;
  for (int r = 1; r <= chart.ROW_COUNT; ++r) {
    const CHART_ROW& row = chart.row(r);
    if (row.changed != 2 || row.position < 1 || row.position > table.CURRENT_TASKS) continue;
    TASK_RECORD& task = table.task(row.position);
    bool any = false;
    auto write = [&](std::uint8_t bit, int k, int col) {
      // A day number of 0 is skipped, so write-back cannot erase a date stored in the task.
      if ((row.changed_dates & bit) == 0 || row.day[static_cast<std::size_t>(k)] == 0) return;
      store_field(task, col, dates::DATE_OF_YEAR_DAY(year_day_text(row.day[static_cast<std::size_t>(k)]), 'A'));
      any = true;
    };
    write(kStartChanged, kScheduledStart, column::SCHEDULED_START);
    write(kEndChanged, kScheduledEnd, column::SCHEDULED_END);
    if (any) ++written;
  }
  // The count is of tasks, not dates. The flag is only ever raised here, and the chart's own
  // change marks stay set.
  if (written > 0) table.PROJECT_MODIFIED = true;
  return written;
}

// --- heading texts ----------------------------------------------------------------------

std::string two_digit_text(int n) {
  n = (n % 100 + 100) % 100;
  return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

std::string_view day_scale(int month_days, int row) {
  static constexpr std::array<std::array<std::string_view, 2>, 4> kScales = {{
      {"         1    1    2    2  2   ", "1   5    0    5    0    5  8   "},
      {"         1    1    2    2   2  ", "1   5    0    5    0    5   9  "},
      {"         1    1    2    2    3 ", "1   5    0    5    0    5    0 "},
      {"         1    1    2    2     3", "1   5    0    5    0    5     1"},
  }};
  // Lengths outside 28 to 31 use the nearest scale. Row 0 holds the tens and any other row the
  // units; character n belongs to day n, so day 28 reads "2" above "8", in step with
  // month_period's one column per day.
  const int k = std::clamp(month_days, 28, 31) - 28;
  return kScales[static_cast<std::size_t>(k)][row == 0 ? 0 : 1];
}

}  // namespace tracker
