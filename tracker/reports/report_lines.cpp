/*
 * Turns the task table into the finished text lines of one report. REPORT_LINES sorts the table
 * under a guard and walks it once: selected drops the tasks that the report does not list, the
 * report's layout places the columns in a blank line, and a change of the group value adds a gap
 * or, where page breaks are asked for, a new page. Pages appends the lines to the result and
 * counts them, and page changes depend on that count, so lines must go through it and a heading
 * must open each page. Nothing here touches a device; the caller sends the lines.
 */
#include "tracker/reports/report_lines.h"

#include <algorithm>
#include <array>

#include "console/common.h"
#include "dates/window.h"

namespace tracker {

namespace {

using namespace column;

struct Field {
  int column;  // task column
  int first;   // 1-based position in the line
  int width;
};

struct Layout {
  std::vector<Field> fields;
  int group_column = 0;  // task column whose value is shown only on a group's first line; 0: none
  int group_first = 0;
};

// The table is built once and shared. The report number must be 1 to 6, since it is used as an
// index; REPORT_LINES clamps it before the call.
const Layout& layout_of(int report) {
  static const std::array<Layout, kReports> layouts = {{
      {{{SCHEDULED_END, 7, 8}, {PRIORITY, 19, 1}, {DESCRIPTION, 23, 25}, {SCHEDULED_START, 50, 8},
        {ACTUAL_START, 61, 8}, {ACTUAL_END, 72, 8}},
       RESPONSIBILITY, 1},
      {{{SCHEDULED_END, 9, 8}, {PRIORITY, 23, 1}, {DESCRIPTION, 30, 25}, {SCHEDULED_START, 59, 8},
        {ACTUAL_START, 72, 8}},
       RESPONSIBILITY, 1},
      {{{SCHEDULED_END, 9, 8}, {RESPONSIBILITY, 22, 3}, {DESCRIPTION, 30, 25}, {SCHEDULED_START, 59, 8},
        {ACTUAL_START, 72, 8}},
       PRIORITY, 2},
      {{{SCHEDULED_END, 1, 8}, {PRIORITY, 15, 1}, {RESPONSIBILITY, 22, 3}, {DESCRIPTION, 30, 25},
        {SCHEDULED_START, 59, 8}, {ACTUAL_START, 72, 8}},
       0, 0},
      {{{ITEM, 1, 4}, {DESCRIPTION, 6, 25}, {PRIORITY, 33, 1}, {RESPONSIBILITY, 37, 3}, {SCHEDULED_START, 42, 8},
        {SCHEDULED_END, 52, 8}, {ACTUAL_START, 62, 8}, {ACTUAL_END, 72, 8}},
       0, 0},
      {{{DESCRIPTION, 2, 25}, {PRIORITY, 30, 1}, {RESPONSIBILITY, 35, 3}, {SCHEDULED_START, 41, 8},
        {SCHEDULED_END, 51, 8}, {ACTUAL_START, 61, 8}, {ACTUAL_END, 71, 8}},
       0, 0},
  }};
  return layouts[static_cast<std::size_t>(report - 1)];
}

struct HeaderLines {
  std::string line1, line2, underline;
};

// The column headings; date heading halves stand over their date columns.
HeaderLines header_lines(int report, const PARAM_RECORD& p) {
  // Date headings count from 1: 1 stands over the scheduled start, 2 over the scheduled end, 3
  // over the actual start and 4 over the actual end. The fixed blanks between them fit halves of
  // eight characters; another length would shift everything to its right away from the positions
  // in layout_of.
  auto top = [&](int d) { return p.date_headings[static_cast<std::size_t>(d - 1)].upper; };
  auto bottom = [&](int d) { return p.date_headings[static_cast<std::size_t>(d - 1)].lower; };
  switch (report) {
    case 1:
      return {"RSP   " + top(2) + "   PTY            ITEM             " + top(1) + "   " + top(3) + "   " + top(4),
              "INI   " + bottom(2) + "   CDE         DESCRIPTION         " + bottom(1) + "   " + bottom(3) + "   " +
                  bottom(4),
              "---   --------   ---  ------------------------   --------   --------   --------"};
    case 2:
      return {"RSP     " + top(2) + "     PTY               ITEM               " + top(1) + "     " + top(3),
              "INI     " + bottom(2) + "    CODE           DESCRIPTION            " + bottom(1) + "     " + bottom(3),
              "---     --------     ---     ------------------------     --------     --------"};
    case 3:
      return {"PTY     " + top(2) + "     RSP               ITEM               " + top(1) + "     " + top(3),
              "CODE    " + bottom(2) + "     INI            DESCRIPTION           " + bottom(1) + "     " + bottom(3),
              "---     --------     ---     ------------------------     --------     --------"};
    case 4:
      return {top(2) + "     PTY     RSP               ITEM               " + top(1) + "     " + top(3),
              bottom(2) + "     CDE     INI            DESCRIPTION           " + bottom(1) + "     " + bottom(3),
              "--------     ---     ---     ------------------------     --------     --------"};
    case 5:
      return {"ITEM           ITEM            PTY  RSP  " + top(1) + "  " + top(2) + "  " + top(3) + "  " + top(4),
              " NO        DESCRIPTION         CDE  INI  " + bottom(1) + "  " + bottom(2) + "  " + bottom(3) + "  " +
                  bottom(4),
              "---- ------------------------  ---  ---  --------  --------  --------  --------"};
    default:
      return {"           ITEM             PTY   RSP   " + top(1) + "  " + top(2) + "  " + top(3) + "  " + top(4),
              "        DESCRIPTION         CDE   INI   " + bottom(1) + "  " + bottom(2) + "  " + bottom(3) + "  " +
                  bottom(4),
              " ------------------------   ---   ---   --------  --------  --------  --------"};
  }
}

bool all_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

bool selected(const TASK_RECORD& t, int report, const std::string& today_key) {
  switch (report) {
    case 2:
      // Report 2 lists open tasks whose scheduled end lies before today; one that ends today is
      // left out. Stored dates are read with format 'A', while today's key was made from the
      // user's format, so the two are compared as keys and never as date texts.
      return !t.completed() &&
             dates::windowed_date_key(stored_field(t, SCHEDULED_END), 'A') < today_key;
    case 3:
    case 4: return !t.completed();
    case 6: return t.completed();
    default: return true;
  }
}

// Writes the lines of one run, keeping the page's line count.
class Pages {
 public:
  // Holds out by reference, so the vector must outlive this object. The report number indexes the
  // titles and must already be in range.
  Pages(std::vector<ReportLine>& out, const PARAM_RECORD& p, std::string_view today, int report,
        const ReportOptions& o)
      : out_(out), printer_(o.destination == Destination::Printer) {
    const HeaderLines h = header_lines(report, p);
    heading_left_ = std::string(today) + "     " + padded_report_heading(p.report_heading) + "     PAGE ";
    title_ = report_title_line(p.report_titles[static_cast<std::size_t>(report - 1)], p.current_project);
    header1_ = h.line1;
    header2_ = h.line2;
    underline_ = h.underline;
  }

  int lines_on_page() const { return count_; }

  void line(std::string text) {
    // The mark goes to the first line written after start_task, whatever it is. When a task brings
    // a page change, that is the form feed or a filling blank, so the keyboard is looked at before
    // the page change too.
    out_.push_back({std::move(text), task_start_});
    task_start_ = false;
    ++count_;
  }
  void blank() { line(" "); }
  // The next line is the first of a task.
  void start_task() { task_start_ = true; }

  void heading() {
    ++page_;
    // The count starts again at each heading. The heading itself adds ten lines, so the first body
    // line of a page is its eleventh.
    count_ = 0;
    blank();
    blank();
    std::string number = std::to_string(page_);
    // Page 3 prints as " 3" and page 12 as "12", which keeps the heading the same length up to
    // page 99.
    if (number.size() < 2) number.insert(0, 2 - number.size(), ' ');
    line(heading_left_ + number);
    line(title_);
    blank();
    blank();
    blank();
    line(header1_);
    line(header2_);
    line(underline_);
  }

  // On the printer a form feed ends the page at once. Otherwise blanks fill it up: a page with 60
  // lines gets 6 more, and one that already has 66 or more gets none.
  void page_end() {
    if (printer_) {
      line(std::string(kFormFeed));
      return;
    }
    while (count_ < kPageLines) blank();
  }

 private:
  std::vector<ReportLine>& out_;
  bool printer_;
  std::string heading_left_, title_, header1_, header2_, underline_;
  int page_ = 0;
  int count_ = 0;
  bool task_start_ = false;
};

}  // namespace

std::string padded_report_heading(std::string_view heading) {
  while (!heading.empty() && heading.back() == ' ') heading.remove_suffix(1);
  const int len = static_cast<int>(heading.size());
  // A heading of 20 characters gets 16 blanks on each side, 52 columns in all; one of 21 gets 15,
  // 51 in all. From 51 characters on, k is 0 and the heading stays whole.
  const int k = std::max(0, (51 - len + 1) / 2);
  const std::string side(static_cast<std::size_t>(k), ' ');
  return side + std::string(heading) + side;
}

std::string report_project_name(std::string_view name) {
  // The directory goes before the extension, so a dot in a directory name is not taken for the
  // extension's. "C:\WORK.OLD\PLAN" gives "PLAN", and "C:\WORK\PLAN.PJT" does too.
  if (const auto sep = name.find_last_of("\\/:"); sep != std::string_view::npos) name.remove_prefix(sep + 1);
  if (const auto dot = name.find_last_of('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  return std::string(name);
}

std::string report_title_line(std::string_view title, std::string_view current_project) {
  // A title of 20 characters starts after 29 blanks. The title may have at most 79 characters,
  // since a longer one would make the start negative.
  const std::size_t title_at = static_cast<std::size_t>(39 - static_cast<int>(title.size()) / 2);
  std::string line = std::string(title_at, ' ') + std::string(title);
  std::string name = report_project_name(current_project);
  // One blank at least stays between the name and the title.
  if (name.size() + 1 > title_at) name.resize(title_at > 0 ? title_at - 1 : 0);
  // Overwrites leading blanks instead of inserting, so the title does not move. With 29 blanks
  // before the title, a name of 28 characters fits, and a longer one was cut to 28 above.
  line.replace(0, name.size(), name);
  return line;
}

bool report_sorts(int report) { return report != 5; }

SortKeys report_sort_keys(int report) {
  switch (report) {
    // For reports 1 to 3 the first key is also the layout's group column. That puts the tasks of a
    // group on consecutive lines; change one only together with the other.
    case 1:
    case 2: return {RESPONSIBILITY, SCHEDULED_END, 1, 1, 1, 1, 1, 1};
    case 3: return {PRIORITY, SCHEDULED_END, 1, 1, 1, 1, 1, 1};
    case 4: return {SCHEDULED_END, PRIORITY, RESPONSIBILITY, 1, 1, 1, 1, 1};
    case 6: return {ACTUAL_END, 1, 1, 1, 1, 1, 1, 1};
    default: return kItemNumberKeys;
  }
}

std::vector<ReportLine> REPORT_LINES(TASK_TABLE& table, const PARAM_RECORD& params, std::string_view today,
                                     int report, const ReportOptions& options) {
  // Keeps the indexes into layouts and titles in range: 0 becomes 1 and 9 becomes 6.
  report = std::clamp(report, 1, kReports);
  const char format = params.date_settings.date_format;
  const Layout& layout = layout_of(report);
  const std::string today_key = dates::windowed_date_key(today, format);
  const bool page_breaks = report == 1 && options.page_break_on_responsibility &&
                           options.destination == Destination::Printer;
  const int print_lines = params.print_lines;

  std::vector<ReportLine> out;
  out.reserve(static_cast<std::size_t>(table.CURRENT_TASKS) + 80);
  // Must come before the sort, because it marks the present order that is given back when the
  // guard goes out of scope.
  ListOrderGuard order(table);
  if (report_sorts(report)) SORT_TASKS(table, 1, table.CURRENT_TASKS, report_sort_keys(report), 'A');

  Pages pages(out, params, today, report, options);
  // Written before any task is looked at, so a report that lists nothing still has its first page
  // heading.
  pages.heading();
  bool first_listed = true;
  std::string previous_group;
  for (int p = 1; p <= table.CURRENT_TASKS; ++p) {
    if (table.is_deleted(p)) continue;
    // Groups run over the tasks this report lists, so that no line holds a
    // group value alone.
    if (!selected(table.task(p), report, today_key)) continue;
    std::string line(kReportLineWidth, ' ');
    // Writes one column into the line at a 1-based position. The text must fill the width: replace
    // would otherwise shorten the line and pull the later columns to the left.
    auto place = [&](int col, int first, int width) {
      const std::string text = GET_COLUMN(table, p, col, format);
      line.replace(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(width),
                   text.substr(0, static_cast<std::size_t>(width)));
    };
    for (const Field& f : layout.fields) place(f.column, f.first, f.width);
    // Compared as the sort compares them, so that one group is one run.
    const std::string value =
        layout.group_column ? console::UPCASE(GET_COLUMN(table, p, layout.group_column, format)) : std::string();
    // A task with every column blank prints nothing and counts for nothing:
    // the first listed task is the first that prints.
    if (all_blank(line) && all_blank(value)) continue;
    pages.start_task();
    // Tested before the task's line is added. With print_lines at 55, a page of 55 lines still
    // takes this task, and the next one finds 56 and starts a new page.
    if (pages.lines_on_page() > print_lines) {
      pages.page_end();
      pages.heading();
    }
    if (layout.group_column) {
      if (first_listed) {
        place(layout.group_column, layout.group_first, static_cast<int>(field_width(layout.group_column)));
      } else if (value != previous_group) {
        // A page that has no body line yet needs neither the blank line nor a page end.
        if (pages.lines_on_page() > 10 || !page_breaks) {
          // More than 10 lines means that something stands below the ten-line heading. Without
          // page breaks the blank line is written even directly under a heading.
          pages.blank();
          if (page_breaks) {
            pages.page_end();
            pages.heading();
          }
        }
        place(layout.group_column, layout.group_first, static_cast<int>(field_width(layout.group_column)));
      }
      // Kept across page changes, so a group that runs on to a new page does not show its value
      // again there.
      previous_group = value;
    }
    first_listed = false;
    // A task with nothing but a group value prints when it opens its group; later in the group its
    // line is still blank and is left out.
    if (!all_blank(line)) pages.line(std::move(line));
  }
  // The screen report ends with its end line and is not filled up to a full page; the other
  // destinations close their last page.
  if (options.destination == Destination::Screen)
    pages.line(std::string(29, ' ') + std::string(kEndOfReport));
  else
    pages.page_end();
  return out;
}

}  // namespace tracker
