/*
 * Turns a project's task lines into report bytes, as paged text or comma-separated lines, and
 * hands them to a sink. run_report drives the rest: it derives the columns and selection keys from
 * the definition once, then turns the lines into records, drops those the keys reject and formats
 * the others for the destination. Headings and task lines walk the same sorted columns with the
 * same margin, which keeps them aligned. The sink is opened by the first header, so nothing may be
 * written before that.
 */
#include "reportgen/report.h"

#include <cstdio>

#include "dates/mldate.h"
#include "dates/window.h"
#include "tracker/data/projtext.h"

namespace reportgen {

namespace {

// The tracker's column of each field, in the screen's order.
constexpr std::array<int, kFields + 1> kColumnOf = {
    0,
    tracker::column::RESPONSIBILITY,
    tracker::column::PRIORITY,
    tracker::column::DESCRIPTION,
    tracker::column::SCHEDULED_START,
    tracker::column::SCHEDULED_END,
    tracker::column::ACTUAL_START,
    tracker::column::ACTUAL_END};

struct Heading {
  const char* line4;
  const char* line5;
  const char* line6;
};
// Indexed by field number, with slot 0 as filler. The widths match what task_text_line prints
// below, gaps included: 6 for responsibility and priority, 27 for the description, 10 for a date.
// Change both together or the columns drift.
constexpr std::array<Heading, kFields + 1> kHeadings = {{
    {"", "", ""},
    {"RESP  ", "INTS  ", "----  "},
    {"PRTY  ", "CODE  ", "----  "},
    {"          ITEM             ", "       DESCRIPTION         ", "-------------------------  "},
    {"SCHEDULE  ", " START    ", "--------  "},
    {"SCHEDULE  ", "  END     ", "--------  "},
    {" ACTUAL   ", "  START   ", "--------  "},
    {" ACTUAL   ", "   END    ", "--------  "},
}};

// Relies on the field order: the numbers from the scheduled start on, 4 to 7, are the four dates.
bool is_date_field(int f) { return f >= field::SCHEDULED_START; }

// The field as printed: texts as stored, dates in the user's format.
std::string field_text(const tracker::TASK_RECORD& t, int f, char date_format) {
  const std::string_view stored = tracker::stored_field(t, kColumnOf[static_cast<std::size_t>(f)]);
  return is_date_field(f) ? tracker::date_for_display(stored, date_format) : std::string(stored);
}

bool all_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// A date bound or a task date as a key across the century; a blank date
// gives the empty key.
std::string bound_key(const std::string& text, char date_format) {
  if (dates::is_blank_date(text)) return {};
  return dates::windowed_date_key(text, date_format);
}

bool in_range(std::string_view stored, const std::string& from, const std::string& to) {
  if (from.empty() && to.empty()) return true;
  // Task dates are stored month first, so they are keyed with 'A' whatever format the user's
  // bounds were typed in.
  const std::string key = dates::is_blank_date(stored) ? std::string() : dates::windowed_date_key(stored, 'A');
  // A blank date fails a lower bound and passes an upper bound.
  if (!from.empty() && key < from) return false;
  // Both bounds are inclusive: a key equal to either one passes.
  if (!to.empty() && to < key) return false;
  return true;
}

}  // namespace

// Outer blanks are ignored, but a sign or an inner blank makes the whole text 0: " 12 " gives 12,
// "1 2" and "-3" give 0.
int position_value(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
    // Checked after each digit, so a long run of digits returns before the int can overflow.
    if (value > 32767) return 0;  // not a 16-bit number
  }
  return value;
}

// Unprinted fields have position 0 and sort to the front, where the line builders skip them. With
// responsibility at 2, priority and scheduled start both at 1 and the rest empty, the printed
// order is priority, scheduled start, responsibility.
ReportColumns REPORT_COLUMNS(const REPORT_DEFINITION& def) {
  ReportColumns c;
  c.all_seven = true;
  for (int i = 0; i < kFields; ++i) {
    c.entries[static_cast<std::size_t>(i)] = {position_value(def.positions[static_cast<std::size_t>(i)]), i + 1};
    if (c.entries[static_cast<std::size_t>(i)].position == 0) c.all_seven = false;
  }
  // Only strictly greater neighbours swap: equal positions keep the screen's order.
  for (int pass = 0; pass < kFields - 1; ++pass)
    for (int i = 0; i < kFields - 1 - pass; ++i)
      if (c.entries[static_cast<std::size_t>(i)].position > c.entries[static_cast<std::size_t>(i) + 1].position)
        std::swap(c.entries[static_cast<std::size_t>(i)], c.entries[static_cast<std::size_t>(i) + 1]);
  return c;
}

SelectionKeys selection_keys(const REPORT_DEFINITION& def, char date_format) {
  SelectionKeys k;
  // Cut or padded to exactly three characters, because is_selected compares the whole field: "AB"
  // becomes "AB ".
  k.responsibility = def.criteria[criterion::RESPONSIBILITY].substr(0, 3);
  k.responsibility.resize(3, ' ');
  const std::string& p = def.criteria[criterion::PRIORITY];
  k.priority = p.empty() ? ' ' : p[0];
  const char f = dates::effective_format(date_format);
  k.start_from = bound_key(def.criteria[criterion::START_FROM], f);
  k.start_to = bound_key(def.criteria[criterion::START_TO], f);
  k.end_from = bound_key(def.criteria[criterion::END_FROM], f);
  k.end_to = bound_key(def.criteria[criterion::END_TO], f);
  return k;
}

// All criteria must hold together; the date ranges test the scheduled dates, not the actual ones.
bool is_selected(const SelectionKeys& k, const tracker::TASK_RECORD& t) {
  if (!all_blank(k.responsibility) &&
      std::string_view(k.responsibility) != std::string_view(t.responsibility.data(), t.responsibility.size()))
    return false;
  if (k.priority != ' ' && k.priority != t.priority[0]) return false;
  if (!in_range(std::string_view(t.scheduled_start.data(), 8), k.start_from, k.start_to)) return false;
  return in_range(std::string_view(t.scheduled_end.data(), 8), k.end_from, k.end_to);
}

std::vector<std::string> page_header_lines(const ReportSetup& setup, const ReportColumns& columns, int page) {
  std::vector<std::string> lines;
  const int h = static_cast<int>(setup.heading.size());
  std::string l1 = setup.today;
  l1.resize(8, ' ');
  // Centres the heading: 20 characters start after 31 columns. A start that falls inside the date
  // adds no padding.
  if (const int start = 41 - h / 2; start > static_cast<int>(l1.size())) l1.append(static_cast<std::size_t>(start) - l1.size(), ' ');
  l1 += setup.heading;
  // Fills up to the page number: after a heading of 20 characters, 20 blanks bring the line to 71.
  // From 60 characters on, none are added.
  if (h / 2 + 40 <= 69) l1.append(static_cast<std::size_t>(70 - (h / 2 + 40)), ' ');
  char page_text[16];
  std::snprintf(page_text, sizeof page_text, "Page %2d", page);
  l1 += page_text;
  lines.push_back(l1);

  const int t = static_cast<int>(setup.definition.title.size());
  std::string l2 = setup.project_name;
  if (const int start = 40 - t / 2; start > static_cast<int>(l2.size())) l2.append(static_cast<std::size_t>(start) - l2.size(), ' ');
  l2 += setup.definition.title;
  lines.push_back(l2);
  lines.emplace_back(" ");

  std::string l4 = columns.margin(), l5 = l4, l6 = l4;
  for (const ReportColumn& c : columns.entries) {
    if (c.position == 0) continue;
    const Heading& hd = kHeadings[static_cast<std::size_t>(c.field)];
    l4 += hd.line4;
    l5 += hd.line5;
    l6 += hd.line6;
  }
  lines.push_back(l4);
  lines.push_back(l5);
  lines.push_back(l6);
  return lines;
}

std::string task_text_line(const ReportColumns& columns, const tracker::TASK_RECORD& t, char date_format) {
  std::string line = columns.margin();
  for (const ReportColumn& c : columns.entries) {
    if (c.position == 0) continue;
    const std::string text = field_text(t, c.field, date_format);
    if (c.field == field::RESPONSIBILITY) line += " " + text + "  ";
    else if (c.field == field::PRIORITY) line += "  " + text + "   ";
    else line += text + "  ";
  }
  return line;
}

// Only a comma or a quotation mark causes quoting: 6" PIPE becomes "6"" PIPE".
std::string csv_field(std::string_view text) {
  if (text.find_first_of(",\"") == std::string_view::npos) return std::string(text);
  std::string q = "\"";
  for (char c : text) {
    if (c == '"') q += '"';
    q += c;
  }
  q += '"';
  return q;
}

std::string task_csv_line(const ReportColumns& columns, const tracker::TASK_RECORD& t, char date_format) {
  std::string line;
  // A flag rather than the loop index, since the leading entries may be unprinted and must not
  // leave a comma.
  bool first = true;
  for (const ReportColumn& c : columns.entries) {
    if (c.position == 0) continue;
    if (!first) line += ',';
    first = false;
    line += csv_field(field_text(t, c.field, date_format));
  }
  return line;
}

ReportResult run_report(const ReportSetup& setup, const std::vector<std::string>& project_lines, ReportSink& sink,
                        const std::function<bool()>& abort_requested) {
  ReportResult r;
  const ReportColumns columns = REPORT_COLUMNS(setup.definition);
  const char f = dates::effective_format(setup.date_format);
  const SelectionKeys keys = selection_keys(setup.definition, f);
  const bool paged = setup.destination != Destination::kSpreadsheet;
  const int L = setup.page_length;
  int line_count = L - 4;  // the first task starts a page

  // Keeps the sink's error in the result; callers return at once on false.
  auto write = [&](const std::string& text) {
    if (sink.write(text)) return true;
    r.end = ReportEnd::kWriteFailed;
    r.error = sink.error();
    return false;
  };
  // The first call opens the sink; later ones end the previous page with a form feed.
  auto header = [&] {
    if (r.pages > 0) {
      if (!write("\f\r\n")) return false;
    } else {
      int err = 0;
      if (!sink.open(err)) {
        r.end = ReportEnd::kOpenFailed;
        r.error = err;
        return false;
      }
      r.opened = true;
    }
    if (!paged) {
      // Unpaged output never raises this count, so with a page length of 60 or 66 the header step
      // runs once, just to open the sink.
      line_count = 6;
      r.pages = 1;
      return true;
    }
    ++r.pages;
    std::string text;
    for (const std::string& l : page_header_lines(setup, columns, r.pages)) text += l + "\r\n";
    line_count = 6;
    return write(text);
  };

  for (std::size_t i = 0;; ++i) {
    if (abort_requested && i % kAbortPollLines == 0 && abort_requested()) {
      r.end = ReportEnd::kAborted;
      break;
    }
    // At length 66 the count runs from 6 to 62, which gives 56 tasks a page; at 60 it gives 50.
    // This comes before the end check, so an empty project still opens the output and gets its
    // header.
    if (line_count > L - 5 && !header()) return r;
    if (i >= project_lines.size()) break;
    const std::string& line = project_lines[i];
    // The tracker's own rules: these lines hold no task.
    if (tracker::is_skipped_line(line) || (!line.empty() && line[0] == '\0')) continue;
    tracker::TASK_RECORD t = tracker::record_from_line(line);
    tracker::repair_actual_end(t);
    if (!is_selected(keys, t)) continue;
    if (!write((paged ? task_text_line(columns, t, f) : task_csv_line(columns, t, f)) + "\r\n")) return r;
    if (paged) ++line_count;  // a comma-separated file has no pages
    ++r.tasks;
  }
  // Aborted before the first header: there is nothing to finish or close.
  if (!r.opened) return r;
  // An aborted run also gets its last form feed and a close; a failure in either replaces the
  // abort as the result.
  if (paged && !write("\f\r\n")) return r;
  if (const int err = sink.close(); err != 0) {
    r.end = ReportEnd::kCloseFailed;
    r.error = err;
  }
  return r;
}

bool TextOutputSink::open(int& error) {
  error = 0;
  out_ = open_output_(error);
  if (out_ && error == 0) return true;
  // An opener that returns nothing and names no error still has to give the caller an error to
  // show.
  if (error == 0) error = platform::dos_error::kAccessDenied;
  out_.reset();
  return false;
}

std::string report_bytes(const ReportSetup& setup, const std::vector<std::string>& project_lines) {
  StringSink sink;
  run_report(setup, project_lines, sink);
  return sink.bytes;
}

}  // namespace reportgen
