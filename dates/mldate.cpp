/*
 * Checks, converts and calculates dates with two-digit years, moving between a date text in the
 * format's order, a five-digit year-day text (two for the year, three for the day) and a weekday
 * from 1, Sunday, to 7. CHK_DATE brings typed text into the fixed layout that split_parts reads by
 * position, so it comes before the conversions. DATE_INFO combines conversion, weekday and
 * holiday; ADD_WORK_DAYS starts from it and then steps through IS_WORK_DAY. After a change to the
 * user holidays or the format, derive_user_holidays must run again, since HOLIDAY_ON_DAY compares
 * with the keys it stores.
 */
#include "dates/mldate.h"

#include <algorithm>

namespace dates {
namespace {

// Entry m - 1 is the day of the year on which month m ends, so the days before month m are in
// entry m - 2.
constexpr std::array<int, 12> kCommonTotals = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 12> kLeapTotals = {31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr std::array<int, 12> kMonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// If no work day turns up within this many consecutive days, none ever will.
constexpr int kMaxIdleSteps = 400;

bool is_separator(char c) { return c == '/' || c == '-'; }

// Characters pos..pos+len-1 (1-based), cut short at the end of the text.
std::string_view part(std::string_view s, int pos, int len) {
  const auto start = static_cast<std::size_t>(pos - 1);
  // A position outside the text gives an empty part instead of an exception from substr, and
  // number_or_zero then reads it as 0.
  if (pos < 1 || start >= s.size()) return {};
  return s.substr(start, static_cast<std::size_t>(len));
}

char flag(std::string_view flags, int pos) {
  // A flag string that is too short reads as 'N' past its end, so missing flags select nothing.
  return pos >= 1 && static_cast<std::size_t>(pos) <= flags.size() ? flags[pos - 1] : 'N';
}

// Whole number with optional blanks around it and an optional sign.
bool read_number(std::string_view t, int& value) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  // Nine digits are the most that surely fit a 32-bit int. On failure value is left untouched.
  if (t.empty() || t.size() > 9) return false;
  int v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  value = negative ? -v : v;
  return true;
}

int number_or_zero(std::string_view t) {
  int v = 0;
  return read_number(t, v) ? v : 0;
}

// Right-aligned in two columns, a leading blank written as "0".
std::string two_digits(int n) {
  std::string t = std::to_string(n);
  // This only pads: 100 would stay "100", so callers reduce the year to 0 to 99 first.
  if (t.size() < 2) t.insert(0, 1, '0');
  return t;
}

std::string three_digits(int n) {
  std::string t = std::to_string(n);
  if (n >= 0 && t.size() < 3) t.insert(0, 3 - t.size(), '0');
  return t;
}

// Joins month, day and year parts in the order of the format.
std::string join_parts(std::string_view m, std::string_view d, std::string_view y, char f) {
  std::string out;
  auto add = [&](std::string_view a, std::string_view b, std::string_view c) {
    out.append(a).append("/").append(b).append("/").append(c);
  };
  if (f == 'E') add(d, m, y);
  else if (f == 'I') add(y, m, d);
  else add(m, d, y);
  return out;
}

// Month, day and year parts of a normalised text, by the format's positions.
struct Parts {
  std::string_view month, day, year;
};
Parts split_parts(std::string_view text, char f) {
  // The positions hold only for two-character parts with one separator between them, the layout
  // CHK_DATE and MAKE_DATE produce.
  const auto p1 = part(text, 1, 2), p2 = part(text, 4, 2), p3 = part(text, 7, 2);
  if (f == 'E') return {p2, p1, p3};
  if (f == 'I') return {p2, p3, p1};
  return {p1, p2, p3};
}

// A '*' in the pattern stands for any one character.
bool wildcard_match(std::string_view pattern, std::string_view text) {
  // A star stands for exactly one character, so texts of different length never match.
  if (pattern.size() != text.size()) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] != '*' && pattern[i] != text[i]) return false;
  return true;
}

bool user_holiday_counts(const DateSettings& s, int k) {
  // The user flags follow the standard ones, so k = 0 reads position kStandardHolidays + 1.
  return flag(s.holiday_flags, kStandardHolidays + 1 + k) == 'Y' && !is_blank_date(s.user_holidays[k]);
}

}  // namespace

bool is_blank_date(std::string_view text) {
  // Eight blanks as stored, or the empty date as the editor shows it; any
  // other slash was typed and goes to the check.
  return text == BLANK_DATE || std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

char effective_format(char date_format) {
  return date_format == 'E' || date_format == 'I' ? date_format : 'A';
}

void derive_user_holidays(DateSettings& s) {
  for (int k = 0; k < kUserHolidays; ++k) {
    if (is_blank_date(s.user_holidays[k])) {
      s.user_holiday_year_days[k] = std::string(BLANK_YEAR_DAY);
      s.user_holiday_keys[k] = 0;
    } else {
      s.user_holiday_year_days[k] = YEAR_DAY_OF(s.user_holidays[k], s.date_format);
      // Read as one number, the text is year * 1000 + day of the year, the form HOLIDAY_ON_DAY
      // compares with: 1 March of year 24 is "24061" and gives 24061.
      s.user_holiday_keys[k] = number_or_zero(s.user_holiday_year_days[k]);
    }
  }
}

// --- calendar ------------------------------------------------------------------

bool LEAP_YEAR(int yy) { return yy % 4 == 0; }

int year_length(int yy) { return LEAP_YEAR(yy) ? 366 : 365; }

int days_in_month(int month, int yy) {
  if (month < 1 || month > 12) return 0;
  return month == 2 && LEAP_YEAR(yy) ? 29 : kMonthDays[month - 1];
}

int day_of_year(int month, int day, int yy) {
  // The common-year total is used and the leap day added from March on: 1 March of year 24 is 59 +
  // 1 + 1 = 61.
  const int before = month >= 2 && month <= 12 ? kCommonTotals[month - 2] : 0;
  return before + day + (month > 2 && LEAP_YEAR(yy) ? 1 : 0);
}

void month_day_of(int yy, int yday, int& month, int& day) {
  const auto& totals = LEAP_YEAR(yy) ? kLeapTotals : kCommonTotals;
  month = 12;
  for (int m = 1; m <= 12; ++m) {
    // The first month whose total reaches yday holds the day. Day 60 is 29 February in a leap year
    // (60 - 31) and 1 March otherwise (60 - 59). A day beyond the year's end stays in month 12
    // with a day above 31.
    if (totals[m - 1] >= yday) {
      month = m;
      break;
    }
  }
  day = month == 1 ? yday : yday - totals[month - 2];
}

int weekday_of(int yy, int yday) {
  const int y2 = (yy % 100 + 100) % 100;
  // Years 40 to 99 count from 1940 and 0 to 39 from 2000, both leap years, so one formula serves
  // both.
  const int y = y2 >= 40 ? y2 - 40 : y2;
  const int epoch = y2 >= 40 ? 2 : 7;  // 1 Jan 1940 a Monday, 1 Jan 2000 a Saturday
  // (y + 3) / 4 is the number of leap days in the years before y. For day 61 of year 24, elapsed
  // is 8760 + 6 + 60 = 8826; adding 6 gives 8832, which leaves 5 after division by 7, so the
  // weekday is 6, a Friday.
  const long elapsed = 365L * y + (y + 3) / 4 + yday - 1;
  return static_cast<int>(((elapsed + epoch - 1) % 7 + 7) % 7) + 1;
}

// --- date texts ------------------------------------------------------------------

bool CHK_DATE(std::string& text, char date_format) {
  const char f = effective_format(date_format);
  std::string s = text;

  // Trailing blanks of a full-width field are cut, but not below four characters, the shortest
  // digit form accepted below.
  if (s.size() == 8) {
    std::size_t n = 8;
    while (n > 4 && s[n - 1] == ' ') --n;
    s.resize(n);
  }

  // Digits typed without separators: put them where the format's parts go.
  if (s.find_first_of("/-") == std::string::npos) {
    if (s.size() == 6) {
      // The later slash goes in first, because inserting the earlier one would shift its position.
      // 031524 becomes 0315/24 and then 03/15/24.
      s.insert(4, "/");
      s.insert(2, "/");
    } else if (s.size() == 5) {
      s.insert(3, "/");
      // Five digits are taken to have a one-digit month: 31524 is 3/15/24 in 'A', 15324 is 15/3/24
      // in 'E', and 24315 is 24/3/15 in 'I'.
      s.insert(f == 'A' ? 1 : 2, "/");
    } else if (s.size() == 4) {
      // With four digits both month and day have one digit, and the year keeps two: 2435 is 24/3/5
      // here, while 3524 is 3/5/24 in 'A'.
      if (f == 'I') {
        s.insert(3, "/");
        s.insert(2, "/");
      } else {
        s.insert(2, "/");
        s.insert(1, "/");
      }
    }
  }
  if (s.size() < 6) return false;

  const int len = static_cast<int>(s.size());
  auto find_sep = [&](int from, int to) {
    for (int p = from; p <= std::min(to, len); ++p)
      if (is_separator(s[p - 1])) return p;
    return 0;
  };
  // A separator in position 1 leaves the first part without a character.
  const int i = find_sep(1, 5);
  if (i < 2 || i > 4) return false;
  const int j = find_sep(i + 1, 8);
  if (j == 0 || j > 6 || (j - i != 2 && j - i != 3)) return false;

  // i and j are 1-based, so s[i - 2] is the character just before the first separator. For 3/5/24,
  // i is 2 and j is 4, giving "03" and "05".
  const std::string first = i > 2 ? s.substr(i - 3, 2) : std::string("0") + s[i - 2];
  const std::string middle = j - i == 3 ? s.substr(j - 3, 2) : std::string("0") + s[j - 2];
  std::string last;
  // In 'I' the last part is the day and may be a single digit; in the other formats it is the year
  // and needs two characters.
  if (f == 'I') {
    if (len == j + 2) last = s.substr(j, 2);
    else if (len > j) last = std::string("0") + s[j];
    else return false;
  } else {
    if (len < j + 2) return false;
    last = s.substr(j, 2);
  }

  const std::string& mt = f == 'E' ? middle : f == 'I' ? middle : first;
  const std::string& dt = f == 'E' ? first : f == 'I' ? last : middle;
  const std::string& yt = f == 'I' ? first : last;

  int month = 0, day = 0, year = 0;
  if (!read_number(mt, month) || !read_number(dt, day)) return false;
  // A date for every year is checked against REFERENCE_YEAR, so that year decides whether 29
  // February is accepted.
  if (yt == EVERY_YEAR) year = REFERENCE_YEAR;
  else if (!read_number(yt, year)) return false;
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(month, year)) return false;

  // Only a valid date is written back, with two-digit parts and slashes; a refused text stays as
  // it was typed.
  text = first + "/" + middle + "/" + last;
  return true;
}

std::string MAKE_DATE(int month, int day, int year, char date_format) {
  return join_parts(two_digits(month), two_digits(day), two_digits(year), effective_format(date_format));
}

std::string DATE_KEY_OF(std::string_view text, char date_format) {
  const char f = effective_format(date_format);
  std::size_t i = std::string_view::npos, j = std::string_view::npos;
  // The separators are searched for, not assumed at fixed positions, so one-digit parts work in
  // 'A' and 'E': 3/15/24 in 'A' gives 240315.
  for (std::size_t p = 0; p < std::min<std::size_t>(3, text.size()); ++p)
    if (is_separator(text[p])) { i = p; break; }
  if (i != std::string_view::npos)
    for (std::size_t p = i + 1; p < std::min<std::size_t>(8, text.size()); ++p)
      if (is_separator(text[p])) { j = p; break; }
  // Without two separators the text is returned unchanged.
  if (j == std::string_view::npos) return std::string(text);

  if (f == 'I') {
    std::string out(text);
    // The parts already stand in key order, so only the separators go, the later one first to keep
    // i valid.
    out.erase(j, 1);
    out.erase(i, 1);
    return out;
  }
  auto padded = [](std::string_view p) {
    return p.size() == 1 ? std::string("0").append(p) : std::string(p);
  };
  const std::string first = padded(text.substr(0, i));
  const std::string middle = padded(text.substr(i + 1, j - i - 1));
  const std::string year(text.substr(j + 1, 2));
  return f == 'E' ? year + middle + first : year + first + middle;
}

std::string YEAR_DAY_OF(std::string_view text, char date_format) {
  const Parts p = split_parts(text, effective_format(date_format));
  std::string year(p.year);
  // The stars cannot be calculated with, so the result carries REFERENCE_YEAR in their place.
  if (year == EVERY_YEAR) year = std::to_string(REFERENCE_YEAR);
  const int yy = number_or_zero(year);
  return year + three_digits(day_of_year(number_or_zero(p.month), number_or_zero(p.day), yy));
}

std::string DATE_OF_YEAR_DAY(std::string_view year_day, char date_format) {
  const std::string_view year = part(year_day, 1, 2);
  int month = 0, day = 0;
  month_day_of(number_or_zero(year), number_or_zero(part(year_day, 3, 3)), month, day);
  return join_parts(two_digits(month), two_digits(day), year, effective_format(date_format));
}

std::string convert_date_format(std::string_view text, char from_format, char to_format) {
  // The parts are moved as text and not read as numbers, so stars in them survive the conversion.
  const Parts p = split_parts(text, effective_format(from_format));
  return join_parts(p.month, p.day, p.year, effective_format(to_format));
}

// --- weekdays and holidays -----------------------------------------------------------

DateInfo DATE_INFO(char mode, std::string& date_text, std::string& year_day, const DateSettings& s) {
  if (date_text.empty() && year_day.empty()) return {};
  // 'G' derives the year day from the date text; any other mode overwrites the date text from the
  // year day.
  if (mode == 'G') year_day = YEAR_DAY_OF(date_text, s.date_format);
  else date_text = DATE_OF_YEAR_DAY(year_day, s.date_format);

  const int yy = number_or_zero(part(year_day, 1, 2));
  const int yday = number_or_zero(part(year_day, 3, 3));
  DateInfo info;
  info.weekday = weekday_of(yy, yday);
  info.weekday_name = std::string(WEEKDAY_NAMES[info.weekday - 1]);
  int month = 0, day = 0;
  month_day_of(yy, yday, month, day);
  if (HOLIDAY_ON_DATE(month, day, yy, info.weekday, s)) info.holiday = "YES";
  return info;
}

bool HOLIDAY_ON_DATE(int month, int day, int year, int weekday, const DateSettings& s) {
  std::string text;
  for (int k = 0; k < kUserHolidays; ++k) {
    if (!user_holiday_counts(s, k)) continue;
    // The text is built once, for the first user holiday that counts, and reused for the others.
    if (text.empty()) text = MAKE_DATE(month, day, year, s.date_format);
    const std::string& h = s.user_holidays[k];
    if (h.find('*') != std::string::npos ? wildcard_match(h, text) : h == text) return true;
  }

  auto sel = [&](int n) { return flag(s.holiday_flags, n) == 'Y'; };
  // Seven consecutive days hold exactly one Monday, so a range of days picks the right one: 15 to
  // 21 is the third of the month, and 25 to 31 the last in a month of 31 days. The weekday is
  // taken from the caller, not calculated again.
  auto monday_in = [&](int m, int from, int to) {
    return month == m && day >= from && day <= to && weekday == 2;
  };
  return (sel(1) && month == 1 && day == 1) ||
         (sel(2) && monday_in(2, 15, 21)) ||
         (sel(3) && monday_in(5, 25, 31)) ||
         (sel(4) && month == 7 && day == 4) ||
         (sel(5) && monday_in(9, 1, 7)) ||
         (sel(6) && monday_in(10, 8, 14)) ||
         (sel(7) && month == 11 && day >= 22 && day <= 28 && weekday == 5) ||
         (sel(8) && month == 11 && day >= 23 && day <= 29 && weekday == 6) ||
         (sel(9) && month == 12 && day == 24) ||
         (sel(10) && month == 12 && day == 25);
}

// Applies the rules of HOLIDAY_ON_DATE to a day of the year, which spares ADD_WORK_DAYS a
// conversion at every step. A changed holiday rule has to be changed in both.
bool HOLIDAY_ON_DAY(int year, int yday, int weekday, const DateSettings& s) {
  const char f = effective_format(s.date_format);
  for (int k = 0; k < kUserHolidays; ++k) {
    if (!user_holiday_counts(s, k)) continue;
    const std::string& h = s.user_holidays[k];
    if (h.find('*') == std::string::npos) {
      if (s.user_holiday_keys[k] == year * 1000 + yday) return true;
      continue;
    }
    int month = 0, day = 0;
    month_day_of(year, yday, month, day);
    const Parts p = split_parts(h, f);
    int hm = 0, hd = 0;
    // With stars only in the year, comparing month and day as numbers is enough and no date text
    // is built.
    if (p.year == EVERY_YEAR && read_number(p.month, hm) && read_number(p.day, hd)) {
      if (hm == month && hd == day) return true;
    } else if (wildcard_match(h, MAKE_DATE(month, day, year, f))) {
      // Stars elsewhere than the year come only from a hand-edited file.
      return true;
    }
  }

  auto sel = [&](int n) { return flag(s.holiday_flags, n) == 'Y'; };
  // The ranges below are common-year days, and those after February move up by one in a leap year.
  // 25 May is 120 + 25 = 145, or 146 with L; 15 February is 31 + 15 = 46 in both.
  const int L = LEAP_YEAR(year) ? 1 : 0;
  auto in = [&](int from, int to) { return yday >= from && yday <= to; };
  return (sel(1) && yday == 1) ||
         (sel(2) && weekday == 2 && in(46, 52)) ||
         (sel(3) && weekday == 2 && in(145 + L, 151 + L)) ||
         (sel(4) && yday == 185 + L) ||
         (sel(5) && weekday == 2 && in(244 + L, 250 + L)) ||
         (sel(6) && weekday == 2 && in(281 + L, 287 + L)) ||
         (sel(7) && weekday == 5 && in(326 + L, 332 + L)) ||
         (sel(8) && weekday == 6 && in(327 + L, 333 + L)) ||
         (sel(9) && yday == 358 + L) ||
         (sel(10) && yday == 359 + L);
}

bool IS_WORK_DAY(int year, int yday, int weekday, const DateSettings& s) {
  // The weekday flag is tested first, so holidays are looked up only for days that would otherwise
  // be worked.
  return flag(s.work_days, weekday) == 'Y' && !HOLIDAY_ON_DAY(year, yday, weekday, s);
}

// --- work-day arithmetic ------------------------------------------------------------------

std::string ADD_WORK_DAYS(std::string_view date_text, int n, const DateSettings& s) {
  if (n == 0 || date_text.empty()) return std::string(date_text);
  std::string text(date_text), year_day;
  // The weekday is calculated once and then stepped along with the day.
  int w = DATE_INFO('G', text, year_day, s).weekday;
  int yy = number_or_zero(part(year_day, 1, 2));
  int d = number_or_zero(part(year_day, 3, 3));

  int idle = 0;
  while (n != 0) {
    // The step comes before the test, so the starting day is never counted: with Monday to Friday
    // worked and no holidays, a Friday plus 1 is the Monday after.
    if (n > 0) {
      ++d;
      w = w == 7 ? 1 : w + 1;
      if (d > year_length(yy)) {
        d = 1;
        yy = yy == 99 ? 0 : yy + 1;
      }
    } else {
      --d;
      w = w == 1 ? 7 : w - 1;
      if (d < 1) {
        // The year changes first, so that d becomes the last day of the year just entered.
        yy = yy == 0 ? 99 : yy - 1;
        d = year_length(yy);
      }
    }
    if (IS_WORK_DAY(yy, d, w, s)) {
      // n moves towards zero only on a work day; idle counts the days without one since the last.
      n += n > 0 ? -1 : 1;
      idle = 0;
    } else if (++idle > kMaxIdleSteps) {
      // With no weekday flagged as worked the loop ends here, and the caller gets its own date
      // back, just as for n = 0.
      return std::string(date_text);
    }
  }
  return DATE_OF_YEAR_DAY(two_digits(yy) + three_digits(d), s.date_format);
}

std::string end_from_start(std::string_view start, int n, const DateSettings& s) {
  // The start counts as the first day of work, so five days from a Monday add four and end on
  // Friday when no holiday intervenes. For n of 1 or less the start is returned even if it is not
  // a work day.
  return n - 1 <= 0 ? std::string(start) : ADD_WORK_DAYS(start, n - 1, s);
}

std::string end_from_end(std::string_view end, int n, const DateSettings& s) {
  // The given end day is already used up, so all n days are added after it; zero or a negative n
  // leaves the date alone.
  return n <= 0 ? std::string(end) : ADD_WORK_DAYS(end, n, s);
}

// --- today -----------------------------------------------------------------------------

TodayDate TODAY(int year, int month, int day, const DateSettings& s) {
  // 2024 becomes 24; the second remainder keeps a negative year within 0 to 99.
  const int yy = (year % 100 + 100) % 100;
  // The second text is always year, month, day, whatever the format, the same order as DATE_KEY_OF
  // gives, so the two can be compared.
  return {MAKE_DATE(month, day, yy, s.date_format), two_digits(yy) + two_digits(month) + two_digits(day)};
}

}  // namespace dates
