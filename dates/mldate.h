// Date texts with two-digit years, their key forms, weekdays, holidays and
// work-day arithmetic. Pure functions: the settings they need come in by
// const reference, nothing is kept between calls.
//
// Texts are std::string of code page 437 bytes. Positions in the comments are
// 1-based, as the date texts are described to users. A date format code other
// than 'A', 'E' or 'I' is read as 'A' everywhere.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace dates {

inline constexpr int kStandardHolidays = 10;
inline constexpr int kUserHolidays = 15;
// An EVERY_YEAR date ("**" as year) is reckoned in this leap year.
inline constexpr int REFERENCE_YEAR = 84;
inline constexpr std::string_view EVERY_YEAR = "**";
inline constexpr std::string_view BLANK_DATE = "  /  /  ";
inline constexpr std::string_view BLANK_YEAR_DAY = "     ";

// Names of the fixed holiday rules, in the order of their selection flags.
inline constexpr std::array<std::string_view, kStandardHolidays> STANDARD_HOLIDAYS = {
    "NEW YEAR'S DAY", "PRESIDENT'S DAY",  "MEMORIAL DAY",        "INDEPENDENCE DAY", "LABOR DAY",
    "COLUMBUS DAY",   "THANKSGIVING DAY", "THANKSGIVING FRIDAY", "CHRISTMAS EVE",    "CHRISTMAS DAY"};

// Index 0 is weekday number 1 (Sunday).
inline constexpr std::array<std::string_view, 7> WEEKDAY_NAMES = {
    "SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};

namespace detail {
inline std::array<std::string, kUserHolidays> filled_texts(std::string_view text) {
  std::array<std::string, kUserHolidays> a;
  a.fill(std::string(text));
  return a;
}
}  // namespace detail

// The date-related fields of the tracker's parameter record.
struct DateSettings {
  char date_format = 'A';                           // 'A' MM/DD/YY, 'E' DD/MM/YY, 'I' YY/MM/DD
  std::string work_days = "NYYYYYN";                // Sunday..Saturday, 'Y' = work day
  std::string holiday_flags = std::string(26, 'N'); // 1-10 standard, 11-25 user holidays 1-15
  // In date_format order; "**" as year recurs every year.
  std::array<std::string, kUserHolidays> user_holidays = detail::filled_texts(BLANK_DATE);

  // Derived from user_holidays by derive_user_holidays(): the YEAR_DAY (five
  // blanks for a blank date) and its numeric value, the holiday key (0 when blank).
  std::array<std::string, kUserHolidays> user_holiday_year_days = detail::filled_texts(BLANK_YEAR_DAY);
  std::array<int, kUserHolidays> user_holiday_keys{};

  bool operator==(const DateSettings&) const = default;
};

// Recomputes the user holidays' YEAR_DAYs and keys in the current date format.
// Call after loading the settings or changing a holiday or the format.
void derive_user_holidays(DateSettings& s);

// True for "  /  /  ", for blanks alone and for the empty text: a typed "/"
// anywhere else makes a text that the check must judge.
bool is_blank_date(std::string_view text);

// The format code the operations use: 'E' or 'I' as given, anything else 'A'.
char effective_format(char date_format);

// --- calendar of two-digit years ---------------------------------------------

bool LEAP_YEAR(int yy);
int year_length(int yy);                      // 365 or 366
int days_in_month(int month, int yy);         // 0 for a month outside 1-12
int day_of_year(int month, int day, int yy);
// Month and day of a day of the year; days past the year's end count on in December.
void month_day_of(int yy, int yday, int& month, int& day);
// True weekday (1 Sunday .. 7 Saturday), years 40-99 read as 1940-1999, 00-39 as 2000-2039.
int weekday_of(int yy, int yday);

// --- date texts ----------------------------------------------------------------

// Checks a typed date and, on success, rewrites it as a normalised DATE_TEXT.
// On failure the text is left as typed.
bool CHK_DATE(std::string& text, char date_format);
inline bool CHK_DATE(std::string& text, const DateSettings& s) {
  return CHK_DATE(text, s.date_format);
}

// Two digits each (a leading blank becomes "0"), joined by "/" in format order.
std::string MAKE_DATE(int month, int day, int year, char date_format);
inline std::string MAKE_DATE(int month, int day, int year, const DateSettings& s) {
  return MAKE_DATE(month, day, year, s.date_format);
}

// YYMMDD. A text without both separators comes back unchanged.
std::string DATE_KEY_OF(std::string_view text, char date_format);
inline std::string DATE_KEY_OF(std::string_view text, const DateSettings& s) {
  return DATE_KEY_OF(text, s.date_format);
}

// YYDDD of a normalised DATE_TEXT; an EVERY_YEAR date gives year "84".
std::string YEAR_DAY_OF(std::string_view text, char date_format);
inline std::string YEAR_DAY_OF(std::string_view text, const DateSettings& s) {
  return YEAR_DAY_OF(text, s.date_format);
}

// The DATE_TEXT of a YYDDD in the given format, the year part copied.
std::string DATE_OF_YEAR_DAY(std::string_view year_day, char date_format);

// Moves the three two-character parts of a date text from one format's order
// to another's, nothing checked.
std::string convert_date_format(std::string_view text, char from_format, char to_format);

// --- weekdays and holidays -----------------------------------------------------

struct DateInfo {
  int weekday = 0;            // 1 Sunday .. 7 Saturday; 0 when nothing was read
  std::string weekday_name;
  std::string holiday;        // "YES" or empty
};

// Mode 'G' reads date_text and fills year_day; any other mode reads year_day
// and fills date_text. With both empty it changes nothing and returns {}.
DateInfo DATE_INFO(char mode, std::string& date_text, std::string& year_day,
                   const DateSettings& s);

// A selected holiday on that date (two-digit year, its weekday)?
bool HOLIDAY_ON_DATE(int month, int day, int year, int weekday, const DateSettings& s);
// The same question for a year and day of the year.
bool HOLIDAY_ON_DAY(int year, int yday, int weekday, const DateSettings& s);
bool IS_WORK_DAY(int year, int yday, int weekday, const DateSettings& s);

// --- work-day arithmetic -------------------------------------------------------

// Steps n work days forward (n > 0) or back (n < 0); n = 0 gives the date back.
// Should no work day turn up within a year of steps (no work day in the week),
// the date comes back unchanged instead of the loop running for ever.
std::string ADD_WORK_DAYS(std::string_view date_text, int n, const DateSettings& s);

// End of a task of n man-days: the start day counts as the first day.
std::string end_from_start(std::string_view start, int n, const DateSettings& s);
// End after adding n man-days to an existing end date.
std::string end_from_end(std::string_view end, int n, const DateSettings& s);

// --- today ---------------------------------------------------------------------

struct TodayDate {
  std::string date_text;  // in the current format
  std::string date_key;   // YYMMDD
  bool operator==(const TodayDate&) const = default;
};

// Today from the clock's calendar date (year as the clock gives it; only its
// last two digits are kept).
TodayDate TODAY(int year, int month, int day, const DateSettings& s);

}  // namespace dates
