// The tracker's message boxes: SHOW_ALERT, acknowledged with any key, and the
// file-error line on row 22.
#pragma once
#include <string>
#include <string_view>

#include "console/attrmap.h"
#include "console/screen.h"

namespace tracker {

// A double-line box in the middle of the screen with the message (up to 50
// characters, centred in at least 15 columns) and a blinking " PRESS ANY KEY ".
// The screen under it comes back afterwards (save slot 1).
void SHOW_ALERT(console::Console& con, const console::ATTR_MAP& map, std::string_view message);

// A failed write's cause as the user reads it: the nearest DOS error and its
// text ("DOS ERROR 5 - ACCESS DENIED"); our own refusals in words.
std::string file_error_text(int dos_error);

// "FILE ERROR - n, PRESS ANY KEY:" on row 22, waiting for a key.
void SHOW_FILE_ERROR(console::Console& con, const console::ATTR_MAP& map, int error);

}  // namespace tracker
