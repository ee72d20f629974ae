// The century window's serial days and keys, judged by the C++20 calendar,
// and the work-day index judged by stepping one day at a time.
#include <gtest/gtest.h>

#include <random>

#include "dates/window.h"
#include "tests/dates/date_judge.h"

namespace {

using namespace std::chrono;

TEST(CenturyWindow, SerialDaysFollowTheCalendarOverTheWholeWindow) {
  const sys_days first{judge::kFirstYear / January / 1};
  // Walks the judge's calendar and expects each serial to be its distance from 1 January of the
  // first year, so that day is serial 0.
  judge::for_each_day([&](sys_days d) {
    const year_month_day ymd{d};
    const int expected = (d - first).count();
    // The letters set the field order: 'A' is month first, 'E' day first and 'I' year first. The
    // serial must not depend on which one is used.
    for (char f : {'A', 'E', 'I'}) {
      const std::string text = judge::text_of(ymd, f);
      ASSERT_EQ(dates::serial_of_date(text, f), expected) << text << " " << f;
    }
    ASSERT_EQ(dates::date_of_serial(expected, 'A'), judge::text_of(ymd, 'A'));
  });
  // Serials run from 0 to kWindowDays - 1, so the last day of 39 closes the window.
  EXPECT_EQ(dates::serial_of_date("12/31/39", 'A'), dates::kWindowDays - 1);
}

TEST(CenturyWindow, BlankAndInvalidTextsHaveNoSerialDay) {
  // Each text breaks a different rule: blank or empty, 29 February in a common year, month 13,
  // month 0, fields not two wide, letters, and dashes in place of slashes.
  for (const char* text : {"  /  /  ", "", "02/29/89", "13/01/89", "00/10/89", "1/2/89", "ab/cd/ef", "12-31-89"})
    EXPECT_EQ(dates::serial_of_date(text, 'A'), dates::kNoDate) << text;
  // A blank may stand for a leading zero as long as the field keeps its two columns.
  EXPECT_EQ(dates::serial_of_date(" 1/ 2/89", 'A'), dates::serial_of_date("01/02/89", 'A'));
}

TEST(CenturyWindow, KeysSortAcrossTheCentury) {
  // Years 40 to 99 come before 00 to 39, and the blank date before them all. A plain comparison of
  // the two-digit years would put 00 first.
  const std::vector<std::pair<std::string, char>> ascending = {
      {"  /  /  ", 'A'}, {"12/31/40", 'A'}, {"12/31/99", 'A'}, {"01/01/00", 'A'}, {"01/05/00", 'A'}, {"12/31/39", 'A'}};
  for (std::size_t i = 1; i < ascending.size(); ++i)
    EXPECT_LT(dates::windowed_date_key(ascending[i - 1].first, 'A'), dates::windowed_date_key(ascending[i].first, 'A'))
        << ascending[i - 1].first << " before " << ascending[i].first;
  EXPECT_EQ(dates::windowed_date_key("31/12/99", 'E'), "19991231");
  EXPECT_EQ(dates::windowed_date_key("00/01/05", 'I'), "20000105");
  EXPECT_EQ(dates::windowed_date_key("  /  /  ", 'A'), "        ");
}

// One day at a time, as the grid's duration entry steps.
int step_work_days(int serial, int n, const dates::DateSettings& s) {
  auto work = [&](int d) {
    int yy = 0, yday = 0;
    dates::year_day_of_serial(d, yy, yday);
    return dates::IS_WORK_DAY(yy, yday, dates::weekday_of(yy, yday), s);
  };
  // The day moves before it is tested, so the start day never counts and n = 0 returns the serial
  // unchanged, even on a day off.
  for (; n > 0;) {
    if (!dates::in_window(++serial)) return dates::kNoDate;
    if (work(serial)) --n;
  }
  for (; n < 0;) {
    if (!dates::in_window(--serial)) return dates::kNoDate;
    if (work(serial)) ++n;
  }
  return serial;
}

TEST(WorkDayIndex, ShiftsAgreeWithSteppingUnderRandomSettings) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 rng(20261223);
  for (int round = 0; round < 12; ++round) {
    dates::DateSettings s;
    s.date_format = "AEI"[round % 3];
    for (char& c : s.work_days) c = rng() % 3 ? 'Y' : 'N';
    // Without a single work day, any shift other than 0 would just run off the window.
    if (s.work_days == "NNNNNNN") s.work_days[3] = 'Y';
    for (char& c : s.holiday_flags) c = rng() % 2 ? 'Y' : 'N';
    s.user_holidays[0] = dates::MAKE_DATE(7, 14, 0, s.date_format);
    // The year's two characters are at 0 in 'I' order and at 6 in the others.
    s.user_holidays[0].replace(s.date_format == 'I' ? 0 : 6, 2, "**");
    s.user_holidays[1] = dates::MAKE_DATE(1, 3, 0, s.date_format);
    dates::derive_user_holidays(s);
    const dates::WorkDayIndex index(s);
    for (int i = 0; i < 300; ++i) {
      const int from = static_cast<int>(rng() % dates::kWindowDays);
      // Shifts run from -400 to 400. Starts near either end can therefore leave the window, where
      // both sides must give kNoDate.
      const int n = static_cast<int>(rng() % 801) - 400;
      ASSERT_EQ(index.add_work_days(from, n), step_work_days(from, n, s))
          << dates::date_of_serial(from, 'A') << " " << n << " " << s.work_days;
    }
  }
}

TEST(WorkDayIndex, CountsAndEdgesOfTheWindow) {
  dates::DateSettings s;  // Monday to Friday, no holidays
  const dates::WorkDayIndex index(s);
  const int fri = dates::serial_of_date("12/31/99", 'A');
  // The last day of 99 is a Friday, so one work day later is Monday the 3rd, across the century.
  EXPECT_EQ(dates::date_of_serial(index.add_work_days(fri, 1), 'A'), "01/03/00");
  EXPECT_EQ(index.add_work_days(index.add_work_days(fri, 1), -1), fri);
  const int sat = fri + 1;
  EXPECT_EQ(index.add_work_days(sat, 0), sat);
  EXPECT_FALSE(index.is_work_day(sat));
  // One end of the span is left out: counting both Fridays would give 6.
  EXPECT_EQ(index.work_days_between(fri, fri + 7), 5);
  EXPECT_EQ(index.add_work_days(dates::kWindowDays - 1, 1), dates::kNoDate);
  EXPECT_EQ(index.add_work_days(0, -1), dates::kNoDate);

  dates::DateSettings none;
  none.work_days = "NNNNNNN";
  // With no work day to find, the shift must still end, and with kNoDate.
  EXPECT_EQ(dates::WorkDayIndex(none).add_work_days(fri, 1), dates::kNoDate);
}

}  // namespace
