// Finding text in the task list and reordering it from the update grid: the
// scan behind F2 and Ctrl-F2, the hits' highlight, and the sort command's
// answers. The pure pieces come first; the grid's commands follow.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tracker/data/sort.h"
#include "tracker/data/tasks.h"

namespace tracker {

// --- pure pieces ------------------------------------------------------------

// Search columns: eight flags '0'/'1' for columns 1..8.
inline constexpr std::string_view kNoSearchColumns = "00000000";
// The flags of a columns answer: each digit 1-8 typed selects its column.
std::string search_columns_from_answer(std::string_view answer);
inline bool column_searched(std::string_view flags, int column) {
  return column >= 1 && column <= 8 && flags.size() >= 8 && flags[static_cast<std::size_t>(column - 1)] == '1';
}

// The sort keys of a "SORT BY COLUMN" answer: character i, when a digit 1-8,
// is key i; every other key is column 1.
SortKeys sort_keys_from_answer(std::string_view answer);

// A place in the list: position, column (1..8) and place in the field's text
// (from 1).
struct SearchPlace {
  int position = 1;
  int column = 1;
  int place = 1;
  bool operator==(const SearchPlace&) const = default;
};

// Looks for `needle` (upper case, not empty) in the searched columns' texts
// (GET_COLUMN in the date format, upper-cased), from `start` (a position in
// 1..count) on: the rest of the start column from its place, the following
// columns and tasks from their first place, wrapping from the last task to
// the first, and the start task once more from its first column. Nothing
// when the list is empty or the text is nowhere.
std::optional<SearchPlace> SCAN_TASKS(const TASK_TABLE& table, char date_format, std::string_view needle,
                                      std::string_view flags, SearchPlace start);

// Every place (from 0) where `needle` starts in `text`, overlapping ones too.
std::vector<int> hit_places(std::string_view text, std::string_view needle);

// Where the grid shows a hit: the top position of the page, the cursor's
// screen row, and whether the page must be drawn anew (the hit was not on it).
struct HitPage {
  int top = 1;
  int cursor_row = 3;
  bool redraw = false;
};
HitPage page_for_hit(int hit_position, int top_position, int count);

// --- the grid's commands ----------------------------------------------------

class Grid;

// Asks for the key columns and (whole list only) the direction, sorts, and
// shows the list from its first task. `range`: the marked range (sorted
// ascending when marked downwards, descending when marked upwards). A
// cancelled or blank answer changes nothing (a range's marks are cleared).
void SORT_COMMAND(Grid& g, bool range);

// 'M' asks for a new string and the columns; 'A' repeats the last search,
// from the last hit while the cursor still stands where that hit put it,
// else from the cursor. A hit moves the cursor there and colours every hit
// shown; a miss or a cancel leaves the cursor and switches the colours off.
void SEARCH_TASKS(Grid& g, char mode);

}  // namespace tracker
