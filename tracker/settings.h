// The parameter settings screen: holidays, work days, date format, network,
// printer port, size, page length and codes, the alternate drive and the
// report headings, changed in the PARAM_RECORD as the user goes (there is no
// cancel). Nothing is written to disk here.
#pragma once
#include <string>
#include <string_view>

#include "tracker/state.h"

namespace tracker {

// The screen, from master menu choice 5. A change of date format converts
// the user holiday dates at once, so the caller only saves and starts up again.
void SELECT_HOLIDAYS(Tracker& t);

// Teaches PRINTER_READY_CODE from the printer's answer. Only an answer that
// says "selected" without time-out, I/O error or out-of-paper is taught;
// any other leaves the code and says so on row 24. True when a code was taught.
bool SET_PRT_STAT(Tracker& t);

// The report heading, the six report titles and the four date descriptions,
// edited in a box over the screen (which comes back afterwards).
void GET_TITLE(Tracker& t);

// Results of GET_DRIVE: how the editor was left.
enum DriveEnd { kDriveUp = 1, kDriveDown = 2, kDriveEnter = 3, kDriveExit = 8 };
// The alternate-drive editor on its field at (row, column).
int GET_DRIVE(Tracker& t, int row, int column);

// Edits user holiday date at (row, column): column 46, 58 or 70, row 3-7.
void GET_HOL(Tracker& t, int row, int column);

// --- the pieces, for tests ---

inline constexpr int kDriveField = 30;

// The editor's text as stored: cut to 30, then with `at_first_blank` (F8,
// Esc) cut at its first blank, else stripped of trailing blanks; a lone
// drive letter gets ":", and a result ending in neither ":" nor "\" a "\".
std::string finish_drive(std::string text, bool at_first_blank);

// A printer code text brought to the 23 characters of six three-digit groups
// separated by blanks: its blank-separated groups in order, each cut to three
// characters and right-aligned with "0", anything but a digit made "0",
// missing groups "000".
std::string normalised_codes(std::string_view codes);
// Resets every group above 255 to "000"; false when one was.
bool CHK_VALUES(std::string& codes);

// A typed holiday date completed as it is stored: a month or day of one digit
// and a blank becomes "0" and the digit (so does the first part, the year, in
// YY/MM/DD), the other blanks "0"; a blank date stays blank.
std::string complete_holiday(std::string date, char date_format);

// Whether the printer status byte says ready to be taught.
bool teachable_status(int status);

}  // namespace tracker
