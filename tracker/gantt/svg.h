// The printed chart as an SVG 1.1 picture for a document or a web page: the
// same rows (order and filters), the same period and the same bars as the
// disk chart, with the descriptions, responsibilities and priorities beside
// them, days (or weeks) as columns under month headings, weekends and
// holidays shaded and today's line. One tall picture, whatever the rows.
#pragma once
#include <string>

#include "dates/mldate.h"
#include "tracker/data/tasks.h"
#include "tracker/gantt/model.h"
#include "tracker/gantt/output.h"

namespace tracker {

struct SvgChart {
  const ChartPrint* print = nullptr;  // chart type, period, filters, as for the disk
  const CHART_TABLE* chart = nullptr;
  const TASK_TABLE* tasks = nullptr;
  const dates::DateSettings* date_settings = nullptr;  // work week and holidays
  int today_serial = dates::kNoDate;
  std::string title;    // the report heading
  std::string project;  // the project's name
};

// Geometry, for the tests that look at the picture.
inline constexpr int kSvgRowHeight = 16;
inline constexpr int kSvgDayWidth = 14;   // a day column of a monthly chart
inline constexpr int kSvgWeekWidth = 9;   // a week column of an annual chart
inline constexpr int kSvgChartLeft = 250; // x of the first chart column
inline constexpr int kSvgTop = 74;        // y of the first task row

std::string chart_svg(const SvgChart& s);

}  // namespace tracker
