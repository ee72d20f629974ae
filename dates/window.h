// Dates across the century: two-digit years read through the window of the
// date module (40-99 are 1940-1999, 00-39 are 2000-2039) as serial day
// numbers, so that every comparison, sort, range and axis of dates agrees
// across 1999/2000. Serial 0 is 1 January 1940, kWindowDays - 1 is
// 31 December 2039.
//
// A work-day index over the window answers work-day counts and shifts in
// constant time; it is built from the settings and must be rebuilt when the
// work week, the holiday choices, the user holidays or the date format change.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "dates/mldate.h"

namespace dates {

inline constexpr int kWindowFirstYear = 1940;
inline constexpr int kWindowLastYear = 2039;
inline constexpr int kWindowDays = 36525;  // 1940-01-01 .. 2039-12-31
inline constexpr int kNoDate = -1;

// The four-digit year of a two-digit one.
int full_year(int yy);
// Serial day of a two-digit year and day of the year (1..year length).
int serial_day(int yy, int yday);
// Two-digit year and day of the year of a serial day inside the window.
void year_day_of_serial(int serial, int& yy, int& yday);
// Two-digit year, month and day of a serial day inside the window.
void date_of_serial_parts(int serial, int& yy, int& month, int& day);
bool in_window(int serial);

// The serial day of a DATE_TEXT in the given format, or kNoDate when the
// text is blank or is not a valid date (parts of one or two digits, a
// leading blank allowed, month and day in range).
int serial_of_date(std::string_view text, char date_format);
// The DATE_TEXT of a serial day inside the window.
std::string date_of_serial(int serial, char date_format);

// An eight-character key that sorts dates in calendar order across the
// century: YYYYMMDD for a valid date, eight blanks for a blank one (so blank
// dates come first), and for anything else two blanks and DATE_KEY_OF's
// answer, after the blanks and before every real date.
std::string windowed_date_key(std::string_view text, char date_format);

// Work days of the whole window under one set of settings.
class WorkDayIndex {
 public:
  WorkDayIndex() = default;
  explicit WorkDayIndex(const DateSettings& s) { rebuild(s); }
  void rebuild(const DateSettings& s);
  bool built() const { return !before_.empty(); }

  bool is_work_day(int serial) const;
  // Work days in [from, to): negative when to < from.
  int work_days_between(int from, int to) const;
  // The date n work days after (n > 0) or before (n < 0) a serial day, as
  // ADD_WORK_DAYS steps: n = 0 gives the day back, any other n a work day.
  // kNoDate when the answer lies outside the window or no work day exists.
  int add_work_days(int serial, int n) const;

 private:
  std::vector<int> before_;     // [s] = work days in [0, s), size kWindowDays + 1
  std::vector<int> work_days_;  // serials of the work days, ascending
};

}  // namespace dates
