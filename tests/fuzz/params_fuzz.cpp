// Any bytes as MILEPOST.PRM: loading never fails or reads out of bounds, every
// field keeps to its width, and what is saved reads back as the same lines
// (apart from the holiday flags of a file without line 14, which take the
// earlier layout and are converted on the next read).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tracker/data/params.h"

namespace {

// Lines as DOS text files are read: a Ctrl-Z ends the text, a CR before the
// line end is dropped.
std::vector<std::string> split(std::string data) {
  if (const auto eof = data.find('\x1A'); eof != std::string::npos) data.resize(eof);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t end = data.find('\n', start);
    const bool has_end = end != std::string::npos;
    if (!has_end) end = data.size();
    std::size_t stop = end;
    if (stop > start && data[stop - 1] == '\r') --stop;
    lines.emplace_back(data.substr(start, stop - start));
    start = has_end ? end + 1 : end;
  }
  return lines;
}

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const platform::DateTime now{1999, 12, 31};
  const std::vector<std::string> lines = split(std::string(reinterpret_cast<const char*>(data), size));
  tracker::PARAM_RECORD p = tracker::LOAD_PARAMETERS(lines, now);

  namespace w = tracker::width;
  const auto& d = p.date_settings;
  require(p.current_project.size() <= w::current_project && d.holiday_flags.size() <= w::holiday_flags &&
          p.report_heading.size() <= w::report_heading && p.printer_port.size() <= w::printer_port &&
          d.work_days.size() <= w::work_days && p.alternate_drive.size() <= w::alternate_drive &&
          p.compress_codes.size() <= w::printer_codes && p.normal_codes.size() <= w::printer_codes);
  for (const auto& h : d.user_holidays) require(h.size() <= w::date_text);
  for (const auto& t : p.report_titles) require(t.size() <= w::report_title);
  for (const auto& t : p.date_descriptions) require(t.size() <= w::date_description);
  for (const auto& h : p.date_headings) require(h.upper.size() == 8 && h.lower.size() == 8);
  require(p.printer_number >= 0 && p.printer_number <= 2);
  require(p.print_lines == 54 || p.print_lines == 60);
  require(p.printer_ready_code >= -32768 && p.printer_ready_code <= 32767);
  require(p.today.date_text.size() == 8 && p.today.date_key == "991231");

  const std::vector<std::string> saved = tracker::parameter_lines(p);
  require(saved.size() == tracker::kParameterLines && saved[12] == "419" && saved[4].size() == 14);
  const tracker::PARAM_RECORD again = tracker::LOAD_PARAMETERS(split(platform::dos_text(saved)), now);
  const std::vector<std::string> resaved = tracker::parameter_lines(again);
  if (d.holiday_flags.size() != tracker::kOldHolidayFlags) require(resaved == saved);
  // One more round changes nothing at all.
  require(tracker::LOAD_PARAMETERS(split(platform::dos_text(resaved)), now) == again);

  // The date rules work on whatever the file held.
  for (int yday : {1, 59, 60, 185, 359, 366}) (void)dates::IS_WORK_DAY(0, yday, yday % 7 + 1, d);
  (void)dates::HOLIDAY_ON_DATE(7, 4, 99, 1, d);
  const char old_format = d.date_format;
  p.date_settings.date_format = old_format == 'I' ? 'E' : 'I';
  tracker::CONVERT_HOLIDAY_FORMATS(p, old_format);
  for (const auto& h : p.date_settings.user_holidays) require(h.size() <= w::date_text);

  const tracker::ReportGeneratorParams r = tracker::read_report_generator_params(lines);
  if (!r.stop) require(r.project_name.size() <= 32 && r.report_heading.size() <= 60 && r.printer_port.size() <= 4);
  require(r.page_length == 60 || r.page_length == 66);
  return 0;
}
