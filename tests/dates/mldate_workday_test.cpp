// Stepping by work days, judged by a plain day-by-day count on the C++20
// calendar, and the man-day duration rules built on it.
#include <gtest/gtest.h>

#include "dates/mldate.h"
#include "tests/dates/date_judge.h"

namespace {

using namespace std::chrono;
using judge::UserHolidayCase;

// Checks stepping by work days and the durations built on it. A WorkWeek describes a working
// pattern once, settings_for turns it into date settings for the tested code, and count_work_days
// walks the same pattern a day at a time on the C++20 calendar to give the expected date. The
// other tests use fixed examples for holidays, an empty week and man-days.
struct WorkWeek {
  char format;
  std::string work_days;
  std::vector<int> standard;
  std::vector<UserHolidayCase> users;
};

dates::DateSettings settings_for(const WorkWeek& w) {
  dates::DateSettings s;
  s.date_format = w.format;
  s.work_days = w.work_days;
  for (int k : w.standard) s.holiday_flags[static_cast<std::size_t>(k - 1)] = 'Y';
  for (std::size_t k = 0; k < w.users.size(); ++k) {
    s.user_holidays[k] = judge::from_mdy(w.users[k].mdy, w.format);
    if (w.users[k].selected) s.holiday_flags[10 + k] = 'Y';
  }
  // The user dates must already be in the week's format when their keys are derived.
  dates::derive_user_holidays(s);
  return s;
}

// Tests the day about to be entered and then moves onto it, so the start itself is never counted.
// From Friday 16 June 1989 with n = 1 it passes Saturday and Sunday and stops on Monday the 19th.
// With n = 0 the start comes back even if it is a day off. The week needs at least one reachable
// work day, or the loop does not end.
sys_days count_work_days(sys_days from, int n, const WorkWeek& w) {
  auto is_work = [&](sys_days d) {
    return w.work_days[static_cast<std::size_t>(judge::weekday_number(d) - 1)] == 'Y' &&
           !judge::is_holiday(year_month_day{d}, w.standard, w.users);
  };
  for (; n > 0; from += days{1})
    if (is_work(from + days{1})) --n;
  for (; n < 0; from -= days{1})
    if (is_work(from - days{1})) ++n;
  return from;
}

TEST(AddWorkDaysSweep, AgreesWithADayByDayCount) {
  const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // Several of these touch standard holidays, such as 3 July before the 4th and 27 December soon
  // after Christmas, so that steps must cross runs of days off.
  const std::vector<UserHolidayCase> users = {
      {"07/03/**", true, judge::every_year(7, 3)},
      {"12/31/99", true, judge::on(year{1999} / December / 31)},
      {"02/29/**", true, judge::every_year(2, 29)},
      {"01/02/**", false, judge::never()},
      {"12/27/**", true, judge::every_year(12, 27)},
  };
  // The patterns include a week with a single work day and one with no weekly day off, where
  // holidays alone interrupt the count.
  const WorkWeek weeks[] = {
      {'A', "NYYYYYN", {}, {}},
      {'E', "NYYYYYN", all, users},
      {'I', "NNNNNNY", all, users},
      {'A', "YYYYYYY", all, {}},
      {'A', "NYNYNYN", {3, 5, 7, 8}, users},
  };
  const int counts[] = {-23, -6, -1, 0, 1, 2, 6, 23};

  for (const auto& w : weeks) {
    const dates::DateSettings s = settings_for(w);
    int failures = 0;
    // Starts every 5 days run through all weekdays; the window's ends are kept
    // clear so that no step leaves 1940-2039.
    const sys_days last{year{2038} / December / 31};
    for (sys_days start{year{1941} / January / 1}; start <= last && failures <= 5; start += days{5}) {
      const std::string text = judge::text_of(year_month_day{start}, w.format);
      for (int n : counts) {
        const std::string want = judge::text_of(year_month_day{count_work_days(start, n, w)}, w.format);
        const std::string got = dates::ADD_WORK_DAYS(text, n, s);
        if (got != want) {
          ++failures;
          ADD_FAILURE() << "format " << w.format << " work days " << w.work_days << ": " << text << " "
                        << n << " gives " << got << ", want " << want;
        }
      }
    }
  }
}

TEST(AddWorkDays, KnownSteps) {
  dates::DateSettings plain;
  dates::DateSettings labor_day = plain;
  // Selects rule 5, the first Monday of September, which was the 4th in 1989.
  labor_day.holiday_flags[4] = 'Y';
  struct {
    const dates::DateSettings& s;
    const char* from;
    int n;
    const char* to;
  } cases[] = {
      {plain, "06/16/89", 1, "06/19/89"},      // Friday to Monday
      {labor_day, "09/01/89", 1, "09/05/89"},  // over the Monday holiday
      {plain, "06/17/89", 0, "06/17/89"},      // a Saturday stays put
      {plain, "06/17/89", 1, "06/19/89"},
      {plain, "06/17/89", -1, "06/16/89"},
      {plain, "12/31/99", 1, "01/03/00"},      // into the new century
      {plain, "01/03/00", -1, "12/31/99"},
  };
  for (const auto& c : cases) EXPECT_EQ(dates::ADD_WORK_DAYS(c.from, c.n, c.s), c.to) << c.from << " " << c.n;
}

// No day can be counted in such a week, so the call must give up and return the date, in both
// directions.
TEST(AddWorkDays, AnEmptyWorkWeekGivesTheDateBack) {
  dates::DateSettings s;
  s.work_days = "NNNNNNN";
  EXPECT_EQ(dates::ADD_WORK_DAYS("06/16/89", 3, s), "06/16/89");
  EXPECT_EQ(dates::ADD_WORK_DAYS("06/16/89", -3, s), "06/16/89");
}

// Counting from a start takes one step fewer than counting from an end: 5 days from Monday 19 June
// end on Friday the 23rd, but 5 days after an end on that Monday reach the 26th. Zero and negative
// durations return the base date instead of stepping backwards.
TEST(ManDays, StartDayCountsAsTheFirstDay) {
  dates::DateSettings s;
  struct {
    bool from_start;
    const char* base;
    int n;
    const char* end;
  } cases[] = {
      {true, "06/19/89", 1, "06/19/89"},   // one day ends on the start
      {true, "06/17/89", 1, "06/17/89"},   // even on a Saturday
      {true, "06/19/89", 5, "06/23/89"},   // Monday + 5 ends on Friday
      {true, "06/17/89", 2, "06/19/89"},
      {true, "06/19/89", 0, "06/19/89"},
      {true, "06/19/89", -4, "06/19/89"},
      {false, "06/16/89", 1, "06/19/89"},  // from an end the count starts after it
      {false, "06/19/89", 5, "06/26/89"},
      {false, "06/19/89", 0, "06/19/89"},
      {false, "06/19/89", -4, "06/19/89"},
  };
  for (const auto& c : cases) {
    const std::string got = c.from_start ? dates::end_from_start(c.base, c.n, s)
                                         : dates::end_from_end(c.base, c.n, s);
    EXPECT_EQ(got, c.end) << (c.from_start ? "start " : "end ") << c.base << " " << c.n;
  }
}

}  // namespace
