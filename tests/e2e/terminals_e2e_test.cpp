// The programs in the terminals and locales the README names, read back
// through a terminal emulator: what each gets in bytes and on its screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/e2e/doorsign_session.h"
#include "tests/e2e/milepost_session.h"
#include "tracker/data/params.h"

namespace {

using namespace std::chrono_literals;

// Whether any SGR sequence of the output sets a colour.
bool sends_colour(const std::string& out) {
  for (std::size_t i = out.find("\x1b["); i != std::string::npos; i = out.find("\x1b[", i + 2)) {
    const std::size_t end = out.find_first_not_of("0123456789;:", i + 2);
    if (end == std::string::npos || out[end] != 'm') continue;
    const std::string params = out.substr(i + 2, end - i - 2);
    std::size_t p = 0;
    while (p <= params.size()) {
      const std::size_t q = std::min(params.find(';', p), params.size());
      const int v = q > p ? std::stoi(params.substr(p, q - p)) : 0;
      if ((v >= 30 && v <= 38) || (v >= 40 && v <= 48) || (v >= 90 && v <= 97) || (v >= 100 && v <= 107)) return true;
      p = q + 1;
    }
  }
  return false;
}

bool has_high_bytes(const std::string& out) {
  return std::any_of(out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

struct TerminalCase {
  const char* name;
  const char* term;  // nullptr: TERM unset
  const char* locale;
  bool no_color;
  // What must be seen.
  bool refused;
  bool utf8;         // UTF-8 bytes in the output (else none at all)
  bool colour;       // colour sequences (else none at all)
  const char* acs_on;  // the line-drawing set's switch, when frames go through it
};

void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }

class Terminals : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(Terminals, TheMasterMenuAsTheTerminalAndLocaleAllow) {
  const TerminalCase& c = GetParam();
  harness::TempDir folder;
  e2e::PtyOptions o = e2e::milepost_options(folder);
  if (c.term) o.env["TERM"] = c.term;
  else o.unset_env.push_back("TERM");
  o.env["LC_ALL"] = c.locale;
  if (c.no_color) o.env["NO_COLOR"] = "1";
  e2e::PtySession s({MILEPOST_PATH}, o);

  if (c.refused) {
    ASSERT_EQ(s.wait_exit(5s), 1) << s.dump();
    const std::string& out = s.transcript();
    EXPECT_NE(out.find("milepost: this terminal"), std::string::npos) << out;
    EXPECT_NE(out.find("cannot place the cursor"), std::string::npos) << out;
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << "the terminal was touched";
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    return;
  }
  ASSERT_TRUE(e2e::wait_for_master_menu(s)) << s.dump();
  EXPECT_EQ(s.text(8, 29, 22), "ACTIVITY UPDATE    - 1");
  // The double frame: itself in UTF-8, else the line-drawing set's corner.
  EXPECT_EQ(s.text(0, 0, 1), c.utf8 ? "\u2554" : "\u250C") << s.dump();
  EXPECT_EQ(s.text(0, 1, 1), c.utf8 ? "\u2550" : "\u2500");
  const std::string& out = s.transcript();
  EXPECT_EQ(has_high_bytes(out), c.utf8);
  EXPECT_EQ(sends_colour(out), c.colour);
  if (c.acs_on) {
    EXPECT_NE(out.find(c.acs_on), std::string::npos);
  }
  if (c.colour) {
    // Bright white on blue; with 8 colours the bright one is the dark one in bold.
    const e2e::Cell title = s.cell(2, 10);
    EXPECT_EQ(title.bg, 1);
    EXPECT_TRUE(title.fg == 15 || (title.fg == 7 && title.bold)) << title.fg;
  } else {
    // The menu's highlights still stand out: bold or inverse.
    const e2e::Cell menu = s.cell(2, 10);
    EXPECT_TRUE(menu.bold || menu.reverse) << s.dump();
  }
  s.send("\x1b");
  ASSERT_EQ(s.wait_exit(10s), 0) << s.dump();
  EXPECT_FALSE(s.alt_screen());
}

INSTANTIATE_TEST_SUITE_P(
    TermLocaleColour, Terminals,
    ::testing::Values(
        TerminalCase{"xterm256_utf8", "xterm-256color", "C.UTF-8", false, false, true, true, nullptr},
        TerminalCase{"xterm256_C", "xterm-256color", "C", false, false, false, true, "\x1b(0"},
        TerminalCase{"xterm_utf8_nocolor", "xterm", "C.UTF-8", true, false, true, false, nullptr},
        TerminalCase{"vt100_C", "vt100", "C", false, false, false, false, "\x0e"},
        TerminalCase{"vt220_utf8", "vt220", "C.UTF-8", false, false, true, false, nullptr},
        TerminalCase{"linux_C", "linux", "C", false, false, false, true, "\x0e"},
        TerminalCase{"linux_utf8_nocolor", "linux", "C.UTF-8", true, false, true, false, nullptr},
        TerminalCase{"screen_C", "screen", "C", false, false, false, true, "\x0e"},
        TerminalCase{"screen256_utf8", "screen-256color", "C.UTF-8", false, false, true, true, nullptr},
        TerminalCase{"tmux256_C_nocolor", "tmux-256color", "C", true, false, false, false, "\x0e"},
        TerminalCase{"rxvt_unicode_utf8", "rxvt-unicode-256color", "C.UTF-8", false, false, true, true, nullptr},
        TerminalCase{"unknown_is_xterm", "no-such-terminal", "C.UTF-8", false, false, true, true, nullptr},
        TerminalCase{"dumb", "dumb", "C.UTF-8", false, true, false, false, nullptr},
        // Entries the database has but ncurses will not set up: a printing
        // terminal and the generic "unknown" one, neither placing the cursor.
        TerminalCase{"hardcopy", "tty33", "C.UTF-8", false, true, false, false, nullptr},
        TerminalCase{"generic_unknown", "unknown", "C.UTF-8", false, true, false, false, nullptr},
        TerminalCase{"empty", "", "C.UTF-8", false, true, false, false, nullptr},
        TerminalCase{"unset", nullptr, "C.UTF-8", false, true, false, false, nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

// A person at a terminal without function keys: Esc and a digit, sent at
// once, on a screen of each program (a VT100 has no F5 to F10 at all).
TEST(EscDigit, F10HelpInTheTracker) {
  harness::TempDir folder;
  e2e::PtyOptions o = e2e::milepost_options(folder);
  o.env["TERM"] = "vt100";
  e2e::PtySession s({MILEPOST_PATH}, o);
  ASSERT_TRUE(e2e::wait_for_master_menu(s)) << s.dump();
  s.send("\x1b" "0");
  ASSERT_TRUE(s.wait_for_text(0, 0, "MILEPOST  -  HELP")) << s.dump();
  s.send("q");
  ASSERT_TRUE(e2e::wait_for_master_menu(s)) << s.dump();
  s.send("\x1b" "8");  // F8 leaves
  ASSERT_EQ(s.wait_exit(10s), 0) << s.dump();
}

// Two Esc before the digit give the Ctrl function key: save as on the grid.
TEST(EscDigit, TwoEscAndSevenSaveAsFromTheGrid) {
  harness::TempDir folder;
  tracker::PARAM_RECORD p;
  p.current_project = "DEMO.PJT";
  folder.write("MILEPOST.PRM", platform::dos_text(tracker::parameter_lines(p)));
  folder.write("DEMO.PJT", "   1Kick-off meeting         AJDS11/30/2611/30/2611/30/2611/30/26\r\n");
  e2e::PtyOptions o = e2e::milepost_options(folder);
  o.env["TERM"] = "vt100";
  e2e::PtySession s({MILEPOST_PATH}, o);
  ASSERT_TRUE(e2e::wait_for_master_menu(s)) << s.dump();
  s.send("1");
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(3).find("Kick-off meeting") != std::string::npos; }))
      << s.dump();
  s.send("\x1b\x1b" "7");
  ASSERT_TRUE(s.wait_for_text(21, 1, "New Filename:")) << s.dump();
}

TEST(EscDigit, F1TurnsTheReportGeneratorsDestination) {
  harness::TempDir folder;
  tracker::PARAM_RECORD p;
  p.current_project = "DEMO.PJT";
  folder.write("MILEPOST.PRM", platform::dos_text(tracker::parameter_lines(p)));
  e2e::PtyOptions o = e2e::milepost_options(folder);
  o.env["TERM"] = "vt100";
  e2e::PtySession s({MILEVIEW_PATH}, o);
  ASSERT_TRUE(s.wait_for_text(4, 33, "ad hoc REPORTS")) << s.dump();
  ASSERT_EQ(s.text(10, 2, 7), "PRINTER");
  s.send("\x1b" "1");
  ASSERT_TRUE(s.wait_for_text(10, 2, "DISK")) << s.dump();
  s.send("\x1b" "8");
  ASSERT_EQ(s.wait_exit(10s), 0) << s.dump();
}

TEST(EscDigit, F1SetsTheDoorSignsPassword) {
  harness::TempDir home;
  e2e::PtyOptions o = e2e::doorsign_options(home);
  o.env["TERM"] = "vt100";
  e2e::PtySession s({DOORSIGN_PATH}, o);
  ASSERT_TRUE(s.wait_until([&] { return e2e::doorsign_menu_shown(s); })) << s.dump();
  s.send("\x1b" "1");
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(16).find("PASSWORD:") != std::string::npos; })) << s.dump();
}

}  // namespace

namespace {

// A tmux window of 25 rows leaves the pane 24: the message names the size
// and how to gain the row.
TEST(SmallTerminal, InsideTmuxTheMessageSaysHowToGainTheRow) {
  harness::TempDir folder;
  for (const bool tmux : {false, true}) {
    e2e::PtyOptions o = e2e::milepost_options(folder);
    o.rows = 24;
    if (tmux) o.env["TMUX"] = "/tmp/tmux-0/default,1,0";
    else o.unset_env.push_back("TMUX");
    e2e::PtySession s({MILEPOST_PATH}, o);
    ASSERT_TRUE(s.wait_for_text(1, 0, "this window has 80 x 24.")) << s.dump();
    s.pump(200ms);
    const bool hint = s.dump().find("tmux set status off") != std::string::npos;
    EXPECT_EQ(hint, tmux) << s.dump();
    s.resize(25, 80);
    ASSERT_TRUE(e2e::wait_for_master_menu(s)) << s.dump();
    s.send("\x1b");
    ASSERT_EQ(s.wait_exit(10s), 0) << s.dump();
  }
}

}  // namespace

namespace {

// Monochrome: what colour alone told apart must still show. The Gantt
// chart's gun sights (black on cyan) come out inverse across the chart.
TEST(Monochrome, TheGunSightsStayVisible) {
  harness::TempDir folder;
  e2e::copy_sample(folder);
  e2e::PtyOptions o = e2e::milepost_options(folder);
  o.env["NO_COLOR"] = "1";
  e2e::PtySession s({MILEPOST_PATH}, o);
  ASSERT_TRUE(e2e::wait_for_master_menu(s)) << s.dump();
  s.send("3");
  ASSERT_TRUE(s.wait_for_text(2, 31, " GANTT SELECTIONS ", 10s)) << s.dump();
  s.send("1");
  ASSERT_TRUE(s.wait_for_text(2, 32, "GANTT PARAMETERS")) << s.dump();
  s.send(e2e::keys::kF1);
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(2).find("NOVEMBER '26") != std::string::npos; })) << s.dump();
  const bool before = s.cell(14, 20).reverse;
  s.send(e2e::keys::kF5);  // the sights: row 14 from column 15, column 46 from row 6
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(24).find("-MOVE SIGHTS") != std::string::npos; })) << s.dump();
  ASSERT_TRUE(s.wait_until([&] { return s.cell(14, 20).reverse != before; })) << s.dump();
  for (int col : {15, 30, 60, 77}) EXPECT_TRUE(s.cell(14, col).reverse || s.cell(14, col).bold) << col;
  for (int row : {6, 10, 20, 22}) EXPECT_TRUE(s.cell(row, 46).reverse) << row;
  EXPECT_FALSE(sends_colour(s.transcript()));
}

}  // namespace
