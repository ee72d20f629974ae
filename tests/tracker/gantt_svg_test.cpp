// The Gantt picture judged from outside: an XML parser reads the SVG and
// librsvg renders it; rows, bars, weekends, holidays and today's line must
// stand where the chart's columns put them, across a year end.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/headless_host.h"
#include "tests/tracker/task_fixture.h"
#include "tracker/gantt/model.h"
#include "tracker/gantt/output.h"
#include "tracker/gantt/svg.h"

namespace {

// Returns what the command wrote to standard output and sets status to the result of pclose, 0 for
// success. Error output is captured only if the command itself redirects it.
std::string run_command(const std::string& cmd, int& status) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  status = pclose(p);
  return out;
}

// x of the left edge of a December 2026 or January 2027 day in a chart from December.
int day_x(int month, int day) {
  // A month takes a fixed number of columns, whatever its length, so 25 December is column 24 and
  // 1 January is column kMonthlyPeriodWidth. Any month other than 12 is taken as January.
  const int column = (month == 12 ? 0 : tracker::kMonthlyPeriodWidth) + day - 1;
  return tracker::kSvgChartLeft + column * tracker::kSvgDayWidth;
}

TEST(GanttSvg, RowsBarsShadingAndTodayWhereTheColumnsAre) {
  tracker::TASK_TABLE tasks;
  tasks.allocate_blocks();
  // The tasks cover a bar within a month, one over the year end that finished after its planned
  // end, an end without a start, and one wholly in the second month.
  const std::vector<task_test::TaskFields> fixture = {
      {1, "Early December", "A", "JDS", "12/01/26", "12/03/26", "12/01/26", "12/03/26"},
      {2, "Across the year end", "B", "TMK", "12/28/26", "01/05/27", "12/29/26", "01/08/27"},
      {3, "Only an end", "C", "ALR", "", "12/10/26"},
      {4, "Next year", "A", "JDS", "01/11/27", "01/22/27"},
  };
  for (const auto& t : fixture) task_test::append_task(tasks, t);
  tracker::CHART_TABLE chart;
  chart.allocate_blocks(tasks.MAXIMUM_TASKS);
  const int today = dates::serial_of_date("12/22/26", 'A');
  tracker::PREPARE_CHART_TABLE(tasks, chart, today);

  tracker::PARAM_RECORD p;
  p.date_settings.holiday_flags[9] = 'Y';  // Christmas Day
  p.date_settings.holiday_flags[0] = 'Y';  // New Year's Day
  p.today.date_text = "12/22/26";
  // Two monthly periods from December 26: day_x depends on December being the first of them.
  const tracker::ChartPrint print =
      tracker::make_chart_print(p, tracker::Destination::Disk, false, 12, 26, 2, "   ", ' ');
  tracker::SvgChart s;
  s.print = &print;
  s.chart = &chart;
  s.tasks = &tasks;
  s.date_settings = &p.date_settings;
  s.today_serial = today;
  s.title = "MILEPOST";
  s.project = "TEST";

  harness::TempDir dir;
  dir.write("chart.svg", tracker::chart_svg(s));
  const std::string svg = (dir.path() / "chart.svg").string(), png = (dir.path() / "chart.png").string();
  int status = 0;
  run_command("rsvg-convert '" + svg + "' -o '" + png + "' 2>&1", status);
  ASSERT_EQ(status, 0) << "rsvg-convert could not render the picture";

  // The middle of the first task row. Its bar ends on 3 December, so later days in this row show
  // the bare background or its shading.
  const int row0 = tracker::kSvgTop + tracker::kSvgRowHeight / 2;
  const int row1 = row0 + tracker::kSvgRowHeight;
  const int half = tracker::kSvgDayWidth / 2;
  struct Point {
    const char* what;
    int x, y;
    const char* colour;
  };
  // Both holidays fall on a Friday, so weekend shading cannot pass for theirs. On the second row
  // the planned bar is probed 4 pixels above the middle, and the late part on 6 January, after the
  // planned end on the 5th and before the actual end on the 8th.
  const Point points[] = {
      {"Christmas Day", day_x(12, 25) + half, row0, "fde2c8"},
      {"New Year's Day", day_x(1, 1) + half, row0, "fde2c8"},
      {"a Saturday", day_x(12, 26) + half, row0, "e3e6eb"},
      {"a Sunday", day_x(1, 10) + half, row0, "e3e6eb"},
      {"a Wednesday", day_x(12, 16) + half, row0, "ffffff"},
      {"today", day_x(12, 22) + half - 1, row0 + 40, "d4002a"},
      {"the year-end bar in December", day_x(12, 31) + half, row1 - 4, "7aa6d8"},
      {"the year-end bar in January", day_x(1, 4) + half, row1 - 4, "7aa6d8"},
      {"its late part", day_x(1, 6) + half, row1, "d43d2a"},
  };
  // The probe takes the SVG, the PNG and then any number of x,y points, and answers with lines
  // that begin with a keyword.
  std::string cmd = std::string("python3 '") + SVG_PROBE + "' '" + svg + "' '" + png + "'";
  for (const Point& pt : points) cmd += " " + std::to_string(pt.x) + "," + std::to_string(pt.y);
  const std::string report = run_command(cmd, status);
  ASSERT_EQ(status, 0) << report;

  std::vector<std::string> rows;
  std::map<std::string, std::string> pixels;
  std::string today_x, size, png_size;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("row ", 0) == 0) rows.push_back(line.substr(4));
    if (line.rfind("today ", 0) == 0) today_x = line.substr(6);
    if (line.rfind("size ", 0) == 0) size = line.substr(5);
    if (line.rfind("png ", 0) == 0) png_size = line.substr(4);
    // The last blank separates the point from its colour: "pixel 100,50 ffffff" is stored as
    // "100,50" with "ffffff". The expectations below look pixels up by the same text.
    if (line.rfind("pixel ", 0) == 0) pixels[line.substr(6, line.rfind(' ') - 6)] = line.substr(line.rfind(' ') + 1);
  }
  // The points are computed in SVG units and read from the PNG, so both must have the same size
  // for the pixel checks to mean anything.
  EXPECT_EQ(size, png_size) << report;
  // A bar runs from mark to mark, the marks in the middle of their days.
  auto bar = [](int x0, int x1) { return std::to_string(x0) + "|" + std::to_string(x1 - x0); };
  // The outer edge of a mark, 2 pixels beyond the middle of its day on the given side. A bar from
  // 1 to 3 December is thus two day widths plus 4 pixels wide.
  auto mark = [&](int month, int day, int side) { return day_x(month, day) + half + 2 * side; };
  const std::vector<std::string> expected_rows = {
      "Early December|" + bar(mark(12, 1, -1), mark(12, 3, 1)),
      "Across the year end|" + bar(mark(12, 28, -1), mark(1, 5, 1)),
      // The printed form: a line from the chart's left edge to a lone end.
      "Only an end|" + bar(day_x(12, 1), mark(12, 10, 1)),
      "Next year|" + bar(mark(1, 11, -1), mark(1, 22, 1)),
  };
  EXPECT_EQ(rows, expected_rows) << report;
  EXPECT_EQ(today_x, std::to_string(day_x(12, 22) + half));
  for (const Point& pt : points)
    EXPECT_EQ(pixels[std::to_string(pt.x) + "," + std::to_string(pt.y)], pt.colour) << pt.what << "\n" << report;
}

TEST(GanttSvg, TwoThousandTasksMakeOneTallPictureWithEveryRow) {
  tracker::TASK_TABLE tasks;
  tasks.allocate_blocks();
  for (int i = 1; i <= tracker::kMaxTasks; ++i)
    task_test::append_task(tasks, {i, "Task " + std::to_string(i), "A", "JDS", "12/01/26", "12/20/26"});
  tracker::CHART_TABLE chart;
  chart.allocate_blocks(tasks.MAXIMUM_TASKS);
  // Without a date for today the chart depends on the scheduled dates alone.
  tracker::PREPARE_CHART_TABLE(tasks, chart, dates::kNoDate);
  tracker::PARAM_RECORD p;
  const tracker::ChartPrint print =
      tracker::make_chart_print(p, tracker::Destination::Disk, false, 12, 26, 1, "   ", ' ');
  tracker::SvgChart s{&print, &chart, &tasks, &p.date_settings, dates::kNoDate, "MILEPOST", "BIG"};
  const std::string svg = tracker::chart_svg(s);
  std::size_t rows = 0;
  // Counts the task rows by their class attribute; starting again at + 1 steps past the match just
  // counted.
  for (std::size_t at = svg.find("class=\"task\""); at != std::string::npos; at = svg.find("class=\"task\"", at + 1))
    ++rows;
  EXPECT_EQ(rows, 2000u);
  // The angle brackets make this match the whole text of an element, so the last task's name must
  // be there uncut.
  EXPECT_NE(svg.find(">Task 2000<"), std::string::npos);
  // Rendered whole: librsvg takes pictures up to 32767 pixels high.
  harness::TempDir dir;
  dir.write("big.svg", svg);
  int status = 0;
  run_command("rsvg-convert '" + (dir.path() / "big.svg").string() + "' -o '" + (dir.path() / "big.png").string() +
                  "' 2>&1",
              status);
  EXPECT_EQ(status, 0);
}

}  // namespace
