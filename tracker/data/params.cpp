/*
 * Turns the settings file's lines into a PARAM_RECORD and back, purely by position: no line
 * carries a name. Loading walks a cursor over the lines and overwrites defaults already in the
 * record, then computes the derived fields once the stored ones are final. Saving emits the lines
 * in the order loading consumes them, and the report generator's reader reaches its few lines by
 * counted skips. A line added, dropped or moved in one of these three must therefore change in all
 * of them.
 */
#include "tracker/data/params.h"

#include <optional>

#include "console/common.h"

namespace tracker {
namespace {

// Hands out the file's lines in order; a line past the end is a failed read.
class Lines {
 public:
  // Keeps a reference, and next() returns views into the same strings, so the vector must outlive
  // both.
  explicit Lines(const std::vector<std::string>& lines) : lines_(lines) {}
  std::optional<std::string_view> next() {
    const std::size_t at = next_++;
    if (at >= lines_.size()) return std::nullopt;
    return std::string_view(lines_[at]);
  }
  void skip(int n) {
    for (int i = 0; i < n; ++i) next();
  }

 private:
  const std::vector<std::string>& lines_;
  std::size_t next_ = 0;
};

std::string cut(std::string_view line, std::size_t max) { return std::string(line.substr(0, max)); }

// A text field keeps its value (the default) when the line is missing.
bool read_text(Lines& in, std::string& field, std::size_t max) {
  const auto line = in.next();
  // A line that is present but empty does overwrite the default, with an empty text.
  if (line) field = cut(*line, max);
  return line.has_value();
}

// A flag takes the first character; an empty line cannot give one.
bool read_flag(Lines& in, char& field) {
  const auto line = in.next();
  if (!line || line->empty()) return line.has_value();
  field = line->front();
  return true;
}

// A whole number after any leading blanks, in the range of a 16-bit integer;
// only blanks may follow it.
std::optional<int> parse_integer(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  const std::size_t digits_from = i;
  long v = 0;
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
    v = v * 10 + (t[i] - '0');
    // 32768 must pass here because it is the magnitude of -32768; the range check after the sign
    // is applied refuses it as a positive number. Stopping early also keeps a long run of digits
    // from overflowing v.
    if (v > 32768) return std::nullopt;
  }
  // A blank line or a lone sign gives no number, so read_integer leaves the default.
  if (i == digits_from) return std::nullopt;
  for (; i < t.size(); ++i)
    if (t[i] != ' ') return std::nullopt;
  if (negative) v = -v;
  if (v < -32768 || v > 32767) return std::nullopt;
  return static_cast<int>(v);
}

void read_integer(Lines& in, int& field) {
  if (const auto line = in.next())
    if (const auto v = parse_integer(*line)) field = *v;
}

// "27 15 00", three two-digit codes of the earlier layout, becomes six
// three-digit codes.
void convert_old_codes(std::string& codes) {
  if (codes.size() != 8) return;
  // Inserting from right to left keeps the earlier positions valid: "27 15 00" becomes "27 15
  // 000", "27 015 000", then "027 015 000". With the three zero codes added the text is 23
  // characters long, so a second call leaves it alone.
  codes.insert(6, "0");
  codes.insert(3, "0");
  codes.insert(0, "0");
  codes += " 000 000 000";
}

// The earlier holiday layout had two flags at positions 7 and 8 that are
// gone, and no user holidays.
void convert_old_holiday_flags(std::string& flags) {
  if (flags.size() != kOldHolidayFlags) return;
  // 18 flags less 2 plus 10 gives the 26 of today's layout; a text of any other length was
  // returned unchanged above.
  flags.erase(6, 2);
  flags.append(10, 'N');
}

void trim_trailing_blanks_and_controls(std::string& s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.pop_back();
}


std::string right_aligned(int n, std::size_t width) {
  std::string t = std::to_string(n);
  if (t.size() < width) t.insert(0, width - t.size(), ' ');
  return t;
}

std::vector<std::string> file_lines(const platform::DosFs& fs, int* unreadable = nullptr) {
  std::vector<std::string> lines;
  fs.depend_on("settings", PARAMETER_FILE);
  const int err = fs.read_text_lines(PARAMETER_FILE, lines);
  // Lines read before a failure are dropped, so a record is never built from part of a file. A
  // missing file, path or drive counts as no settings yet, and only other errors reach the caller.
  if (err != platform::dos_error::kOk) lines.clear();
  namespace e = platform::dos_error;
  if (unreadable && err != e::kOk && err != e::kFileNotFound && err != e::kPathNotFound && err != e::kInvalidDrive)
    *unreadable = err;
  return lines;
}

}  // namespace

std::array<DateHeading, kDateDescriptions> PARAM_RECORD::headings_of(
    const std::array<std::string, kDateDescriptions>& descriptions) {
  std::array<DateHeading, kDateDescriptions> h;
  for (std::size_t i = 0; i < h.size(); ++i) {
    std::string padded = descriptions[i].substr(0, width::date_description);
    // The padding guarantees 16 characters, without which substr(8, 8) would throw on a text
    // shorter than 8. "SCHEDULE START" splits into "SCHEDULE" and " START  ".
    padded.resize(width::date_description, ' ');
    h[i] = {padded.substr(0, 8), padded.substr(8, 8)};
  }
  return h;
}

void derive_parameters(PARAM_RECORD& p, const platform::DateTime& now) {
  // The fourth character picks the printer: "LPT2" gives 1, "LPT3" gives 2, and a shorter name or
  // any other character gives 0.
  const char port = p.printer_port.size() >= 4 ? p.printer_port[3] : '1';
  p.printer_number = port == '2' ? 1 : port == '3' ? 2 : 0;
  p.print_lines = p.page_length == 'L' ? 60 : 54;
  p.date_headings = PARAM_RECORD::headings_of(p.date_descriptions);
  dates::derive_user_holidays(p.date_settings);
  p.today = dates::TODAY(now.year, now.month, now.day, p.date_settings);
}

PARAM_RECORD LOAD_PARAMETERS(const std::vector<std::string>& lines, const platform::DateTime& now) {
  PARAM_RECORD p;
  dates::DateSettings& d = p.date_settings;
  Lines in(lines);

  read_text(in, p.current_project, width::current_project);
  if (read_text(in, d.holiday_flags, width::holiday_flags)) convert_old_holiday_flags(d.holiday_flags);
  read_text(in, p.report_heading, width::report_heading);
  read_text(in, p.printer_port, width::printer_port);
  read_integer(in, p.printer_ready_code);
  read_text(in, d.work_days, width::work_days);
  read_text(in, p.alternate_drive, width::alternate_drive);
  for (int k = 0; k < 4; ++k) read_text(in, d.user_holidays[static_cast<std::size_t>(k)], width::date_text);
  read_flag(in, p.network);
  read_text(in, p.format_tag, width::format_tag);
  if (!read_flag(in, p.printer_width)) {
    // A file from before line 14 existed: its holiday line had the earlier
    // layout, converted when the file is next read.
    p.printer_width = 'S';
    p.current_project = std::string(DEFAULT_PROJECT);
    d.holiday_flags = std::string(kOldHolidayFlags, 'N');
  }
  read_flag(in, d.date_format);
  for (int k = 4; k < dates::kUserHolidays; ++k)
    read_text(in, d.user_holidays[static_cast<std::size_t>(k)], width::date_text);
  read_flag(in, p.colour);
  read_flag(in, p.page_length);
  if (read_text(in, p.compress_codes, width::printer_codes)) convert_old_codes(p.compress_codes);
  if (read_text(in, p.normal_codes, width::printer_codes)) convert_old_codes(p.normal_codes);

  // Titles and descriptions came into the file together: all of them or none.
  auto titles = p.report_titles;
  auto descriptions = p.date_descriptions;
  bool group_read = true;
  for (auto& t : titles) group_read = read_text(in, t, width::report_title) && group_read;
  for (auto& t : descriptions) group_read = read_text(in, t, width::date_description) && group_read;
  if (group_read) {
    // Only titles are trimmed; blanks in a description decide how it falls into the two heading
    // lines.
    for (auto& t : titles) trim_trailing_blanks_and_controls(t);
    p.report_titles = titles;
    p.date_descriptions = descriptions;
  }

  read_flag(in, p.gantt_extended_ascii);
  read_flag(in, p.gantt_vertical_grid);
  read_flag(in, p.gantt_horizontal_grid);
  read_flag(in, p.gantt_show_weekends);
  read_flag(in, p.gantt_page_breaks);

  // Comes last because it works from the port, page length, descriptions and holidays as finally
  // read.
  derive_parameters(p, now);
  return p;
}

PARAM_RECORD LOAD_PARAMETERS(const platform::DosFs& fs, const platform::DateTime& now) {
  // The settings are read at the start: leftovers of writes here whose writer is gone go first.
  fs.remove_stale_temporaries("*");
  int unreadable = 0;
  PARAM_RECORD p = LOAD_PARAMETERS(file_lines(fs, &unreadable), now);
  // Carried in the record so that a later SAVE_PARAMETERS refuses to write.
  p.unreadable = unreadable;
  return p;
}

std::vector<std::string> parameter_lines(const PARAM_RECORD& p) {
  const dates::DateSettings& d = p.date_settings;
  const auto flag = [](char c) { return std::string(1, c); };
  std::vector<std::string> out;
  out.reserve(kParameterLines);
  out.push_back(p.current_project);
  out.push_back(d.holiday_flags);
  out.push_back(p.report_heading);
  out.push_back(p.printer_port);
  // The number is padded with leading blanks, which parse_integer skips when the line is read
  // back.
  out.push_back(right_aligned(p.printer_ready_code, 14));
  out.push_back(d.work_days);
  out.push_back(p.alternate_drive);
  for (int k = 0; k < 4; ++k) out.push_back(d.user_holidays[static_cast<std::size_t>(k)]);
  out.push_back(flag(p.network));
  out.push_back(std::string(FORMAT_TAG));
  out.push_back(flag(p.printer_width));
  out.push_back(flag(d.date_format));
  for (int k = 4; k < dates::kUserHolidays; ++k) out.push_back(d.user_holidays[static_cast<std::size_t>(k)]);
  out.push_back(flag(p.colour));
  out.push_back(flag(p.page_length));
  out.push_back(p.compress_codes);
  out.push_back(p.normal_codes);
  for (const auto& t : p.report_titles) out.push_back(t);
  for (const auto& t : p.date_descriptions) out.push_back(t);
  for (char c : {p.gantt_extended_ascii, p.gantt_vertical_grid, p.gantt_horizontal_grid, p.gantt_show_weekends,
                 p.gantt_page_breaks})
    out.push_back(flag(c));
  return out;
}

int SAVE_PARAMETERS(const PARAM_RECORD& p, const platform::DosFs& fs) {
  if (p.unreadable) return p.unreadable;
  return fs.write_file_atomic(PARAMETER_FILE, platform::dos_text(parameter_lines(p)));
}

void CONVERT_HOLIDAY_FORMATS(PARAM_RECORD& p, char old_format) {
  // The target order is taken from the record, so the new date format must be stored there before
  // this is called.
  dates::DateSettings& d = p.date_settings;
  for (auto& h : d.user_holidays)
    if (!dates::is_blank_date(h)) h = dates::convert_date_format(h, old_format, d.date_format);
  dates::derive_user_holidays(d);
}

void set_holiday_flag(PARAM_RECORD& p, int k, bool chosen) {
  std::string& flags = p.date_settings.holiday_flags;
  // Must precede the resize: an 18-character text padded first would no longer be recognised as
  // the old layout and would keep its two dropped flags, shifting the later ones. A k out of range
  // still brings the text to today's length but sets nothing.
  convert_old_holiday_flags(flags);
  if (flags.size() < static_cast<std::size_t>(kHolidayFlags)) flags.resize(kHolidayFlags, 'N');
  if (k >= 1 && k <= kHolidayFlags) flags[static_cast<std::size_t>(k - 1)] = chosen ? 'Y' : 'N';
}

ReportGeneratorParams read_report_generator_params(const std::vector<std::string>& lines) {
  ReportGeneratorParams r;
  Lines in(lines);
  std::string ignored;
  const bool first_four = read_text(in, r.project_name, width::current_project) && read_text(in, ignored, 0) &&
                          read_text(in, r.report_heading, 60) && read_text(in, r.printer_port, 4);
  if (!first_four) return ReportGeneratorParams{};
  r.stop = false;
  // "DEMO.PJT" becomes "DEMO"; a name of four characters or fewer is kept whole.
  if (r.project_name.size() > 4) r.project_name.resize(r.project_name.size() - 4);
  in.skip(10);
  read_flag(in, r.date_format);
  in.skip(12);
  if (const auto line = in.next()) r.page_length = console::TRIM(std::string(*line)) == "S" ? 60 : 66;
  return r;
}

ReportGeneratorParams read_report_generator_params(const platform::DosFs& fs) {
  fs.remove_stale_temporaries("*");  // at the start, as the tracker does
  // No error is asked for here, so an unreadable file looks like a missing one: no lines, and stop
  // stays true.
  return read_report_generator_params(file_lines(fs));
}

}  // namespace tracker
