/*
 * Maps two-digit-year date texts to serial day numbers and back, and counts work days on that
 * scale. Parsing checks the parts before numbering them, and year_day_of_serial() undoes the
 * numbering for texts and sort keys. WorkDayIndex::rebuild() walks the window once and fills two
 * tables that the queries only read, so it must run before them.
 */
#include "dates/window.h"

#include <charconv>

namespace dates {

namespace {

// Days from 1 January 1940 to 1 January of a four-digit year.
int days_before_year(int year) {
  // The + 3 counts a leap day only once its year is over: 1940 gives 0, 1941 gives 365 + 1 = 366.
  const int y = year - kWindowFirstYear;
  // Every fourth year from 1940 on is a leap year in the window (2000 too).
  return 365 * y + (y + 3) / 4;
}

// One or two digits, or a blank and one digit.
bool read_part(std::string_view p, int& value) {
  // Only a leading blank is dropped: " 5" reads as 5, while "5 " fails the digit test.
  if (p.size() == 2 && p[0] == ' ') p.remove_prefix(1);
  if (p.empty() || p.size() > 2) return false;
  for (char c : p)
    if (c < '0' || c > '9') return false;
  std::from_chars(p.data(), p.data() + p.size(), value);
  return true;
}

}  // namespace

int full_year(int yy) {
  yy = (yy % 100 + 100) % 100;
  return yy >= 40 ? 1900 + yy : 2000 + yy;
}

int serial_day(int yy, int yday) { return days_before_year(full_year(yy)) + yday - 1; }

bool in_window(int serial) { return serial >= 0 && serial < kWindowDays; }

// Dividing by 366 can only guess low. Serial 731 starts at 1941, steps to 1942 because 731 days
// lie before it, and gives day 1.
void year_day_of_serial(int serial, int& yy, int& yday) {
  int year = kWindowFirstYear + serial / 366;  // at or before the right year
  while (days_before_year(year + 1) <= serial) ++year;
  yy = year % 100;
  yday = serial - days_before_year(year) + 1;
}

void date_of_serial_parts(int serial, int& yy, int& month, int& day) {
  int yday = 0;
  year_day_of_serial(serial, yy, yday);
  month_day_of(yy, yday, month, day);
}

int serial_of_date(std::string_view text, char date_format) {
  if (text.size() != 8 || text[2] != '/' || text[5] != '/') return kNoDate;
  int a = 0, b = 0, c = 0;
  if (!read_part(text.substr(0, 2), a) || !read_part(text.substr(3, 2), b) || !read_part(text.substr(6, 2), c))
    return kNoDate;
  int month = a, day = b, yy = c;
  switch (effective_format(date_format)) {
    case 'E': day = a, month = b, yy = c; break;
    case 'I': yy = a, month = b, day = c; break;
    default: break;
  }
  // A "**" year never gets here: read_part() rejects it, so a recurring date has no serial.
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(month, yy)) return kNoDate;
  return serial_day(yy, day_of_year(month, day, yy));
}

std::string date_of_serial(int serial, char date_format) {
  int yy = 0, month = 0, day = 0;
  date_of_serial_parts(serial, yy, month, day);
  return MAKE_DATE(month, day, yy, date_format);
}

std::string windowed_date_key(std::string_view text, char date_format) {
  if (is_blank_date(text)) return std::string(8, ' ');
  const int serial = serial_of_date(text, date_format);
  // DATE_KEY_OF may return the text itself, so the cut keeps the key within eight characters.
  if (serial == kNoDate) return "  " + DATE_KEY_OF(text, date_format).substr(0, 6);
  int yy = 0, month = 0, day = 0;
  date_of_serial_parts(serial, yy, month, day);
  std::string key = std::to_string(full_year(yy));
  for (int part : {month, day}) key += static_cast<char>('0' + part / 10), key += static_cast<char>('0' + part % 10);
  return key;
}

// The weekday is looked up once and then rolls on, 7 going to 1. The extra element of before_
// holds the count after the last day.
void WorkDayIndex::rebuild(const DateSettings& s) {
  before_.assign(kWindowDays + 1, 0);
  work_days_.clear();
  int weekday = weekday_of(40, 1);
  for (int serial = 0; serial < kWindowDays; ++serial) {
    int yy = 0, yday = 0;
    year_day_of_serial(serial, yy, yday);
    const bool work = IS_WORK_DAY(yy, yday, weekday, s);
    if (work) work_days_.push_back(serial);
    before_[serial + 1] = before_[serial] + (work ? 1 : 0);
    weekday = weekday % 7 + 1;
  }
}

bool WorkDayIndex::is_work_day(int serial) const {
  return in_window(serial) && before_[serial + 1] != before_[serial];
}

int WorkDayIndex::work_days_between(int from, int to) const {
  if (!in_window(from) || !in_window(to)) return 0;
  return before_[to] - before_[from];
}

// Take a Monday to Friday week without holidays and a Saturday with five work days before it: n =
// 1 picks index 5, the Monday, and n = -1 index 4, the Friday. Using long long keeps a large n
// from overflowing.
int WorkDayIndex::add_work_days(int serial, int n) const {
  if (!in_window(serial)) return kNoDate;
  if (n == 0) return serial;
  // The k-th work day (from 0) is work_days_[k]; before_[s + 1] work days
  // lie at or before s, before_[s] strictly before it.
  const long long k = n > 0 ? static_cast<long long>(before_[serial + 1]) + n - 1
                            : static_cast<long long>(before_[serial]) + n;
  if (k < 0 || k >= static_cast<long long>(work_days_.size())) return kNoDate;
  return work_days_[static_cast<std::size_t>(k)];
}

}  // namespace dates
