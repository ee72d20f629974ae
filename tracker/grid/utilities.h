// The update grid's utilities (F9 on the grid) and READ_LINE, the one-line
// answer the utilities, the sort and the search ask their questions with.
#pragma once
#include <optional>
#include <string>

#include "tracker/grid/grid.h"
#include "tracker/help.h"
#include "tracker/state.h"

namespace tracker {

// READ_LINE's answers that are not typed text.
inline constexpr std::string_view kLineCancelled = "\x08";  // Esc or F8
inline constexpr std::string_view kLineHelp = "\x0A";       // F10

// Reads at most `width` (<= 25) characters at (row, column). kind 'G' takes
// digits, blank and "/"; 'H' and 'B' digits and blank; 'N' the digits 1-8;
// 'F' letters, digits and "-"; '*' and any other kind every character from
// the blank up (never a control character). 'B' ends with "U" or "D" on Up or
// Down. F9 on a date answer ('G', at least 8 wide) writes TODAY and ends with
// it. The answer is the field's text up to the cursor. The caller has
// cleared the area. The type-ahead is emptied first, except for a question
// that follows another of the same dialogue (`empty_type_ahead` false): keys
// typed after the last answer belong to it.
std::string READ_LINE(Tracker& t, int row, int column, int width, char kind, bool empty_type_ahead = true);

// READ_LINE that shows help page `help_page` on F10 and asks again; empty
// when cancelled.
std::optional<std::string> ask_line(Tracker& t, int row, int column, int width, char kind, int help_page,
                                    bool empty_type_ahead = true);

// The utilities menu over the legend. On return the grid redraws its legend.
void UTILITIES_MENU(Grid& g);

// The entries, for the menu and for tests.
void RENUMBER(Grid& g);
void RESTORE(Grid& g);

}  // namespace tracker
