// The one-line input field: the user types and corrects a text inside a
// fixed screen field; the key that ended editing goes back to the caller,
// which decides what it means. The caller draws the field first.
#pragma once
#include <string>
#include <string_view>

#include "console/screen.h"

namespace console {

// kind: "A" letters and blank, "N" digits, "-" and ".", "C" every character
// from blank to "|". Typing a stop character also ends editing.
void EDIT_FIELD(Console& con, int capacity, std::string& text, int row, int start, int width, int& cursor,
                KeyCode& key, char kind, std::string_view stop_characters);

// The report generator's earlier editor: every character from blank up is
// accepted, the insert flag is the caller's, Del and Backspace redraw the
// whole text, and with auto_advance a field typed full ends as Right.
namespace v1 {
void EDIT_FIELD(Console& con, int row, int start, int width, bool auto_advance, int capacity, std::string& text,
                int& cursor, bool& insert, KeyCode& key);
}

}  // namespace console
