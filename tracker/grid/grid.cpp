/*
 * Runs the full-screen task grid: it draws the frame, counts, legend, calendar and a page of
 * tasks, then turns keys into edits and moves until the user leaves. The loop in run passes a key
 * to handle_key, which hands it on as a movement, a function key or a typed character. Typed text
 * goes straight into the task table and the row is redrawn; the checks on dates come later, when
 * leave_cell is asked whether the cursor may go. CURRENT_POSITION, TOP_POSITION, cursor_row and
 * cursor_col describe one place together and have to change together. An entry of "+" and digits
 * is held apart from the table until finish_duration makes a date of it.
 */
#include "tracker/grid/grid.h"

#include <algorithm>
#include <cassert>

#include "console/boxchars.h"
#include "console/common.h"
#include "console/fldedit.h"
#include "dates/calendar.h"
#include "tracker/alert.h"
#include "tracker/grid/utilities.h"
#include "tracker/help.h"
#include "tracker/mastermenu.h"
#include "tracker/open_save.h"
#include "tracker/select.h"

namespace tracker {

namespace key = platform::key;
using platform::KeyCode;

namespace {

constexpr int kCalendarTop = 17;
constexpr int kCalendarLeft = 45;
constexpr int kPlusMarkRow = 1;
// The first column of the second date heading, 43 + 9 * 1 = 52, so the "+" mark covers that
// heading's first letter and run has to put the letter back. Column 51 is the gap before it.
constexpr int kPlusMarkCol = 52;
constexpr int kEqualsMarkCol = 51;

bool all_of_chars(std::string_view s, std::string_view allowed) {
  return std::all_of(s.begin(), s.end(), [&](char c) { return allowed.find(c) != std::string_view::npos; });
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Tasks in memory that no save in place will keep: the changes of a read-only
// project, and a linked list, which exists nowhere but here. F7, F8 and
// leaving the program all speak of them alike.
bool unsaveable_work(const TASK_TABLE& tasks) {
  // An empty table never counts. A read-only native project counts once it was modified, while a
  // project that is not native counts even when untouched.
  return tasks.CURRENT_TASKS > 0 && (tasks.PROJECT_READ_ONLY || !tasks.PROJECT_NATIVE) &&
         (tasks.PROJECT_MODIFIED || !tasks.PROJECT_NATIVE);
}

}  // namespace

// Finds the editable field under a screen column, or 0 for none. The column just after a field
// still belongs to it, because the cursor rests there after the last character is typed. Code that
// indexes text by the cursor has to rule that place out first.
int field_at(int screen_col) {
  for (int f = column::DESCRIPTION; f <= column::ACTUAL_END; ++f) {
    const GridField& g = kGridFields[static_cast<std::size_t>(f)];
    if (screen_col >= g.start && screen_col <= g.start + g.width) return f;
  }
  return 0;
}

// Adds the current year to a date typed as month and day. With today "06/15/89", "12/31   "
// becomes "12/31/89" and "1/5     " becomes "1/5/89"; with format 'I' and today "89/06/15", "12/31
// " becomes "89/12/31". A field with no blank, a leading blank or more than five characters before
// the blank comes back unchanged.
std::string complete_year(std::string_view field, std::string_view today, char date_format) {
  const std::size_t blank = field.find(' ');
  if (blank == std::string_view::npos || blank < 1 || blank > 5) return std::string(field);
  if (field.find('+') != std::string_view::npos) return std::string(field);
  const std::string typed(field.substr(0, blank));
  // Month and day with their slash and no year; the forms without slashes
  // carry a year of their own.
  if (std::count(typed.begin(), typed.end(), '/') != 1) return std::string(field);
  // The first three characters of today's date are the year with its slash, such as "89/"; in the
  // other formats the last three are, such as "/89".
  if (dates::effective_format(date_format) == 'I') return std::string(today.substr(0, 3)) + typed;
  return typed + std::string(today.substr(today.size() >= 3 ? today.size() - 3 : 0));
}

// Compares day serials, since the texts do not sort by date in formats that put the year last. If
// either date is blank or unreadable the answer is false, so a missing date never blocks the user;
// equal dates pass too.
bool end_before_start(std::string_view start, std::string_view end, char date_format) {
  const int s = dates::serial_of_date(start, date_format);
  const int e = dates::serial_of_date(end, date_format);
  return s != dates::kNoDate && e != dates::kNoDate && e < s;
}

Grid::Grid(Tracker& tracker) : t(tracker) {}

// --- drawing ---------------------------------------------------------------

void Grid::draw_frame() {
  auto& con = t.con;
  const auto& m = t.map;
  con.CLEAR_WINDOW(m[0x03], 0, 0, 2, 79);
  con.WRITE_AT(0, 0, "ACT");
  con.WRITE_AT(0, 17, "ACTIVITY");
  con.WRITE_AT(0, 35, "PTY");
  con.WRITE_AT(1, 0, "NO.");
  con.WRITE_AT(1, 16, "DESCRIPTION");
  con.WRITE_AT(1, 35, "CDE RSP");
  for (int i = 0; i < kDateDescriptions; ++i) {
    con.WRITE_AT(0, 43 + 9 * i, t.params.date_headings[static_cast<std::size_t>(i)].upper);
    con.WRITE_AT(1, 43 + 9 * i, t.params.date_headings[static_cast<std::size_t>(i)].lower);
  }
  con.WRITE_AT(2, 0, "--1-     ------------2------------ -3- -4-");
  con.WRITE_AT(2, 43, "---5---- ---6---- ---7---- ---8----");
  con.CLEAR_WINDOW(m[0x06], kGridTop, 0, kGridBottom, 79);
  con.CLEAR_WINDOW(m[0x06], 16, 0, 19, 79);
  con.FILL_WINDOW(m[0x06], 16, 0, 16, 79, console::cp::kSingleHorizontal);
  con.WRITE_AT(16, 24, "\xC2");
  con.WRITE_AT(16, 39, "\xC2");
  con.WRITE_AT(17, 2, "MAXIMUM TASKS:");
  con.WRITE_AT(18, 2, "CURRENT TASKS:");
  SHOW_PROJECT_BOX();
  con.CLEAR_WINDOW(m[0x06], 18, 40, 24, 79);
  dates::SHOW_CALENDAR(con, m, t.params.date_settings, t.params.today.date_text, t.CALENDAR_DATE,
                       t.params.today.date_text, kCalendarTop, kCalendarLeft, 'D');
}

void Grid::SHOW_PROJECT_BOX() {
  auto& con = t.con;
  // The two lines of the box get different attributes on a colour and on a monochrome screen. They
  // are cleared before writing, so a shorter label or a vanished "READ ONLY" leaves nothing
  // behind.
  const bool colour = con.IS_COLOR();
  con.CLEAR_WINDOW(t.map[colour ? 0x1E : 0x0E], 17, 26, 17, 37);
  con.CLEAR_WINDOW(t.map[colour ? 0x1C : 0x0F], 18, 26, 18, 37);
  bool on_alternate = false;
  con.WRITE_AT(17, 27, project_label(t.params.current_project, on_alternate));
  if (t.tasks.PROJECT_READ_ONLY) con.WRITE_AT(18, 27, " READ ONLY ");
  else if (!t.tasks.PROJECT_NATIVE) con.WRITE_AT(18, 27, "  LINKED   ");
  // Whose lock keeps it read-only, so that a colleague's open project is told from a dead one's.
  con.CLEAR_WINDOW(t.map[0x06], 19, 2, 19, 38);
  // Columns 2 to 38 are 37 places, hence the cut; a longer text would run past the area cleared
  // above.
  if (t.tasks.PROJECT_READ_ONLY) con.WRITE_AT(19, 2, std::string_view(t.tasks.lock_holder).substr(0, 37));
}

void Grid::SHOW_COUNTS() {
  // Pads on the left to four places, so 7 becomes "   7" and a shrinking count overwrites its old
  // digits. A number of more than four digits is written whole.
  auto right4 = [](int n) {
    std::string s = std::to_string(n);
    return std::string(s.size() < 4 ? 4 - s.size() : 0, ' ') + s;
  };
  t.con.WRITE_AT(17, 17, right4(t.tasks.MAXIMUM_TASKS));
  t.con.WRITE_AT(18, 17, right4(count()));
}

void Grid::SHOW_LEGEND() {
  auto& con = t.con;
  SHOW_COUNTS();
  con.CLEAR_WINDOW(t.map[0x02], 20, 0, 24, 38);
  // The stamp has columns 18-28; F6 writes all of it.
  con.WRITE_AT(20, 1, "F1-SORT       F6-" + t.STAMP.substr(0, 11));
  con.WRITE_AT(21, 1, "F2-SEARCH     F7-SAVE FILE");
  con.WRITE_AT(22, 1, "F3-ADD        F8-EXIT");
  con.WRITE_AT(23, 1, "F4-DEL/UNDEL  F9-UTILITIES");
  con.WRITE_AT(24, 1, "F5-CALENDAR   F10-HELP");
  con.WRITE_AT(20, 30, "Ctrl-D");
  con.WRITE_AT(21, 30, "DUP FIELD");
  con.FILL_WINDOW(t.map[0x02], 22, 30, 22, 38, console::cp::kSingleHorizontal);
  con.WRITE_AT(23, 30, "Alt-D");
  con.WRITE_AT(24, 30, "DUP & TAB");
  // Drawn last, as the range legend replaces parts of the normal one while a range mode is on.
  if (t.range.any_mode()) grid_range_legend(*this);
}

// Draws one position on one screen row. The line is always built from 80 blanks, so a position
// past the end wipes whatever stood there, and count() + 1 shows the end-of-file text.
void Grid::SHOW_ROW(int position, int screen_row) {
  std::string line(80, ' ');
  if (position >= 1 && position <= count()) {
    for (int f = column::ITEM; f <= column::ACTUAL_END; ++f) {
      const GridField& g = kGridFields[static_cast<std::size_t>(f)];
      const std::string text = GET_COLUMN(t.tasks, position, f, format());
      // At most g.width characters are taken from the text. A shorter text would shrink the line
      // and pull the later columns left, so this relies on GET_COLUMN giving the full field width.
      line.replace(static_cast<std::size_t>(g.start), static_cast<std::size_t>(g.width), text, 0,
                   static_cast<std::size_t>(g.width));
    }
  } else if (position == count() + 1) {
    line.replace(kFirstEditColumn, END_OF_FILE_TEXT.size(), END_OF_FILE_TEXT);
  }
  t.con.WRITE_AT(screen_row, 0, line);
  // An open duration is painted over the stored end date, which stays untouched in the table. "5"
  // typed after the "+" shows as "+5" padded with blanks to the field width, hiding the old date.
  if (position == CURRENT_POSITION && DURATION_MODE) {
    const GridField& g = kGridFields[column::SCHEDULED_END];
    std::string entry = "+" + duration_digits;
    entry.resize(static_cast<std::size_t>(g.width), ' ');
    t.con.WRITE_AT(screen_row, g.start, entry);
  }
  ROW_COLOURS(position, screen_row);
}

// Sets the colours of a row without touching its text, so marks and ranges can change without a
// rewrite. The item number in columns 0 to 5 is coloured apart from the rest.
void Grid::ROW_COLOURS(int position, int screen_row) {
  auto& con = t.con;
  console::Attr body = 0x0C;
  if (position < 1 || position > count()) {
    con.SET_ATTR(t.map[0x0C], screen_row, 0, screen_row, 79);
  } else {
    console::Attr number = 0x07;
    body = 0x07;
    if (t.tasks.is_deleted(position)) body = 0x04, number = 0x84;
    if (t.OVERDUE_MARKING) {
      const TASK_RECORD& task = t.tasks.task(position);
      // The record keeps its dates in format 'A' while today's text is in the user's format. Each
      // is read with its own format, and the serials can then be compared.
      const int end = dates::serial_of_date(std::string_view(task.scheduled_end.data(), 8), 'A');
      const int today = dates::serial_of_date(t.params.today.date_text, format());
      // Adding 8 sets the bright bit of a text attribute: 0x07 becomes 0x0F and 0x84 becomes 0x8C.
      // None of the base values has that bit yet, so the sum cannot carry into the next bit.
      if (!task.completed() && end < today) body += 8, number += 8;
    }
    con.SET_ATTR(t.map[number], screen_row, 0, screen_row, 5);
    con.SET_ATTR(t.map[body], screen_row, 6, screen_row, 79);
    if (position == CURRENT_POSITION && DURATION_MODE)
      con.SET_ATTR(t.map[0x70], screen_row, kGridFields[column::SCHEDULED_END].start, screen_row,
                   kGridFields[column::SCHEDULED_END].start);
  }
  // Comes last so that range colours lie over the normal ones; body tells it the colour the row
  // has without them.
  grid_range_colours(*this, position, screen_row, body);
}

// Repaints the whole page, which also wipes a tip box lying over the rows. That is why tip_field_
// goes back to -1, meaning that no box is on the screen.
void Grid::redraw_page() {
  for (int i = 0; i < kGridRows; ++i) SHOW_ROW(TOP_POSITION + i, kGridTop + i);
  tip_field_ = -1;
}

void Grid::recolour_rows() {
  for (int i = 0; i < kGridRows; ++i) ROW_COLOURS(TOP_POSITION + i, kGridTop + i);
}

// Shows a hint for the cursor's field while the list has fewer than three tasks, and clears it
// away once there are three. tip_field_ remembers the box on the screen, so nothing is drawn again
// while the cursor stays within one group of fields.
void Grid::show_tip_box() {
  if (count() >= 3) {
    if (tip_field_ != -1) redraw_page();
    return;
  }
  const int f = on_end_of_file() ? 2 : std::max(2, field());
  // Fields up to 4 share box 2, fields 5 and 6 have their own, and the later ones share box 7.
  const int box = f <= 4 ? 2 : f <= 6 ? f : 7;
  if (box == tip_field_) return;
  // The boxes differ in size and place, so the old one is erased first. redraw_page resets
  // tip_field_, which is why the new number is stored after it.
  if (tip_field_ != -1) redraw_page();
  tip_field_ = box;
  auto& con = t.con;
  auto draw = [&](int top, int left, int bottom, int right, int text_col, std::initializer_list<std::string> lines) {
    con.CLEAR_WINDOW(t.map[0x07], top, left, bottom, right);
    con.DRAW_BOX(top, left, bottom, right, 1);
    int row = top + 1;
    for (const std::string& l : lines) con.WRITE_AT(row++, text_col, l);
  };
  switch (box) {
    case 2:
      draw(5, 5, 10, 51, 7,
           {"Press F3 to add a new task.  Whenever the", "cursor is on the last task, you can press",
            "Enter to add a new activity at the end of", "the list."});
      break;
    case 5:
      draw(5, 20, 14, 75, 22,
           {"If a task starts and ends on the same day, you can", "leave the Scheduled Start Date blank and type",
            "the date into the Scheduled End Date field only.", "Dates may be typed without slashes (123189),",
            "and the year may be left off (see the actual", "date fields).  Whenever the Scheduled End Date",
            "is entered first, the same date will be in-", "serted in Scheduled Start Date field."});
      break;
    case 6:
      draw(5, 22, 11, 76, 24,
           {"Enter a date here or \"+\" followed by a duration in", "man-days (+5).  Days off and holidays are",
            "skipped.  If a Scheduled End Date is already set,", "the duration is added on to it.",
            "Otherwise, duration is added to Scheduled Start."});
      break;
    default: {
      const bool in_front = dates::effective_format(format()) == 'I';
      draw(11, 2, 15, 59, 4,
           {"In any of the date fields, if the date entered is this",
            in_front ? "year, you can optionally leave the first 3 characters"
                     : "year, you can optionally leave the last 3 characters",
            in_front ? "off.  MILEPOST will put a \"" + YEAR_SUFFIX + "\" in front of it."
                     : "off.  MILEPOST will append a \"" + YEAR_SUFFIX + "\" onto it."});
      break;
    }
  }
}

// --- the cell --------------------------------------------------------------

std::string Grid::field_text(int f) const { return GET_COLUMN(t.tasks, CURRENT_POSITION, f, t.date_format()); }

// The usual way to write a cell: it takes text in the user's date format, marks the project as
// modified and redraws the row. The cursor has to be on a task, not on the end-of-file line, and
// cursor_row has to match CURRENT_POSITION.
void Grid::store_field(int f, std::string text) {
  assert(CURRENT_POSITION >= 1 && CURRENT_POSITION <= count());
  PUT_COLUMN(t.tasks, CURRENT_POSITION, f, text, format());
  t.tasks.PROJECT_MODIFIED = true;
  SHOW_ROW(CURRENT_POSITION, cursor_row);
}

// Turns the "+" entry into a scheduled end date. With an end already set, n work days are added to
// it. Without one the count begins at the start date, or today if that is blank too. On failure
// the entry stays open and false keeps the cursor in the cell.
bool Grid::finish_duration() {
  if (!DURATION_MODE) return true;
  // An entry of "+" alone counts as 0. The number of digits is limited while typing, which bounds
  // the value given to stoi.
  const int n = duration_digits.empty() ? 0 : std::stoi(duration_digits);
  const char fmt = format();
  const std::string end = field_text(column::SCHEDULED_END);
  const std::string start = field_text(column::SCHEDULED_START);
  std::string base = end;
  int count_n = n;
  bool start_today = false;
  if (dates::is_blank_date(end)) {
    base = start;
    if (dates::is_blank_date(start)) base = t.params.today.date_text, start_today = true;
    // A Monday start with "+5" adds 4 work days and ends on Friday if all five are work days. "+1"
    // and "+0" leave a count of 0 or less, and the task ends on the day it starts.
    count_n = n - 1;  // the start day is the first day
  }
  const int base_serial = dates::serial_of_date(base, fmt);
  const int result = base_serial == dates::kNoDate ? dates::kNoDate
                     : count_n <= 0                ? base_serial
                                                   : t.work_days().add_work_days(base_serial, count_n);
  if (result == dates::kNoDate) {
    SHOW_ALERT(t.con, t.map, "INVALID DATE");
    return false;
  }
  // The mode goes off before the date is stored, because SHOW_ROW would otherwise paint the "+"
  // entry over the new date.
  DURATION_MODE = false;
  duration_digits.clear();
  // Written without a redraw of its own; the store_field that follows redraws the row and sets the
  // modified flag for both dates.
  if (start_today) PUT_COLUMN(t.tasks, CURRENT_POSITION, column::SCHEDULED_START, base, fmt);
  store_field(column::SCHEDULED_END, dates::date_of_serial(result, fmt));
  cursor_col = std::min(cursor_col, kGridFields[column::SCHEDULED_END].start + 7);
  return true;
}

// Checks the date in the cell before the cursor leaves it; false means that the cursor has to
// stay. The direction is 'L' or 'R' for a step to the neighbouring field and a blank for other
// moves. Fields that hold no date and the end-of-file line pass at once.
bool Grid::COMMIT_CELL(char direction) {
  const int f = field();
  if (on_end_of_file() || !is_date_field(f)) return true;
  std::string text = field_text(f);
  if (dates::is_blank_date(text)) {
    // A date not given is kept as eight blanks, whatever the editor showed.
    if (text != std::string(8, ' ')) store_field(f, std::string(8, ' '));
    return true;
  }
  if (!dates::CHK_DATE(text, format())) {
    SHOW_ALERT(t.con, t.map, "INVALID DATE");
    return false;
  }
  // CHK_DATE can rewrite its text, so an accepted date that was typed in a short form is stored
  // back in the form it gave.
  if (text != field_text(f)) store_field(f, text);
  const bool end_field = f == column::SCHEDULED_END || f == column::ACTUAL_END;
  // Start and end are neighbours in the field order: the partner of an end is one field before it,
  // the partner of a start one after.
  const int start_f = end_field ? f - 1 : f;
  const int end_f = end_field ? f : f + 1;
  bool compare = true;
  if (end_field) {
    // An end entered first fills a blank start with the same date, giving a task of one day.
    if (dates::is_blank_date(field_text(start_f))) store_field(start_f, text);
    // Stepping from the scheduled end back to its start is allowed even when the two are in the
    // wrong order, so the user can correct the other one. The same holds for a step right from the
    // start. Any other way out makes the comparison.
    compare = !(direction == 'L' && f == column::SCHEDULED_END);
  } else {
    compare = !(direction == 'R' && f == column::SCHEDULED_START);
  }
  if (compare && end_before_start(field_text(start_f), field_text(end_f), format())) {
    SHOW_ALERT(t.con, t.map, "END BEFORE START");
    return false;
  }
  return true;
}

// The gate for leaving a cell; callers move only when it returns true. The order matters: an open
// duration must become a date first, then a missing year is added, and only then can COMMIT_CELL
// judge the full date. Tab and Enter ask for the year to be completed.
bool Grid::leave_cell(char direction, bool complete_the_year) {
  if (on_end_of_file()) return true;
  if (!finish_duration()) return false;
  const int f = field();
  if (complete_the_year && is_date_field(f)) {
    const std::string text = field_text(f);
    const std::string completed = complete_year(text, t.params.today.date_text, format());
    if (completed != text) store_field(f, completed);
  }
  return COMMIT_CELL(direction);
}

// --- moving ----------------------------------------------------------------

int Grid::column_on_row(int position, int column) const {
  if (position < 1 || position > count()) return column;
  const int f = field_at(column);
  if (f == 0) return column;
  const GridField& g = kGridFields[static_cast<std::size_t>(f)];
  const int length = static_cast<int>(console::RTRIM(GET_COLUMN(t.tasks, position, f, t.date_format())).size());
  return std::min(column, std::min(g.start + length, g.start + g.width - 1));
}

// Sets the position, page and cursor together, bringing values out of range back into it, so
// callers may pass sums such as TOP_POSITION + step.
void Grid::show_page_at(int top, int position, int column, bool redraw) {
  position = std::clamp(position, 1, count() + 1);
  // The lowest page has the end-of-file line on its last row: with 20 tasks and a page of 10 rows,
  // top is at most 12 and the page shows 12 to 21. The next clamp then moves the page as far as
  // needed to hold the position.
  top = std::clamp(top, 1, std::max(1, count() + 1 - (kGridRows - 1)));
  top = std::clamp(top, std::max(1, position - (kGridRows - 1)), position);
  CURRENT_POSITION = position;
  cursor_row = kGridTop + position - top;
  cursor_col = column;
  if (top != TOP_POSITION || redraw) {
    TOP_POSITION = top;
    redraw_page();
  }
  assert(TOP_POSITION <= CURRENT_POSITION && CURRENT_POSITION <= TOP_POSITION + kGridRows - 1);
}

// Moves the cursor to another row and shifts the page no further than needed to show it. A shift
// of one row is scrolled, a larger one is left to show_page_at to redraw.
void Grid::move_to(int position, int column) {
  position = std::clamp(position, 1, count() + 1);
  int top = TOP_POSITION;
  if (position < top) top = position;
  if (position > top + kGridRows - 1) top = position - (kGridRows - 1);
  if (top == TOP_POSITION + 1) {
    // One line down: scroll instead of drawing the page again.
    t.con.SCROLL_UP(t.map[0x06], 1, kGridTop, 0, kGridBottom, 79);
    // Set here already, so that show_page_at finds the page unchanged and does not draw all of it
    // again.
    TOP_POSITION = top;
    SHOW_ROW(top + kGridRows - 1, kGridBottom);
  } else if (top == TOP_POSITION - 1) {
    t.con.SCROLL_DOWN(t.map[0x06], 1, kGridTop, 0, kGridBottom, 79);
    TOP_POSITION = top;
    SHOW_ROW(top, kGridTop);
  }
  show_page_at(top, position, column);
}

void Grid::after_movement() {
  if (t.range.any_mode()) grid_after_range_move(*this);
}

// --- tasks -----------------------------------------------------------------

bool Grid::ADD_TASK(int position, bool duplicate) {
  TASK_TABLE& tasks = t.tasks;
  if (tasks.CURRENT_TASKS >= tasks.MAXIMUM_TASKS) {
    SHOW_ALERT(t.con, t.map, "FILE IS FULL");
    return false;
  }
  if (duplicate && position > tasks.CURRENT_TASKS) {
    SHOW_ALERT(t.con, t.map, "CANNOT DUPLICATE");
    return false;
  }
  const int number = tasks.CURRENT_TASKS == 0 ? 1 : tasks.LAST_ITEM_NUMBER + 1;
  if (number > kMaxItemNumber) {
    SHOW_ALERT(t.con, t.map, "ITEM NUMBER WOULD EXCEED 9999 - RENUMBER FIRST");
    return false;
  }
  // Records stay where they are; a new one goes into the next free slot and only the order list is
  // shifted. With the order 1, 2, 3, inserting at position 2 gives 1, 4, 2, 3. The loop runs from
  // the end so that no entry is overwritten before it is copied.
  const int record = tasks.CURRENT_TASKS + 1;
  for (int p = tasks.CURRENT_TASKS; p >= position; --p) tasks.order[static_cast<std::size_t>(p + 1)] = tasks.order[static_cast<std::size_t>(p)];
  tasks.order[static_cast<std::size_t>(position)] = static_cast<std::int16_t>(record);
  // The delete marks go by record number, not by position, so a fresh slot must be cleared of an
  // older mark.
  tasks.deleted[static_cast<std::size_t>(record)] = 0;
  TASK_RECORD& fresh = tasks.record(record);
  // The order has already been shifted, so the task to copy now stands one position further down.
  if (duplicate) fresh = tasks.task(position + 1);
  else fresh.clear();
  fresh.work_number = 0;
  tasks.CURRENT_TASKS = record;
  tasks.LAST_ITEM_NUMBER = number;
  PUT_COLUMN(tasks, position, column::ITEM, item_number_text(number), format());
  tasks.PROJECT_MODIFIED = true;
  SHOW_COUNTS();
  CURRENT_POSITION = position;
  cursor_col = kFirstEditColumn;
  const int row = kGridTop + position - TOP_POSITION;
  if (tip_field_ != -1) {
    redraw_page();  // a tip box is over the rows
  } else {
    // Opens a gap by scrolling the rows from here down. On the bottom row there is nothing below
    // to move, and drawing over it is enough.
    if (row < kGridBottom) t.con.SCROLL_DOWN(t.map[0x06], 1, row, 0, kGridBottom, 79);
    SHOW_ROW(position, row);
  }
  return true;
}

// Marks the task or takes the mark off; the record itself stays in the table. The mark is reached
// through the order list, so it follows the task when the order changes. The cursor then steps
// down, so repeated presses work through the list, and stays put on the last task.
void Grid::toggle_deleted() {
  if (on_end_of_file()) return;
  auto& mark = t.tasks.deleted[static_cast<std::size_t>(t.tasks.order[static_cast<std::size_t>(CURRENT_POSITION)])];
  mark = mark ? 0 : 1;
  t.tasks.PROJECT_MODIFIED = true;
  ROW_COLOURS(CURRENT_POSITION, cursor_row);
  if (CURRENT_POSITION < count()) move_to(CURRENT_POSITION + 1, column_on_row(CURRENT_POSITION + 1, cursor_col));
}

// --- typing ----------------------------------------------------------------

void Grid::type_character(char ch) {
  const int f = field();
  if (f == 0 || on_end_of_file()) return;
  const GridField& g = kGridFields[static_cast<std::size_t>(f)];
  const unsigned char code = static_cast<unsigned char>(ch);
  if (DURATION_MODE) {
    // Digits go into the pending entry; other characters and digits beyond the limit are ignored
    // without a message.
    if (is_digit(ch) && static_cast<int>(duration_digits.size()) < kMaxDurationDigits) {
      duration_digits += ch;
      cursor_col = g.start + 1 + static_cast<int>(duration_digits.size());
      SHOW_ROW(CURRENT_POSITION, cursor_row);
    }
    return;
  }
  if (ch == '+' && f == column::SCHEDULED_END) {
    std::string end = field_text(f);
    // The duration will be added to this end date, so "+" is taken only where the field is blank
    // or holds a valid date. CHK_DATE works on a local copy here, and nothing is stored.
    if (dates::is_blank_date(end) || dates::CHK_DATE(end, format())) {
      DURATION_MODE = true;
      duration_digits.clear();
      cursor_col = g.start + 1;
      SHOW_ROW(CURRENT_POSITION, cursor_row);
    }
    return;
  }
  if (cursor_col == g.start + g.width) {
    // The place after the field: a blank moves on as Tab.
    if (ch == ' ') handle_key(key::Tab);
    return;
  }
  const bool accepted = is_date_field(f) ? (is_digit(ch) || ch == '/') : (code >= 32 && code <= 127);
  if (!accepted) return;
  std::string text = field_text(f);
  text.resize(static_cast<std::size_t>(g.width), ' ');
  const std::size_t place = static_cast<std::size_t>(cursor_col - g.start);
  if (INSERT_MODE) {
    // The rest of the field moves right and its last character drops off, so the text keeps the
    // width of the field.
    text.insert(place, 1, ch);
    text.pop_back();
  } else {
    text[place] = ch;
  }
  store_field(f, text);
  // After the last character this reaches the place behind the field, which field_at still counts
  // as part of it.
  ++cursor_col;
}

// Takes the column as an argument because Backspace deletes the one before the cursor. What
// follows moves left and a blank fills the end, keeping the width.
void Grid::delete_at(int col) {
  const int f = field();
  if (f == 0 || on_end_of_file()) return;
  const GridField& g = kGridFields[static_cast<std::size_t>(f)];
  if (col < g.start || col >= g.start + g.width) return;
  std::string text = field_text(f);
  text.resize(static_cast<std::size_t>(g.width), ' ');
  text.erase(static_cast<std::size_t>(col - g.start), 1);
  text += ' ';
  store_field(f, text);
}

// Copies the same field from the task above. It does nothing on the first task, where there is no
// row above, or while a duration is open. With then_tab the copied value goes through the checks
// that Tab makes, and a refused date keeps the cursor there.
void Grid::copy_from_above(bool then_tab) {
  const int f = field();
  if (on_end_of_file() || CURRENT_POSITION < 2 || f == 0) return;
  if (DURATION_MODE) return;
  PUT_COLUMN(t.tasks, CURRENT_POSITION, f, GET_COLUMN(t.tasks, CURRENT_POSITION - 1, f, format()), format());
  t.tasks.PROJECT_MODIFIED = true;
  SHOW_ROW(CURRENT_POSITION, cursor_row);
  if (then_tab) handle_key(key::Tab);
}

void Grid::blank_to_end() {
  const int f = field();
  if (on_end_of_file() || f == 0 || DURATION_MODE) return;
  const GridField& g = kGridFields[static_cast<std::size_t>(f)];
  if (cursor_col >= g.start + g.width) return;
  std::string text = field_text(f);
  text.resize(static_cast<std::size_t>(g.width), ' ');
  std::fill(text.begin() + (cursor_col - g.start), text.end(), ' ');
  store_field(f, text);
}

void Grid::write_stamp() {
  if (on_end_of_file()) return;
  const int f = field();
  if (f == 0) return;
  const std::string& stamp = t.STAMP;
  const GridField& g = kGridFields[static_cast<std::size_t>(f)];
  if (DURATION_MODE) {
    // Into the "+" entry only, never into the stored end.
    if (!all_of_chars(stamp, "0123456789")) return SHOW_ALERT(t.con, t.map, "STAMP NOT DATE");
    if (duration_digits.size() + stamp.size() > static_cast<std::size_t>(kMaxDurationDigits))
      return SHOW_ALERT(t.con, t.map, "NOT ENOUGH SPACE AVAILABLE");
    duration_digits += stamp;
    cursor_col = g.start + 1 + static_cast<int>(duration_digits.size());
    SHOW_ROW(CURRENT_POSITION, cursor_row);
    return;
  }
  if (is_date_field(f) && !all_of_chars(stamp, "0123456789/ "))
    return SHOW_ALERT(t.con, t.map, "STAMP NOT DATE");
  // Control characters would be stored in the text and then drawn on the grid, so they are refused
  // in all fields.
  if (!std::all_of(stamp.begin(), stamp.end(), [](char c) { return static_cast<unsigned char>(c) >= 32; }))
    return SHOW_ALERT(t.con, t.map, "STAMP NOT DATE");
  // The columns from the cursor to the end of the field. On the third column of an 8-column date
  // this is 6, so a stamp of 8 characters is refused rather than cut. A stamp that fits overwrites
  // the text even in insert mode, and the cursor stays.
  const int left = g.start + g.width - cursor_col;
  if (static_cast<int>(stamp.size()) > left) return SHOW_ALERT(t.con, t.map, "NOT ENOUGH SPACE AVAILABLE");
  std::string text = field_text(f);
  text.resize(static_cast<std::size_t>(g.width), ' ');
  text.replace(static_cast<std::size_t>(cursor_col - g.start), stamp.size(), stamp);
  store_field(f, text);
}

// --- keys ------------------------------------------------------------------

void Grid::movement_key(KeyCode k) {
  const int f = field();
  const GridField& g = kGridFields[static_cast<std::size_t>(std::max(f, 2))];
  const int p = CURRENT_POSITION;
  const bool eof = on_end_of_file();
  // Below the last task there is only the way up, or Enter to add a task.
  if (eof && k != key::Up && k != key::PgUp && k != key::Home && k != key::CtrlHome && k != key::Enter) return;
  if (k == key::Right) {
    if (cursor_col < g.start + g.width - 1) {
      // A move within the field needs no date check, but it does end an open duration, since the
      // cursor cannot wander inside that entry.
      if (!finish_duration()) return;
      ++cursor_col;
    } else if (f == column::ACTUAL_END) {
      if (!leave_cell(' ')) return;
      move_to(p + 1, kFirstEditColumn);
    } else {
      if (!leave_cell('R')) return;
      cursor_col = kGridFields[static_cast<std::size_t>(f + 1)].start;
    }
  } else if (k == key::Left) {
    if (cursor_col > g.start) {
      if (!finish_duration()) return;
      --cursor_col;
    } else if (f == column::DESCRIPTION) {
      if (p == 1 || !leave_cell(' ')) return;
      move_to(p - 1, kLastEditColumn);
    } else {
      if (!leave_cell('L')) return;
      const GridField& prev = kGridFields[static_cast<std::size_t>(f - 1)];
      cursor_col = prev.start + prev.width - 1;
    }
  } else if (k == key::Home) {
    if (!leave_cell(' ')) return;
    show_page_at(1, 1, kFirstEditColumn, true);
  } else if (k == key::End) {
    if (!leave_cell(' ')) return;
    const int last = std::max(count(), 1);
    show_page_at(std::max(1, last - (kGridRows - 1)), last, kFirstEditColumn, true);
  } else if (k == key::Up || k == key::Down) {
    const int to = k == key::Up ? p - 1 : p + 1;
    // The limits are tested before leave_cell, so Up on the first task neither commits the cell
    // nor brings up an alert.
    if (to < 1 || to > count() + 1 || !leave_cell(' ')) return;
    move_to(to, column_on_row(to, cursor_col));
  } else if (k == key::PgUp || k == key::PgDn) {
    const int step = k == key::PgUp ? -kGridRows : kGridRows;
    if (!leave_cell(' ')) return;
    const int to = std::clamp(p + step, 1, count() + 1);
    show_page_at(TOP_POSITION + step, to, column_on_row(to, cursor_col), true);
  } else if (k == key::CtrlHome || k == key::CtrlEnd) {
    const int target = k == key::CtrlHome ? column::DESCRIPTION : column::ACTUAL_END;
    if (target != f && !leave_cell(' ')) return;
    if (target == f && DURATION_MODE && !leave_cell(' ')) return;
    cursor_col = kGridFields[static_cast<std::size_t>(target)].start;
  } else if (k == key::Tab) {
    if (!leave_cell('R', true)) return;
    if (f == column::ACTUAL_END) move_to(p + 1, kFirstEditColumn);
    else cursor_col = kGridFields[static_cast<std::size_t>(f + 1)].start;
  } else if (k == key::ShiftTab) {
    // From the description of a later task this goes to the last date field of the task above.
    // Elsewhere it goes to the start of the field first, and from there to the field before.
    if (!leave_cell('L')) return;
    if (f == column::DESCRIPTION && p > 1) move_to(p - 1, kGridFields[column::ACTUAL_END].start);
    else if (cursor_col > g.start) cursor_col = g.start;
    else if (f == column::DESCRIPTION) return;
    else {
      cursor_col = kGridFields[static_cast<std::size_t>(f - 1)].start;
    }
  } else if (k == key::Enter) {
    if (eof) {
      ADD_TASK(p, false);
      return after_movement();
    }
    if (!leave_cell(' ', true)) return;
    move_to(p + 1, kFirstEditColumn);
    // Enter on the last task lands on the end-of-file line and adds a task there at once, so a
    // list can be typed in without pressing F3.
    if (on_end_of_file()) ADD_TASK(CURRENT_POSITION, false);
  }
  after_movement();
}

void Grid::handle_key(KeyCode k) {
  // While a range is being marked, the range code sees the key first; false means that the key
  // goes no further.
  if (t.range.any_mode() && !grid_key_in_range_mode(*this, k)) return;
  if (k == key::Esc) return function_key(8);
  const int fn = console::Console::FKEY_NUMBER(k);
  if (fn != 0) return function_key(fn);
  switch (k) {
    case key::Right: case key::Left: case key::Home: case key::End: case key::Up: case key::Down:
    case key::PgUp: case key::PgDn: case key::CtrlHome: case key::CtrlEnd: case key::Tab:
    case key::ShiftTab: case key::Enter:
      return movement_key(k);
    case key::Ins:
      if (!on_end_of_file()) INSERT_MODE = !INSERT_MODE;
      return;
    case key::Del:
      if (!DURATION_MODE) delete_at(cursor_col);
      return;
    case key::Backspace: {
      if (on_end_of_file()) return;
      if (DURATION_MODE) {
        const int start = kGridFields[column::SCHEDULED_END].start;
        // Takes back one digit at a time. With no digits left it removes the "+" itself, and the
        // stored end date shows again unchanged.
        if (!duration_digits.empty()) duration_digits.pop_back();
        else DURATION_MODE = false;
        cursor_col = DURATION_MODE ? start + 1 + static_cast<int>(duration_digits.size()) : start;
        SHOW_ROW(CURRENT_POSITION, cursor_row);
        return;
      }
      const int f = field();
      if (f != 0 && cursor_col > kGridFields[static_cast<std::size_t>(f)].start) {
        delete_at(cursor_col - 1);
        --cursor_col;
      }
      return;
    }
    case key::CtrlD:
      return copy_from_above(false);
    default:
      break;
  }
  if (k == key::alt_letter('D')) return copy_from_above(true);
  if (!platform::is_extended(k) && k >= 32 && k <= 255) type_character(static_cast<char>(k));
}

// Runs the function keys. Actions that add, mark or save tasks, open the utilities or leave the
// screen go through leave_cell first, so they do not work on a date that was refused. Most keys
// are ignored while a range mode is on.
void Grid::function_key(int fn) {
  const bool range = t.range.any_mode();
  switch (fn) {
    case 1: return grid_sort_key(*this);
    case 21: return grid_range_sort_key(*this);
    case 2: return grid_search_key(*this);
    case 22: return grid_repeat_search_key(*this);
    case 3:
    case 23:
      if (range || !leave_cell(' ')) return;
      // Code 23 duplicates the task under the cursor, code 3 inserts an empty one; both put it
      // above the current task.
      ADD_TASK(CURRENT_POSITION, fn == 23);
      return;
    case 4:
      if (range || !leave_cell(' ')) return;
      return toggle_deleted();
    case 24: return blank_to_end();
    case 5:
      if (!range) month_prompt();
      return;
    case 25:
      if (!range) scroll_calendar();
      return;
    case 6:
      if (!range) write_stamp();
      return;
    case 7:
    case 27:
      if (range || !leave_cell(' ')) return;
      return save(fn == 27);
    case 8:
      // In a range mode F8, and with it Esc, gives up the range instead of leaving the screen.
      if (range) return grid_cancel_range(*this);
      if (leave_cell(' ')) leaving = leave_screen();
      return;
    case 9:
      if (range || !leave_cell(' ')) return;
      UTILITIES_MENU(*this);
      SHOW_LEGEND();
      return;
    case 10: return show_help_pages();
    default: return;
  }
}

void Grid::month_prompt() {
  auto& con = t.con;
  const char fmt = dates::effective_format(format());
  con.CLEAR_WINDOW(t.map[0x0C], 23, 1, 23, 38);
  con.WRITE_AT(23, 1, "ENTER MONTH (MM/YY): ");
  const std::string& cal = t.CALENDAR_DATE;
  // Picks month and year out of the date text: month first by default, day first for 'E', year
  // first for 'I'. "03/15/89" gives the answer "03/89" to begin with.
  const int mpos = fmt == 'E' ? 3 : fmt == 'I' ? 3 : 0;
  const int ypos = fmt == 'I' ? 0 : 6;
  std::string answer = cal.size() >= 8 ? cal.substr(static_cast<std::size_t>(mpos), 2) + "/" + cal.substr(static_cast<std::size_t>(ypos), 2) : "";
  constexpr int field_col = 22, width = 5;
  con.WRITE_AT(23, field_col, answer);
  int cursor = field_col;
  KeyCode k = 0;
  con.show_cursor();  // the grid hides it while a key is handled
  for (;;) {
    // The field editor hands back the key that ended it in k. Only Enter, Tab, Esc and F8 leave
    // the loop; after any other key the editing goes on with the same answer and cursor.
    console::EDIT_FIELD(con, width, answer, 23, field_col, width, cursor, k, 'C', "");
    if (k == key::Enter || k == key::Tab || k == key::Esc || k == key::F(8)) break;
    if (k == key::F(10)) {
      show_help_page(t, 11);  // the date columns' page tells of the calendar
      con.show_cursor();
    }
  }
  con.hide_cursor();
  SHOW_LEGEND();
  if (k == key::Esc || k == key::F(8)) return;
  const std::string today = t.params.today.date_text;
  const std::string today_yy = fmt == 'I' ? today.substr(0, 2) : today.substr(6, 2);
  const std::string today_mm = fmt == 'E' || fmt == 'I' ? today.substr(3, 2) : today.substr(0, 2);
  std::string typed = console::RTRIM(answer);
  while (!typed.empty() && typed.front() == ' ') typed.erase(0, 1);
  // Whatever is left out comes from today: a blank answer means the current month, "3" means March
  // of the current year, and "3/90" or "3-90" gives "03" and "90".
  std::string mm = today_mm, yy = today_yy;
  if (!typed.empty()) {
    const std::size_t sep = typed.find_first_of("/-");
    mm = typed.substr(0, sep);
    if (mm.size() == 1) mm = "0" + mm;
    if (sep != std::string::npos) {
      std::string y = typed.substr(sep + 1);
      if (!y.empty()) yy = y;
    }
  }
  // The first day of the month stands for the whole month, put together in the user's format so
  // that CHK_DATE can test it. CALENDAR_DATE changes only after that test.
  std::string date = fmt == 'E' ? "01/" + mm + "/" + yy : fmt == 'I' ? yy + "/" + mm + "/01" : mm + "/01/" + yy;
  if (!dates::CHK_DATE(date, fmt)) return SHOW_ALERT(con, t.map, "INVALID DATE");
  t.CALENDAR_DATE = date;
  dates::SHOW_CALENDAR(con, t.map, t.params.date_settings, t.params.today.date_text, t.CALENDAR_DATE, date,
                       kCalendarTop, kCalendarLeft, 'D');
}

void Grid::scroll_calendar() {
  auto& con = t.con;
  con.CLEAR_WINDOW(t.map[0x02], 20, 0, 24, 38);
  con.WRITE_AT(21, 7, "Scroll the calendar with");
  con.WRITE_AT(22, 7, "the arrows.  Press any");
  con.WRITE_AT(23, 7, "other key to continue.");
  for (;;) {
    platform::KeyCode ended_by = 0;
    dates::SHOW_CALENDAR(con, t.map, t.params.date_settings, t.params.today.date_text, t.CALENDAR_DATE,
                         t.CALENDAR_DATE, kCalendarTop, kCalendarLeft, 'S', &ended_by);
    // F10 shows the help page and goes back to scrolling; any other key that ends the calendar
    // ends this too.
    if (ended_by != key::F(10)) break;
    show_help_page(t, 11);
  }
  SHOW_LEGEND();
}

void Grid::warn_not_saved() {
  SHOW_ALERT(t.con, t.map,
             t.tasks.PROJECT_READ_ONLY ? "READ ONLY - NOT SAVED - USE Ctrl-F7 TO SAVE AS"
                                       : "LINKED - NOT SAVED - USE Ctrl-F7 TO SAVE AS");
}

void Grid::save(bool as_new_file) {
  const TASK_TABLE& tasks = t.tasks;
  if (!as_new_file && unsaveable_work(tasks)) {
    warn_not_saved();
  } else {
    if (as_new_file) t.con.show_cursor();  // for the new name
    SAVE_PROJECT(t.con, t.map, t.params, t.tasks, as_new_file ? '7' : 'R');
  }
  SHOW_LEGEND();
}

bool Grid::leave_screen() {
  const TASK_TABLE& tasks = t.tasks;
  if (unsaveable_work(tasks)) {
    warn_not_saved();
    return true;  // the tasks stay in memory for Ctrl-F7
  }
  // Leaving the screen saves the project. If the save was given up, false keeps the loop in run
  // going.
  const SaveOutcome outcome = SAVE_PROJECT(t.con, t.map, t.params, t.tasks, 'R');
  if (outcome == SaveOutcome::kGivenUp) {
    // The file on disk is the old one: stay so that nothing is left unsaved unawares.
    SHOW_LEGEND();
    return false;
  }
  return true;
}

void Grid::show_help_pages() {
  auto& con = t.con;
  con.SAVE_SCREEN(1);
  const std::string& today = t.params.today.date_text;
  // On a date field the page about dates comes straight away; elsewhere a general page comes
  // first, with its own version for read-only projects. The screen is kept in slot 1 and put back
  // after the last page.
  if (!is_date_field(field()) || on_end_of_file())
    SHOW_HELP(con, t.tasks.PROJECT_READ_ONLY ? 12 : 2, t.map, today);
  SHOW_HELP(con, 11, t.map, today);
  con.RESTORE_SCREEN(1);
}

// --- the loop --------------------------------------------------------------

void Grid::enter() {
  // The range is cleared before anything is drawn, because SHOW_LEGEND and the row colours look at
  // it. The same goes for the overdue marking and the duration mode.
  t.range.clear();
  t.OVERDUE_MARKING = false;
  INSERT_MODE = false;
  DURATION_MODE = false;
  duration_digits.clear();
  CURRENT_POSITION = 1;
  TOP_POSITION = 1;
  cursor_row = kGridTop;
  cursor_col = kFirstEditColumn;
  const std::string& today = t.params.today.date_text;
  // The piece complete_year adds, such as "/89" or "89/" by format, kept for the text of the tip
  // box.
  YEAR_SUFFIX = dates::effective_format(format()) == 'I' ? today.substr(0, 3) : today.substr(today.size() - 3);
  leaving = false;
  draw_frame();
  SHOW_LEGEND();
  redraw_page();
}

void Grid::run() {
  enter();
  auto& con = t.con;
  while (!leaving) {
    con.hide_cursor();
    show_tip_box();
    // Wipes the "=" marks left from the last turn, since the cursor may have changed rows since
    // then.
    const int last_row = std::min(kGridBottom, count() + 2);
    for (int row = kGridTop; row <= last_row; ++row) {
      con.WRITE_AT(row, kEqualsMarkCol, " ");
      con.SET_ATTR(t.map[0x07], row, kEqualsMarkCol, row, kEqualsMarkCol);
    }
    const std::string heading = t.params.date_headings[1].lower;
    if (field() == column::SCHEDULED_END && !on_end_of_file()) {
      con.WRITE_AT(kPlusMarkRow, kPlusMarkCol, "+");
      con.SET_ATTR(t.map[0xF0], kPlusMarkRow, kPlusMarkCol, kPlusMarkRow, kPlusMarkCol);
      // The "=" beside a blank start tells that an end date typed now will be copied into it, as
      // COMMIT_CELL does.
      if (dates::is_blank_date(field_text(column::SCHEDULED_START))) {
        con.WRITE_AT(cursor_row, kEqualsMarkCol, "=");
        con.SET_ATTR(t.map[0x03], cursor_row, kEqualsMarkCol, cursor_row, kEqualsMarkCol);
      }
    } else {
      // Puts back the first letter of the heading that the "+" covered, or a blank if that heading
      // is empty.
      con.WRITE_AT(kPlusMarkRow, kPlusMarkCol, heading.empty() ? std::string(" ") : heading.substr(0, 1));
      con.SET_ATTR(t.map[0x03], kPlusMarkRow, kPlusMarkCol, kPlusMarkRow, kPlusMarkCol);
    }
    con.SET_CURSOR(cursor_row, cursor_col);
    if (INSERT_MODE) con.SET_CURSOR_SHAPE(4, 7);
    else con.show_cursor();
    const KeyCode k = con.WAIT_KEY();
    con.hide_cursor();
    handle_key(k);
    assert(CURRENT_POSITION >= 1 && CURRENT_POSITION <= count() + 1);
    assert(TOP_POSITION <= CURRENT_POSITION && CURRENT_POSITION <= TOP_POSITION + kGridRows - 1);
  }
  con.hide_cursor();
}

// Asks before unsaved work is dropped and returns whether to go on. It saves nothing itself. With
// no project loaded, or with no work that a normal save would refuse, it returns true without a
// question.
bool may_leave_unsaved(Tracker& t) {
  const TASK_TABLE& tasks = t.tasks;
  if (!t.project_loaded || !unsaveable_work(tasks)) return true;
  SHOW_ALERT(t.con, t.map, tasks.PROJECT_READ_ONLY ? "READ ONLY - CHANGES NOT SAVED" : "LINKED - CHANGES NOT SAVED");
  t.con.CLEAR_WINDOW(t.map[0x0C], 20, 4, 20, 75);
  t.con.WRITE_AT(20, 5, "Keep them with Ctrl-F7 on ACTIVITY UPDATE.  Leave anyway?");
  const bool leave = ASK_YES_NO(t.con, 20, 64);
  t.con.CLEAR_WINDOW(t.map[0x03], 20, 4, 20, 75);
  return leave;
}

void ACTIVITY_UPDATE(Tracker& t) {
  Grid grid(t);
  grid.run();
}

}  // namespace tracker
