// The printed chart's layout, one line of `right + 2` characters each, where
// `right` is the axis's last chart column:
//
//   column 0            left border (corner, vertical, tee)
//   1 .. D              the description field, D = description width
//   D + 1               the line between descriptions and chart
//   D + 2 .. right      the periods: 31 day or 53 week columns, then a
//                       separator; the last period's separator is the
//                       right border at right + 1.
//
// Lines: TODAY ending over the last chart column; top border; headings;
// upper scale (with "DESCRIPTION"); lower scale; tick row; task rows; tick
// row; upper scale; lower scale (with "DESCRIPTION"); headings; bottom
// border. Month headings are "MARCH'89" centred in 31 columns, years
// "1989" centred in 53; an annual scale puts a month's two letters in the
// week of its 15th. Around a bar (its first to its last cell, and two
// columns on each side) grids give way to blanks, so the bar stays readable.
#include "tracker/gantt/output.h"

#include <algorithm>
#include <cctype>

#include "console/common.h"
#include "tracker/alert.h"

namespace tracker {

namespace {

// Both tables below fill this by position. As each member is a char, two values swapped in one
// table still compile and only show up as wrong signs on the chart, so change the members and both
// tables together.
struct Glyphs {
  char tl, bl, tr, br, vertical, horizontal, cross, right_tee, left_tee, bottom_tee, top_tee, late, scheduled,
      actual, same, tick_upper, tick_lower;
};

constexpr Glyphs kPlain = {' ', ' ', ' ', ' ', ':', '-', '+', ':', ':', '-', '-', '=', 'I', 'x', 'X', '+', '+'};
constexpr Glyphs kExtended = {'\xDA', '\xC0', '\xBF', '\xD9', '\xB3', '\xC4', '\xC5', '\xB4', '\xC3',
                              '\xC1', '\xC2', '\xCD', '\xFE', 'x',    'X',    '\xC1', '\xC2'};

constexpr std::string_view kCrLf = "\r\n";

// Returns exactly `width` characters, which framed needs to keep its columns in place. The odd
// blank goes to the right: 8 characters in 31 get (31 - 8) / 2 = 11 before them and 12 after. A
// longer text loses its end.
std::string centred(std::string_view text, int width) {
  const int left = std::max(0, (width - static_cast<int>(text.size())) / 2);
  std::string s(static_cast<std::size_t>(left), ' ');
  s.append(text);
  s.resize(static_cast<std::size_t>(width), ' ');
  return s;
}

// Lines that do not depend on a task are built once, in the constructor; emit then puts them
// around the task rows. The description of the chart and both tables are held by reference, so
// they must outlive the builder.
class ChartBuilder {
 public:
  ChartBuilder(const ChartPrint& c, const CHART_TABLE& chart, const TASK_TABLE& tasks)
      : c_(c), chart_(chart), tasks_(tasks), g_(c.extended ? kExtended : kPlain) {
    const ChartType type = c.annual ? ChartType::Annual : ChartType::Monthly;
    // The axis starts at D + 2, so its columns index straight into a line. With D = 21 and two
    // annual periods of 54 columns, left_ is 23, right_ is 23 + 108 - 2 = 129, and a line is 131
    // characters.
    axis_ = print_axis(type, c.start_month, c.start_year, c.periods, c.desc_width + 2);
    left_ = axis_.left_column;
    right_ = axis_.right_column;
    width_ = right_ + 2;
    pw_ = c.annual ? kYearPeriodColumns : kMonthPeriodColumns;
    build_fixed_lines();
  }

  // Only the answer to the question before a task row is looked at. Results for text pieces are
  // ignored, so a `put` that fails to write has to remember it and refuse at the next row.
  bool emit(const std::function<bool(std::string_view, bool)>& put) {
    const bool codes = c_.destination == Destination::Printer && c_.send_codes;
    if (codes) put(codes_text(c_.compress), false);
    bool whole = true;
    int on_page = 0;
    bool page_open = false;
    std::string text;
    for (int r = 1; r <= chart_.ROW_COUNT; ++r) {
      const CHART_ROW& row = chart_.row(r);
      if (!selected(row)) continue;
      if (!put({}, true)) {
        whole = false;
        break;
      }
      // Checked when a further row is at hand, not after the 45th, so 45 rows fill one page and a
      // 46th opens the second. Without page breaks on_page counts on through the whole chart.
      if (page_open && c_.page_breaks && on_page == kTaskRowsPerPage) {
        footer(put);
        put("\f", false);
        page_open = false;
      }
      if (!page_open) {
        header(put);
        page_open = true;
        on_page = 0;
      }
      task_row(row, ++on_page, text);
      this->line(put, text);
    }
    if (whole) {
      // No page is open here when no row was selected; the header still goes out, so the result is
      // an empty frame.
      if (!page_open) header(put);
      footer(put);
      legend(put);
    }
    // Sent after a stop too, or the printer would stay in compressed print. A stopped chart gets
    // no footer, legend or closing form feed.
    if (codes) put(codes_text(c_.normal), false);
    if (whole) put("\f", false);
    return whole;
  }

 private:
  bool selected(const CHART_ROW& row) const { return chart_row_selected(c_, row, tasks_); }

  // The size is passed along because a code may be zero, and a text read up to its first zero byte
  // would lose the rest.
  static std::string codes_text(const PrinterCodes& codes) {
    return std::string(reinterpret_cast<const char*>(codes.data()), codes.size());
  }

  // Finds the separators inside the chart; the last one, at right_ + 1, is left to the border. In
  // a chart of three months with left_ 27 the first is 58, as (58 - 27 + 1) % 32 is 0, and the
  // next is 90.
  bool separator(int col) const { return col > left_ && col <= right_ && (col - left_ + 1) % pw_ == 0; }

  // A rule across the whole width: the ends, the junction after the
  // descriptions and at the separators, and the chart columns' own character.
  std::string rule(char left_end, char fill, char junction, char right_end) const {
    std::string s(static_cast<std::size_t>(width_), fill);
    s[0] = left_end;
    s[static_cast<std::size_t>(left_ - 1)] = junction;
    for (int col = left_; col <= right_; ++col)
      if (separator(col)) s[static_cast<std::size_t>(col)] = junction;
    s.back() = right_end;
    return s;
  }

  // A row of the heading block: the description field and each period's text.
  std::string framed(std::string_view description, const std::vector<std::string>& period_texts) const {
    std::string s(static_cast<std::size_t>(width_), ' ');
    s[0] = g_.vertical;
    s.replace(1, static_cast<std::size_t>(c_.desc_width), centred(description, c_.desc_width));
    s[static_cast<std::size_t>(left_ - 1)] = g_.vertical;
    for (std::size_t k = 0; k < period_texts.size(); ++k) {
      const int col = left_ + static_cast<int>(k) * pw_;
      // Each text has to be pw_ - 1 characters long; another length would shift the separators and
      // the right border behind it.
      s.replace(static_cast<std::size_t>(col), static_cast<std::size_t>(pw_ - 1), period_texts[k]);
      s[static_cast<std::size_t>(col + pw_ - 1)] = g_.vertical;
    }
    return s;
  }

  void build_fixed_lines() {
    date_line_ = std::string(static_cast<std::size_t>(std::max(0, right_ - 7)), ' ') + c_.today;
    top_ = rule(g_.tl, g_.horizontal, g_.top_tee, g_.tr);
    bottom_ = rule(g_.bl, g_.horizontal, g_.bottom_tee, g_.br);
    std::vector<std::string> headings, upper_scale, lower_scale;
    std::string tick_upper = rule(g_.left_tee, g_.horizontal, g_.cross, g_.right_tee);
    std::string tick_lower = tick_upper;
    for (const AxisPeriod& p : axis_.periods) {
      std::string up(static_cast<std::size_t>(pw_ - 1), ' '), low = up;
      if (!c_.annual) {
        std::string name(kChartMonthNames[static_cast<std::size_t>(p.month - 1)]);
        name.erase(0, name.find_first_not_of(' '));
        headings.push_back(centred(name + "'" + two_digit_text(p.year), pw_ - 1));
        up = day_scale(p.days, 0);
        up[0] = up[4] = '0';  // print shows the tens of days 01 and 05
        low = day_scale(p.days, 1);
        // Ticks go only to days the month has: with 28 days, the columns for 29 to 31 keep the
        // plain rule.
        for (int d = 0; d < p.days; ++d) {
          int yy = 0, yday = 0;
          dates::year_day_of_serial(p.first_serial + d, yy, yday);
          const int wd = dates::weekday_of(yy, yday);
          const bool weekend = c_.show_weekends && (wd == 1 || wd == 7);
          const auto col = static_cast<std::size_t>(p.first_column + d);
          tick_upper[col] = weekend ? 'W' : g_.tick_upper;
          tick_lower[col] = weekend ? 'W' : g_.tick_lower;
        }
      } else {
        headings.push_back(centred(std::to_string(dates::full_year(p.year)), pw_ - 1));
        // Read downwards, one letter from each string: January is J over A, June J over N, July J
        // over L. The strings must stay in step.
        static constexpr std::string_view kUpper = "JFMAMJJASOND", kLower = "ABRPYNLUPCVC";
        for (int m = 1; m <= 12; ++m) {
          const int s15 = dates::serial_day(p.year, dates::day_of_year(m, 15, p.year));
          if (s15 < p.first_serial || s15 >= p.first_serial + p.days) continue;
          // column_of counts from the start of the line, while `up` and `low` hold one period's
          // text, so the period's first column is taken off.
          const auto at = static_cast<std::size_t>(axis_.column_of(s15) - p.first_column);
          up[at] = kUpper[static_cast<std::size_t>(m - 1)];
          low[at] = kLower[static_cast<std::size_t>(m - 1)];
        }
        const int last_week = axis_.column_of(p.first_serial + p.days - 1);
        for (int col = p.first_column; col <= last_week; ++col) {
          tick_upper[static_cast<std::size_t>(col)] = g_.tick_upper;
          tick_lower[static_cast<std::size_t>(col)] = g_.tick_lower;
        }
      }
      upper_scale.push_back(up);
      lower_scale.push_back(low);
    }
    // Both scales exist with and without the word, because the header puts it on the upper scale
    // and the footer on the lower one, next to the headings each time.
    headings_ = framed("", headings);
    scale_desc_upper_ = framed("DESCRIPTION", upper_scale);
    scale_upper_ = framed("", upper_scale);
    scale_desc_lower_ = framed("DESCRIPTION", lower_scale);
    scale_lower_ = framed("", lower_scale);
    tick_upper_ = tick_upper;
    tick_lower_ = tick_lower;
  }

  void line(const std::function<bool(std::string_view, bool)>& put, const std::string& text) {
    put(text, false);
    put(kCrLf, false);
  }

  // These six lines, 45 task rows and the footer's five make 56 lines for a full page; the legend
  // adds four on the last. A line added to any of these lengthens the printed page.
  void header(const std::function<bool(std::string_view, bool)>& put) {
    for (const std::string* s : {&date_line_, &top_, &headings_, &scale_desc_upper_, &scale_lower_, &tick_upper_})
      line(put, *s);
  }

  void footer(const std::function<bool(std::string_view, bool)>& put) {
    for (const std::string* s : {&tick_lower_, &scale_upper_, &scale_desc_lower_, &headings_, &bottom_})
      line(put, *s);
  }

  void legend(const std::function<bool(std::string_view, bool)>& put) {
    const std::string indent(23, ' ');
    line(put, indent + g_.scheduled + std::string(3, g_.horizontal) + g_.scheduled + "  -  Scheduled date range");
    line(put, indent + g_.actual + std::string(3, g_.late) + g_.actual + "  -  Actual date range");
    line(put, indent + "  X    -  Actual start and end");
    line(put, c_.annual ? std::string(39, ' ') + "in same week" : std::string(40, ' ') + "on same day");
  }

  // Works in layers: borders and description, then the grids, then the bar over them. `s` is the
  // caller's buffer and is filled anew, so its old content does not matter.
  void task_row(const CHART_ROW& row, int on_page, std::string& s) {
    s.assign(static_cast<std::size_t>(width_), ' ');
    s[0] = g_.vertical;
    const std::string_view desc = stored_field(tasks_.task(row.position), column::DESCRIPTION);
    s.replace(1, static_cast<std::size_t>(c_.desc_width), std::string(desc.substr(0, static_cast<std::size_t>(c_.desc_width))));
    s[static_cast<std::size_t>(left_ - 1)] = g_.vertical;
    s.back() = g_.vertical;
    const bool grid_row = c_.horizontal_grid && on_page % 5 == 0;
    for (int col = left_; col <= right_; ++col) {
      char ch = ' ';
      // Crosses are counted from left_ across the whole chart, not per month. In the first month
      // they fall on days 5, 10, 15; the second starts at count 33, so its first cross, at 35, is
      // on day 3.
      if (grid_row) ch = (col - left_ + 1) % 5 == 0 ? g_.cross : g_.horizontal;
      if (separator(col) && c_.vertical_grid) ch = grid_row ? g_.cross : g_.vertical;
      s[static_cast<std::size_t>(col)] = ch;
    }
    bar_cells(row, axis_, BarStyle::Print, false, cells_);
    int first = -1, last = -1;
    for (int col = left_; col <= right_; ++col)
      if (cells_[static_cast<std::size_t>(col)] != Cell::Empty) {
        if (first < 0) first = col;
        last = col;
      }
    if (first < 0) return;
    // A bar in columns 40 to 44 clears 38 to 46, gaps between its parts included. The limits keep
    // the clearing off the line after the descriptions and off the right border.
    for (int col = std::max(left_, first - 2); col <= std::min(right_, last + 2); ++col) {
      char ch = ' ';
      switch (cells_[static_cast<std::size_t>(col)]) {
        case Cell::ScheduledLine: ch = g_.horizontal; break;
        case Cell::ScheduledMark: ch = g_.scheduled; break;
        case Cell::ActualLine: ch = g_.late; break;
        case Cell::ActualMark: ch = g_.actual; break;
        case Cell::SameDay: ch = g_.same; break;
        default: break;
      }
      s[static_cast<std::size_t>(col)] = ch;
    }
  }

  const ChartPrint& c_;
  const CHART_TABLE& chart_;
  const TASK_TABLE& tasks_;
  const Glyphs& g_;
  ChartAxis axis_;
  int left_ = 0, right_ = 0, width_ = 0, pw_ = 0;
  std::string date_line_, top_, bottom_, headings_, scale_desc_upper_, scale_upper_, scale_desc_lower_,
      scale_lower_, tick_upper_, tick_lower_;
  std::vector<Cell> cells_;
};

}  // namespace

bool chart_row_selected(const ChartPrint& c, const CHART_ROW& row, const TASK_TABLE& tasks) {
  if (c.responsibility.find_first_not_of(' ') != std::string::npos) {
    std::string filter = console::UPCASE(c.responsibility);
    // Padded or cut to the three characters compared, so a filter "AB" matches a stored "AB ".
    filter.resize(3, ' ');
    if (console::UPCASE(std::string(row.responsibility.data(), 3)) != filter) return false;
  }
  if (c.priority != ' ') {
    // The position names the task by its place in the table, so the tasks must still stand in the
    // order they had when the chart was prepared.
    const char p = stored_field(tasks.task(row.position), column::PRIORITY)[0];
    if (std::toupper(static_cast<unsigned char>(p)) != std::toupper(static_cast<unsigned char>(c.priority)))
      return false;
  }
  return true;
}

std::optional<PrinterCodes> parse_printer_codes(std::string_view text) {
  PrinterCodes codes{};
  std::size_t i = 0, n = 0;
  while (true) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i == text.size()) break;
    if (n == codes.size()) return std::nullopt;
    int value = 0, digits = 0;
    for (; i < text.size() && text[i] != ' '; ++i, ++digits) {
      // Three digits at most: "027" passes as 27, "0027" does not, and the value cannot exceed 999
      // before the check against 255.
      if (text[i] < '0' || text[i] > '9' || digits == 3) return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    if (value > 255) return std::nullopt;
    codes[n++] = static_cast<std::uint8_t>(value);
  }
  if (n != codes.size()) return std::nullopt;
  return codes;
}

bool has_compress_codes(const PARAM_RECORD& p) {
  const auto codes = parse_printer_codes(p.compress_codes);
  return codes && std::any_of(codes->begin(), codes->end(), [](std::uint8_t b) { return b != 0; });
}

int max_periods(Destination d, char printer_width, bool compress_codes, bool annual, int start_month) {
  int most = 12;
  if (d == Destination::Printer) {
    const bool wide = printer_width == 'L';
    if (annual)
      most = wide ? (compress_codes ? 3 : 2) : (compress_codes ? 2 : 1);
    else
      most = wide ? (compress_codes ? 6 : 3) : (compress_codes ? 3 : 2);
  }
  // Holds for the disk too, where an annual chart from March may have 11. Where a printer's line
  // takes a single annual period the result is 0, and the parameters screen refuses the chart.
  if (annual && start_month != 1) --most;
  return most;
}

int total_periods(bool annual, int start_month, int periods) {
  return print_period_count(annual ? ChartType::Annual : ChartType::Monthly, start_month, periods);
}

bool compressed(Destination d, char printer_width, bool compress_codes, bool annual, int total) {
  if (d != Destination::Printer || !compress_codes) return false;
  const bool wide = printer_width == 'L';
  // The uncompressed figures of max_periods once more; the two must agree. `total` counts the
  // extra annual period, so two years asked from March are three here and need compressed print on
  // a wide printer.
  const int normal = annual ? (wide ? 2 : 1) : (wide ? 3 : 2);
  return total > normal;
}

int description_width(Destination d, char printer_width, bool annual, int total, bool is_compressed) {
  if (d != Destination::Printer) return 25;
  // An annual line holds 21 so that two years fit a wide line (131 of 132 columns).
  if (annual) return 21;
  // A monthly line is D + 2 characters plus 32 for each month: two months make 91 with a
  // description of 25 and 79 with 13. Compressed print keeps the full 25.
  if (printer_width != 'L' && total == 2 && !is_compressed) return 13;
  return 25;
}

ChartPrint make_chart_print(const PARAM_RECORD& p, Destination d, bool annual, int start_month, int start_year,
                            int periods, std::string_view responsibility, char priority) {
  ChartPrint c;
  c.destination = d;
  c.annual = annual;
  c.start_month = start_month;
  c.start_year = start_year;
  c.periods = periods;
  c.responsibility = std::string(responsibility);
  c.priority = priority;
  c.extended = p.gantt_extended_ascii == 'Y';
  c.vertical_grid = !annual && p.gantt_vertical_grid == 'Y';
  c.horizontal_grid = !annual && p.gantt_horizontal_grid == 'Y';
  c.show_weekends = !annual && p.gantt_show_weekends == 'Y';
  c.page_breaks = p.gantt_page_breaks == 'Y';
  c.today = p.today.date_text;
  const bool codes = has_compress_codes(p);
  const int total = total_periods(annual, start_month, periods);
  c.send_codes = compressed(d, p.printer_width, codes, annual, total);
  if (c.send_codes) {
    // The parse holds a value here, since send_codes can be true only when has_compress_codes
    // accepted the same text.
    c.compress = *parse_printer_codes(p.compress_codes);
    c.normal = parse_printer_codes(p.normal_codes).value_or(PrinterCodes{});
  }
  c.desc_width = description_width(d, p.printer_width, annual, total, c.send_codes);
  return c;
}

bool emit_chart(const ChartPrint& c, const CHART_TABLE& chart, const TASK_TABLE& tasks,
                const std::function<bool(std::string_view text, bool task_row)>& put) {
  ChartBuilder b(c, chart, tasks);
  return b.emit(put);
}

std::string chart_text(const ChartPrint& c, const CHART_TABLE& chart, const TASK_TABLE& tasks) {
  std::string out;
  emit_chart(c, chart, tasks, [&](std::string_view text, bool) {
    out.append(text);
    return true;
  });
  return out;
}

bool PRINT_CHART(console::Console& con, const console::ATTR_MAP& map, const ChartPrint& c, const CHART_TABLE& chart,
                 const TASK_TABLE& tasks, const PARAM_RECORD& params, std::string_view file_name) {
  const bool printer = c.destination == Destination::Printer;
  const std::string name = printer ? "LPT" + std::to_string(params.printer_number + 1) : std::string(file_name);
  auto fail = [&](int error) {
    SHOW_ALERT(con, map, printer ? std::string_view(" PRINTER ERROR  ") : output_error_message(error));
  };
  int error = 0;
  auto out = con.open_output(name, error);
  if (!out || error != 0) {
    fail(error);
    return false;
  }
  bool aborted = false;
  OutputKeyWatch keys;
  const bool whole = emit_chart(c, chart, tasks, [&](std::string_view text, bool task_row) {
    if (!task_row) return out->write(text);
    // A failed write is noticed here, at the next task row, because emit ignores the result of
    // writing; the keyboard is then not asked.
    if (out->error() != 0) return false;
    if (keys.stop_pressed(con)) {
      con.CLEAR_WINDOW(map[0x8C], 24, 0, 24, 79);
      con.WRITE_AT(24, 36, "ABORTING");
      // Seen now, and kept while the close drains what was sent.
      con.host().flush();
      aborted = true;
      return false;
    }
    return true;
  });
  // What close returns decides on the alert, and it is looked at before the abort pause, so an
  // error while stopping is still shown.
  error = out->close();
  if (error != 0) {
    fail(error);
    return false;
  }
  if (aborted) con.WAIT_SECONDS(1);
  return whole;
}

}  // namespace tracker
