/*
 * Runs the utilities menu of the update grid and provides the one-line input that other commands
 * use as well. UTILITIES_MENU draws the menu, waits for one key and leaves through the chosen
 * entry; only the help key brings the menu back. READ_LINE edits a fixed-width field and reports a
 * cancel or a help request as special strings, which ask_line turns into an empty optional or a
 * help page and a new question. The entries work directly on the Tracker's task table and on the
 * Grid's cursor and modes, and those that change the tasks redraw the page afterwards.
 */
#include "tracker/grid/utilities.h"

#include <algorithm>

#include "tracker/alert.h"
#include "tracker/data/projfile.h"
#include "tracker/help.h"
#include "tracker/open_save.h"
#include "tracker/select.h"

namespace tracker {

namespace key = platform::key;
using platform::KeyCode;

namespace {

// Refusing codes below 32 also keeps typed text apart from kLineCancelled and kLineHelp, which are
// such codes. The unsigned type lets codes above 127 pass for the free-text kinds.
bool accepted(char kind, unsigned char c) {
  if (c < 32) return false;  // a control code saved into a task could end the file on the next load
  const bool digit = c >= '0' && c <= '9';
  switch (kind) {
    case 'G': return digit || c == ' ' || c == '/';
    case 'H':
    case 'B': return digit || c == ' ';
    case 'N': return c >= '1' && c <= '8';
    case 'F': return digit || c == '-' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    default: return true;
  }
}

void draw_menu(Grid& g) {
  auto& con = g.t.con;
  con.hide_cursor();
  con.CLEAR_WINDOW(g.t.map[0x02], 20, 0, 24, 38);
  con.WRITE_AT(20, 1, "F1-AUTO ADJUST    F6-SET STAMP");
  con.WRITE_AT(21, 1, "F2-MOVE TASKS     F7-IMPORT FILE");
  con.WRITE_AT(22, 1, "F3-RENUMBER       F8-NORMAL F-KEYS");
  con.WRITE_AT(23, 1, "F4-OVERDUE        F9-RESTORE  ");
  con.WRITE_AT(24, 1, "F5-CALCULATOR     F10-HELP");
  // Columns 4 to 10 are the word OVERDUE in the line written from column 1; toggle_overdue
  // recolours the same cells.
  if (g.t.OVERDUE_MARKING) con.SET_ATTR(g.t.map[0x0C], 23, 4, 23, 10);
}

void set_stamp(Grid& g) {
  auto& con = g.t.con;
  con.CLEAR_WINDOW(g.t.map[0x0F], 20, 0, 24, 9);
  con.CLEAR_WINDOW(g.t.map[0x0C], 20, 10, 24, 38);
  con.WRITE_AT(22, 0, "NEW STAMP: ");
  const std::optional<std::string> answer = ask_line(g.t, 22, 10, 25, '*', 8);
  // An empty answer clears the stamp, while a cancel keeps the old one.
  if (answer) g.t.STAMP = *answer;
}

void import_file(Grid& g) {
  Tracker& t = g.t;
  t.con.SAVE_SCREEN(2);
  std::string import_name = t.params.current_project;
  const SelectResult r =
      SELECT_PROJECT(t.con, t.map, t.params, t.tasks, 'A', import_name, t.project_loaded);
  // The return value becomes the length of the list, so it must be stored before redraw_page reads
  // the table.
  if (r.chosen) t.tasks.CURRENT_TASKS = IMPORT_PROJECT(t.con, t.map, t.tasks, import_name);
  t.con.RESTORE_SCREEN(2);
  t.tasks.PROJECT_MODIFIED = true;
  g.redraw_page();
}

void toggle_overdue(Grid& g) {
  g.t.OVERDUE_MARKING = !g.t.OVERDUE_MARKING;
  g.t.con.SET_ATTR(g.t.map[g.t.OVERDUE_MARKING ? 0x0C : 0x02], 23, 4, 23, 10);
  g.recolour_rows();
}

}  // namespace

// The field holds exactly `width` characters throughout, padded with blanks, and `place` runs from
// 0 to `width`. At `width` the field is full: typing is refused, but Left and Backspace still
// work.
std::string READ_LINE(Tracker& t, int row, int column, int width, char kind, bool empty_type_ahead) {
  auto& con = t.con;
  width = std::clamp(width, 1, 25);
  if (empty_type_ahead) con.FLUSH_KEYS();
  std::string field(static_cast<std::size_t>(width), ' ');
  int place = 0;
  bool insert = false;
  auto redraw_from = [&](int from) {
    con.WRITE_AT(row, column + from, std::string_view(field).substr(static_cast<std::size_t>(from)));
  };
  for (;;) {
    con.SET_CURSOR(row, column + place);
    if (insert) con.SET_CURSOR_SHAPE(4, 7);
    else con.show_cursor();
    const KeyCode k = con.WAIT_KEY();
    con.hide_cursor();
    if (platform::is_extended(k)) {
      if (k == key::Ins) {
        insert = !insert;
        continue;
      }
      // Any other extended key, even one without a use here, ends insert mode.
      insert = false;
      const int fn = console::Console::FKEY_NUMBER(k);
      if (k == key::Left) {
        if (place > 0) --place;
      } else if (k == key::Right) {
        if (place < width) ++place;
      } else if (k == key::Del) {
        if (place < width) {
          // The blank added at the end makes up for the erased character, so that the field keeps
          // its width and the last cell on the screen is wiped.
          field.erase(static_cast<std::size_t>(place), 1);
          field += ' ';
          redraw_from(place);
        }
      } else if ((k == key::Up || k == key::Down) && kind == 'B') {
        // Kind 'B' takes only digits and blanks, so "U" and "D" cannot be mistaken for typed text.
        return k == key::Up ? "U" : "D";
      } else if (fn == 8) {
        return std::string(kLineCancelled);
      } else if (fn == 10) {
        // Every question has its help, the free-text ones too.
        return std::string(kLineHelp);
      } else if (fn == 9 && kind == 'G' && width >= 8) {
        // TODAY only into a date answer that has room for it.
        field.assign(static_cast<std::size_t>(width), ' ');
        // Blanks the cells first, so that a longer text typed before leaves nothing behind the
        // date.
        redraw_from(0);
        con.WRITE_AT(row, column, t.params.today.date_text);
        return t.params.today.date_text;
      }
      continue;
    }
    if (k == key::Esc) return std::string(kLineCancelled);
    // What stands right of the cursor is dropped: after "DEMO" and two times Left, Enter answers
    // "DE". Moving Right over unused cells adds blanks to the answer.
    if (k == key::Enter || k == key::Tab) return field.substr(0, static_cast<std::size_t>(place));
    if (k == key::Backspace) {
      if (place > 0) {
        --place;
        // Blanks the character without closing the gap: in "ABCD" with the cursor on C it leaves
        // "A CD". Del is the key that pulls the rest left.
        field[static_cast<std::size_t>(place)] = ' ';
        redraw_from(place);
      }
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(k & 0xFF);
    if (!accepted(kind, c) || place >= width) continue;
    if (insert) {
      field.insert(static_cast<std::size_t>(place), 1, static_cast<char>(c));
      // The last character falls out to keep the width: X inserted at place 1 of a full "ABCDE"
      // gives "AXBCD".
      field.pop_back();
    } else {
      field[static_cast<std::size_t>(place)] = static_cast<char>(c);
    }
    redraw_from(place);
    ++place;
  }
}

std::optional<std::string> ask_line(Tracker& t, int row, int column, int width, char kind, int help_page,
                                    bool empty_type_ahead) {
  for (;;) {
    const std::string answer = READ_LINE(t, row, column, width, kind, empty_type_ahead);
    if (answer == kLineCancelled) return std::nullopt;
    if (answer != kLineHelp) return answer;
    show_help_page(t, help_page);
    // The screen put back after the help still shows the abandoned text, while READ_LINE starts
    // again with an empty field.
    t.con.WRITE_AT(row, column, std::string(static_cast<std::size_t>(std::clamp(width, 1, 25)), ' '));
  }
}

// Numbers follow the list order, so the task at position 3 gets item number 3 whatever it had
// before.
void RENUMBER(Grid& g) {
  TASK_TABLE& tasks = g.t.tasks;
  for (int p = 1; p <= tasks.CURRENT_TASKS; ++p)
    PUT_COLUMN(tasks, p, column::ITEM, item_number_text(p), g.format());
  // The next new task must not repeat a number.
  tasks.LAST_ITEM_NUMBER = std::max(tasks.LAST_ITEM_NUMBER, tasks.CURRENT_TASKS);
  if (tasks.CURRENT_TASKS > 0) tasks.PROJECT_MODIFIED = true;
  g.redraw_page();
}

// Loads the project again in place of the table. The question comes only when there are changes to
// lose, and any answer but yes leaves the table and the grid as they were.
void RESTORE(Grid& g) {
  Tracker& t = g.t;
  auto& con = t.con;
  con.CLEAR_WINDOW(t.map[0x02], 20, 0, 24, 38);
  if (t.tasks.PROJECT_MODIFIED) {
    con.CLEAR_WINDOW(t.map[0x0C], 21, 0, 23, 38);
    con.WRITE_AT(21, 1, "Every change since the last save");
    con.WRITE_AT(22, 1, "will be lost.  Restore? (Y/N)");
    const bool yes = ASK_YES_NO(con, 22, 31, [&t] { show_help_page(t, 8); });
    con.CLEAR_WINDOW(t.map[0x02], 20, 0, 24, 38);
    if (!yes) return;
  }
  t.tasks.CURRENT_TASKS = LOAD_PROJECT(con, t.map, t.params, t.tasks, 'N');
  t.OVERDUE_MARKING = false;
  g.INSERT_MODE = false;
  g.DURATION_MODE = false;
  g.duration_digits.clear();
  // The old positions may lie beyond the end of the list just loaded, so the cursor and the page
  // go back to the first task before the redraw.
  g.CURRENT_POSITION = 1;
  g.TOP_POSITION = 1;
  g.cursor_row = kGridTop;
  g.cursor_col = kFirstEditColumn;
  g.SHOW_PROJECT_BOX();
  g.redraw_page();
}

void UTILITIES_MENU(Grid& g) {
  Tracker& t = g.t;
  // Drops keys typed ahead, so that only a key pressed at the menu picks an entry.
  t.con.FLUSH_KEYS();
  for (;;) {
    draw_menu(g);
    const KeyCode k = t.con.WAIT_KEY();
    // A plain character gives 0 and thus leaves the menu like F8.
    const int fn = platform::is_extended(k) ? console::Console::FKEY_NUMBER(k) : 0;
    switch (fn) {
      case 1: return utility_auto_adjust(g);
      case 2: return utility_move_tasks(g);
      case 3: return RENUMBER(g);
      case 4: return toggle_overdue(g);
      case 5: return utility_calculator(g);
      case 6: return set_stamp(g);
      case 7: return import_file(g);
      case 9: return RESTORE(g);
      case 10:
        show_help_page(t, 8);
        continue;
      default: return;  // F8 and every other key
    }
  }
}

}  // namespace tracker
