// Reshaping the schedule and the list: the automatic adjustment, which moves
// the scheduled dates of a range of tasks by work days, and the move of a
// block of tasks to another place in the list. Pure: they work on the task
// table and the work-day index, the grid asks the questions and redraws.
#pragma once
#include <string_view>

#include "dates/window.h"
#include "tracker/data/tasks.h"

namespace tracker {

// A range of list positions as marked (either order), clamped to 1..count.
// Empty (first > last) when nothing of it lies on a task.
struct PositionRange {
  int first = 1;
  int last = 0;
  bool empty() const { return first > last; }
};
PositionRange clamped_range(int mark_a, int mark_b, int count);

// The work days by which a schedule moves when its start goes from old_start
// to new_start (serial days): the calendar days between them less the
// non-work days strictly between, so that equal dates give 0 and the two
// ends are never deducted. Negative when new_start is the earlier.
int adjust_shift(const dates::WorkDayIndex& index, int old_start, int new_start);

enum class AdjustResult {
  kDone,         // every date that had to move was moved (or the shift was 0)
  kInvalidDate,  // some date would leave the window: nothing was changed
};

// Moves the scheduled start and end of every task between the marks (either
// order, clamped to the list) by `shift` work days. Deleted tasks, blank
// dates, dates that are not valid dates and the actual dates stay as they
// are. All or nothing: when any moved date would fall outside 1940-2039 (or
// no work day exists to land on), nothing changes. PROJECT_MODIFIED is set
// when a date changed.
AdjustResult AUTO_ADJUST(TASK_TABLE& table, const dates::WorkDayIndex& index, int mark_a, int mark_b,
                         int shift);

enum class MoveResult {
  kMoved,
  kWithinSource,  // the destination lies between the marks: nothing moved
  kNothing,       // the range holds no task: nothing moved
};

// Moves the tasks marked from range_start to range_end (a range marked
// upwards arrives reversed) just above the task at `destination`, or to the
// end of the list when it is the END OF FILE row (count + 1). The marks are
// clamped to the list and the destination to 1..count + 1. Only the list
// order changes; the caller sets PROJECT_MODIFIED.
MoveResult MOVE_TASKS(TASK_TABLE& table, int range_start, int range_end, int destination);

// --- on the grid ----------------------------------------------------------------
// The utilities' F1 and F2 start the modes (utility_auto_adjust and
// utility_move_tasks, grid.h); these end them.

class Grid;

// F1 in the adjust mode: "PROCESSING", the shift of the marked range
// ("INVALID DATE" when a date would leave the window), the mode ended.
void finish_auto_adjust(Grid& g);
// F2 in the move mode once the source is marked: the cursor's position is the
// destination; inside the source it is refused and the mode stays.
void move_to_destination(Grid& g);

}  // namespace tracker
