/*
 * Checks the console's screen, printer, clock and keyboard operations against a headless host.
 * Most tests call the console and then read cells, attributes and the cursor back from the host.
 * Time is the host's own, set or advanced by the script, so the waiting tests can compare exact
 * times and count how often the keyboard was asked.
 */
#include <gtest/gtest.h>

#include "console/screen.h"
#include "tests/harness/headless_host.h"

namespace {

using harness::HeadlessHost;
using harness::TempDir;
namespace key = platform::key;

// The order of the members matters: the host is built on the directory and the console on the
// host.
struct ScreenTest : ::testing::Test {
  TempDir dir;
  HeadlessHost host{dir.path()};
  console::Console con{host};
};

// The smallest boxes: with two rows the corner lines touch and no side is drawn, with two columns
// the corners touch and no horizontal run is drawn. Row 4 must stay blank above the second box.
TEST_F(ScreenTest, BoxOfTwoRowsHasNoSidesAndOfTwoColumnsNoRuns) {
  con.CLEAR_WINDOW(0x07, 0, 0, 24, 79);
  con.DRAW_BOX(2, 10, 3, 20, 1);  // two rows high
  EXPECT_EQ(host.text(2, 10, 11), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF") << host.dump();
  EXPECT_EQ(host.text(3, 10, 11), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
  con.DRAW_BOX(5, 30, 9, 31, 4);  // two columns wide
  EXPECT_EQ(host.text(5, 30, 2), "\xC9\xBB");
  EXPECT_EQ(host.text(7, 30, 2), "\xBA\xBA");
  EXPECT_EQ(host.text(9, 30, 2), "\xC8\xBC");
  EXPECT_EQ(host.text(4, 30, 2), "  ");
}

// Each string lists top left, top right, bottom left, bottom right, horizontal and vertical. Style
// 7 is expected to look like style 4. The boxes share one place, as each overwrites all the cells
// that are read.
TEST_F(ScreenTest, BoxStylesUseTheirCharacters) {
  const struct {
    int style;
    const char* corners_and_lines;
  } cases[] = {{1, "\xDA\xBF\xC0\xD9\xC4\xB3"}, {2, "\xD5\xB8\xD4\xBE\xCD\xB3"}, {3, "\xD6\xB7\xD3\xBD\xC4\xBA"},
               {4, "\xC9\xBB\xC8\xBC\xCD\xBA"}, {7, "\xC9\xBB\xC8\xBC\xCD\xBA"}};
  for (const auto& c : cases) {
    con.DRAW_BOX(0, 0, 2, 2, c.style);
    const std::string got{static_cast<char>(host.ch(0, 0)), static_cast<char>(host.ch(0, 2)),
                          static_cast<char>(host.ch(2, 0)), static_cast<char>(host.ch(2, 2)),
                          static_cast<char>(host.ch(0, 1)), static_cast<char>(host.ch(1, 0))};
    EXPECT_EQ(got, c.corners_and_lines) << "style " << c.style;
  }
}

TEST_F(ScreenTest, FillLeavesCursorTopLeftAndCharactersTakeTheAttribute) {
  con.FILL_WINDOW(0x1E, 3, 4, 5, 9, 'x');
  EXPECT_EQ(host.video().cursor_row, 3);
  EXPECT_EQ(host.video().cursor_col, 4);
  // Reads one cell beyond each side of columns 4 to 9, so a fill that is too wide would show.
  EXPECT_EQ(host.text(4, 3, 8), " xxxxxx ");
  EXPECT_TRUE(host.attrs_are(5, 4, 6, 0x1E));
  EXPECT_EQ(host.attr(5, 10), 0x07);
  con.WRITE_AT(4, 5, "AB");  // writing keeps the attributes
  EXPECT_TRUE(host.attrs_are(4, 4, 6, 0x1E));
  EXPECT_EQ(host.video().cursor_col, 7);
}

TEST_F(ScreenTest, SetAttrRefusesWindowsBeyondTheScreen) {
  const struct {
    int top, left, bottom, right;
    bool painted;
  } cases[] = {{0, 0, 24, 79, true},  {0, 0, 25, 79, false}, {0, 0, 24, 80, false}, {10, 0, 10, 80, false},
               {-1, 0, 23, 79, false}, {24, 79, 24, 79, true}, {5, -1, 5, 10, false}};
  for (const auto& c : cases) {
    con.CLEAR_WINDOW(0x07, 0, 0, 24, 79);
    con.SET_ATTR(0x4E, c.top, c.left, c.bottom, c.right);
    // Negative corners are moved to 0 so that the probe stays on the screen.
    const int probe_row = std::max(c.top, 0), probe_col = std::max(c.left, 0);
    EXPECT_EQ(host.attr(probe_row, probe_col) == 0x4E, c.painted)
        << c.top << "," << c.left << "," << c.bottom << "," << c.right;
    // A refused window must not be painted even in part, so the whole screen is checked and not
    // just the probe.
    if (!c.painted) {
      for (int r = 0; r < 25; ++r) ASSERT_TRUE(host.attrs_are(r, 0, 80, 0x07)) << "row " << r;
    }
  }
}

// Rows 0 to 4 start as a to e. Up by two gives c, d, e and two blank rows in the new attribute;
// down by one then gives a blank row above c. A count of 0 clears the window.
TEST_F(ScreenTest, ScrollMovesLinesAndZeroLinesBlanksTheWindow) {
  for (int r = 0; r < 5; ++r) con.WRITE_AT(r, 0, std::string(1, static_cast<char>('a' + r)));
  con.SCROLL_UP(0x70, 2, 0, 0, 4, 0);
  EXPECT_EQ(host.text(0, 0, 1) + host.text(1, 0, 1) + host.text(2, 0, 1) + host.text(3, 0, 1), "cde ");
  EXPECT_EQ(host.attr(4, 0), 0x70);
  con.SCROLL_DOWN(0x07, 1, 0, 0, 4, 0);
  EXPECT_EQ(host.text(0, 0, 1) + host.text(1, 0, 1), " c");
  con.SCROLL_UP(0x1F, 0, 0, 0, 4, 0);
  for (int r = 0; r < 5; ++r) EXPECT_EQ(host.text(r, 0, 1), " ");
}

// The cursor is saved where WRITE_AT left it, at column 20 + 5 = 25, and moved away before the
// restore.
TEST_F(ScreenTest, SavedScreenComesBackWithItsCursor) {
  con.WRITE_AT(10, 20, "saved");
  con.SAVE_SCREEN(1);
  con.CLEAR_WINDOW(0x4F, 0, 0, 24, 79);
  con.SET_CURSOR(0, 0);
  con.RESTORE_SCREEN(1);
  EXPECT_EQ(host.text(10, 20, 5), "saved");
  EXPECT_EQ(host.attr(10, 20), 0x07);
  EXPECT_EQ(host.video().cursor_row, 10);
  EXPECT_EQ(host.video().cursor_col, 25);
}

// F1 to F10 count from 1, with Shift from 11, with Ctrl from 21 and with Alt from 31, so Ctrl-F7
// is 27. Other keys give 0.
TEST(FunctionKeys, NumbersOfKeys) {
  const struct {
    platform::KeyCode k;
    int n;
  } cases[] = {{'a', 0},          {key::F(1), 1},     {key::F(10), 10},   {key::ShiftF(1), 11}, {key::CtrlF(7), 27},
               {key::AltF(10), 40}, {key::Home, 0},   {key::ShiftTab, 0}, {0x3B41, 0},         {key::AltF(1), 31}};
  for (const auto& c : cases) EXPECT_EQ(console::Console::FKEY_NUMBER(c.k), c.n) << std::hex << c.k;
}

TEST_F(ScreenTest, PrinterReadyComparesWithTheExpectedCode) {
  platform::Settings s = harness::headless_settings(dir.path());
  s.printers[1].clear();  // LPT2 not connected
  HeadlessHost h2(dir.path(), s);
  console::Console c2(h2);
  // With 0 no code is expected yet, and the call stores the one it finds. It is set back to 0
  // before the second printer is asked.
  std::uint16_t status = 0;
  EXPECT_TRUE(c2.PRINTER_READY(0, status));
  EXPECT_EQ(status & 0xFF, 0x90);
  status = 0;
  EXPECT_FALSE(c2.PRINTER_READY(1, status));
  status = 0x90;  // a learned code is compared exactly
  EXPECT_TRUE(c2.PRINTER_READY(0, status));
  status = 0xD0;
  EXPECT_FALSE(c2.PRINTER_READY(0, status));
}

// Seconds carry into minutes and hours, and midnight wraps to 00:00:00. The last case shows that
// parts padded with blanks are read, and that the result is padded with zeros.
TEST(TimeText, AddingSecondsCarries) {
  const struct {
    const char* now;
    int n;
    const char* target;
  } cases[] = {{"10:00:00", 2, "10:00:02"}, {"10:00:59", 1, "10:01:00"}, {"10:59:58", 2, "11:00:00"},
               {"23:59:59", 1, "00:00:00"}, {" 9: 5: 7", 1, "09:05:08"}};
  for (const auto& c : cases) EXPECT_EQ(console::add_seconds_to_time_text(c.now, c.n), c.target) << c.now;
}

TEST_F(ScreenTest, WaitSecondsWaitsOnTheClockAndEndsAtOnceNearMidnight) {
  host.set_time(2026, 12, 22, 10, 0, 0);
  const auto start = host.elapsed_us();
  con.WAIT_SECONDS(2);
  // The wait may overrun the two seconds, but by less than a tenth.
  EXPECT_GE(host.elapsed_us() - start, 2'000'000);
  EXPECT_LT(host.elapsed_us() - start, 2'100'000);
  host.set_time(2026, 12, 22, 23, 59, 59);
  const auto before = host.elapsed_us();
  con.WAIT_SECONDS(2);  // the target 00:00:01 compares below the current text
  EXPECT_EQ(host.elapsed_us(), before);
}

// A screen that waits for a key blocks on the keyboard: ten minutes of
// nobody typing are one wait, not a poll every millisecond. A wait for a key
// or a deadline leaves the key for the next poll.
TEST_F(ScreenTest, WaitingForAKeyBlocksInsteadOfPolling) {
  host.idle_ms(600'000).key('x');
  EXPECT_EQ(con.WAIT_KEY(), 'x');
  // Ten minutes pass on the host's clock, yet polls and waits together may not exceed three.
  EXPECT_LE(host.polls() + host.waits(), 3);
  EXPECT_GE(host.elapsed_us(), 600'000'000);

  host.idle_ms(50).key('y');
  const std::int64_t now = host.monotonic_us();
  EXPECT_FALSE(host.wait_for_key(now + 20'000));  // the deadline comes first
  EXPECT_EQ(host.monotonic_us(), now + 20'000);
  // The key comes 50 ms after now, so the wait ends there and not at its deadline of one second.
  // POLL_KEY then still finds the y.
  EXPECT_TRUE(host.wait_for_key(now + 1'000'000));
  EXPECT_EQ(host.monotonic_us(), now + 50'000);
  EXPECT_EQ(con.POLL_KEY(), 'y');
}

// The backspace only moves left, so X replaces the c. Output starts on row 23, and the second line
// end, on the bottom row, scrolls everything up by one: the first line ends on row 22.
TEST_F(ScreenTest, ConsoleDeviceWritesLikeATeletype) {
  int err = -1;
  auto out = con.open_output("con", err);
  ASSERT_EQ(err, 0);
  con.SET_CURSOR(23, 0);
  out->write("abc\bX\r\nline two\r\nthird");
  EXPECT_EQ(host.text(22, 0, 3), "abX") << host.dump();  // scrolled up by one
  EXPECT_EQ(host.text(23, 0, 8), "line two");
  EXPECT_EQ(host.text(24, 0, 5), "third");
  EXPECT_EQ(host.video().cursor_col, 5);
}

// Each call returns the state it found. The one with 2 finds the flag on and leaves it on, as the
// last call shows before it turns it off.
TEST_F(ScreenTest, NumLockIsKeptAsAFlag) {
  host.num_lock = false;
  EXPECT_EQ(con.SET_NUM_LOCK(1), 0);
  EXPECT_EQ(con.SET_NUM_LOCK(2), 1);
  EXPECT_EQ(con.SET_NUM_LOCK(0), 1);
  EXPECT_FALSE(host.num_lock);
}

}  // namespace
