// A small project for the report tests: a comma and a quote in descriptions,
// starts in 1995, 1999, 2000 and 2026, a blank start.
#pragma once
#include <string>
#include <vector>

#include "reportgen/definition.h"
#include "reportgen/report.h"
#include "tracker/data/params.h"
#include "tracker/data/tasks.h"

namespace reportgen_test {

// The initialisers in tasks() follow this order, with the actual start ahead of the actual end;
// line_of swaps the two.
struct Task {
  std::string item, description, priority, responsibility, start, end, actual_start, actual_end;
};

// The file line: the record holds the actual end before the actual start.
inline std::string line_of(const Task& t) {
  // Fills with blanks up to the width and cuts what is longer, so the fields keep their offsets: 4
  // + 25 + 1 + 3 + 4 * 8 = 65 characters a line.
  auto fit = [](std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
  };
  return fit(t.item, 4) + fit(t.description, 25) + fit(t.priority, 1) + fit(t.responsibility, 3) + fit(t.start, 8) +
         fit(t.end, 8) + fit(t.actual_end, 8) + fit(t.actual_start, 8);
}

// Items are right-aligned in four columns, so item[3] is the digit that the selection tests
// collect. Adding or reordering tasks changes the rows and counts those tests expect.
inline const std::vector<Task>& tasks() {
  static const std::vector<Task> t = {
      {"   1", "Order boxes", "A", "JS", "12/01/99", "12/15/99", "12/02/99", ""},
      {"   2", "Pack, label, move", "B", "AB", "01/10/00", "01/20/00", "01/11/00", "01/21/00"},
      {"   3", "\"Quoted\" task", "A", "JS", "", "02/01/00", "", ""},
      {"   4", "Old task", "C", "XYZ", "06/15/95", "07/01/95", "", ""},
      {"   5", "Later", "A", "JSX", "03/01/26", "03/10/26", "", ""},
  };
  return t;
}

inline std::vector<std::string> project_lines() {
  std::vector<std::string> lines;
  for (const Task& t : tasks()) lines.push_back(line_of(t));
  return lines;
}

inline reportgen::REPORT_DEFINITION all_seven() {
  reportgen::REPORT_DEFINITION d;
  // The value is the print position as typed on the screen: field 0 gets "1", field 6 gets "7".
  for (int i = 0; i < reportgen::kFields; ++i) d.positions[static_cast<std::size_t>(i)] = std::to_string(i + 1);
  return d;
}

inline reportgen::ReportSetup setup(const reportgen::REPORT_DEFINITION& d,
                                    reportgen::Destination dest = reportgen::Destination::kDisk,
                                    char format = 'A') {
  reportgen::ReportSetup s;
  s.project_name = "DEMO";
  s.heading = "ACME WORKS";
  s.date_format = format;
  s.page_length = 66;
  // A fixed date keeps the first header line the same on each run.
  s.today = "12/23/26";
  s.destination = dest;
  s.definition = d;
  return s;
}

// A parameter file naming the project, with a date format and paper length.
inline std::string parameter_file(const std::string& project = "DEMO.PJT", char format = 'A', char paper = 'L',
                                  const std::string& heading = "ACME WORKS", const std::string& port = "LPT1") {
  // Paper 'L' comes out as 66 lines and 'S' as 60, which the menu tests check with the ? key.
  tracker::PARAM_RECORD p;
  p.current_project = project;
  p.date_settings.date_format = format;
  p.page_length = paper;
  p.report_heading = heading;
  p.printer_port = port;
  return platform::dos_text(tracker::parameter_lines(p));
}

}  // namespace reportgen_test
