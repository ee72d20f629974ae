// The screen Gantt chart on the headless host: the nine-task fixture in both
// views, locate, zoom, full descriptions, scroll limits with 9 and 40 tasks,
// and gun sights.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/headless_host.h"
#include "tests/tracker/gantt_fixture.h"
#include "tracker/gantt/screen.h"

namespace {

using harness::HeadlessHost;
namespace key = platform::key;

const std::string kH = "\xC4", kV = "\xB3", kMark = "\xFE", kTick = "\xC1";

std::string rep(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}
std::string padded(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}
// Columns 15..77 with `text` from `column` on.
std::string chart_area(int column, const std::string& text) {
  std::string s(63, ' ');
  s.replace(static_cast<std::size_t>(column - 15), text.size(), text);
  return s.substr(0, 63);
}

struct GanttScreen : ::testing::Test {
  harness::TempDir dir;
  HeadlessHost host{dir.path()};
  console::Console con{host};
  tracker::Tracker t{con};
  tracker::CHART_TABLE chart;
  tracker::ChartOptions options;

  GanttScreen() {
    t.tasks.allocate_blocks();
    chart.allocate_blocks(t.tasks.MAXIMUM_TASKS);
    host.typing_pause(5);
  }
  void load(const std::vector<gantt_test::FixtureTask>& tasks) {
    gantt_test::add_tasks(t.tasks, tasks);
    tracker::PREPARE_CHART_TABLE(t.tasks, chart, dates::serial_of_date("01/01/89", 'A'));
  }
  // Opens the chart on the script given so far, closed with F8.
  bool open(int month, int year, tracker::ChartType type = tracker::ChartType::Monthly) {
    options.month = month;
    options.year = year;
    options.type = type;
    host.key(key::F(8));
    const bool changed = tracker::OPEN_CHART(t, chart, options);
    EXPECT_TRUE(host.script_done());
    return changed;
  }
  std::string area(int row) const { return host.text(row, 15, 63); }
  // The first 13 characters of a description, as the rows show them.
  static std::string short_description(const std::string& d) { return padded(d, 13); }
};

TEST_F(GanttScreen, MonthlyViewOfNineTasks) {
  // A user holiday on Saturday 4 March takes the holiday colour over the weekend's.
  t.params.date_settings.user_holidays[0] = "03/04/89";
  t.params.date_settings.holiday_flags[10] = 'Y';
  dates::derive_user_holidays(t.params.date_settings);
  load(gantt_test::nine_tasks());
  host.check([&] {
    SCOPED_TRACE(host.dump());
    EXPECT_EQ(host.row_text(1), "\xDA" + rep(kH, 13) + "\xC2" + rep(kH, 31) + "\xC2" + rep(kH, 31) + "\xBF ");
    EXPECT_EQ(host.text(2, 14, 65), kV + padded("          MARCH '89", 31) + kV + padded("          APRIL '89", 31) + kV);
    EXPECT_EQ(host.text(3, 0, 15), kV + "   DESCR.    " + kV);
    EXPECT_EQ(host.text(3, 15, 31), "         1    1    2    2     3");
    EXPECT_EQ(host.text(4, 47, 31), "1   5    0    5    0    5    0 ");
    EXPECT_EQ(host.row_text(5),
              "\xC3" + rep(kH, 13) + "\xC5" + rep(kTick, 31) + kTick + rep(kTick, 30) + kH + "\xB4 ");
    EXPECT_EQ(host.attr(5, 17), 0x0B);  // Friday 3 March
    EXPECT_EQ(host.attr(5, 18), 0x0C);  // Saturday 4 March, a holiday
    EXPECT_EQ(host.attr(5, 19), 0x06);  // Sunday 5 March
    EXPECT_EQ(host.attr(5, 47 + 7), 0x06);  // Saturday 8 April
    EXPECT_EQ(host.row_text(23), "\xC0" + rep(kH, 13) + "\xC1" + rep(kH, 63) + "\xD9 ");
    // The rows, in the fixture's order.
    EXPECT_EQ(host.text(6, 0, 15), kV + std::string("Design review") + kV);
    EXPECT_EQ(area(6), chart_area(20, kMark + kH + "x" + kH + kMark + "-----x"));
    EXPECT_EQ(area(7), chart_area(20, kMark + "x" + rep(kH, 6) + "x" + rep(kH, 2) + kMark));
    EXPECT_EQ(area(8), chart_area(34, kMark + "X" + kMark));
    EXPECT_EQ(area(9), chart_area(16, "x   " + kMark + rep(kH, 3) + kMark));
    EXPECT_EQ(area(10), chart_area(38, kMark));
    EXPECT_EQ(area(11), chart_area(15, ""));
    EXPECT_EQ(area(12), chart_area(41, kMark + rep(kH, 36)));
    EXPECT_EQ(area(13), chart_area(15, ""));
    EXPECT_EQ(area(14), chart_area(15, ""));
    EXPECT_EQ(host.text(15, 0, 80), kV + std::string(13, ' ') + kV + std::string(63, ' ') + kV + " ");
    EXPECT_EQ(host.attr(6, 20), 0x0A);
    EXPECT_EQ(host.attr(6, 21), 0x0A);
    EXPECT_EQ(host.attr(6, 22), 0x0E);
    EXPECT_EQ(host.attr(6, 26), 0x0E);
    EXPECT_EQ(host.attr(6, 1), 0x0F);
    EXPECT_EQ(host.row_text(24), padded(" F1-LOCATE DATA   F2-FULL DESC   F3-ZOOM   F5-GUN SIGHTS   F8-EXIT   F10-HELP", 80));
  });
  // Locate: arrows at column 46 for the rows wholly outside the window.
  host.key(key::F(1)).check([&] {
    EXPECT_EQ(host.text(13, 46, 1), "\x1B");
    EXPECT_EQ(host.attr(13, 46), 0x0D);
    EXPECT_EQ(host.text(14, 46, 1), "\x1A");
    EXPECT_EQ(host.text(11, 46, 1), " ");  // a start alone is no date to point at
    EXPECT_EQ(area(6), chart_area(20, kMark + kH + "x" + kH + kMark + "-----x"));
  });
  host.key(key::F(1)).check([&] { EXPECT_EQ(host.text(13, 46, 1), " "); });
  EXPECT_FALSE(open(3, 89));
  EXPECT_EQ(options.type, tracker::ChartType::Monthly);
}

TEST_F(GanttScreen, ZoomToTheYearAndBack) {
  load(gantt_test::nine_tasks());
  host.key(key::F(3)).check([&] {
    SCOPED_TRACE(host.dump());
    EXPECT_EQ(host.text(2, 15, 63), padded(std::string(24, ' ') + "1989", 53) + kV + "  1990   ");
    EXPECT_EQ(host.text(3, 15, 50), "  J   F   M    A   M   J    J   A   S    O   N   D");
    EXPECT_EQ(host.text(3, 68, 8), kV + "  J   F");
    EXPECT_EQ(host.text(4, 69, 7), "  A   B");
    EXPECT_EQ(host.text(1, 46, 1), kH);
    EXPECT_EQ(host.text(1, 68, 1), "\xC2");
    EXPECT_EQ(host.text(5, 15, 63), rep(kTick, 63));
    // 1 January 1989 is a Sunday: 6-16 March lie in weeks 9 and 10.
    EXPECT_EQ(area(6), chart_area(24, "xx"));
    // Schedule February 1990 lands in the next year's weeks 4-5 (first year's offset).
    EXPECT_EQ(area(14), chart_area(73, kMark + kMark));
  });
  host.key(key::Right).check([&] { EXPECT_EQ(host.text(2, 39, 4), "1990"); });
  // Back to monthly: March again, in the year now shown.
  host.key(key::F(3)).check([&] {
    EXPECT_EQ(host.text(2, 15, 19), "          MARCH '90");
    EXPECT_EQ(host.text(1, 46, 1), "\xC2");
    EXPECT_EQ(host.text(1, 68, 1), kH);
  });
  host.key(key::F(3));
  EXPECT_FALSE(open(3, 89));
  EXPECT_EQ(options.type, tracker::ChartType::Annual);  // F3's choice stays
}

TEST_F(GanttScreen, MonthsAndYearsStepAcrossTheCentury) {
  load(gantt_test::nine_tasks());
  host.key(key::Right).check([&] {
    EXPECT_EQ(host.text(2, 15, 31), padded("        DECEMBER '99", 31));
    EXPECT_EQ(host.text(2, 47, 31), padded("         JANUARY '00", 31));
  });
  host.key(key::Right).check([&] { EXPECT_EQ(host.text(2, 15, 19), "         JANUARY '0"); });
  host.key(key::Left).key(key::Left).key(key::Left).check([&] {
    EXPECT_EQ(host.text(2, 15, 20), "         OCTOBER '99");
    EXPECT_EQ(host.text(5, 45, 1), kTick);  // 31 days
  });
  for (int i = 0; i < 8; ++i) host.key(key::Left);
  host.check([&] {
        EXPECT_EQ(host.text(2, 15, 20), "        FEBRUARY '99");
        EXPECT_EQ(host.text(5, 42, 4), kTick + kH + kH + kH);  // 28 days
      });
  EXPECT_FALSE(open(11, 99));
}

TEST_F(GanttScreen, FullDescriptionsUntilAKey) {
  load(gantt_test::nine_tasks());
  std::string before;
  host.check([&] { before = host.dump(); });
  host.key(key::F(2)).check([&] {
    SCOPED_TRACE(host.dump());
    EXPECT_EQ(host.text(6, 0, 27), kV + padded("Design review meeting", 25) + kV);
    EXPECT_EQ(host.text(14, 1, 26), padded("Next year's audit", 25) + kV);
    EXPECT_EQ(host.text(15, 1, 26), std::string(25, ' ') + kV);
    EXPECT_EQ(host.text(5, 26, 1), "\xC5");
    EXPECT_EQ(host.text(23, 26, 1), kTick);
    EXPECT_EQ(host.text(6, 27, 10), chart_area(20, kMark + kH + "x" + kH + kMark + "-----x").substr(12, 10));
    EXPECT_EQ(host.row_text(24), padded("                         PRESS ANY KEY TO CONTINUE", 80));
  });
  host.key('a').check([&] { EXPECT_EQ(host.dump(), before); });
  // Help comes and goes the same way.
  host.key(key::F(10)).key(' ').check([&] { EXPECT_EQ(host.dump(), before); });
  open(3, 89);
}

TEST_F(GanttScreen, ScrollKeysDoNothingWithNineTasks) {
  load(gantt_test::nine_tasks());
  std::string before;
  host.check([&] { before = host.dump(); });
  for (auto k : {key::Down, key::PgDn, key::End, key::Up, key::PgUp, key::Home})
    host.key(k).check([&, k] { EXPECT_EQ(host.dump(), before) << "key " << k; });
  open(3, 89);
}

TEST_F(GanttScreen, ScrollLimitsWithFortyTasks) {
  const auto tasks = gantt_test::many_tasks(40);
  load(tasks);
  // Screen row `row` shows chart row `r` (0: an empty row).
  auto shows = [&](int row, int r) {
    const std::string d = r ? tasks[static_cast<std::size_t>(r - 1)].description : "";
    EXPECT_EQ(host.text(row, 0, 15), kV + short_description(d) + kV) << "row " << row << "\n" << host.dump();
  };
  auto top_is = [&](int top) {
    host.check([&, top] {
      for (int i = 0; i < 17; ++i) shows(6 + i, top + i);
      EXPECT_EQ(host.text(22, 78, 1), kV);
    });
  };
  top_is(1);
  host.key(key::Up);
  top_is(1);
  host.key(key::Down);
  top_is(2);
  host.check([&] { EXPECT_EQ(area(6), chart_area(20, kMark + "x" + rep(kH, 6) + "x" + rep(kH, 2) + kMark)); });
  host.key(key::Up);
  top_is(1);
  host.key(key::PgDn);
  top_is(18);
  host.key(key::PgDn);
  top_is(24);
  host.key(key::PgDn).key(key::Down);
  top_is(24);
  host.key(key::PgUp);
  top_is(7);
  host.key(key::PgUp);
  top_is(1);
  host.key(key::End);
  top_is(24);
  host.key(key::End).key(key::Up);
  top_is(23);
  host.key(key::Home);
  top_is(1);
  open(3, 89);
}

struct GunSights : GanttScreen {
  void expect_cross_hair(int row, int col, bool label) {
    host.check([=, this] {
      SCOPED_TRACE(host.dump());
      EXPECT_TRUE(host.attrs_are(row, 15, 63, 0x30));
      for (int r = 6; r <= 22; ++r) EXPECT_EQ(host.attr(r, col), 0x30) << "row " << r;
      for (int r = 3; r <= 5; ++r) EXPECT_EQ(host.attr(r, col) == 0x4E, label) << "row " << r;
    });
  }
};

TEST_F(GunSights, SetDatesOfTheTaskUnderTheCrossHair) {
  load(gantt_test::nine_tasks());
  host.key(key::F(5));
  host.check([&] {
    EXPECT_EQ(host.row_text(24),
              padded(" \x1B\x18\x1A\x19-MOVE SIGHTS   F1-SCHEDULE START   F2-SCHEDULE END   F8-EXIT   F10-HELP", 80));
  });
  expect_cross_hair(14, 46, false);
  // Column 46 is no day: F1 does nothing.
  host.key(key::F(1)).check([&] { EXPECT_EQ(host.text(14, 15, 63), chart_area(15, "")); });
  // Up to "Start without end" (row 11), left to 27 March: F2 gives it an end.
  // Its start was left out of the chart table (it had no end), so the end
  // shows alone.
  host.key(key::Up).key(key::Up).key(key::Up);
  for (int i = 0; i < 5; ++i) host.key(key::Left);
  expect_cross_hair(11, 41, true);
  host.key(key::F(2)).check([&] {
    EXPECT_EQ(area(11), chart_area(41, kMark));
    EXPECT_EQ(host.attr(11, 41), 0x30);  // the cross-hair came back over the new bar
  });
  expect_cross_hair(11, 41, true);
  // Ctrl+F1 moves "Design review" (row 6, 6-10 March) to start on 27 March.
  for (int i = 0; i < 5; ++i) host.key(key::Up);
  host.key(key::CtrlF(1)).check([&] { EXPECT_EQ(area(6).substr(41 - 15, 5), kMark + rep(kH, 3) + kMark); });
  // Alt+F1 on "Build prototype" (6-17 March, 10 work days) from Monday 3 April:
  // 3-14 April in month B.
  host.key(key::Down);
  for (int i = 0; i < 8; ++i) host.key(key::Right);
  host.key(key::AltF(1)).check([&] {
    EXPECT_EQ(area(7).substr(49 - 15, 12), kMark + rep(kH, 10) + kMark);
  });
  // Below the last task nothing happens.
  for (int i = 0; i < 15; ++i) host.key(key::Down);
  host.key(key::F(1)).key(key::F(2)).key(key::CtrlF(1)).check([&] {
    EXPECT_EQ(host.text(22, 0, 15), kV + std::string(13, ' ') + kV);
    EXPECT_EQ(area(22), std::string(63, ' '));
  });
  // F8 leaves the sights: the cross-hair is gone, the chart's keys are back.
  host.key(key::F(8)).check([&] {
    EXPECT_EQ(host.attr(14, 20), 0x07);
    EXPECT_EQ(host.attr(3, 41), 0x0B);
    EXPECT_EQ(host.text(24, 0, 15), " F1-LOCATE DATA");
    EXPECT_EQ(area(11), chart_area(41, kMark));
  });
  EXPECT_TRUE(open(3, 89));
  auto date = [&](int r, int k) {
    return dates::date_of_serial(tracker::serial_of_day_number(chart.row(r).day[static_cast<std::size_t>(k)]), 'A');
  };
  EXPECT_EQ(chart.row(6).day[tracker::kScheduledStart], 0);
  EXPECT_EQ(date(6, tracker::kScheduledEnd), "03/27/89");
  EXPECT_EQ(chart.row(6).changed_dates, tracker::kEndChanged);
  EXPECT_EQ(date(1, tracker::kScheduledStart), "03/27/89");
  EXPECT_EQ(date(1, tracker::kScheduledEnd), "03/31/89");
  EXPECT_EQ(date(2, tracker::kScheduledEnd), "04/14/89");
  for (int r : {3, 4, 5, 7, 8, 9}) EXPECT_EQ(chart.row(r).changed, 1) << r;
}

TEST_F(GunSights, OnlyRealDaysOfTheMonth) {
  load(gantt_test::nine_tasks());
  host.key(key::F(5));
  // February 1989: column 43 is past the 28th, 42 is the 28th.
  for (int i = 0; i < 3; ++i) host.key(key::Left);
  host.key(key::F(1)).check([&] { EXPECT_EQ(area(14), chart_area(15, "")); });
  host.key(key::Left).key(key::F(1)).check([&] { EXPECT_EQ(area(14), chart_area(42, kMark + rep(kH, 35))); });
  host.key(key::F(8));
  EXPECT_TRUE(open(2, 89));
  EXPECT_EQ(chart.row(9).day[tracker::kScheduledStart], 89059);
}

TEST_F(GunSights, AnnualViewOffersOnlyTheCrossHair) {
  load(gantt_test::nine_tasks());
  host.key(key::F(5)).check([&] {
    EXPECT_EQ(host.row_text(24),
              padded(" \x1B\x18\x1A\x19-MOVE SIGHTS                                         F8-EXIT   F10-HELP", 80));
  });
  expect_cross_hair(14, 46, true);
  host.key(key::F(1)).key(key::F(2)).key(key::CtrlF(1)).key(key::AltF(1)).key(key::Esc);
  EXPECT_FALSE(open(1, 89, tracker::ChartType::Annual));
  for (int r = 1; r <= 9; ++r) EXPECT_EQ(chart.row(r).changed, 1);
}

TEST_F(GanttScreen, EmptyProjectShowsTheFrameOnly) {
  host.key(key::Down).key(key::End).key(key::F(5)).key(key::F(1)).key(key::F(8)).check([&] {
    for (int row = 6; row <= 22; ++row) EXPECT_EQ(host.text(row, 1, 77), std::string(13, ' ') + kV + std::string(63, ' '));
  });
  EXPECT_FALSE(open(6, 26));
}

}  // namespace

namespace {

TEST_F(GanttScreen, PreparingShowsTheCountOnRow24) {
  gantt_test::add_tasks(t.tasks, gantt_test::many_tasks(40));
  t.tasks.deleted[t.tasks.order[3]] = 1;
  t.params.today.date_text = "07/04/26";
  const auto start = tracker::PREPARE_CHART_DATA(t, chart);
  EXPECT_EQ(host.row_text(24), padded(std::string(14, ' ') + "TOTAL NUMBER OF RECORDS:  40   PREPARING RECORD:  40", 80));
  EXPECT_EQ(chart.ROW_COUNT, 39);
  EXPECT_EQ(start, (tracker::ChartStart{6, 88}));  // the survey of June 1988
}

}  // namespace
