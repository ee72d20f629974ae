/*
 * Moves scheduled dates by work days, and blocks of tasks to another place in the list.
 * adjust_shift() turns a change of start date into the signed work-day count that AUTO_ADJUST()
 * takes as its shift. AUTO_ADJUST() rewrites dates in the tasks, while MOVE_TASKS() rearranges the
 * table's order and leaves the tasks alone. Both pass their marks through clamped_range(), so the
 * marks may come in either order or lie outside the list.
 */
#include "tracker/reschedule.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tracker {

// With 6 tasks, marks 9 and 4 give 4 to 6; with no tasks the range ends before it starts.
PositionRange clamped_range(int mark_a, int mark_b, int count) {
  PositionRange r{std::max(std::min(mark_a, mark_b), 1), std::min(std::max(mark_a, mark_b), count)};
  return r;
}

// With Saturday and Sunday off, Friday to Monday has C = 3 and W = 0, so the shift is 1; from
// Monday back to that Friday it is -1.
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
  // Nothing is stored until every date has been worked out, so kInvalidDate leaves the table as it
  // was.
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
  // Runs one past the last task so that destination count + 1 puts the block at the end. With 5
  // tasks, marks 2 and 3 and destination 5 the order becomes 1 4 2 3 5; marks 3 and 2 give 1 4 3 2
  // 5.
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
  std::copy(moved.begin(), moved.end(), table.order.begin() + 1);
  return MoveResult::kMoved;
}

}  // namespace tracker
