// The activity update grid: the task list, 13 tasks at a time, edited in
// place. Every keystroke that changes a field goes straight into the task
// table; leaving a cell checks it first, and a key that leaves the cell acts
// only when the check passes.
//
// Positions run 1..count; count + 1 is the END OF FILE row. Always
// 1 <= CURRENT_POSITION <= count + 1 and TOP_POSITION <= CURRENT_POSITION
// <= TOP_POSITION + 12. No task is read or written outside 1..count.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "dates/window.h"
#include "platform/keycodes.h"
#include "tracker/state.h"

namespace tracker {

// Where a field (column 1..8) stands on a grid row.
struct GridField {
  int start;
  int width;
};
inline constexpr std::array<GridField, 9> kGridFields = {
    {{0, 0}, {0, 4}, {9, 25}, {36, 1}, {39, 3}, {43, 8}, {52, 8}, {61, 8}, {70, 8}}};
inline constexpr int kGridTop = 3;  // screen row of TOP_POSITION
inline constexpr int kGridRows = 13;
inline constexpr int kGridBottom = kGridTop + kGridRows - 1;
inline constexpr int kFirstEditColumn = 9;   // description's first character
inline constexpr int kLastEditColumn = 77;   // actual end's last character
inline constexpr std::string_view END_OF_FILE_TEXT = "* * *   END OF FILE   * * *";
// The most digits a "+" duration takes.
inline constexpr int kMaxDurationDigits = 4;

// The editable field (2..8) a screen column belongs to: the field itself or
// the place right after its last character. 0 outside every field.
int field_at(int screen_col);
inline bool is_date_field(int field) { return field >= 5 && field <= 8; }

// The year completion of a typed date: text before the first blank, when that
// blank is at place 2 to 6 and the text holds one "/" (month and day, no
// year), with today's year added (format 'I': in front); the text unchanged
// otherwise. `today` is TODAY in the format.
std::string complete_year(std::string_view field, std::string_view today, char date_format);

// END BEFORE START through the century window: true when both are valid
// dates and the end lies before the start.
bool end_before_start(std::string_view start, std::string_view end, char date_format);

class Grid {
 public:
  explicit Grid(Tracker& tracker);
  Tracker& t;

  // --- the screen state ---
  int CURRENT_POSITION = 1;
  int TOP_POSITION = 1;
  int cursor_row = kGridTop;
  int cursor_col = kFirstEditColumn;
  bool INSERT_MODE = false;
  bool DURATION_MODE = false;   // a "+" entry is typed in the scheduled end
  std::string duration_digits;  // what follows the "+"
  std::string YEAR_SUFFIX;      // "/YY" of TODAY ("YY/" in format I, put in front)
  bool leaving = false;         // the key loop ends after this key

  int count() const { return t.tasks.CURRENT_TASKS; }
  bool on_end_of_file() const { return CURRENT_POSITION > count(); }
  int field() const { return field_at(cursor_col); }
  char format() const { return t.date_format(); }

  // --- drawing ---
  void draw_frame();                 // heading, separator, counts, project box, calendar
  void SHOW_LEGEND();                // counts and the key legend (the range legend in a range mode)
  void SHOW_COUNTS();
  void SHOW_PROJECT_BOX();
  void SHOW_ROW(int position, int screen_row);
  void ROW_COLOURS(int position, int screen_row);
  void redraw_page();                // the 13 rows from TOP_POSITION
  void recolour_rows();              // ROW_COLOURS on the 13 rows
  void show_tip_box();               // fewer than 3 tasks: the tip for the cursor's field

  // --- the cell ---
  // Finishes a "+" entry, completes the year (Tab and Enter), then
  // COMMIT_CELL. True when the cursor may leave the cell; otherwise the alert
  // was shown and the cursor stays.
  bool leave_cell(char direction, bool complete_the_year = false);
  bool COMMIT_CELL(char direction);
  bool finish_duration();            // false: "INVALID DATE", nothing changed

  // --- moving (no cell check: callers leave the cell first) ---
  // Puts the cursor on a position (clamped to 1..count + 1) and column; TOP
  // moves only as far as needed to show it, the page redrawn when it moved.
  void move_to(int position, int column);
  // Shows the page from `top` (clamped so that `position` is on it) and puts
  // the cursor on `position`; the rows are drawn when TOP moved or `redraw`.
  void show_page_at(int top, int position, int column, bool redraw = false);
  // The column on another row: not past the end of that row's text in the field.
  int column_on_row(int position, int column) const;

  // --- tasks ---
  bool ADD_TASK(int position, bool duplicate);
  void toggle_deleted();

  // --- the loop ---
  void enter();                      // the state and the screen as the grid opens
  void handle_key(platform::KeyCode k);
  void run();


 private:
  void type_character(char ch);
  void delete_at(int place);
  void store_field(int field, std::string text);
  std::string field_text(int field) const;
  void movement_key(platform::KeyCode k);
  void function_key(int fn);
  void copy_from_above(bool then_tab);
  void blank_to_end();
  void write_stamp();
  void month_prompt();
  void scroll_calendar();
  void save(bool as_new_file);
  bool leave_screen();
  void show_help_pages();
  void warn_not_saved();
  void after_movement();

  int tip_field_ = -1;  // the tip box on the screen (-1 none)
};

// The screen, opened from the master menu with the project loaded.
void ACTIVITY_UPDATE(Tracker& t);

// Leaving the program with changes that cannot be saved in place (read-only
// or linked project): says so and asks; true when the user leaves anyway.
bool may_leave_unsaved(Tracker& t);

// --- the sort, search, range, adjust and move commands ----------------------
// Defined in grid_tools.cpp. Each is called from one place of the grid's key
// loop or of the utilities menu; until those commands are built they do
// nothing (and no range mode is ever started).
void grid_sort_key(Grid& g);          // F1: sort; in a range mode, the range's end (sort, adjust)
void grid_range_sort_key(Grid& g);    // Ctrl-F1: start a range sort, or sort the range
void grid_search_key(Grid& g);        // F2: new search; in move mode, source end / destination
void grid_repeat_search_key(Grid& g); // Ctrl-F2: the previous search again
// In a range mode: whether a key may act (movements, the mode's keys, F8, Esc).
bool grid_key_in_range_mode(Grid& g, platform::KeyCode k);
void grid_after_range_move(Grid& g);  // after every movement while a range mode is on
void grid_cancel_range(Grid& g);      // F8 or Esc in a range mode
// After a row's own colours (`body`: the attribute of columns 6-79 of a task
// row): the range marks' colour and the search hits.
void grid_range_colours(Grid& g, int position, int screen_row, console::Attr body);
// After the normal legend was drawn, while a range mode is on.
void grid_range_legend(Grid& g);
// Utilities menu entries F1, F2 and F5.
void utility_auto_adjust(Grid& g);
void utility_move_tasks(Grid& g);
void utility_calculator(Grid& g);

}  // namespace tracker
