// The month calendar on the headless screen, every cell of it judged against
// a picture built from the C++20 calendar.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>

#include "dates/calendar.h"
#include "tests/dates/date_judge.h"
#include "tests/harness/headless_host.h"

namespace {

using namespace std::chrono;
using harness::HeadlessHost;
namespace key = platform::key;

// Tests the month calendar by comparing screen cells with a model. The expected function lays out
// a Picture from the C++20 calendar, show draws or scrolls the calendar on a headless screen
// filled with dots, and shows compares the two cell by cell. The fixture shares one host, console
// and set of date settings, and calendar_date carries the month reached from one call to the next.
// Keys and checks for a scrolling dialogue are queued on the host before show is called, because
// the dialogue uses them up while it runs.
constexpr const char* kNames[12] = {" JANUARY", "FEBRUARY", "  MARCH",   "  APRIL",  "   MAY",   "  JUNE",
                                    "  JULY",   " AUGUST",  "SEPTEMBER", " OCTOBER", "NOVEMBER", "DECEMBER"};
constexpr std::uint8_t kBackground = 0x47;  // what the screen holds around the calendar

// What the calendar of a month must look like: 8 rows of 31 cells.
struct Picture {
  std::vector<std::string> text = std::vector<std::string>(8, std::string(31, ' '));
  // 0x0D is the ground colour, which stays wherever expected paints nothing, such as the gaps
  // between day cells.
  std::vector<std::vector<std::uint8_t>> attr =
      std::vector<std::vector<std::uint8_t>>(8, std::vector<std::uint8_t>(31, 0x0D));

  // Replaces as many characters as it writes, so a row keeps its 31 cells only while the text ends
  // within them.
  void put(int row, int col, const std::string& s) {
    text[static_cast<size_t>(row)].replace(static_cast<size_t>(col), s.size(), s);
  }
  // Both end columns are included: columns 8 to 22 make a title band of 15 cells.
  void paint(int row, int from, int to, std::uint8_t a) {
    for (int c = from; c <= to; ++c) attr[static_cast<size_t>(row)][static_cast<size_t>(c)] = a;
  }
};

// red: days shown as holidays; today: the day shown inverse (0 for none).
Picture expected(year_month ym, bool colour, const std::set<unsigned>& red, unsigned today, bool arrows = false) {
  Picture p;
  const unsigned m = static_cast<unsigned>(ym.month());
  const std::string yy = judge::two(static_cast<unsigned>(judge::yy_of(ym.year())));
  p.paint(0, 8, 22, 0x0E);
  // The longest title, SEPTEMBER with its year, takes 13 cells from column 9 to 21 and so stays
  // inside the band.
  p.put(0, 9, std::string(kNames[m - 1]) + " '" + yy);
  if (arrows) {
    p.put(0, 7, "\x1B");
    p.put(0, 23, "\x1A");
  }
  // Of the colours in the picture, only this band depends on the monochrome setting.
  p.paint(1, 1, 29, colour ? 0x30 : 0x70);
  // Each letter stands over the units digit of its day column: the first S falls in column 3, and
  // Sunday's digits take columns 2 and 3.
  p.put(1, 1, "  S   M   T   W   T   F   S");
  // A day cell is three columns wide, though its number fills only two. The last row has just
  // three painted cells, enough for the longest overhang of two days.
  for (int row = 2; row <= 7; ++row)
    for (int w = 1; w <= (row == 7 ? 3 : 7); ++w) p.paint(row, 4 * w - 2, 4 * w, 0x06);
  const int first = judge::weekday_number(sys_days{ym / 1});
  const unsigned length = static_cast<unsigned>((ym / std::chrono::last).day());
  for (unsigned d = 1; d <= length; ++d) {
    // Slots count from the first Sunday cell. In January 2000, which starts on a Saturday (7), day
    // 1 has slot 6 and lands in row 2, column 26, while day 31 has slot 36 and lands in row 7,
    // column 6.
    const int slot = first - 1 + static_cast<int>(d) - 1;
    const int row = 2 + slot / 7, w = slot % 7 + 1;
    p.put(row, 4 * w - 2, d < 10 ? " " + std::to_string(d) : std::to_string(d));
    // Today is tested before the holidays, so a day that is both is expected inverse, not red.
    if (d == today) p.paint(row, 4 * w - 2, 4 * w - 1, 0x70);
    else if (red.count(d)) p.paint(row, 4 * w - 2, 4 * w - 1, 0x0C);
  }
  return p;
}

struct CalendarTest : ::testing::Test {
  // Must stay ahead of settings, whose initialiser uses its path; members are initialised in the
  // order they are declared.
  harness::TempDir dir;
  platform::Settings settings = harness::headless_settings(dir.path());
  std::unique_ptr<HeadlessHost> host;
  std::unique_ptr<console::Console> con;
  console::ATTR_MAP attr_map;
  dates::DateSettings s;
  // No test draws January 1980, so unless a test sets another date no day is expected inverse.
  std::string today = "01/01/80";
  std::string calendar_date;

  // Builds a fresh host and console, so a test can call it again in a loop to drop the previous
  // screen and pass a new monochrome setting.
  void start(bool monochrome = false) {
    settings.monochrome = monochrome;
    host = std::make_unique<HeadlessHost>(dir.path(), settings);
    con = std::make_unique<console::Console>(*host);
    con->FILL_WINDOW(kBackground, 0, 0, 24, 79, '.');
  }
  void SetUp() override { start(); }
  void show(const std::string& date, int top, int left, char mode) {
    dates::SHOW_CALENDAR(*con, attr_map, s, today, calendar_date, date, top, left, mode);
  }

  // Every cell of the calendar and the ring of cells around it.
  ::testing::AssertionResult shows(const Picture& p, int top, int left) const {
    // Differences are gathered rather than stopping at the first, so one failure reports each
    // wrong cell together with a dump of the screen.
    std::ostringstream bad;
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 31; ++c) {
        const auto ch = static_cast<char>(host->ch(top + r, left + c));
        const auto a = host->attr(top + r, left + c);
        const char want_ch = p.text[static_cast<size_t>(r)][static_cast<size_t>(c)];
        const auto want_a = p.attr[static_cast<size_t>(r)][static_cast<size_t>(c)];
        if (ch != want_ch || a != want_a)
          bad << "  (" << r << "," << c << ") '" << ch << "' " << std::hex << int(a) << " want '" << want_ch
              << "' " << int(want_a) << std::dec << "\n";
      }
    for (int r = top - 1; r <= top + 8; ++r)
      for (int c = left - 1; c <= left + 31; ++c) {
        const bool inside = r >= top && r < top + 8 && c >= left && c < left + 31;
        // The ring may lie partly off the screen: a calendar at row 17 ends on row 24, so the
        // ring's row 25 has to be skipped.
        if (inside || r < 0 || r > 24 || c < 0 || c > 79) continue;
        if (host->ch(r, c) != '.' || host->attr(r, c) != kBackground)
          bad << "  outside (" << r << "," << c << ") touched\n";
      }
    if (bad.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\n" << bad.str() << host->dump();
  }
};

TEST_F(CalendarTest, DrawsEveryMonthLayoutInEachFormat) {
  const struct {
    const char* what;
    year_month ym;
    char format;
    int top, left;
    bool monochrome;
  } cases[] = {
      {"31 days from a Saturday, 2000s", year{2000} / January, 'A', 17, 45, false},
      {"31 days from a Saturday, 1900s", year{1998} / August, 'E', 17, 45, false},
      {"leap February", year{1988} / February, 'E', 2, 3, false},
      {"leap February of year 00", year{2000} / February, 'I', 9, 0, false},
      {"common February", year{1989} / February, 'A', 0, 49, true},
      {"30 days from a Saturday", year{2039} / April, 'I', 16, 10, false},
      {"the longest title", year{1999} / September, 'A', 17, 45, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    start(c.monochrome);
    s.date_format = c.format;
    // A day in mid-month shows that the calendar finds the start of the month itself;
    // calendar_date must come back as the 1st.
    const year_month_day mid = c.ym / 17;
    show(judge::text_of(mid, c.format), c.top, c.left, 'D');
    EXPECT_TRUE(shows(expected(c.ym, !c.monochrome, {}, 0), c.top, c.left));
    EXPECT_EQ(calendar_date, judge::text_of(c.ym / 1, c.format));
    EXPECT_EQ(host->video().shape, (platform::CursorShape{6, 7}));
  }
  // The documented starts hold, so the sixth row is really needed.
  EXPECT_EQ(judge::weekday_number(sys_days{year{2000} / January / 1}), 7);
  // A start on weekday 7 with 31 days is the one layout that reaches slot 35 and beyond, which is
  // picture row 7.
  EXPECT_EQ(judge::weekday_number(sys_days{year{1998} / August / 1}), 7);
}

TEST_F(CalendarTest, HolidaysRedAndTodayInverseWinningOverAHoliday) {
  // Places 0 to 9 select the standard holidays, and from place 10 on the user holidays in the
  // order of user_holidays.
  s.holiday_flags = std::string(26, 'N');
  s.holiday_flags[0] = 'Y';   // New Year's Day
  s.holiday_flags[9] = 'Y';   // Christmas Day
  s.holiday_flags[6] = 'Y';   // Thanksgiving Day
  s.holiday_flags[10] = 'Y';  // user 1: every 7 July
  s.holiday_flags[11] = 'Y';  // user 2: 15 December 1999 only
  s.user_holidays[0] = "07/07/**";
  s.user_holidays[1] = "12/15/99";
  s.user_holidays[2] = "12/16/99";  // not selected
  // Has to follow the assignments above, since the stored day-of-year keys are worked out from the
  // date texts.
  dates::derive_user_holidays(s);
  today = "12/25/99";

  const struct {
    const char* date;
    year_month ym;
    std::set<unsigned> red;
    unsigned today;
  } cases[] = {
      {"12/01/99", year{1999} / December, {15, 25}, 25},
      {"12/01/98", year{1998} / December, {25}, 0},  // today only in its own year
      {"01/01/00", year{2000} / January, {1}, 0},
      {"07/01/00", year{2000} / July, {7}, 0},
      {"07/01/89", year{1989} / July, {7}, 0},
      {"11/01/99", year{1999} / November, {25}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    show(c.date, 17, 45, 'D');
    EXPECT_TRUE(shows(expected(c.ym, true, c.red, c.today), 17, 45));
  }
}

TEST_F(CalendarTest, HolidayAndTodayWithColourOffGoThroughTheMap) {
  // The host still runs with its colour settings here, so the changed attributes below come from
  // the map and not from the monochrome setting.
  console::BUILD_ATTR_MAP(attr_map, false);
  s.holiday_flags[9] = 'Y';
  today = "12/24/99";
  show("12/01/99", 17, 45, 'D');
  SCOPED_TRACE(host->dump());
  EXPECT_TRUE(host->attrs_are(17, 53, 15, 0x0F));  // title band 0x0E
  EXPECT_TRUE(host->attrs_are(18, 46, 29, 0x70));  // weekday letters 0x30
  EXPECT_EQ(host->attr(17, 45), 0x0F);             // ground 0x0D
  EXPECT_EQ(host->attr(19, 47), 0x07);             // day cell 0x06
  // December 1999 starts on a Wednesday, so the 24th has slot 26: picture row 5 and column 22,
  // which is screen row 22 and column 67.
  EXPECT_EQ(host->text(22, 67, 6), "24  25");
  EXPECT_TRUE(host->attrs_are(22, 67, 2, 0x70));  // today
  EXPECT_TRUE(host->attrs_are(22, 71, 2, 0x0F));  // Christmas 0x0C
}

// Scrolling over the century boundary, in each format; the first month is
// the caller's, left as it is on the screen.
TEST_F(CalendarTest, ScrollsMonthByMonthOverTheCentury) {
  for (char f : {'A', 'E', 'I'}) {
    SCOPED_TRACE(f);
    start();
    s.date_format = f;
    today = judge::from_mdy("01/05/00", f);
    const std::string dec99 = judge::from_mdy("12/01/99", f);
    // Taken after start, which replaces the host; a reference from before it would dangle.
    HeadlessHost& h = *host;
    const auto expect = [&](year_month ym, unsigned today_day) {
      // The month and day are captured by value because the check runs during show, long after
      // this call has returned and its parameters are gone.
      return [&, ym, today_day] {
        EXPECT_TRUE(shows(expected(ym, true, {}, today_day, true), 17, 45));
        EXPECT_EQ(calendar_date, judge::text_of(ym / 1, f));
        EXPECT_TRUE(h.video().shape.hidden());
        EXPECT_EQ(h.video().cursor_row, 17);
        EXPECT_EQ(h.video().cursor_col, 46);
      };
    };
    h.check([&] {
      // Mode S does not draw: only the arrows appear on what was there.
      EXPECT_EQ(h.text(17, 45, 31), ".......\x1B...............\x1A.......") << h.dump();
      EXPECT_EQ(h.text(19, 45, 31), std::string(31, '.'));
    });
    // The steps go from December to January 2000 and back, then two months forward to February and
    // three back to November. The 5th is inverse only in January 2000, the month of today's date.
    h.key(key::Right).check(expect(year{2000} / January, 5));
    h.key(key::Left).check(expect(year{1999} / December, 0));
    h.key(key::Right).key(key::Right).check(expect(year{2000} / February, 0));
    h.key(key::Left).key(key::Left).key(key::Left).check(expect(year{1999} / November, 0));
    h.key(key::Esc);
    show(dec99, 17, 45, 'S');
    EXPECT_TRUE(h.script_done());
    EXPECT_TRUE(shows(expected(year{1999} / November, true, {}, 0), 17, 45));  // arrows gone
    EXPECT_EQ(calendar_date, judge::from_mdy("11/01/99", f));
    EXPECT_EQ(h.video().shape, (platform::CursorShape{6, 7}));
  }
}

TEST_F(CalendarTest, AnyOtherKeyEndsTheDialogueKeepingTheMonth) {
  for (platform::KeyCode k : {key::Enter, platform::KeyCode{'q'}, key::Up, key::F(5)}) {
    start();
    show("06/09/01", 17, 45, 'D');
    host->key(key::Right).key(k);
    // Passes the date left by the D call, so the scrolling starts from the month already on the
    // screen. Right then moves June to July, and the second key must end the dialogue without
    // moving again.
    show(calendar_date, 17, 45, 'S');
    EXPECT_TRUE(host->script_done());
    EXPECT_EQ(calendar_date, "07/01/01") << k;
    EXPECT_TRUE(shows(expected(year{2001} / July, true, {}, 0), 17, 45)) << k;
  }
}

}  // namespace
