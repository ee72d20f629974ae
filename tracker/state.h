// Everything the tracker keeps for its whole run, created in main and passed
// by reference to every screen.
#pragma once
#include <functional>
#include <string>

#include "console/attrmap.h"
#include "console/screen.h"
#include "dates/window.h"
#include "tracker/data/params.h"
#include "tracker/data/tasks.h"

namespace tracker {

// The range marks and modes of the update grid (list positions; 0 when
// unset). They live for the whole run: leaving the grid keeps them, except
// F8 or Esc in a mode, which cancels it.
struct RangeMarks {
  int RANGE_START = 0;
  int RANGE_END = 0;
  int DESTINATION = 0;
  bool SORT_RANGE_MODE = false;
  int MOVE_RANGE_MODE = 0;  // 1 marking the source, 2 choosing the destination
  bool ADJUST_RANGE_MODE = false;
  int ADJUST_SHIFT = 0;     // work days, from the utilities' AUTO ADJUST to F1 on the grid

  bool any_mode() const { return SORT_RANGE_MODE || MOVE_RANGE_MODE != 0 || ADJUST_RANGE_MODE; }
  void clear() { *this = RangeMarks{}; }
};

struct Tracker {
  explicit Tracker(console::Console& c) : con(c) {}
  console::Console& con;

  PARAM_RECORD params;
  console::ATTR_MAP map;
  TASK_TABLE tasks;

  bool project_loaded = false;  // the current project has been read into the table
  bool menu_saved = false;      // screen slot 0 holds the drawn master menu
  char old_date_format = 'A';   // the date format when the settings screen was opened
  int params_save_error = 0;    // DOS error of the last parameter save, 0 when it worked

  // The update grid's program-wide state.
  std::string STAMP;              // what F6 writes into a field; TODAY until the user sets it
  bool stamp_set = false;         // STAMP has been given its first value
  bool OVERDUE_MARKING = false;   // switched by the utilities; off whenever the grid opens
  std::string CALENDAR_DATE;      // first day of the month the grid's calendar shows
  RangeMarks range;
  // The last search: the string, the columns searched (eight flags '0'/'1'
  // for columns 1-8) and whether its hits are coloured on the grid.
  std::string SEARCH_STRING;
  std::string SEARCH_COLUMNS;
  bool SEARCH_HIGHLIGHT = false;
  // Where the last hit was (position 0: none) and the cursor column it gave,
  // so that the next search goes on from the hit while the cursor is there.
  struct SearchHitMark {
    int position = 0, column = 0, place = 0, cursor_col = 0;
  } search_hit;

  // Work a screen holds outside the table (the Gantt sights' changes before
  // their question is answered): put into the table by a hang-up before it
  // saves. Set by that screen through HangUpSettle.
  std::function<void()> settle_for_hang_up;

  platform::DosFs& fs() { return con.host().fs(); }
  char date_format() const { return params.date_settings.date_format; }

  // The work-day index of the current date settings, built on first use and
  // again whenever the work week, the holidays or the date format changed.
  const dates::WorkDayIndex& work_days() {
    if (!work_days_.built() || !(work_days_settings_ == params.date_settings)) {
      work_days_settings_ = params.date_settings;
      work_days_.rebuild(work_days_settings_);
    }
    return work_days_;
  }

 private:
  dates::WorkDayIndex work_days_;
  dates::DateSettings work_days_settings_;
};

// While alive, a hang-up first runs `settle`; the one before comes back after.
class HangUpSettle {
 public:
  HangUpSettle(Tracker& t, std::function<void()> settle) : t_(t), before_(std::move(t.settle_for_hang_up)) {
    t_.settle_for_hang_up = std::move(settle);
  }
  ~HangUpSettle() { t_.settle_for_hang_up = std::move(before_); }
  HangUpSettle(const HangUpSettle&) = delete;
  HangUpSettle& operator=(const HangUpSettle&) = delete;

 private:
  Tracker& t_;
  std::function<void()> before_;
};

}  // namespace tracker
