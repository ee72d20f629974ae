/*
 * Shifts the scheduled dates of a range of tasks by work days, and moves a range of tasks to
 * another place in the list. AUTO_ADJUST and MOVE_TASKS work on the task table alone; the
 * functions after them connect these to the grid through the marks in Tracker::range. An
 * adjustment starts in utility_auto_adjust, which asks for a new start and stores the shift, and
 * ends in finish_auto_adjust. A move starts in utility_move_tasks and ends in move_to_destination,
 * after the search key has switched it to choosing a destination.
 */
#include "tracker/grid/reschedule.h"

#include <algorithm>
#include <array>
#include <vector>

#include "tracker/alert.h"
#include "tracker/grid/grid.h"
#include "tracker/grid/utilities.h"

namespace tracker {

// Puts the marks in order and keeps them within the tasks. With 5 tasks, marks 6 and 3 give 3 to
// 5, while a table without tasks gives first 1 and last 0, an empty range.
PositionRange clamped_range(int mark_a, int mark_b, int count) {
  PositionRange r{std::max(std::min(mark_a, mark_b), 1), std::min(std::max(mark_a, mark_b), count)};
  return r;
}

// The sign gives the direction. If only Saturday and Sunday are non-work days, Friday to the next
// Monday has no work day between and gives 1, and Monday to Friday has three between and gives 4.
int adjust_shift(const dates::WorkDayIndex& index, int old_start, int new_start) {
  if (old_start == new_start) return 0;
  const int e = std::min(old_start, new_start), l = std::max(old_start, new_start);
  // C calendar days less the (C - 1) - W non-work days strictly between.
  const int shift = 1 + index.work_days_between(e + 1, l);
  return new_start < old_start ? -shift : shift;
}

AdjustResult AUTO_ADJUST(TASK_TABLE& table, const dates::WorkDayIndex& index, int mark_a, int mark_b,
                         int shift) {
  const PositionRange range = clamped_range(mark_a, mark_b, table.CURRENT_TASKS);
  if (shift == 0 || range.empty()) return AdjustResult::kDone;
  constexpr std::array<int, 2> kMoved = {column::SCHEDULED_START, column::SCHEDULED_END};

  struct Change {
    int position, column, serial;
  };
  // New dates are collected first and stored only after the whole range has been worked out, so
  // one date that cannot be shifted leaves every task unchanged.
  std::vector<Change> changes;
  changes.reserve(static_cast<std::size_t>(range.last - range.first + 1) * 2);
  for (int p = range.first; p <= range.last; ++p) {
    if (table.is_deleted(p)) continue;
    for (int c : kMoved) {
      const int from = dates::serial_of_date(stored_field(table.task(p), c), 'A');
      if (from == dates::kNoDate) continue;  // blank, or not a date at all
      const int to = index.add_work_days(from, shift);
      if (to == dates::kNoDate) return AdjustResult::kInvalidDate;
      changes.push_back({p, c, to});
    }
  }
  for (const Change& ch : changes) store_field(table.task(ch.position), ch.column, dates::date_of_serial(ch.serial, 'A'));
  if (!changes.empty()) table.PROJECT_MODIFIED = true;
  return AdjustResult::kDone;
}

// Rebuilds the order table with the source block inserted before destination; the task records
// stay where they are. With 5 tasks, source 2 to 3 and destination 5, the order becomes 1 4 2 3 5;
// marked from 3 up to 2, it becomes 1 4 3 2 5. Setting PROJECT_MODIFIED is left to the caller.
MoveResult MOVE_TASKS(TASK_TABLE& table, int range_start, int range_end, int destination) {
  const int count = table.CURRENT_TASKS;
  const PositionRange source = clamped_range(range_start, range_end, count);
  if (source.empty()) return MoveResult::kNothing;
  destination = std::clamp(destination, 1, count + 1);
  if (destination >= source.first && destination <= source.last) return MoveResult::kWithinSource;
  // The marks as the user set them, clamped, give the order of arrival.
  const int from = std::clamp(range_start, source.first, source.last);
  const int to = std::clamp(range_end, source.first, source.last);
  const int step = from <= to ? 1 : -1;

  std::vector<std::int16_t> moved;
  moved.reserve(static_cast<std::size_t>(count));
  // The loop runs one past the last task so that destination count + 1 puts the block at the end.
  for (int p = 1; p <= count + 1; ++p) {
    if (p == destination)
      for (int q = from;; q += step) {
        moved.push_back(table.order[static_cast<std::size_t>(q)]);
        if (q == to) break;
      }
    if (p > count) break;
    if (p >= source.first && p <= source.last) continue;
    moved.push_back(table.order[static_cast<std::size_t>(p)]);
  }
  // Positions start at 1, so entry 0 of the order table is left alone.
  std::copy(moved.begin(), moved.end(), table.order.begin() + 1);
  return MoveResult::kMoved;
}

}  // namespace tracker

// --- on the grid -------------------------------------------------------------------

namespace tracker {

namespace {
constexpr int kUtilitiesHelpPage = 8;
}  // namespace

void utility_auto_adjust(Grid& g) {
  Tracker& t = g.t;
  auto& con = t.con;
  const auto& m = t.map;
  if (g.on_end_of_file()) return;
  const int p = g.CURRENT_POSITION, row = g.cursor_row;
  const std::string old_start = GET_COLUMN(t.tasks, p, column::SCHEDULED_START, g.format());
  if (dates::is_blank_date(old_start)) return SHOW_ALERT(con, m, "SCHEDULED START DATE REQUIRED");
  const int from = dates::serial_of_date(old_start, g.format());
  if (from == dates::kNoDate) return SHOW_ALERT(con, m, "INVALID DATE");  // a stored text that is no date

  con.FLUSH_KEYS();
  con.CLEAR_WINDOW(m[0x0F], 20, 0, 24, 18);
  con.CLEAR_WINDOW(m[0x0C], 20, 19, 24, 38);
  const GridField& start_field = kGridFields[column::SCHEDULED_START];
  con.SET_ATTR(m[0x8E], row, 0, row, 3);
  con.SET_ATTR(m[0x8E], row, start_field.start, row, start_field.start + start_field.width - 1);
  con.WRITE_AT(21, 0, "ENTER NEW SCHEDULED START: ");
  const std::optional<std::string> answer = ask_line(t, 21, 27, 8, 'G', kUtilitiesHelpPage);
  // No mode has been started yet, so leaving here only has to take the highlight off the row.
  if (!answer || answer->find_first_not_of(' ') == std::string::npos) return g.recolour_rows();

  std::string new_start = *answer;
  if (!dates::CHK_DATE(new_start, g.format())) {
    SHOW_ALERT(con, m, "INVALID DATE");
    return g.ROW_COLOURS(p, row);
  }
  RangeMarks& r = t.range;
  // The shift is fixed now, from this task's old and new start, and later applied to every task in
  // the range that is not deleted.
  r.ADJUST_SHIFT = adjust_shift(g.t.work_days(), from, dates::serial_of_date(new_start, g.format()));
  r.ADJUST_RANGE_MODE = true;
  r.RANGE_START = r.RANGE_END = p;
  g.ROW_COLOURS(p, row);
}

void finish_auto_adjust(Grid& g) {
  Tracker& t = g.t;
  auto& con = t.con;
  con.hide_cursor();
  con.CLEAR_WINDOW(t.map[0x0C], 24, 0, 24, 38);
  con.WRITE_AT(24, 14, "PROCESSING");
  con.SET_ATTR(t.map[0x8C], 24, 14, 24, 23);
  const RangeMarks& r = t.range;
  if (AUTO_ADJUST(t.tasks, t.work_days(), r.RANGE_START, r.RANGE_END, r.ADJUST_SHIFT) ==
      AdjustResult::kInvalidDate)
    SHOW_ALERT(con, t.map, "INVALID DATE");
  // The range ends even when a date was invalid. Clearing it before the redraw keeps the marks
  // from being coloured again.
  t.range.clear();
  g.redraw_page();
  g.SHOW_LEGEND();
}

void utility_move_tasks(Grid& g) {
  if (g.on_end_of_file()) return;
  RangeMarks& r = g.t.range;
  r.MOVE_RANGE_MODE = 1;
  r.RANGE_START = r.RANGE_END = g.CURRENT_POSITION;
  g.ROW_COLOURS(g.CURRENT_POSITION, g.cursor_row);
}

void move_to_destination(Grid& g) {
  Tracker& t = g.t;
  RangeMarks& r = t.range;
  r.DESTINATION = g.CURRENT_POSITION;
  const MoveResult result = MOVE_TASKS(t.tasks, r.RANGE_START, r.RANGE_END, r.DESTINATION);
  // The marks and the mode stay as they are, so the user can go to another row and press the key
  // again.
  if (result == MoveResult::kWithinSource) return SHOW_ALERT(t.con, t.map, "DESTINATION WITHIN SOURCE RANGE");
  if (result == MoveResult::kMoved) t.tasks.PROJECT_MODIFIED = true;
  t.range.clear();
  // Positions have changed, so the earlier search hit is dropped.
  t.search_hit = {};
  g.redraw_page();
  g.SHOW_LEGEND();
}

}  // namespace tracker
