/*
 * Turns one Gantt chart into the text of an SVG picture, built as a single string. The constructor
 * fixes the time axis, the list of selected rows and the picture's size; the drawing steps then
 * append elements that all take their positions from those values. SVG paints in document order,
 * so backgrounds are written first, then headings, bars, the today line and the legend. Task bars
 * are not computed from dates alone: each row is first laid out as chart cells, and neighbouring
 * cells are then merged into shapes.
 */
#include "tracker/gantt/svg.h"

#include <algorithm>
#include <vector>

#include "platform/cp437.h"

namespace tracker {

namespace {

// Colours of the picture's roles.
constexpr const char* kStripe = "#f4f6fa";
constexpr const char* kWeekend = "#e3e6eb";
constexpr const char* kHoliday = "#fde2c8";
constexpr const char* kNoDay = "#c9ccd1";
constexpr const char* kScheduled = "#7aa6d8";
constexpr const char* kScheduledMark = "#1f4e89";
// Fills the line between the actual dates on each row and its sample in the legend, whether or not
// the task is late.
constexpr const char* kLate = "#d43d2a";
constexpr const char* kActual = "#111111";
constexpr const char* kToday = "#d4002a";
constexpr const char* kRule = "#9aa0a8";

// Left edges of the three text columns, shared by the headings and the task rows so that they line
// up. All lie left of the chart area, which begins at 250.
constexpr int kDescX = 6, kRespX = 196, kPriX = 230;
// Text baselines, not top edges. Day numbers and month names sit 8 below kScaleY, at 68, which
// leaves 6 pixels above the first task row at 74.
constexpr int kTitleY = 18, kHeadingY = 40, kScaleY = 60;

// Text of the picture: code page 437 bytes as UTF-8, markup characters escaped.
std::string xml_text(std::string_view bytes) {
  // Trailing blanks are cut after the conversion, so a blank padded field gives an empty string
  // and the title parts join without gaps.
  std::string out;
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Control bytes are no characters of XML 1.0.
        if (b < 0x20 || b == 0x7F) out += ' ';
        else platform::append_utf8(out, platform::cp437_to_unicode(b));
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  std::string s = buf;
  if (s.size() > 2 && s.substr(s.size() - 2) == ".0") s.resize(s.size() - 2);
  return s;
}

// Holds the layout and the growing text for one picture. Use a new builder for each picture,
// because build() appends to out_ and does not clear it.
class SvgBuilder {
 public:
  // print and chart must be set, and so must tasks once the chart has rows; date_settings is read
  // only for a monthly chart. The axis must exist before any width is computed, since the column
  // range comes from it.
  explicit SvgBuilder(const SvgChart& s)
      : s_(s), c_(*s.print), annual_(c_.annual),
        axis_(print_axis(annual_ ? ChartType::Annual : ChartType::Monthly, c_.start_month, c_.start_year, c_.periods,
                         0)),
        cw_(annual_ ? kSvgWeekWidth : kSvgDayWidth) {
    // Chart rows count from 1. rows_ keeps the numbers of those that pass the filters, so a row's
    // place in the picture is its index in rows_, not its chart number.
    for (int r = 1; r <= s.chart->ROW_COUNT; ++r)
      if (chart_row_selected(c_, s.chart->row(r), *s.tasks)) rows_.push_back(r);
    // Both end columns belong to the chart, hence the + 1.
    chart_width_ = (axis_.right_column - axis_.left_column + 1) * cw_;
    // Wide enough for the legend under a one-year chart too.
    width_ = std::max(kSvgChartLeft + chart_width_ + 10, 1000);
    // With ten rows the body ends at 74 + 160 = 234 and the picture is 304 high; the legend uses
    // the space below the body. With no rows the body ends at 74.
    body_bottom_ = kSvgTop + static_cast<int>(rows_.size()) * kSvgRowHeight;
    height_ = body_bottom_ + 70;
  }

  std::string build() {
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + num(width_) + "\" height=\"" +
            num(height_) + "\" viewBox=\"0 0 " + num(width_) + " " + num(height_) + "\">\n";
    out_ += "<title>" + xml_text(s_.title) + " - " + xml_text(s_.project) + "</title>\n";
    out_ += "<style>text{font-family:'DejaVu Sans Mono',monospace;font-size:11px;fill:#111}"
            ".h{font-weight:bold;font-size:12px}.s{font-size:8px}.t{font-size:14px;font-weight:bold}</style>\n";
    out_ += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    title();
    stripes();
    columns();
    headings();
    for (std::size_t i = 0; i < rows_.size(); ++i) task_row(static_cast<int>(i), s_.chart->row(rows_[i]));
    today_line();
    legend();
    out_ += "</svg>\n";
    return out_;
  }

 private:
  // Left edge of a column: three columns after the first, a monthly chart gives 250 + 3 * 14 =
  // 292.
  double col_x(int column) const { return kSvgChartLeft + (column - axis_.left_column) * cw_; }
  double row_y(int i) const { return kSvgTop + i * kSvgRowHeight; }

  // extra goes into the tag unchanged, so it must begin with a blank and hold complete attributes.
  void rect(double x, double y, double w, double h, const char* fill, const std::string& extra = "") {
    out_ += "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" + num(h) +
            "\" fill=\"" + fill + "\"" + extra + "/>\n";
  }
  void line(double x1, double y1, double x2, double y2, const char* stroke, double width,
            const std::string& extra = "") {
    out_ += "<line x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) + "\" y2=\"" + num(y2) +
            "\" stroke=\"" + stroke + "\" stroke-width=\"" + num(width) + "\"" + extra + "/>\n";
  }
  // t is written as it stands, so stored text must pass through xml_text first; an unescaped & or
  // < would break the XML.
  void text(double x, double y, const std::string& t, const std::string& cls = "", const char* anchor = nullptr) {
    out_ += "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\"";
    if (!cls.empty()) out_ += " class=\"" + cls + "\"";
    if (anchor) out_ += std::string(" text-anchor=\"") + anchor + "\"";
    out_ += ">" + t + "</text>\n";
  }

  void title() {
    text(kDescX, kTitleY, xml_text(s_.title) + "  " + xml_text(s_.project), "t");
    text(width_ - 10, kTitleY, xml_text(c_.today), "h", "end");
    text(kDescX, kScaleY, "DESCRIPTION", "h");
    text(kRespX, kScaleY, "RSP", "h");
    text(kPriX, kScaleY, "P", "h");
  }

  // Starts at index 1 and shades every second row. The column shading is painted later and covers
  // the stripes where the two meet.
  void stripes() {
    for (std::size_t i = 1; i < rows_.size(); i += 2)
      rect(0, row_y(static_cast<int>(i)), width_, kSvgRowHeight, kStripe);
  }

  // Column shading over the task rows: days past a month's end, weekends
  // and holidays (a day a column only), and the period rules.
  void columns() {
    // The height is at least 1 even with no rows. Shading starts 14 above the rows so that it also
    // lies behind the day numbers.
    const double top = kSvgTop, h = std::max(1, body_bottom_ - kSvgTop);
    out_ += "<g id=\"columns\">\n";
    for (const AxisPeriod& p : axis_.periods) {
      // The last column of a period is its separator, so span counts only the columns for days or
      // weeks.
      const int span = annual_ ? kYearPeriodColumns - 1 : kMonthPeriodColumns - 1;
      if (!annual_) {
        for (int d = 0; d < span; ++d) {
          const int col = p.first_column + d;
          // d counts from 0: in a 30-day month, columns from d = 30 on hold no day.
          if (d >= p.days) {
            rect(col_x(col), top - 14, cw_, h + 14, kNoDay);
            continue;
          }
          int yy = 0, yday = 0;
          dates::year_day_of_serial(p.first_serial + d, yy, yday);
          const int wd = dates::weekday_of(yy, yday);
          // The holiday test comes first, so a holiday on a weekend gets the holiday colour.
          // Weekend means weekdays 1 and 7, whatever the date settings say.
          if (dates::HOLIDAY_ON_DAY(yy, yday, wd, *s_.date_settings))
            rect(col_x(col), top - 14, cw_, h + 14, kHoliday, " class=\"holiday\"");
          else if (wd == 1 || wd == 7)
            rect(col_x(col), top - 14, cw_, h + 14, kWeekend, " class=\"weekend\"");
        }
      } else {
        // The column of the period's last day still holds real days; only the columns after it, up
        // to the separator, are greyed.
        const int last = axis_.column_of(p.first_serial + p.days - 1);
        for (int col = last + 1; col < p.first_column + span; ++col) rect(col_x(col), top - 14, cw_, h + 14, kNoDay);
      }
      // The separator after the period.
      rect(col_x(p.first_column + span), kHeadingY - 12, cw_, body_bottom_ - kHeadingY + 12, kRule);
    }
    line(kSvgChartLeft - 1, kHeadingY - 12, kSvgChartLeft - 1, body_bottom_, kRule, 1);
    // The half pixel puts a line of width 1 exactly between two pixel rows, here 73 to 74,
    // directly above the first task.
    line(0, kSvgTop - 0.5, width_, kSvgTop - 0.5, kRule, 1);
    line(0, body_bottom_ + 0.5, width_, body_bottom_ + 0.5, kRule, 1);
    out_ += "</g>\n";
  }

  void headings() {
    static constexpr const char* kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (const AxisPeriod& p : axis_.periods) {
      const int span = annual_ ? kYearPeriodColumns - 1 : kMonthPeriodColumns - 1;
      // The centre leaves out the separator column, so a heading stands over the middle of its
      // days or weeks.
      const double mid = col_x(p.first_column) + span * cw_ / 2.0;
      if (!annual_) {
        std::string name(kChartMonthNames[static_cast<std::size_t>(p.month - 1)]);
        // Leading blanks of the month name would shift the centred heading.
        name.erase(0, name.find_first_not_of(' '));
        text(mid, kHeadingY, name + " " + std::to_string(dates::full_year(p.year)), "h", "middle");
        for (int d = 0; d < p.days; ++d)
          text(col_x(p.first_column + d) + cw_ / 2.0, kScaleY + 8, std::to_string(d + 1), "s", "middle");
      } else {
        text(mid, kHeadingY, std::to_string(dates::full_year(p.year)), "h", "middle");
        // Each month's name at the week of its first day, with a rule there.
        for (int m = 1; m <= 12; ++m) {
          const int first = dates::serial_day(p.year, dates::day_of_year(m, 1, p.year));
          // A month whose first day lies outside this period gets neither a name nor a rule.
          if (first < p.first_serial || first >= p.first_serial + p.days) continue;
          const double x = col_x(axis_.column_of(first));
          text(x + 1, kScaleY + 8, kMonths[m - 1], "s");
          line(x, kScaleY - 2, x, body_bottom_, "#d0d4da", 0.5);
        }
      }
    }
  }

  // i is the place in the picture and sets the height; row.position finds the task in the task
  // table.
  void task_row(int i, const CHART_ROW& row) {
    const TASK_RECORD& task = s_.tasks->task(row.position);
    const double y = row_y(i), base = y + kSvgRowHeight - 4;
    out_ += "<g class=\"task\">\n";
    text(kDescX, base, xml_text(stored_field(task, column::DESCRIPTION)));
    text(kRespX, base, xml_text(stored_field(task, column::RESPONSIBILITY)));
    text(kPriX, base, xml_text(stored_field(task, column::PRIORITY)));
    // The cells are indexed by the axis's own column numbers, not from the chart's left edge.
    // cells_ is shared by all rows, so it must be filled here before the loops below read it.
    bar_cells(row, axis_, BarStyle::Print, false, cells_);
    // The scheduled bar: the run of scheduled cells and whatever the actual
    // dates drew over it, as one bar from its first to its last column.
    int first = -1, last = -1;
    for (int col = axis_.left_column; col <= axis_.right_column; ++col) {
      const Cell k = cells_[static_cast<std::size_t>(col)];
      if (k == Cell::ScheduledLine || k == Cell::ScheduledMark) {
        if (first < 0) first = col;
        last = col;
      }
    }
    // Actual dates may have replaced the cells at either end of the scheduled run. If the schedule
    // covers columns 10 to 20 and actual cells cover 18 to 20, the scan stops at 17 and the end
    // date brings last back to 20.
    const int start_col = scheduled_column(row, kScheduledStart), end_col = scheduled_column(row, kScheduledEnd);
    if (first >= 0) {
      // Cells the actual dates took inside the scheduled span belong to the bar too.
      if (end_col >= axis_.left_column) last = std::max(last, std::min(end_col, axis_.right_column));
      // The check for a date is needed here: a missing start gives the column left of the chart,
      // which the clamp would turn into a bar starting at the chart's edge.
      if (row.day[kScheduledStart] != 0 && start_col <= axis_.right_column)
        first = std::min(first, std::max(start_col, axis_.left_column));
      // A bar ends at its mark, in the middle of the mark's column; at the
      // chart's edge it runs to the edge.
      const bool starts_here = row.day[kScheduledStart] != 0 && first == start_col;
      // In a 14-pixel day column the bar starts 5 pixels in and ends 9 pixels in, matching the
      // outer edges of the marks. A schedule from the third to the fifth column runs from 283 to
      // 315; one within a single column is 4 wide.
      const double x0 = starts_here ? col_x(first) + cw_ / 2.0 - 2 : col_x(first);
      const double x1 = last == end_col ? col_x(last) + cw_ / 2.0 + 2 : col_x(last) + cw_;
      rect(x0, y + 3, x1 - x0, kSvgRowHeight - 6, kScheduled, " class=\"scheduled\"");
    }
    // Drawn after the bar so that marks and actual dates lie on top of it.
    for (int col = axis_.left_column; col <= axis_.right_column; ++col) {
      const Cell k = cells_[static_cast<std::size_t>(col)];
      const double x = col_x(col);
      switch (k) {
        case Cell::ScheduledMark:
          rect(x + cw_ / 2.0 - 2, y + 2, 4, kSvgRowHeight - 4, kScheduledMark, " class=\"mark\"");
          break;
        case Cell::ActualLine: {
          int to = col;
          while (to + 1 <= axis_.right_column && cells_[static_cast<std::size_t>(to + 1)] == Cell::ActualLine) ++to;
          rect(x, y + kSvgRowHeight / 2.0 - 2, (to - col + 1) * cw_, 4, kLate, " class=\"actual\"");
          // The whole run became one rectangle; the loop's own step then goes on with the column
          // after it.
          col = to;
          break;
        }
        case Cell::ActualMark: cross(x, y, 3.0, 1.6); break;
        case Cell::SameDay: cross(x, y, 4.5, 2.2); break;
        default: break;
      }
    }
    out_ += "</g>\n";
  }

  // The column of a scheduled date, outside the chart area when off it.
  int scheduled_column(const CHART_ROW& row, ChartDate which) const {
    // Day 0 means no date. The value returned lies just left of the chart, so it can never equal a
    // visible column.
    if (row.day[which] == 0) return axis_.left_column - 1;
    return axis_.column_of(serial_of_day_number(row.day[which]));
  }

  // The actual marks as the text chart writes them: an "x", an "X" for both
  // on one day or week.
  void cross(double x, double y, double r, double w) {
    // x and y are the top left corner of a column's cell in a row; the cross is centred in that
    // cell.
    const double cx = x + cw_ / 2.0, cy = y + kSvgRowHeight / 2.0;
    out_ += "<path class=\"actual-mark\" d=\"M" + num(cx - r) + " " + num(cy - r) + "L" + num(cx + r) + " " +
            num(cy + r) + "M" + num(cx - r) + " " + num(cy + r) + "L" + num(cx + r) + " " + num(cy - r) +
            "\" stroke=\"" + kActual + "\" stroke-width=\"" + num(w) + "\" fill=\"none\"/>\n";
  }

  void today_line() {
    if (s_.today_serial == dates::kNoDate) return;
    const int col = axis_.column_of(s_.today_serial);
    // No line is drawn when today lies outside the charted period.
    if (col < axis_.left_column || col > axis_.right_column) return;
    double x = col_x(col) + cw_ / 2.0;
    if (annual_) {
      // Within its week, at its weekday.
      int yy = 0, yday = 0;
      dates::year_day_of_serial(s_.today_serial, yy, yday);
      // Weekday 4 lands at 3.5 * 9 / 7 = 4.5, the middle of a 9-pixel week; weekdays 1 and 7 stay
      // just inside its edges.
      x = col_x(col) + (dates::weekday_of(yy, yday) - 0.5) * cw_ / 7.0;
    }
    line(x, kScaleY - 10, x, body_bottom_, kToday, 2, " id=\"today\"");
  }

  void legend() {
    const double y = body_bottom_ + 24;
    double x = kDescX;
    rect(x, y - 9, 30, 10, kScheduled);
    rect(x, y - 10, 4, 12, kScheduledMark);
    rect(x + 26, y - 10, 4, 12, kScheduledMark);
    text(x + 36, y, "Scheduled date range");
    x += 210;
    rect(x, y - 6, 30, 4, kLate);
    // cross() adds half a column and half a row, so both are taken off here: the centre falls on x
    // and at y - 4, the middle of the sample line.
    cross(x - cw_ / 2.0, y - 12, 3.0, 1.6);
    cross(x + 30 - cw_ / 2.0, y - 12, 3.0, 1.6);
    text(x + 42, y, "Actual date range");
    x += 190;
    cross(x - cw_ / 2.0, y - 12, 4.5, 2.2);
    text(x + 10, y, annual_ ? "Actual start and end in same week" : "Actual start and end on same day");
    x += 290;
    line(x, y - 11, x, y + 2, kToday, 1.5);
    text(x + 6, y, "Today");
    // Weekends and holidays are shaded only in a monthly chart, so only there are they explained.
    if (!annual_) {
      x += 60;
      rect(x, y - 10, 12, 12, kWeekend);
      text(x + 16, y, "Weekend");
      x += 90;
      rect(x, y - 10, 12, 12, kHoliday);
      text(x + 16, y, "Holiday");
    }
  }

  // References into the caller's data, which must outlive the builder. Members are initialised in
  // the order declared here: annual_ needs c_, axis_ needs both, and cw_ needs annual_, so keep
  // this order.
  const SvgChart& s_;
  const ChartPrint& c_;
  bool annual_;
  ChartAxis axis_;
  int cw_;
  std::vector<int> rows_;
  int chart_width_ = 0, width_ = 0, body_bottom_ = 0, height_ = 0;
  std::vector<Cell> cells_;
  std::string out_;
};

}  // namespace

std::string chart_svg(const SvgChart& s) { return SvgBuilder(s).build(); }

}  // namespace tracker
