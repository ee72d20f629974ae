// Every date of the two-digit-year window judged by the C++20 calendar.
#include <gtest/gtest.h>

#include "dates/mldate.h"
#include "tests/dates/date_judge.h"

namespace {

using namespace std::chrono;

// Sweeps the days from 1940 to 2039 and compares the date routines with the C++20 calendar. Each
// two-digit year stands for exactly one year of that window, so 40 to 99 fall in the 1900s and 00
// to 39 in the 2000s. The sweeps over texts repeat for the three format codes, with a few known
// weekdays and a check of leap years and month lengths beside them. Failures are capped per format
// so that a broken rule does not flood the report.
constexpr char kFormats[] = {'A', 'E', 'I'};

TEST(CalendarSweep, TextsKeysWeekdaysAndYearDaysMatchTheCalendar) {
  for (char f : kFormats) {
    dates::DateSettings s;
    s.date_format = f;
    int failures = 0;
    judge::for_each_day([&](sys_days day) {
      // The day loop cannot be stopped from inside the callback, so after six failures the
      // remaining days of this format are skipped one by one.
      if (failures > 5) return;
      const year_month_day d{day};
      const std::string text = judge::text_of(d, f);
      const int yy = judge::yy_of(d.year());
      // Two year digits and three day digits: 31 December 1988 gives "88366".
      const std::string year_day = judge::two(static_cast<unsigned>(yy)) + judge::three(judge::day_of_year(d));
      const std::string key = judge::two(static_cast<unsigned>(yy)) + judge::two(judge::mon(d)) +
                              judge::two(judge::dom(d));
      const int wd = judge::weekday_number(day);

      // G works from the date text to the day of the year and D the other way round. Each starts
      // with an empty output string, so a match shows that the call filled it.
      std::string checked = text, yd_out, text_out;
      const dates::DateInfo by_text = dates::DATE_INFO('G', checked, yd_out, s);
      std::string yd_in = year_day;
      const dates::DateInfo by_year_day = dates::DATE_INFO('D', text_out, yd_in, s);
      std::string typed = text;
      const bool ok = dates::CHK_DATE(typed, f);

      const bool good = ok && typed == text &&
                        dates::MAKE_DATE(static_cast<int>(judge::mon(d)), static_cast<int>(judge::dom(d)),
                                         yy, f) == text &&
                        dates::YEAR_DAY_OF(text, f) == year_day && yd_out == year_day &&
                        dates::DATE_OF_YEAR_DAY(year_day, f) == text && text_out == text &&
                        dates::DATE_KEY_OF(text, f) == key && by_text.weekday == wd &&
                        by_year_day.weekday == wd &&
                        by_text.weekday_name == dates::WEEKDAY_NAMES[static_cast<std::size_t>(wd - 1)] &&
                        dates::weekday_of(yy, judge::day_of_year(d)) == wd;
      if (!good) {
        ++failures;
        ADD_FAILURE() << "format " << f << " date " << text << ": check " << ok << " -> " << typed
                      << ", YEAR_DAY " << yd_out << " (want " << year_day << "), back "
                      << dates::DATE_OF_YEAR_DAY(year_day, f) << ", key " << dates::DATE_KEY_OF(text, f)
                      << " (want " << key << "), weekday " << by_text.weekday << "/" << by_year_day.weekday
                      << " (want " << wd << ")";
      }
    });
  }
}

// Spot values, named so that a broken sweep points at a known date.
TEST(CalendarSweep, KnownWeekdays) {
  // Weekdays count from Sunday as 1. The text "01/07/00" also pins the default order: 7 January
  // 2000 was a Friday (6), whereas 1 July would give 7.
  struct {
    const char* text;
    int weekday;
  } cases[] = {{"01/01/40", 2}, {"01/01/89", 1}, {"01/01/00", 7}, {"01/07/00", 6}, {"12/31/99", 6}};
  dates::DateSettings s;
  for (const auto& c : cases) {
    std::string text = c.text, year_day;
    EXPECT_EQ(dates::DATE_INFO('G', text, year_day, s).weekday, c.weekday) << c.text;
  }
}

TEST(CalendarSweep, CheckAcceptsExactlyTheRealDates) {
  for (char f : kFormats) {
    int failures = 0;
    // The cap is tested once a year, so a bad year is still reported in full.
    for (int y = 1940; y <= 2039 && failures <= 5; ++y) {
      for (unsigned m = 0; m <= 13; ++m) {
        for (unsigned dd = 0; dd <= 32; ++dd) {
          // The chrono types hold impossible values such as month 13 or day 0 without complaint,
          // and ok() then tells whether the date exists.
          const year_month_day d{year{y}, month{m}, day{dd}};
          const std::string text =
              judge::arrange(judge::two(m), judge::two(dd), judge::two(static_cast<unsigned>(y % 100)), f);
          std::string typed = text;
          const bool ok = dates::CHK_DATE(typed, f);
          // The text must come back unchanged whether it is accepted or refused, since it is
          // already in full two-digit form.
          if (ok != d.ok() || typed != text) {
            ++failures;
            ADD_FAILURE() << "format " << f << " " << text << ": check says " << ok << " -> " << typed;
          }
        }
      }
    }
    // An every-year date is valid when it exists in a leap year.
    for (unsigned m = 0; m <= 13; ++m) {
      for (unsigned dd = 0; dd <= 32; ++dd) {
        std::string typed = judge::arrange(judge::two(m), judge::two(dd), "**", f);
        EXPECT_EQ(dates::CHK_DATE(typed, f), (year{1984} / month{m} / day{dd}).ok()) << typed;
      }
    }
  }
}

TEST(CalendarSweep, LeapYearsAndMonthLengthsMatchTheCalendar) {
  for (int y = 1940; y <= 2039; ++y) {
    const int yy = y % 100;
    // The year 2000 arrives as 0 and must count as a leap year.
    EXPECT_EQ(dates::LEAP_YEAR(yy), year{y}.is_leap()) << y;
    EXPECT_EQ(dates::year_length(yy), year{y}.is_leap() ? 366 : 365) << y;
    for (unsigned m = 1; m <= 12; ++m)
      EXPECT_EQ(dates::days_in_month(static_cast<int>(m), yy),
                static_cast<int>(static_cast<unsigned>((year{y} / month{m} / last).day())))
          << y << "/" << m;
  }
}

}  // namespace
