// Small routines and the write-error box that more than one program uses.
#pragma once
#include <string>
#include <string_view>

#include "console/screen.h"

namespace console {

// Leading and trailing blanks, then leading and trailing NULs, removed.
std::string TRIM(std::string s);
// Trailing blanks removed (fixed-width fields as typed or stored).
std::string RTRIM(std::string s);
// a to z become A to Z; every other character stays.
std::string UPCASE(std::string s);

// "Press any key: " at (row, col) in the given attribute, then one key.
KeyCode PRESS_ANY_KEY(Console& con, int row, int col, Attr attr);

// The box an output that failed shows: "I/O ERROR WHILE WRITING" (or, for
// an output the guard refused, why), the name with ".  ABORTED.", and a key.
void SHOW_WRITE_ERROR(Console& con, std::string_view name, int dos_error = 0);

}  // namespace console
