// The small month calendar of the activity screen: holidays in red, today in
// inverse, and a scrolling mode that steps month by month with the arrows.
#pragma once
#include <string>
#include <string_view>

#include "console/attrmap.h"
#include "console/screen.h"
#include "dates/mldate.h"

namespace dates {

// Month titles, centred in ten columns by their leading blanks; index 0 is January.
inline constexpr std::string_view CALENDAR_MONTHS[12] = {
    " JANUARY", "FEBRUARY", "  MARCH", "  APRIL", "   MAY", "  JUNE",
    "  JULY",   " AUGUST",  "SEPTEMBER", " OCTOBER", "NOVEMBER", "DECEMBER"};

// The calendar covers rows top..top+7 and columns left..left+30.
inline constexpr int kCalendarRows = 8;
inline constexpr int kCalendarCols = 31;

// Shows the month of `date` (a DATE_TEXT in s.date_format; its day is ignored)
// with its upper left corner at (top, left).
//   mode 'D': draws the month and returns (any mode other than 'S' does this);
//   mode 'S': the month is already on the screen; runs the scrolling dialogue
//             (Left and Right step a month, any other key ends it, the last
//             month shown staying on the screen; the key that ended it goes
//             to *ended_by when given).
// `today` is TODAY's DATE_TEXT in the same format. calendar_date is set to the
// first of every month drawn, so it always names the month on the screen.
// Colours go through attr_map.
void SHOW_CALENDAR(console::Console& con, const console::ATTR_MAP& attr_map, const DateSettings& s,
                   std::string_view today, std::string& calendar_date, std::string date, int top, int left,
                   char mode, platform::KeyCode* ended_by = nullptr);

}  // namespace dates
