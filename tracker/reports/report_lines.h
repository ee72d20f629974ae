// The six standard reports as text lines: selection, order, grouping, the
// ten-line page headings and the page ends, the same for every destination
// except where a destination's own rules say otherwise (form feeds and the
// page break on responsibility on the printer, the end line on the screen).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "tracker/data/params.h"
#include "tracker/data/sort.h"
#include "tracker/data/tasks.h"
#include "tracker/reports/destination.h"

namespace tracker {

inline constexpr int kReports = 6;
inline constexpr int kReportLineWidth = 79;
// A page on paper and on disk: the page end fills it up to this many lines.
inline constexpr int kPageLines = 66;
inline constexpr std::string_view kFormFeed = "\f";
// Every line of a printed or disk report ends so, a form feed too.
inline constexpr std::string_view kReportLineEnd = "\r\n";
inline constexpr std::string_view kEndOfReport = "** END OF REPORT **";

struct ReportOptions {
  Destination destination = Destination::Disk;
  // The RESPONSIBILITY LIST on the printer: every later responsibility starts a page.
  bool page_break_on_responsibility = false;
};

struct ReportLine {
  std::string text;  // without its line end; a page end on the printer is kFormFeed
  // The first line that a task gave: the keyboard is looked at before it.
  bool task_start = false;
  bool operator==(const ReportLine&) const = default;
};

// Report `report` (1-6) of the table in its present order. The list order is
// marked, sorted by the report's keys for the listing and given back before
// this returns, whatever happens: the table comes back as it was, apart from
// the work numbers, which hold the list positions. `today` is TODAY's date
// text in the user's date format.
std::vector<ReportLine> REPORT_LINES(TASK_TABLE& table, const PARAM_RECORD& params, std::string_view today,
                                     int report, const ReportOptions& options);

// The report heading without its trailing blanks, centred with the same
// number of blanks on each side in 51 or 52 columns.
std::string padded_report_heading(std::string_view heading);
// The project's name for the title line: no drive or directory, no
// extension, no leading blanks.
std::string report_project_name(std::string_view current_project);
// The title line: the title centred on column 39, the project's name from
// the first column, cut so that it never reaches the title.
std::string report_title_line(std::string_view title, std::string_view current_project);

// The sort keys of a report (the ACTIVITY LIST keeps the present order).
bool report_sorts(int report);
SortKeys report_sort_keys(int report);

}  // namespace tracker
