// Holiday rules and user holidays judged day by day against the C++20
// calendar, through both the (month, day) and the (year, day-of-year) tests.
#include <gtest/gtest.h>

#include "dates/mldate.h"
#include "tests/dates/date_judge.h"

namespace {

using namespace std::chrono;
using judge::UserHolidayCase;

// Checks the holiday rules for each day from 1940 to 2039. Here settings_for turns a standard rule
// number (0 for none) and a list of user holidays into date settings, and expect_holidays then
// asks both holiday tests about each day and compares them with the judge. A last test fixes what
// happens when a holiday falls on a Saturday.
dates::DateSettings settings_for(char f, int standard, const std::vector<UserHolidayCase>& users) {
  dates::DateSettings s;
  s.date_format = f;
  if (standard > 0) s.holiday_flags[static_cast<std::size_t>(standard - 1)] = 'Y';
  for (std::size_t k = 0; k < users.size(); ++k) {
    s.user_holidays[k] = judge::from_mdy(users[k].mdy, f);
    if (users[k].selected) s.holiday_flags[10 + k] = 'Y';
  }
  // Comes last because the keys are derived from the user dates as read in the chosen format.
  dates::derive_user_holidays(s);
  return s;
}

// The same day is asked for once by month and day and once by day of the year, and both answers
// must agree with the judge. The sweep goes quiet after six failures.
void expect_holidays(const dates::DateSettings& s, int standard, const std::vector<UserHolidayCase>& users) {
  int failures = 0;
  judge::for_each_day([&](sys_days day) {
    if (failures > 5) return;
    const year_month_day d{day};
    const bool expected =
        judge::is_holiday(d, standard > 0 ? std::vector<int>{standard} : std::vector<int>{}, users);

    const int yy = judge::yy_of(d.year());
    const int wd = judge::weekday_number(day);
    const bool on_date = dates::HOLIDAY_ON_DATE(static_cast<int>(judge::mon(d)), static_cast<int>(judge::dom(d)),
                                                yy, wd, s);
    const bool on_day = dates::HOLIDAY_ON_DAY(yy, judge::day_of_year(d), wd, s);
    if (on_date != expected || on_day != expected) {
      ++failures;
      ADD_FAILURE() << "format " << s.date_format << " rule " << standard << " on "
                    << judge::text_of(d, 'A') << " (weekday " << wd << "): by date " << on_date
                    << ", by day " << on_day << ", want " << expected;
    }
  });
}

// Running one rule at a time shows a rule that names extra days. Rule 8 is the day after the
// fourth Thursday of November, not the fourth Friday: in 1985 that is the 29th, while the fourth
// Friday was the 22nd.
TEST(HolidaySweep, EachStandardRuleAloneNamesItsOneDayAYear) {
  for (int k = 1; k <= dates::kStandardHolidays; ++k) {
    SCOPED_TRACE(std::string(dates::STANDARD_HOLIDAYS[static_cast<std::size_t>(k - 1)]));
    expect_holidays(settings_for('A', k, {}), k, {});
  }
}

// The dates are filled in but their flags stay off, so a stored date alone must not make a
// holiday.
TEST(HolidaySweep, NothingSelectedNamesNoDay) {
  std::vector<UserHolidayCase> unselected = {{"07/04/**", false, judge::never()},
                                             {"12/25/89", false, judge::never()}};
  expect_holidays(settings_for('A', 0, unselected), 0, unselected);
}

TEST(HolidaySweep, UserHolidaysDatedAndEveryYearInEachFormat) {
  using judge::every_year;
  using judge::on;
  // Dates for every year cannot be matched by a fixed day number: 4 July is day 186 in a leap year
  // but 185 in a common one. The blank entry is selected and still must match nothing.
  const std::vector<UserHolidayCase> users = {
      {"07/04/**", true, every_year(7, 4)},
      {"12/31/99", true, on(year{1999} / December / 31)},
      {"08/08/**", false, judge::never()},
      {"02/29/**", true, every_year(2, 29)},  // no stand-in on 1 March of common years
      {"  /  /  ", true, judge::never()},
      {"01/01/00", true, on(year{2000} / January / 1)},
      {"12/31/**", true, every_year(12, 31)},
      {"06/15/52", true, on(year{1952} / June / 15)},
      {"10/10/10", false, judge::never()},
      {"03/17/39", true, on(year{2039} / March / 17)},
      // A star anywhere matches any character (only a hand-edited file has these).
      {"11/1*/**", true, [](const year_month_day& d) { return judge::mon(d) == 11 && judge::dom(d) >= 10 && judge::dom(d) <= 19; }},
  };
  for (char f : {'A', 'E', 'I'}) expect_holidays(settings_for(f, 0, users), 0, users);
}

TEST(Holidays, FixedDatesStayPutOnWeekends) {
  // 25 December 1999 was a Saturday: nothing moves to the Friday.
  auto s = settings_for('A', 10, {});
  // With the whole week worked, only the holiday can make Saturday the 25th, day 359, a day off.
  s.work_days = "YYYYYYY";
  EXPECT_TRUE(dates::HOLIDAY_ON_DATE(12, 25, 99, 7, s));
  EXPECT_TRUE(dates::IS_WORK_DAY(99, 358, 6, s));
  EXPECT_FALSE(dates::IS_WORK_DAY(99, 359, 7, s));
}

}  // namespace
