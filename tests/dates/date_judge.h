// Reference answers built on the C++20 calendar, independent of the code under
// test: date texts, weekdays, days of the year and the holiday rules.
#pragma once
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace judge {

using namespace std::chrono;

inline constexpr year kFirstYear{1940};
inline constexpr year kLastYear{2039};

inline int yy_of(year y) { return static_cast<int>(y) % 100; }
inline unsigned mon(const year_month_day& d) { return static_cast<unsigned>(d.month()); }
inline unsigned dom(const year_month_day& d) { return static_cast<unsigned>(d.day()); }
inline int weekday_number(sys_days d) { return static_cast<int>(weekday{d}.c_encoding()) + 1; }
inline int day_of_year(const year_month_day& d) {
  return (sys_days{d} - sys_days{d.year() / January / 1}).count() + 1;
}

inline std::string two(unsigned n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02u", n % 100);
  return buf;
}

inline std::string three(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03d", n);
  return buf;
}

// A DATE_TEXT from its month, day and year parts in the order of a format code.
inline std::string arrange(const std::string& m, const std::string& d, const std::string& y, char f) {
  if (f == 'E') return d + "/" + m + "/" + y;
  if (f == 'I') return y + "/" + m + "/" + d;
  return m + "/" + d + "/" + y;
}
inline std::string text_of(const year_month_day& d, char f) {
  return arrange(two(mon(d)), two(dom(d)), two(static_cast<unsigned>(yy_of(d.year()))), f);
}
// Rewrites an MM/DD/YY text (the year may be "**") into another format's order.
inline std::string from_mdy(const std::string& mdy, char f) {
  return arrange(mdy.substr(0, 2), mdy.substr(3, 2), mdy.substr(6, 2), f);
}

// Calls fn(sys_days) for every day from 1 January 1940 to 31 December 2039.
template <class Fn>
void for_each_day(Fn fn) {
  const sys_days last{kLastYear / December / 31};
  for (sys_days d{kFirstYear / January / 1}; d <= last; d += days{1}) fn(d);
}

// The date of standard holiday rule k (1-10) in year y, as the office keeps them.
inline year_month_day standard_holiday(int k, year y) {
  switch (k) {
    case 1: return y / January / 1;
    case 2: return year_month_day{sys_days{y / February / Monday[3]}};
    case 3: return year_month_day{sys_days{y / May / Monday[last]}};
    case 4: return y / July / 4;
    case 5: return year_month_day{sys_days{y / September / Monday[1]}};
    case 6: return year_month_day{sys_days{y / October / Monday[2]}};
    case 7: return year_month_day{sys_days{y / November / Thursday[4]}};
    case 8: return year_month_day{sys_days{y / November / Thursday[4]} + days{1}};
    case 9: return y / December / 24;
    default: return y / December / 25;
  }
}

// A user holiday as typed in MM/DD/YY order, with the days it must name.
struct UserHolidayCase {
  std::string mdy;
  bool selected;
  std::function<bool(const year_month_day&)> names;
};

inline std::function<bool(const year_month_day&)> on(year_month_day date) {
  return [date](const year_month_day& d) { return d == date; };
}
inline std::function<bool(const year_month_day&)> every_year(unsigned m, unsigned dd) {
  return [m, dd](const year_month_day& d) { return mon(d) == m && dom(d) == dd; };
}
inline std::function<bool(const year_month_day&)> never() {
  return [](const year_month_day&) { return false; };
}

// Whether a day is a holiday under the chosen standard rules and user holidays.
inline bool is_holiday(const year_month_day& d, const std::vector<int>& standard,
                       const std::vector<UserHolidayCase>& users) {
  for (int k : standard)
    if (d == standard_holiday(k, d.year())) return true;
  for (const auto& u : users)
    if (u.selected && u.names(d)) return true;
  return false;
}

}  // namespace judge
