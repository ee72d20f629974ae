// Any bytes as a report definition file: reading never fails or reads out of
// bounds; what it accepts keeps the screen's rules, saves and reads back the
// same, and prints without trouble.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "reportgen/definition.h"
#include "reportgen/report.h"
#include "tracker/data/projtext.h"

namespace {

void require(bool ok, int line = __builtin_LINE()) {
  if (!ok) {
    std::fprintf(stderr, "requirement on line %d failed\n", line);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = tracker::split_project_lines(bytes);
  for (char format : {'A', 'E', 'I'}) {
    reportgen::REPORT_DEFINITION def;
    def.title = "before";
    if (!reportgen::definition_from_lines(lines, format, def)) {
      require(def.title == "before");
      continue;
    }
    for (const std::string& p : def.positions) require(reportgen::valid_position(p));
    for (int i = 0; i < reportgen::kCriteria; ++i)
      require(def.criteria[static_cast<std::size_t>(i)].size() <= reportgen::kCriterionWidths[static_cast<std::size_t>(i)]);
    require(def.title.size() <= reportgen::kTitleWidth);

    reportgen::REPORT_DEFINITION again;
    require(reportgen::definition_from_lines(tracker::split_project_lines(reportgen::definition_text(def)), format, again));
    require(again == def);

    reportgen::ReportSetup s;
    s.project_name = "FUZZ";
    s.date_format = format;
    s.today = "01/01/00";
    s.definition = def;
    // The task text goes out as it is; keep form feeds out of it to see the output's own.
    std::string task = bytes.substr(0, 65);
    for (char& c : task)
      if (c == '\f') c = 'x';
    const std::vector<std::string> project = {std::string(65, ' '), task};
    // Paged text always has its first page; a spreadsheet may select nothing.
    s.destination = reportgen::Destination::kDisk;
    const std::string paged = reportgen::report_bytes(s, project);
    require(paged.size() > 3 && paged.compare(paged.size() - 3, 3, "\f\r\n") == 0);
    s.destination = reportgen::Destination::kSpreadsheet;
    require(reportgen::report_bytes(s, project).find('\f') == std::string::npos);
  }
  return 0;
}
