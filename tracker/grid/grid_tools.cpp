// The grid's range modes and the keys of its sort, search, automatic
// adjustment and move commands. The commands themselves live in search.cpp
// and reschedule.cpp.
#include <algorithm>

#include "console/common.h"
#include "tracker/grid/calculator.h"
#include "tracker/grid/grid.h"
#include "tracker/grid/reschedule.h"
#include "tracker/grid/search.h"

namespace tracker {

namespace key = platform::key;

namespace {

// The caller sets its mode flag first, because the row colours and the legend drawn here depend on
// it. Both marks begin on the current row, so a range confirmed without any movement covers that
// one task.
void start_range(Grid& g) {
  RangeMarks& r = g.t.range;
  r.RANGE_START = r.RANGE_END = g.CURRENT_POSITION;
  g.ROW_COLOURS(g.CURRENT_POSITION, g.cursor_row);
  g.SHOW_LEGEND();
}

}  // namespace

// F1 acts by mode: it closes an adjust or sort range, does nothing during a move, and otherwise
// sorts once the cell check passes.
void grid_sort_key(Grid& g) {
  RangeMarks& r = g.t.range;
  if (r.ADJUST_RANGE_MODE) return finish_auto_adjust(g);
  if (r.MOVE_RANGE_MODE != 0) return;
  if (r.SORT_RANGE_MODE) return SORT_COMMAND(g, true);
  if (g.leave_cell(' ')) SORT_COMMAND(g, false);
}

void grid_range_sort_key(Grid& g) {
  RangeMarks& r = g.t.range;
  // The first press starts the range and the second sorts it.
  if (r.SORT_RANGE_MODE) return SORT_COMMAND(g, true);
  // Not on top of another mode, and a range never starts on the END OF FILE row.
  if (r.any_mode() || g.on_end_of_file() || !g.leave_cell(' ')) return;
  r.SORT_RANGE_MODE = true;
  start_range(g);
}

// During a move, MOVE_RANGE_MODE steps from 1 (marking the source) to 2 (choosing the
// destination), and the next press carries out the move. A new search starts only outside every
// range mode.
void grid_search_key(Grid& g) {
  RangeMarks& r = g.t.range;
  if (r.MOVE_RANGE_MODE == 1) {
    // The source is marked; from now on the movements choose the destination.
    r.MOVE_RANGE_MODE = 2;
    return g.SHOW_LEGEND();
  }
  if (r.MOVE_RANGE_MODE == 2) return move_to_destination(g);
  if (r.any_mode() || !g.leave_cell(' ')) return;
  SEARCH_TASKS(g, 'M');
}

void grid_repeat_search_key(Grid& g) {
  if (g.t.range.any_mode() || !g.leave_cell(' ')) return;
  SEARCH_TASKS(g, 'A');
}

// True lets the key through. The function keys accepted here have to match the modes that
// grid_sort_key, grid_range_sort_key and grid_search_key handle.
bool grid_key_in_range_mode(Grid& g, platform::KeyCode k) {
  const RangeMarks& r = g.t.range;
  switch (k) {
    case key::Up: case key::Down: case key::PgUp: case key::PgDn: case key::Home: case key::End:
    case key::Left: case key::Right: case key::Tab: case key::ShiftTab: case key::CtrlHome: case key::CtrlEnd:
    case key::Esc:
      return true;
    default:
      break;
  }
  switch (console::Console::FKEY_NUMBER(k)) {
    case 8: case 10: return true;
    case 1: return r.SORT_RANGE_MODE || r.ADJUST_RANGE_MODE;
    case 21: return r.SORT_RANGE_MODE;
    case 2: return r.MOVE_RANGE_MODE != 0;
    default: return false;
  }
}

void grid_after_range_move(Grid& g) {
  RangeMarks& r = g.t.range;
  // While the destination is chosen the source stays as it was marked.
  if (r.MOVE_RANGE_MODE != 2) r.RANGE_END = g.CURRENT_POSITION;
  g.recolour_rows();
}

// The marks are cleared first, since the recolouring and the legend would otherwise still show the
// range.
void grid_cancel_range(Grid& g) {
  g.t.range.clear();
  g.recolour_rows();
  g.SHOW_LEGEND();
}

void grid_range_colours(Grid& g, int position, int screen_row, console::Attr body) {
  Tracker& t = g.t;
  auto& con = t.con;
  if (position < 1 || position > g.count()) return;
  const RangeMarks& r = t.range;
  // The user may mark upwards, so the marks are put in order: 7 then 4 colours rows 4 to 7.
  if (r.any_mode() && position >= std::min(r.RANGE_START, r.RANGE_END) &&
      position <= std::max(r.RANGE_START, r.RANGE_END))
    con.SET_ATTR(t.map[0x78], screen_row, 0, screen_row, 5);
  if (!t.SEARCH_HIGHLIGHT || t.SEARCH_STRING.empty()) return;

  const std::string& needle = t.SEARCH_STRING;
  const console::Attr hit_attr = t.map[static_cast<console::Attr>(body - 1)];
  bool any = false;
  for (int c = column::ITEM; c <= column::ACTUAL_END; ++c) {
    if (!column_searched(t.SEARCH_COLUMNS, c)) continue;
    const GridField& f = kGridFields[static_cast<std::size_t>(c)];
    // Only the column text is upper-cased here, so SEARCH_STRING must already be in upper case to
    // match.
    const std::string text = console::UPCASE(GET_COLUMN(t.tasks, position, c, g.format()));
    for (int place : hit_places(text, needle)) {
      // A hit is cut at the field's edge: at place 22 with 5 characters in a field 25 wide, last
      // is 24, not 26.
      const int last = std::min(place + static_cast<int>(needle.size()), f.width) - 1;
      con.SET_ATTR(hit_attr, screen_row, f.start + place, screen_row, f.start + last);
      any = true;
    }
  }
  // Written with or without a hit, so a mark left from an earlier drawing of the row is wiped.
  con.WRITE_AT(screen_row, 6, any ? "\x10" : " ");
  con.SET_ATTR(t.map[any ? 0x0F : 0x07], screen_row, 6, screen_row, 6);
}

void grid_range_legend(Grid& g) {
  Tracker& t = g.t;
  auto& con = t.con;
  const RangeMarks& r = t.range;
  // Only the keys that act in a range mode are shown.
  con.CLEAR_WINDOW(t.map[0x02], 20, 1, 24, 38);
  if (r.SORT_RANGE_MODE || r.ADJUST_RANGE_MODE) con.WRITE_AT(20, 1, "F1-RANGE END");
  if (r.MOVE_RANGE_MODE == 1) con.WRITE_AT(21, 1, "F2-RANGE END");
  if (r.MOVE_RANGE_MODE == 2) con.WRITE_AT(21, 1, "F2-DESTINATION");
  con.WRITE_AT(22, 19, "F8-EXIT");
}

// Screen slot 1 holds the grid while the calculator is open. Row 22 is cleared only up to column
// 17, so the rest of that row stays visible.
void utility_calculator(Grid& g) {
  auto& con = g.t.con;
  con.SAVE_SCREEN(1);
  con.CLEAR_WINDOW(g.t.map[0x02], 20, 0, 21, 38);
  con.CLEAR_WINDOW(g.t.map[0x02], 22, 0, 22, 17);
  con.CLEAR_WINDOW(g.t.map[0x02], 23, 0, 24, 38);
  CALCULATOR(g.t, 4, calculator_column(g.cursor_col));
  con.RESTORE_SCREEN(1);
}

}  // namespace tracker
