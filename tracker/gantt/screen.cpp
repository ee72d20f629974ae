/*
 * Draws the Gantt chart on the text screen and runs its key loops. PREPARE_CHART_DATA has to fill
 * the chart table first; OPEN_CHART then builds a ChartScreen that lives for one visit. The view
 * decides the axis, and the axis with the top row decides what is drawn, so a change of view
 * rebuilds the axis before anything is painted. Gun sights alter the chart rows and not the tasks,
 * and the returned flag tells the caller that there are dates to write back. Screen slot 1 holds
 * the chart without the cross-hair, slot 2 what lies under a temporary overlay.
 */
#include "tracker/gantt/screen.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "console/boxchars.h"
#include "dates/mldate.h"
#include "platform/keycodes.h"
#include "tracker/help.h"

namespace tracker {

namespace {

namespace key = platform::key;

// Colour roles of the chart, drawn through ATTR_MAP.
constexpr console::Attr kPlain = 0x07;
constexpr console::Attr kBorder = 0x03;
constexpr console::Attr kHeading = 0x0E;
constexpr console::Attr kScale = 0x0B;
constexpr console::Attr kTick = 0x0B;
constexpr console::Attr kWeekend = 0x06;
constexpr console::Attr kHoliday = 0x0C;
constexpr console::Attr kDescription = 0x0F;
constexpr console::Attr kBar = 0x0A;
constexpr console::Attr kActual = 0x0E;
constexpr console::Attr kLocate = 0x0D;
constexpr console::Attr kSights = 0x30;
constexpr console::Attr kLabel = 0x4E;
constexpr console::Attr kKeys = 0x0B;

// Line characters of the frame.
constexpr char kH = '\xC4', kV = '\xB3', kTopLeft = '\xDA', kTopRight = '\xBF', kBottomLeft = '\xC0',
               kBottomRight = '\xD9', kTeeDown = '\xC2', kTeeUp = '\xC1', kTeeRight = '\xC3', kTeeLeft = '\xB4',
               kCross = '\xC5';
constexpr char kArrowLeft = '\x1B', kArrowRight = '\x1A', kArrowUp = '\x18', kArrowDown = '\x19';
constexpr char kBarMark = '\xFE';

constexpr int kFirstTaskRow = 6;
constexpr int kLastTaskRow = 22;
constexpr int kVisibleRows = kLastTaskRow - kFirstTaskRow + 1;  // 17
constexpr int kDescriptionColumns = 13;

constexpr std::string_view kChartKeys =
    " F1-LOCATE DATA   F2-FULL DESC   F3-ZOOM   F5-GUN SIGHTS   F8-EXIT   F10-HELP";
constexpr std::string_view kPressAnyKey =
    "                         PRESS ANY KEY TO CONTINUE                           ";
// Starts with a dash because gun_sights puts a blank and the four arrow characters in front of it.
constexpr std::string_view kMonthlySightKeys =
    "-MOVE SIGHTS   F1-SCHEDULE START   F2-SCHEDULE END   F8-EXIT   F10-HELP ";
constexpr std::string_view kAnnualSightKeys =
    "-MOVE SIGHTS                                         F8-EXIT   F10-HELP ";

// Pads to `width` so that a new number covers the old one: 7 in 4 columns gives three blanks and
// the 7. A number wider than that is not cut to the width.
std::string right_aligned(int n, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%*d", width, n);
  return text;
}

class ChartScreen {
 public:
  ChartScreen(Tracker& t, CHART_TABLE& chart, const ChartOptions& options)
      : t_(t), con_(t.con), chart_(chart), view_{options.type, options.month, options.year} {
    view_.month = std::clamp(view_.month, 1, 12);
    // A C++ remainder keeps the sign, so 100 is added before the second one: -1 becomes 99, and
    // 105 becomes 5. The axis is built after both corrections.
    view_.year = ((view_.year % 100) + 100) % 100;
    axis_ = screen_axis(view_);
  }

  bool run(ChartOptions& options);

 private:
  console::Attr a(console::Attr role) const { return t_.map[role]; }
  int row_count() const { return chart_.ROW_COUNT; }
  // The column between the two periods: 15 + 31 days gives 46, and 15 + 53 weeks gives 68.
  int separator() const { return view_.type == ChartType::Monthly ? 46 : 68; }

  void draw_all();
  void draw_frame();
  void draw_heading();
  void draw_ticks_monthly(const AxisPeriod& p);
  void draw_rows();
  void draw_row(int screen_row, int r);
  void draw_keys(std::string_view text);
  void change_view(const ChartView& v);
  void full_descriptions();
  void gun_sights();
  void draw_sights(int row, int col);
  void help(int page);

  Tracker& t_;
  console::Console& con_;
  CHART_TABLE& chart_;
  ChartView view_;
  ChartAxis axis_;
  // The chart row, counted from 1, that stands on screen row 6.
  int top_ = 1;
  bool locate_ = false;
  // Set by the first successful sight action and never cleared, so it covers the whole visit.
  bool updates_ = false;
  std::vector<Cell> cells_;
};

void ChartScreen::draw_keys(std::string_view text) {
  con_.CLEAR_WINDOW(a(kKeys), 24, 0, 24, 79);
  con_.WRITE_AT(24, 0, text);
}

// Clears the whole screen, so it has to run before the heading and rows are drawn. The straight
// lines go down first, and the corners and junctions then overwrite their ends and crossings.
void ChartScreen::draw_frame() {
  con_.CLEAR_WINDOW(a(kPlain), 0, 0, 24, 79);
  con_.CLEAR_WINDOW(a(kBorder), 1, 0, 23, 0);
  con_.CLEAR_WINDOW(a(kBorder), 1, 14, 23, 14);
  con_.CLEAR_WINDOW(a(kBorder), 1, 78, 23, 78);
  con_.CLEAR_WINDOW(a(kBorder), 1, 0, 1, 78);
  con_.CLEAR_WINDOW(a(kBorder), 5, 0, 5, 14);
  con_.CLEAR_WINDOW(a(kBorder), 23, 0, 23, 78);
  con_.FILL_WINDOW(a(kBorder), 1, 1, 1, 77, static_cast<std::uint8_t>(kH));
  con_.FILL_WINDOW(a(kBorder), 5, 1, 5, 13, static_cast<std::uint8_t>(kH));
  con_.FILL_WINDOW(a(kBorder), 23, 1, 23, 77, static_cast<std::uint8_t>(kH));
  for (int col : {0, 14, 78}) con_.FILL_WINDOW(a(kBorder), 2, col, 22, col, static_cast<std::uint8_t>(kV));
  con_.WRITE_AT(1, 0, std::string(1, kTopLeft));
  con_.WRITE_AT(1, 14, std::string(1, kTeeDown));
  con_.WRITE_AT(1, 78, std::string(1, kTopRight));
  con_.WRITE_AT(5, 0, std::string(1, kTeeRight));
  con_.WRITE_AT(5, 14, std::string(1, kCross));
  con_.WRITE_AT(5, 78, std::string(1, kTeeLeft));
  con_.WRITE_AT(23, 0, std::string(1, kBottomLeft));
  con_.WRITE_AT(23, 14, std::string(1, kTeeUp));
  con_.WRITE_AT(23, 78, std::string(1, kBottomRight));
  con_.CLEAR_WINDOW(a(kDescription), 3, 1, 3, 13);
  con_.WRITE_AT(3, 4, "DESCR.");
}

void ChartScreen::draw_ticks_monthly(const AxisPeriod& p) {
  const auto& s = t_.params.date_settings;
  for (int d = 1; d <= 31; ++d) {
    const int col = p.first_column + d - 1;
    // Columns past the month's end get a plain line, so a 30-day month shows no tick in its 31st
    // column.
    if (d > p.days) {
      con_.WRITE_AT(5, col, std::string(1, kH));
      continue;
    }
    const int yday = dates::day_of_year(p.month, d, p.year);
    const int weekday = dates::weekday_of(p.year, yday);
    console::Attr attr = kTick;
    if (weekday == 1 || weekday == 7) attr = kWeekend;
    // Tested after the weekend, so a holiday that falls on one shows in the holiday colour.
    if (dates::HOLIDAY_ON_DATE(p.month, d, p.year, weekday, s)) attr = kHoliday;
    con_.SET_ATTR(a(attr), 5, col, 5, col);
    con_.WRITE_AT(5, col, std::string(1, kTeeUp));
  }
}

// Repaints columns 15 to 77 of rows 1 to 5 in full, because the separator moves between columns 46
// and 68 with the view and would otherwise leave its old line behind.
void ChartScreen::draw_heading() {
  con_.CLEAR_WINDOW(a(kBorder), 1, 15, 1, 77);
  con_.FILL_WINDOW(a(kBorder), 1, 15, 1, 77, static_cast<std::uint8_t>(kH));
  con_.CLEAR_WINDOW(a(kHeading), 2, 15, 2, 77);
  con_.CLEAR_WINDOW(a(kScale), 3, 15, 4, 77);
  con_.CLEAR_WINDOW(a(kTick), 5, 15, 5, 77);
  const int sep = separator();
  con_.SET_ATTR(a(kBorder), 1, sep, 4, sep);
  con_.WRITE_AT(1, sep, std::string(1, kTeeDown));
  for (int row = 2; row <= 4; ++row) con_.WRITE_AT(row, sep, std::string(1, kV));

  if (view_.type == ChartType::Monthly) {
    for (const AxisPeriod& p : axis_.periods) {
      con_.WRITE_AT(2, p.first_column,
                    "        " + std::string(kChartMonthNames[static_cast<std::size_t>(p.month - 1)]) + " '" +
                        two_digit_text(p.year));
      con_.WRITE_AT(3, p.first_column, day_scale(p.days, 0));
      con_.WRITE_AT(4, p.first_column, day_scale(p.days, 1));
      draw_ticks_monthly(p);
    }
    con_.SET_ATTR(a(kBorder), 5, sep, 5, sep);
    con_.WRITE_AT(5, sep, std::string(1, kTeeUp));
  } else {
    const int first = view_.year, next = (view_.year + 1) % 100;
    con_.WRITE_AT(2, 15 + (53 - 4) / 2, std::to_string(dates::full_year(first)));
    con_.WRITE_AT(2, 69 + (9 - 4) / 2, std::to_string(dates::full_year(next)));
    con_.WRITE_AT(3, 15, kYearScaleUpper);
    con_.WRITE_AT(4, 15, kYearScaleLower);
    // The next year has just 9 columns, 69 to 77. The first 7 characters of the scale hold J and
    // F, the whole of its first two months.
    con_.WRITE_AT(3, 69, kYearScaleUpper.substr(0, 7));
    con_.WRITE_AT(4, 69, kYearScaleLower.substr(0, 7));
    con_.FILL_WINDOW(a(kTick), 5, 15, 5, 77, static_cast<std::uint8_t>(kTeeUp));
  }
}

// Restores the border characters as well, since scrolling moves columns 0 to 79 and brings in an
// empty line. A row number past the last task leaves the line blank inside its frame: with 5
// tasks, screen rows 11 to 22.
void ChartScreen::draw_row(int screen_row, int r) {
  con_.CLEAR_WINDOW(a(kDescription), screen_row, 1, screen_row, 13);
  con_.CLEAR_WINDOW(a(kPlain), screen_row, 15, screen_row, 77);
  for (int col : {0, 14, 78}) {
    con_.SET_ATTR(a(kBorder), screen_row, col, screen_row, col);
    con_.WRITE_AT(screen_row, col, std::string(1, kV));
  }
  if (r < 1 || r > row_count()) return;
  const CHART_ROW& row = chart_.row(r);
  con_.WRITE_AT(screen_row, 1,
                GET_COLUMN(t_.tasks, row.position, column::DESCRIPTION, t_.date_format()).substr(0, kDescriptionColumns));

  bar_cells(row, axis_, BarStyle::Screen, locate_, cells_);
  std::string text(77 - 15 + 1, ' ');
  for (int c = 15; c <= 77; ++c) {
    char ch = ' ';
    console::Attr attr = kPlain;
    switch (cells_[static_cast<std::size_t>(c)]) {
      // Continues the column loop, not just the switch, so the blank and the plain colour set
      // above remain.
      case Cell::Empty: continue;
      case Cell::ScheduledLine: ch = kH, attr = kBar; break;
      case Cell::ScheduledMark: ch = kBarMark, attr = kBar; break;
      case Cell::ActualLine: ch = '-', attr = kActual; break;
      case Cell::ActualMark: ch = 'x', attr = kActual; break;
      case Cell::SameDay: ch = 'X', attr = kActual; break;
      case Cell::LocateLeft: ch = kArrowLeft, attr = kLocate; break;
      case Cell::LocateRight: ch = kArrowRight, attr = kLocate; break;
    }
    text[static_cast<std::size_t>(c - 15)] = ch;
    con_.SET_ATTR(a(attr), screen_row, c, screen_row, c);
  }
  con_.WRITE_AT(screen_row, 15, text);
}

void ChartScreen::draw_rows() {
  for (int i = 0; i < kVisibleRows; ++i) draw_row(kFirstTaskRow + i, top_ + i);
}

void ChartScreen::draw_all() {
  draw_frame();
  draw_heading();
  draw_rows();
  draw_keys(kChartKeys);
}

// The top row is kept, so the same tasks stay in sight. Frame, key line and border columns are the
// same in both views.
void ChartScreen::change_view(const ChartView& v) {
  view_ = v;
  axis_ = screen_axis(view_);
  draw_heading();
  draw_rows();
}

void ChartScreen::help(int page) {
  SHOW_HELP(con_, static_cast<std::uint16_t>(page), t_.map, t_.params.today.date_text);
}

// Widens the description field from 13 to 25 columns by painting over the left part of the chart,
// with a new dividing line at column 26. Slot 2 brings the covered part back after one key, and
// further waiting keys are thrown away.
void ChartScreen::full_descriptions() {
  con_.SAVE_SCREEN(2);
  con_.CLEAR_WINDOW(a(kDescription), kFirstTaskRow, 14, kLastTaskRow, 26);
  con_.SET_ATTR(a(kBorder), 5, 26, 23, 26);
  con_.FILL_WINDOW(a(kBorder), kFirstTaskRow, 26, kLastTaskRow, 26, static_cast<std::uint8_t>(kV));
  con_.WRITE_AT(5, 26, std::string(1, kCross));
  con_.WRITE_AT(23, 26, std::string(1, kTeeUp));
  for (int i = 0; i < kVisibleRows; ++i) {
    const int r = top_ + i;
    if (r > row_count()) break;
    con_.CLEAR_WINDOW(a(kDescription), kFirstTaskRow + i, 1, kFirstTaskRow + i, 25);
    con_.WRITE_AT(kFirstTaskRow + i, 1,
                  GET_COLUMN(t_.tasks, chart_.row(r).position, column::DESCRIPTION, t_.date_format()).substr(0, 25));
  }
  draw_keys(kPressAnyKey);
  con_.WAIT_KEY();
  con_.FLUSH_KEYS();
  con_.RESTORE_SCREEN(2);
}

// The cross-hair over a fresh copy of the chart in slot 1.
void ChartScreen::draw_sights(int row, int col) {
  // Restoring first removes the previous cross-hair. The sights then change colours only, so the
  // bars and scale beneath stay readable.
  con_.RESTORE_SCREEN(1);
  con_.SET_ATTR(a(kSights), row, 15, row, 77);
  con_.SET_ATTR(a(kSights), kFirstTaskRow, col, kLastTaskRow, col);
  if (col != separator()) con_.SET_ATTR(a(kLabel), 3, col, 5, col);
}

void ChartScreen::gun_sights() {
  const bool monthly = view_.type == ChartType::Monthly;
  draw_keys(std::string(" ") + kArrowLeft + kArrowUp + kArrowRight + kArrowDown +
            std::string(monthly ? kMonthlySightKeys : kAnnualSightKeys));
  // Saved after the key line is drawn, so each restore also brings back the sight keys. Both exits
  // must therefore put the chart's own keys back.
  con_.SAVE_SCREEN(1);
  // The middle of rows 6 to 22 and columns 15 to 77. In the monthly view column 46 is the
  // separator, so a date key does nothing until the sights move sideways.
  int row = 14, col = 46;
  draw_sights(row, col);
  for (;;) {
    const platform::KeyCode k = con_.WAIT_KEY();
    std::optional<SightAction> action;
    switch (k) {
      case key::Up: if (row > kFirstTaskRow) --row; break;
      case key::Down: if (row < kLastTaskRow) ++row; break;
      case key::Left: if (col > 15) --col; break;
      case key::Right: if (col < 77) ++col; break;
      case key::Esc:
        con_.RESTORE_SCREEN(1);
        draw_keys(kChartKeys);
        return;
      default:
        if (k == key::F(8)) {
          con_.RESTORE_SCREEN(1);
          draw_keys(kChartKeys);
          return;
        }
        // Needs no saved screen of its own, because draw_sights at the end of the loop restores
        // slot 1 over the help.
        if (k == key::F(10)) help(monthly ? 9 : 10);
        if (monthly && k == key::F(1)) action = SightAction::SetStart;
        if (monthly && k == key::F(2)) action = SightAction::SetEnd;
        if (monthly && k == key::CtrlF(1)) action = SightAction::MoveKeepDays;
        if (monthly && k == key::AltF(1)) action = SightAction::MoveKeepWorkDays;
        break;
    }
    // Uses the position after any move: with top_ 1, screen row 14 is chart row 9.
    const int r = top_ + row - kFirstTaskRow;
    const int day = axis_.serial_at(col);
    // Only a row that holds a task, on a real day of month A or B.
    if (action && r <= row_count() && day != dates::kNoDate) {
      if (apply_sight(chart_.row(r), *action, day, t_.work_days())) {
        updates_ = true;
        // The cross-hair must be gone before the row is redrawn and the slot saved again, else it
        // would become part of the clean copy and stay on the screen.
        con_.RESTORE_SCREEN(1);
        draw_row(row, r);
        con_.SAVE_SCREEN(1);
      }
    }
    draw_sights(row, col);
  }
}

bool ChartScreen::run(ChartOptions& options) {
  con_.hide_cursor();
  draw_all();
  for (;;) {
    const platform::KeyCode k = con_.WAIT_KEY();
    const int count = row_count();
    if (k == key::Esc || k == key::F(8)) break;
    switch (k) {
      case key::Up:
        // A single step scrolls the picture and draws just the line that came free, while the
        // larger jumps redraw all 17.
        if (top_ > 1) {
          con_.SCROLL_DOWN(a(kPlain), 1, kFirstTaskRow, 0, kLastTaskRow, 79);
          --top_;
          draw_row(kFirstTaskRow, top_);
        }
        break;
      case key::Down:
        if (top_ + kVisibleRows - 1 < count) {
          con_.SCROLL_UP(a(kPlain), 1, kFirstTaskRow, 0, kLastTaskRow, 79);
          ++top_;
          draw_row(kLastTaskRow, top_ + kVisibleRows - 1);
        }
        break;
      case key::PgUp:
        if (top_ > 1) {
          top_ = std::max(1, top_ - kVisibleRows);
          draw_rows();
        }
        break;
      case key::PgDn:
        // The last useful top row is count - 16, which puts the final task on the bottom line:
        // with 20 tasks, PgDn from row 1 goes to min(18, 4) = 4. With 17 tasks or fewer the limit
        // is at most 1 and nothing moves.
        if (top_ < count - (kVisibleRows - 1)) {
          top_ = std::min(top_ + kVisibleRows, count - (kVisibleRows - 1));
          draw_rows();
        }
        break;
      case key::Home:
        if (top_ != 1) {
          top_ = 1;
          draw_rows();
        }
        break;
      case key::End:
        if (count - (kVisibleRows - 1) > top_) {
          top_ = count - (kVisibleRows - 1);
          draw_rows();
        }
        break;
      case key::Left: change_view(step_view(view_, -1)); break;
      case key::Right: change_view(step_view(view_, 1)); break;
      default:
        if (k == key::F(1)) {
          locate_ = !locate_;
          draw_rows();
        } else if (k == key::F(2)) {
          full_descriptions();
        } else if (k == key::F(3)) {
          change_view(zoom_view(view_));
        } else if (k == key::F(5)) {
          gun_sights();
        } else if (k == key::F(10)) {
          con_.SAVE_SCREEN(2);
          help(5);
          con_.RESTORE_SCREEN(2);
        }
        break;
    }
  }
  // Only the chart type goes back to the caller; the month and year reached with the arrows are
  // dropped.
  options.type = view_.type;
  return updates_;
}

}  // namespace

ChartStart PREPARE_CHART_DATA(Tracker& t, CHART_TABLE& chart) {
  auto& con = t.con;
  con.CLEAR_WINDOW(t.map[0x0A], 24, 0, 24, 79);
  // This text is 24 + 4 + 20 = 48 characters long, so it ends before column 62, where the progress
  // callback overwrites its four-column counter. Changing the wording means moving that column.
  con.WRITE_AT(24, 14, "TOTAL NUMBER OF RECORDS:" + right_aligned(t.tasks.CURRENT_TASKS, 4) + "   PREPARING RECORD:");
  const int today = dates::serial_of_date(t.params.today.date_text, t.date_format());
  return PREPARE_CHART_TABLE(t.tasks, chart, today,
                             [&](int position) { con.WRITE_AT(24, 62, right_aligned(position, 4)); });
}

// Returns true when the gun sights changed at least one row during the visit.
bool OPEN_CHART(Tracker& t, CHART_TABLE& chart, ChartOptions& options) {
  ChartScreen screen(t, chart, options);
  return screen.run(options);
}

}  // namespace tracker
