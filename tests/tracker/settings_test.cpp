/*
 * Tests the parameter screen SELECT_HOLIDAYS, the small editors it works with and the functions
 * that tidy what is typed there. The screen tests queue keys and checks on a headless host, then
 * run the screen, which plays them in order; settings are read straight from the tracker's
 * parameters, while the screen is open or after it ends. A run starts with the pointer on the
 * first holiday but with the parameters the last run left. The tests at the end go through
 * run_milepost instead, so that settings pass through MILEPOST.PRM on disk and project files come
 * into play.
 */
#include <gtest/gtest.h>

#include "dates/calendar.h"
#include "tests/harness/headless_host.h"
#include "tests/tracker/screen_fixture.h"
#include "tracker/data/tasks.h"
#include "tracker/mastermenu.h"
#include "tracker/select.h"
#include "tracker/settings.h"

namespace {

using harness::HeadlessHost;
using platform::KeyCode;
namespace key = platform::key;

// Keys by letter: U D L R up, down, left, right; E Enter; T Tab; B Shift-Tab.
std::vector<KeyCode> moves(std::string_view path) {
  // An unknown letter fails the test and adds no key, so a mistyped path is reported.
  std::vector<KeyCode> keys;
  for (char c : path) {
    switch (c) {
      case 'U': keys.push_back(key::Up); break;
      case 'D': keys.push_back(key::Down); break;
      case 'L': keys.push_back(key::Left); break;
      case 'R': keys.push_back(key::Right); break;
      case 'E': keys.push_back(key::Enter); break;
      case 'T': keys.push_back(key::Tab); break;
      case 'B': keys.push_back(key::ShiftTab); break;
      default: ADD_FAILURE() << "no key for " << c;
    }
  }
  return keys;
}

// keys() takes the letters of moves(), while h().keys() types its text as it stands: keys("D")
// presses Down, h().keys("D") types a D. Both add to the same script, which run() plays.
struct SettingsScreen : screen_test::TrackerScreen {
  void SetUp() override { start(); }
  // Also called by a test that has changed `settings`, since they are handed to the host when it
  // is built. The tracker is replaced here, so a reference taken from p() or d() before a second
  // start() no longer holds. The date set is the one the menu checks look for.
  void start() {
    open_tracker(2026, 12, 22, 9, 30);
    tracker::derive_parameters(t->params, host->now());
  }
  tracker::PARAM_RECORD& p() { return t->params; }
  auto& d() { return t->params.date_settings; }
  void keys(std::string_view path) {
    for (KeyCode k : moves(path)) h().key(k);
  }
  // Running out of keys while the screen still wants one throws ScriptEnded; that and unused keys
  // both fail the test. A script must therefore end with the key that closes the screen.
  template <typename F>
  void run(F&& screen) {
    try {
      screen();
    } catch (const harness::ScriptEnded&) {
      ADD_FAILURE() << "the screen did not return\n" << h().dump();
    }
    EXPECT_TRUE(h().script_done()) << "keys left over";
  }
  void run() {
    run([&] { tracker::SELECT_HOLIDAYS(*t); });
  }

  // Where the pointer stands: "H<row>.<column>" for a holiday cell, W work
  // days, F format, N network, P port, S size, L lines, C compress and O
  // normal codes, D alternate drive, T the report-heading editor.
  std::string pointer() const {
    // The heading editor opens as soon as the pointer gets to row 22 and is known by its own text.
    // Otherwise the places where a pointer can stand are searched for the arrow 0x1A. Anything but
    // exactly one arrow gives ? and the count, which equals no expected value: an old arrow not
    // erased shows up as ?2.
    const HeadlessHost& s = *host;
    if (s.text(4, 9, 20) == "TEXT REPORT HEADING:") return "T";
    std::vector<std::string> found;
    auto at = [&](int r, int c, std::string name) {
      if (s.ch(r, c) == 0x1A) found.push_back(name);
    };
    for (int r = 3; r <= 7; ++r)
      for (int c : {1, 23, 45, 57, 69}) at(r, c, "H" + std::to_string(r) + "." + std::to_string(c));
    at(9, 15, "W");
    at(12, 1, "F");
    at(12, 47, "N");
    at(14, 4, "P");
    at(15, 4, "S");
    at(16, 4, "L");
    at(15, 42, "C");
    at(16, 42, "O");
    at(19, 9, "D");
    at(22, 5, "T");
    return found.size() == 1 ? found[0] : "?" + std::to_string(found.size());
  }
  // 1 holiday prompt, 2 work-day prompt, 0 none.
  int prompt() const {
    // A row 1 that is neither prompt nor blank, such as the remains of one, gives -1, which no
    // case expects.
    if (host->text(1, 21, 38) == "  *  PRESS 'S' TO SELECT HOLIDAY:  *  ") return 1;
    if (host->text(1, 20, 39) == "  *  PRESS 'S' TO SELECT WORK DAY:  *  ") return 2;
    return host->row_text(1) == std::string(80, ' ') ? 0 : -1;
  }
  bool cursor_shown() const { return host->screen().shape == platform::CursorShape{6, 7}; }
};

TEST_F(SettingsScreen, LayoutCellForCell) {
  d().user_holidays[0] = "07/04/**";
  d().holiday_flags[0] = 'Y';
  // Flags 0 to 9 belong to the ten built-in holidays and those from 10 on to the user's own, so
  // flag 10 goes with user_holidays[0].
  d().holiday_flags[10] = 'Y';
  p().compress_codes = "015 000 000 000 000 000";
  p().alternate_drive = "B:";
  h().check([&] {
    SCOPED_TRACE(h().dump());
    const HeadlessHost& s = h();
    EXPECT_EQ(s.text(0, 32, 16), " SET PARAMETERS ");
    EXPECT_EQ(s.text(1, 21, 38), "  *  PRESS 'S' TO SELECT HOLIDAY:  *  ");
    EXPECT_EQ(s.text(2, 0, 80), "\xC9" + std::string(78, '\xCD') + "\xBB");
    for (int row : {8, 11, 13, 17, 21}) EXPECT_EQ(s.ch(row, 0), 0xC7) << row;
    EXPECT_EQ(s.ch(12, 46), 0xB3);
    EXPECT_EQ(s.ch(11, 46), 0xC2);
    EXPECT_EQ(s.ch(15, 40), 0xB3);
    EXPECT_EQ(s.text(3, 2, 14), "NEW YEAR'S DAY");
    EXPECT_EQ(s.text(7, 2, 9), "LABOR DAY");
    EXPECT_EQ(s.text(5, 24, 19), "THANKSGIVING FRIDAY");
    EXPECT_EQ(s.text(3, 46, 8), "07/04/**");
    EXPECT_EQ(s.text(7, 70, 8), "  /  /  ");
    EXPECT_EQ(s.text(9, 17, 45), "WORK DAYS - SUN  MON  TUE  WED  THU  FRI  SAT");
    EXPECT_EQ(s.text(12, 2, 42), "DATE FORMAT - MM/DD/YY  DD/MM/YY  YY/MM/DD");
    EXPECT_EQ(s.text(12, 49, 28), "ARE YOU ON A NETWORK? NO YES");
    EXPECT_EQ(s.text(14, 6, 29), "PRINTER PORT - LPT1 LPT2 LPT3");
    EXPECT_EQ(s.text(14, 48, 18), "     PRINTER CODES");
    EXPECT_EQ(s.text(15, 6, 26), "PRINTER SIZE - NARROW WIDE");
    EXPECT_EQ(s.text(15, 44, 34), "COMPRESS - 015 000 000 000 000 000");
    EXPECT_EQ(s.text(16, 6, 20), "LINES/PAGE   - 60 66");
    EXPECT_EQ(s.text(16, 44, 34), "NORMAL   - 000 000 000 000 000 000");
    EXPECT_EQ(s.text(19, 11, 20), "ALTERNATE DRIVE - B:");
    EXPECT_EQ(s.text(22, 7, 49), "MOVE POINTER HERE TO MODIFY YOUR REPORT HEADINGS.");
    EXPECT_EQ(s.text(24, 1, 32), "F1-SET PRT CODE   F2-SET HOLIDAY");
    EXPECT_EQ(s.text(24, 60, 19), "F8-EXIT    F10-HELP");
    // The current choices: holiday 1 and user holiday 1, Monday to Friday,
    // MM/DD/YY, no network, LPT1, narrow, 66 lines.
    EXPECT_TRUE(s.attrs_are(3, 2, 19, 0x70));
    EXPECT_TRUE(s.attrs_are(4, 2, 19, 0x07));
    EXPECT_TRUE(s.attrs_are(3, 46, 8, 0x70));
    EXPECT_TRUE(s.attrs_are(3, 58, 8, 0x07));
    EXPECT_TRUE(s.attrs_are(9, 28, 5, 0x07));
    // Each day takes five cells from column 28, so Monday to Friday are the 25 cells from 33. The
    // arrow below stands under a day's middle cell, 35 for Monday.
    EXPECT_TRUE(s.attrs_are(9, 33, 25, 0x70));
    EXPECT_TRUE(s.attrs_are(9, 58, 5, 0x07));
    EXPECT_TRUE(s.attrs_are(12, 15, 10, 0x70));
    EXPECT_TRUE(s.attrs_are(12, 25, 20, 0x07));
    EXPECT_TRUE(s.attrs_are(12, 71, 2, 0x70));
    EXPECT_TRUE(s.attrs_are(12, 74, 3, 0x07));
    EXPECT_TRUE(s.attrs_are(14, 21, 4, 0x70));
    EXPECT_TRUE(s.attrs_are(14, 26, 4, 0x07));
    EXPECT_TRUE(s.attrs_are(15, 21, 6, 0x70));
    EXPECT_TRUE(s.attrs_are(15, 28, 4, 0x07));
    EXPECT_TRUE(s.attrs_are(16, 21, 2, 0x07));
    EXPECT_TRUE(s.attrs_are(16, 24, 2, 0x70));
    // The pointer, the hidden F2 label, the hidden cursor.
    EXPECT_EQ(pointer(), "H3.1");
    EXPECT_EQ(s.attr(3, 1), 0x0D);
    // Black on black: the F2 label is in the screen's text, as checked above, but cannot be seen
    // until the pointer is on a user holiday.
    EXPECT_TRUE(s.attrs_are(24, 19, 14, 0x00));
    EXPECT_FALSE(cursor_shown());
  });
  keys("TT");
  h().check([&] {
    EXPECT_TRUE(h().attrs_are(24, 19, 14, 0x0A));  // F2 is offered on a user holiday
    EXPECT_EQ(pointer(), "H3.45");
  });
  keys("DDDDDR");
  h().check([&] {
    EXPECT_EQ(pointer(), "W");
    EXPECT_EQ(h().ch(10, 35), 0x18);  // under MON
    EXPECT_EQ(h().ch(10, 30), ' ');
  });
  h().key(key::Esc);
  run();
}

TEST_F(SettingsScreen, PointerTable) {
  // Down from the start visits rows 4 to 7, then W, F, P, S, L, D and T, so the Ds in a path tell
  // where it leads: seven reach the printer port. Code cells run from column 55 to 77 in groups of
  // three, and the cursor skips the blank between: from 57 Right goes to 59. Shift-Tab from the
  // port lands on the third group, at 63; eleven Rights reach 77 and the twelfth stays there.
  const struct {
    std::string_view path;
    char key;
    std::string to;
    int prompt;
    int cursor_col;  // for the code fields
  } cases[] = {
      {"", 'U', "T", 0, 0},                {"D", 'U', "H3.1", 1, 0},          {"", 'D', "H4.1", 1, 0},
      {"DDDD", 'D', "W", 2, 0},            {"DDDD", 'E', "W", 2, 0},          {"", 'T', "H3.23", 1, 0},
      {"TTTT", 'T', "H3.1", 1, 0},         {"", 'B', "H3.69", 1, 0},          {"", 'L', "H3.69", 1, 0},
      {"", 'R', "H3.23", 1, 0},            {"DDDDD", 'U', "H7.1", 1, 0},      {"DDDDD", 'D', "F", 0, 0},
      {"DDDDD", 'E', "F", 0, 0},           {"DDDDD", 'T', "W", 2, 0},         {"DDDDDD", 'U', "W", 2, 0},
      {"DDDDDD", 'D', "P", 0, 0},          {"DDDDDD", 'E', "N", 0, 0},        {"DDDDDD", 'T', "N", 0, 0},
      {"DDDDDD", 'B', "N", 0, 0},          {"DDDDDDE", 'U', "W", 2, 0},       {"DDDDDDE", 'D', "C", 0, 55},
      {"DDDDDDE", 'E', "P", 0, 0},         {"DDDDDDE", 'T', "F", 0, 0},       {"DDDDDDD", 'U', "F", 0, 0},
      {"DDDDDDD", 'D', "S", 0, 0},         {"DDDDDDD", 'E', "S", 0, 0},       {"DDDDDDD", 'T', "C", 0, 55},
      {"DDDDDDD", 'B', "C", 0, 63},        {"DDDDDDDD", 'U', "P", 0, 0},      {"DDDDDDDD", 'D', "L", 0, 0},
      {"DDDDDDDD", 'T', "C", 0, 55},       {"DDDDDDDD", 'B', "C", 0, 55},     {"DDDDDDDDD", 'U', "S", 0, 0},
      {"DDDDDDDDD", 'D', "D", 0, 0},       {"DDDDDDDDD", 'E', "C", 0, 55},    {"DDDDDDDDD", 'T', "O", 0, 55},
      {"DDDDDDDT", 'U', "N", 0, 0},        {"DDDDDDDT", 'D', "O", 0, 55},     {"DDDDDDDT", 'E', "O", 0, 55},
      {"DDDDDDDT", 'T', "S", 0, 0},        {"DDDDDDDT", 'B', "S", 0, 0},      {"DDDDDDDT", 'R', "C", 0, 56},
      {"DDDDDDDTRR", 'R', "C", 0, 59},     {"DDDDDDDTRR", 'L', "C", 0, 56},   {"DDDDDDDT", 'L', "C", 0, 55},
      {"DDDDDDDBRRRRRRRRRRR", 'R', "C", 0, 77}, {"DDDDDDDTD", 'U', "C", 0, 55}, {"DDDDDDDTD", 'D', "D", 0, 0},
      {"DDDDDDDTD", 'E', "D", 0, 0},       {"DDDDDDDTD", 'T', "L", 0, 0},     {"DDDDDDDDDD", 'U', "L", 0, 0},
      {"DDDDDDDDDD", 'D', "T", 0, 0},      {"DDDDDDDDDD", 'E', "T", 0, 0},    {"DDDDDDDDDDD", 'U', "D", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " then " + c.key + " -> " + c.to);
    keys(c.path);
    keys(std::string(1, c.key));
    h().check([&] {
      SCOPED_TRACE(h().dump());
      EXPECT_EQ(pointer(), c.to);
      EXPECT_EQ(prompt(), c.prompt);
      if (c.to == "C" || c.to == "O") {
        EXPECT_TRUE(cursor_shown());
        EXPECT_EQ(h().screen().cursor_row, c.to == "C" ? 15 : 16);
        EXPECT_EQ(h().screen().cursor_col, c.cursor_col);
      } else if (c.to == "D") {  // the drive editor runs
        EXPECT_TRUE(cursor_shown());
        EXPECT_EQ(h().screen().cursor_row, 19);
        EXPECT_EQ(h().screen().cursor_col, 29);
      } else if (c.to == "T") {  // the heading editor runs on its first field
        EXPECT_EQ(h().screen().cursor_row, 4);
        EXPECT_EQ(h().screen().cursor_col, 29);
      } else {
        EXPECT_FALSE(cursor_shown());
      }
    });
    h().key(key::Esc);
    if (c.to == "T") h().key(key::Esc);  // the heading editor, then the drive editor
    run();
  }
}

TEST_F(SettingsScreen, NoWorkDayHoldsThePointer) {
  keys("DDDDD");
  // Right comes before S, so Sunday, already off, is passed over and the marker ends on Friday.
  for (int i = 0; i < 5; ++i) {  // Monday to Friday off
    keys("R");
    h().key('S');
  }
  auto refused = [&] {
    h().check([&] {
      SCOPED_TRACE(h().dump());
      EXPECT_EQ(pointer(), "W");
      EXPECT_EQ(h().text(24, 26, 28), "ERROR - NO WORK DAYS DEFINED");
      EXPECT_TRUE(h().attrs_are(24, 26, 7, 0x8C));
      EXPECT_TRUE(h().attrs_are(24, 33, 47, 0x0C));
      EXPECT_TRUE(h().attrs_are(24, 20, 6, 0x0C));
    });
  };
  // F8 and Esc have to be refused like the moves, or the screen could end with a week that has no
  // work day.
  for (KeyCode k : {key::Down, key::Up, key::Enter, key::F(8), key::Esc}) {
    h().key(k);
    refused();
  }
  h().key('s');  // Friday again; the key line comes back
  h().check([&] {
    EXPECT_EQ(h().text(24, 1, 32), "F1-SET PRT CODE   F2-SET HOLIDAY") << h().dump();
    EXPECT_TRUE(h().attrs_are(9, 53, 5, 0x70));
  });
  keys("D");
  h().check([&] { EXPECT_EQ(pointer(), "F"); });
  h().key(key::Esc);
  run();
  EXPECT_EQ(d().work_days, "NNNNNYN");
}

TEST_F(SettingsScreen, CodeGroupsAbove255AreResetAndHoldTheCursor) {
  // The codes are checked when a key such as Right, Tab, Down or F8 follows, not while digits are
  // typed. After 999 the cursor has passed the blank to 59; Right then resets the group to 000 and
  // does not move, while after 255 it goes on to 60. The seven digits 0009990 fill two groups and
  // one cell of the third, so the cursor waits at 64. 255 is the highest value that passes.
  const struct {
    std::string typed;
    KeyCode key;
    std::string shown;
    std::string at;
    int cursor_col;
  } cases[] = {
      {"999", key::Right, "000 000 000 000 000 000", "C", 59},
      {"256", key::Down, "000 000 000 000 000 000", "C", 59},
      {"300", key::F(8), "000 000 000 000 000 000", "C", 59},
      {"0009990", key::Tab, "000 000 000 000 000 000", "C", 64},
      {"255", key::Right, "255 000 000 000 000 000", "C", 60},
      {"255", key::Down, "255 000 000 000 000 000", "O", 55},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Edits stay in the parameters after a run, so each round starts from the defaults.
    p().compress_codes = std::string(tracker::DEFAULT_CODES);
    keys("DDDDDDDT");
    h().keys(c.typed).key(c.key);
    h().check([&] {
      SCOPED_TRACE(h().dump());
      EXPECT_EQ(pointer(), c.at);
      EXPECT_EQ(h().text(15, 55, 23), c.shown);
      EXPECT_EQ(h().screen().cursor_col, c.cursor_col);
    });
    h().key(key::Esc);
    run();
    EXPECT_EQ(p().compress_codes, c.shown);
  }
}

TEST_F(SettingsScreen, CodeFieldsKeepTheirOwnValues) {
  p().compress_codes = "001 000 000 000 000 000";
  p().normal_codes = "27 15";  // a hand-edited value
  h().check([&] { EXPECT_EQ(h().text(16, 55, 23), "027 015 000 000 000 000"); });
  keys("DDDDDDDTD");  // the normal codes, then back to the printer port
  h().check([&] { EXPECT_EQ(h().text(16, 55, 23), "027 015 000 000 000 000"); });
  // Typing goes over the digits and skips the blank: 127 replaces 027, then 02 covers the first
  // two digits of 015 and leaves 025.
  h().keys("12702");  // over 027 015
  // Tab goes to the lines per page and two Ups to the port. Shift-Tab from there enters the
  // compress codes at their third group, so the 1 typed next turns that 000 into 100. If the field
  // still held the normal codes, they would end up in compress_codes.
  keys("TUU");
  keys("B");  // Shift-Tab from the port loads the compress codes first
  h().keys("1");
  keys("D");
  h().key(key::Esc);
  run();
  EXPECT_EQ(p().normal_codes, "127 025 000 000 000 000");
  EXPECT_EQ(p().compress_codes, "001 000 100 000 000 000");
}

TEST_F(SettingsScreen, OptionsCycleAndTakeEffect) {
  // Values no option offers, as from a hand-edited file.
  p().printer_width = 'X';
  p().network = 'Q';
  d().date_format = 'Z';
  h().check([&] {
    EXPECT_TRUE(h().attrs_are(15, 21, 6, 0x70));  // shown as narrow
    EXPECT_TRUE(h().attrs_are(12, 71, 2, 0x70));  // as NO
    EXPECT_TRUE(h().attrs_are(12, 15, 10, 0x70)); // as MM/DD/YY
  });
  // A value that no option offers counts as the first option, the one shown, so Right goes on from
  // MM/DD/YY to DD/MM/YY.
  keys("DDDDDD");
  keys("R");
  h().check([&] { EXPECT_TRUE(h().attrs_are(12, 25, 10, 0x70)); });
  keys("R");
  h().check([&] {
    EXPECT_TRUE(h().attrs_are(12, 35, 10, 0x70));
    EXPECT_TRUE(h().attrs_are(12, 15, 20, 0x07));
  });
  keys("RL");  // I -> A -> I
  keys("T");
  keys("R");  // network
  h().check([&] { EXPECT_TRUE(h().attrs_are(12, 74, 3, 0x70)); });
  keys("E");  // the port
  // Left from LPT1 wraps to LPT3; the two Rights after it pass LPT1 and stop at LPT2.
  keys("L");
  h().check([&] { EXPECT_TRUE(h().attrs_are(14, 31, 4, 0x70)); });
  keys("RR");
  h().check([&] { EXPECT_TRUE(h().attrs_are(14, 26, 4, 0x70)); });
  keys("DR");  // wide
  keys("DL");  // 60 lines
  h().check([&] {
    EXPECT_TRUE(h().attrs_are(15, 28, 4, 0x70));
    EXPECT_TRUE(h().attrs_are(16, 21, 2, 0x70));
    // print_lines follows at once and is six less than the page: 60 gives 54, and 66 gives the 60
    // checked after the second run. The port is stored when the screen ends.
    EXPECT_EQ(p().print_lines, 54);
    EXPECT_EQ(p().printer_port, "LPT1");  // kept as it was until the screen ends
  });
  h().key(key::Esc);
  run();
  EXPECT_EQ(d().date_format, 'I');
  EXPECT_EQ(p().network, 'Y');
  EXPECT_EQ(p().printer_port, "LPT2");
  EXPECT_EQ(p().printer_width, 'L');
  EXPECT_EQ(p().page_length, 'S');

  keys("DDDDDDDDDR");
  h().key(key::Esc);
  run();
  EXPECT_EQ(p().page_length, 'L');
  EXPECT_EQ(p().print_lines, 60);
}

TEST_F(SettingsScreen, HolidayFlagsOfTheEarlierLayout) {
  // These are 18 flags, too few for the later user holidays. User holiday n has the flag at index
  // n + 9, so 15 needs index 24 and 10 needs 19. Setting a flag past the end fills the string up
  // with N, here to 26, and leaves the earlier flags as they were.
  d().holiday_flags = std::string(6, 'Y') + std::string(12, 'N');
  h().check([&] {
    EXPECT_TRUE(h().attrs_are(3, 24, 19, 0x70));  // holiday 6
    EXPECT_TRUE(h().attrs_are(7, 70, 8, 0x07));   // user holiday 15: no flag yet
  });
  // Four Downs lead to row 7 of the first column, and Shift-Tab wraps from there to the last
  // column.
  keys("DDDDB");
  h().key('S');  // user holiday 15
  keys("L");
  h().key('S');  // user holiday 10
  h().check([&] {
    EXPECT_TRUE(h().attrs_are(7, 70, 8, 0x70));
    EXPECT_TRUE(h().attrs_are(7, 58, 8, 0x70));
  });
  h().key(key::Esc);
  run();
  EXPECT_EQ(d().holiday_flags, std::string(6, 'Y') + std::string(13, 'N') + "Y" + std::string(4, 'N') + "YN");
}

TEST_F(SettingsScreen, F2OnlyOnUserHolidays) {
  d().user_holidays[0] = "01/02/27";
  keys("");
  h().key(key::F(2));  // on NEW YEAR'S DAY: nothing
  keys("T");
  h().key(key::F(2));
  keys("T");
  // The entry types over the date: 0303 replaces the month and day of 01/02/27 and the year stays.
  // On the built-in holidays and the work days F2 must open nothing, or the keys queued after it
  // would go into a date field.
  h().key(key::F(2)).keys("0303").key(key::Enter);  // user holiday 1
  keys("DDDDD");  // the work days
  h().key(key::F(2));
  h().key(key::Esc);
  run();
  EXPECT_EQ(d().user_holidays[0], "03/03/27");
}

TEST_F(SettingsScreen, HolidayEntry) {
  // holiday_key is the year times 1000 plus the day of the year, with 84 put for a ** year: July 4
  // is day 186 of a leap year, which gives 84186, and 3 May 2027 is day 123, which gives 27123. A
  // year left blank becomes 00, so 12/25/00 gives 360. A cleared date has key 0. Here -1 marks the
  // case that is refused at first.
  const struct {
    char format;
    std::string before;
    std::vector<KeyCode> typed;
    std::string stored;
    int holiday_key;
  } cases[] = {
      {'A', "  /  /  ", {'7', ' ', '4', ' ', '*', '*', key::Enter}, "07/04/**", 84186},
      {'A', "  /  /  ", {'1', '2', '2', '5', key::Enter}, "12/25/00", 360},
      {'A', "07/04/**", {' ', ' ', ' ', ' ', ' ', ' ', key::Esc}, "  /  /  ", 0},
      {'A', "07/04/**", {key::Right, key::Right, key::Right, '5', key::F(8)}, "07/05/**", 84187},
      {'A', "07/04/**", {key::Right, key::Left, key::Left, '1', key::Enter}, "17/04/**", -1},
      {'E', "  /  /  ", {'2', '5', '1', '2', '*', '*', key::Enter}, "25/12/**", 84360},
      {'I', "  /  /  ", {'2', '7', '1', ' ', '0', '5', key::Enter}, "27/01/05", 27005},
      {'I', "  /  /  ", {'2', '7', '5', ' ', '3', key::Enter}, "27/05/03", 27123},  // the day, not the 30th
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    d().date_format = c.format;
    // Index 6 is the seventh user holiday. The second column starts with the sixth, so this one
    // stands at row 4, column 58, the position GET_HOL is given below.
    d().user_holidays[6] = c.before;  // row 4 of the second column
    dates::derive_user_holidays(d());
    for (KeyCode k : c.typed) h().key(k);
    // Left on the first digit stays there, so the 1 typed makes month 17. After the alert the text
    // is still there with the cursor back at column 58, and a 0 makes it 07 again.
    if (c.holiday_key < 0) {  // refused; then corrected
      h().check([&] {
        EXPECT_EQ(h().text(24, 22, 36), "ERROR - INVALID DATE - PRESS ANY KEY") << h().dump();
        EXPECT_TRUE(h().attrs_are(24, 22, 6, 0x8C));
      });
      h().key('x').check([&] {
        EXPECT_EQ(h().text(4, 58, 8), c.stored);
        EXPECT_EQ(h().screen().cursor_col, 58);
      });
      h().key('0').key(key::Enter);
    }
    run([&] { tracker::GET_HOL(*t, 4, 58); });
    const std::string stored = c.holiday_key < 0 ? "07/04/**" : c.stored;
    EXPECT_EQ(d().user_holidays[6], stored);
    EXPECT_EQ(h().text(4, 58, 8), stored);
    EXPECT_EQ(d().user_holiday_keys[6], c.holiday_key < 0 ? 84186 : c.holiday_key);
  }
}

TEST_F(SettingsScreen, DriveEntry) {
  auto text = [](std::string_view s) { return std::vector<KeyCode>(s.begin(), s.end()); };
  auto cat = [](std::vector<KeyCode> a, std::initializer_list<KeyCode> b) {
    a.insert(a.end(), b);
    return a;
  };
  const std::string thirty_five(35, 'A');
  const struct {
    std::string before;
    std::vector<KeyCode> typed;
    std::string stored;
    int result;
  } cases[] = {
      {"", cat(text("B"), {key::Enter}), "B:", tracker::kDriveEnter},
      {"", cat(text("B"), {key::F(8)}), "B:", tracker::kDriveExit},
      {"", cat(text("C:\\WORK"), {key::Enter}), "C:\\WORK\\", tracker::kDriveEnter},
      {"", cat(text("C:\\MY DIR"), {key::Enter}), "C:\\MY DIR\\", tracker::kDriveEnter},
      {"", cat(text("C:\\MY DIR"), {key::F(8)}), "C:\\MY\\", tracker::kDriveExit},
      {"", cat(text("C:\\MY DIR"), {key::Esc}), "C:\\MY\\", tracker::kDriveExit},
      {"", cat(text("B:WORK"), {key::Up}), "B:WORK\\", tracker::kDriveUp},
      {"", cat(text(" B:"), {key::F(8)}), "", tracker::kDriveExit},
      {"B:WORK", {key::Down}, "B:WORK", tracker::kDriveDown},  // passed over, kept as it was
      {"B:", {key::Esc}, "B:", tracker::kDriveExit},
      {"A:\\X\\", cat(text("B"), {key::Enter}), "B:\\X\\", tracker::kDriveEnter},
      {"C:\\WORKX", {key::Right, key::Right, key::Right, key::Right, key::Right, key::Right, key::Right, key::Del,
                     key::Enter},
       "C:\\WORK\\", tracker::kDriveEnter},
      {"C:\\WORKX", {key::Right, key::Right, key::Right, key::Right, key::Right, key::Right, key::Right, key::Right,
                     key::Backspace, key::Enter},
       "C:\\WORK\\", tracker::kDriveEnter},
      {"C:\\WORK\\", cat({key::Right, key::Right, key::Right, key::Ins}, {'M', 'Y', key::Enter}), "C:\\MYWORK\\",
       tracker::kDriveEnter},
      {"", cat(text(thirty_five), {key::Enter}), std::string(30, 'A') + "\\", tracker::kDriveEnter},
      {std::string(40, 'Z'), {key::Up}, std::string(40, 'Z'), tracker::kDriveUp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("'" + c.before + "' -> '" + c.stored + "'");
    p().alternate_drive = c.before;
    for (KeyCode k : c.typed) h().key(k);
    int result = 0;
    run([&] { result = tracker::GET_DRIVE(*t, 19, 29); });
    EXPECT_EQ(p().alternate_drive, c.stored);
    EXPECT_EQ(result, c.result);
    // From column 29 there are 50 cells before the frame at column 79, so a longer setting shows
    // its first 50 characters.
    EXPECT_EQ(h().text(19, 29, static_cast<int>(std::min<std::size_t>(c.stored.size(), 50))),
              c.stored.substr(0, 50));
  }
}

TEST_F(SettingsScreen, LongDriveStaysInsideTheFrame) {
  p().alternate_drive = std::string(60, 'Z');
  h().check([&] {
    EXPECT_EQ(h().text(19, 29, 50), std::string(50, 'Z'));
    EXPECT_EQ(h().ch(19, 79), 0xBA);
  });
  keys("DDDDDDDDD");
  keys("D");  // the editor shows its 30 columns
  h().check([&] {
    EXPECT_EQ(h().text(19, 29, 50), std::string(30, 'Z') + std::string(20, ' '));
    EXPECT_EQ(h().ch(19, 79), 0xBA);
  });
  // One edit makes the 30 characters of the field the whole setting: the Y over the first Z, 29
  // more and a backslash. The other 30 Zs are gone.
  h().keys("Y").key(key::Esc);
  run();
  EXPECT_EQ(p().alternate_drive, "Y" + std::string(29, 'Z') + "\\");
  EXPECT_EQ(h().ch(19, 79), 0xBA);
}

TEST(FinishDrive, AsStored) {
  // A single letter is taken for a drive and gets a colon; a path gets a closing backslash unless
  // it has one. With f8 the text ends at its first blank, so a leading blank leaves nothing. An
  // empty setting stays empty, without a backslash.
  const struct {
    std::string typed;
    bool f8;
    std::string stored;
  } cases[] = {
      {"B", false, "B:"},
      {"B", true, "B:"},
      {"C:\\WORK", false, "C:\\WORK\\"},
      {"C:\\WORK\\", false, "C:\\WORK\\"},
      {"C:\\MY DIR", false, "C:\\MY DIR\\"},
      {"C:\\MY DIR", true, "C:\\MY\\"},
      {"B:WORK", false, "B:WORK\\"},
      {"WORK", true, "WORK\\"},
      {"", false, ""},
      {"   ", true, ""},
      {" X", true, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(tracker::finish_drive(c.typed, c.f8), c.stored) << c.typed;
}

TEST(AlternatePrefix, TheWholeSettingIsUsed) {
  tracker::PARAM_RECORD p;
  // The prefix has to equal the setting with nothing cut off, since a shortened path would name
  // another directory.
  p.alternate_drive = "C:\\PROJECTS\\TEAM\\ALPHA\\";  // 23 characters
  EXPECT_EQ(tracker::alternate_prefix(p), p.alternate_drive);
}

TEST(PrinterCodes, NormalisedAndChecked) {
  // Groups are divided by blanks, however many, and not by commas: 0A5,255 300 makes two groups,
  // 005 and 300. Short groups get leading zeros, absent ones become 000 and a seventh is dropped.
  // Size is not looked at here: 300 passes and is left to CHK_VALUES.
  const struct {
    std::string in, normal;
  } forms[] = {
      {"", "000 000 000 000 000 000"},
      {"027 015 000 000 000 000", "027 015 000 000 000 000"},
      {"27 15", "027 015 000 000 000 000"},
      {"  1   2", "001 002 000 000 000 000"},
      {"0A5,255 300", "005 300 000 000 000 000"},
      {"001 002 003 004 005 006 007", "001 002 003 004 005 006"},
  };
  for (const auto& f : forms) EXPECT_EQ(tracker::normalised_codes(f.in), f.normal) << f.in;

  // CHK_VALUES changes the string it is given and returns false when it had to reset a group, so a
  // second call on the same string returns true.
  std::string codes = "999 255 256 000 100 200";
  EXPECT_FALSE(tracker::CHK_VALUES(codes));
  EXPECT_EQ(codes, "000 255 000 000 100 200");
  EXPECT_TRUE(tracker::CHK_VALUES(codes));
}

TEST_F(SettingsScreen, ReportHeadingsEditor) {
  keys("U");  // from NEW YEAR'S DAY
  h().check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(4, 9, 20), "TEXT REPORT HEADING:");
    EXPECT_EQ(h().text(4, 29, 8), "MILEPOST");
    EXPECT_TRUE(h().attrs_are(4, 29, 50, 0x70));
    EXPECT_EQ(h().text(6, 5, 18), "TEXT REPORT TITLES");
    EXPECT_EQ(h().text(7, 9, 39), "RESPONSIBILITY LIST:RESPONSIBILITY LIST");
    EXPECT_EQ(h().text(12, 8, 21), "COMPLETED ITEMS LIST:");
    EXPECT_EQ(h().text(14, 5, 17), "DATE DESCRIPTIONS");
    EXPECT_EQ(h().text(16, 16, 26), "SCHEDULE END:SCHEDULE  END");
    EXPECT_EQ(h().text(20, 15, 48), "Here you may change the text that appears in the");
    EXPECT_EQ(h().text(21, 15, 50), "menues and in the headings of the printed reports.");
    EXPECT_EQ(h().attr(20, 40), 0x5E);
    EXPECT_EQ(h().ch(19, 13), 0xDA);
    EXPECT_EQ(h().row_text(24), std::string(80, ' '));
  });
  // Typed over MILEPOST this leaves ACMEPOST. F2 does not move the cursor, so the ! replaces the
  // P.
  h().keys("ACME");
  h().key(key::F(2)).keys("!");  // any other ending key goes back into the field
  keys("D");
  h().key(key::End).keys("  ");  // title 1 with trailing blanks
  // The fields are the heading, six titles and four date descriptions, so six Downs from title 1
  // lead to the first description and three more to the last.
  keys("DDDDDD");  // the first date description
  h().keys("PLANNED  BEGIN  ");
  keys("DDD");  // the last one
  h().keys("X");
  keys("D");  // round to the heading again
  keys("U");  // up from the first field: the editor ends, the drive editor runs
  h().check([&] {
    EXPECT_EQ(pointer(), "D");
    EXPECT_EQ(h().text(22, 7, 20), "MOVE POINTER HERE TO");  // the screen came back
  });
  h().key(key::Esc);
  run();
  EXPECT_EQ(p().report_heading, "ACME!OST");
  EXPECT_EQ(p().report_titles[0], "RESPONSIBILITY LIST");
  EXPECT_EQ(p().date_descriptions[0], "PLANNED  BEGIN  ");
  EXPECT_EQ(p().date_descriptions[3], "XACTUAL   END");
  // A date heading is its description cut into two lines of eight, which is why trailing blanks
  // are kept there but dropped from a title. A shorter text such as XACTUAL   END, 13 characters,
  // is filled up with blanks to 16.
  EXPECT_EQ(p().date_headings[0], (tracker::DateHeading{"PLANNED ", " BEGIN  "}));
  EXPECT_EQ(p().date_headings[3], (tracker::DateHeading{"XACTUAL ", "  END   "}));
}

TEST_F(SettingsScreen, TeachingThePrinter) {
  // LPT1 goes to a file: it answers ready (0x90).
  h().key(key::F(1)).check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(6, 16, 48), "This will inform MILEPOST what code your printer");
    EXPECT_EQ(h().text(16, 25, 28), "Press any key when ready or:");
    EXPECT_EQ(h().text(18, 27, 24), " F8 - EXIT   F10 - HELP ");
    EXPECT_EQ(h().text(24, 1, 78),
              " Don't arbitrarily invoke this feature.  Refer to the HELP screens and manual.");
    EXPECT_EQ(h().screen().cursor_row, 16);
    EXPECT_EQ(h().screen().cursor_col, 53);
  });
  // F8 closes the dialogue before the printer is asked, so the code is still 0; an ordinary key
  // such as the x below asks it and stores the 0x90.
  h().key(key::F(8));  // leaves it untaught
  h().check([&] { EXPECT_EQ(p().printer_ready_code, 0); });
  h().key(key::F(1)).key('x').check([&] {
    EXPECT_EQ(h().text(24, 1, 32), "F1-SET PRT CODE   F2-SET HOLIDAY") << h().dump();
    EXPECT_EQ(h().text(11, 25, 3), std::string(3, '\xC4'));
  });
  h().key(key::Esc);
  run();
  EXPECT_EQ(p().printer_ready_code, 0x90);

  // Not mapped: the port answers 0x30, which is not taught.
  settings.printers[1] = "";
  // The new host is built with the changed printer entry, index 1 being LPT2. The tracker is new
  // as well, so the code taught above is put back by the next line, to show that a bad answer
  // leaves it alone.
  start();
  p().printer_ready_code = 0x90;
  // The port asked is the one chosen on the screen, although it is not stored in the parameters
  // until the screen ends; LPT1 would have answered ready.
  keys("DDDDDDDR");  // LPT2
  h().key(key::F(1)).key('x').check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(24, 14, 52), "ERROR - PRINTER DID NOT ANSWER READY - PRESS ANY KEY");
    EXPECT_TRUE(h().attrs_are(24, 14, 7, 0x8C));
  });
  h().key('x').key(key::Esc);
  run();
  EXPECT_EQ(p().printer_ready_code, 0x90);
  EXPECT_EQ(p().printer_port, "LPT2");
}

TEST(TeachableStatus, OnlyAReadyAnswer) {
  // The values fit one rule: bit 0x10 set and bits 0x20, 0x08 and 0x01 clear. 0x80 and 0x40 make
  // no difference: 0x10 passes without them, and 0x80 alone does not.
  for (int s : {0x90, 0xD0, 0x10}) EXPECT_TRUE(tracker::teachable_status(s)) << s;
  for (int s : {0x30, 0x08, 0x00, 0x11, 0x18, 0xB0, 0x80}) EXPECT_FALSE(tracker::teachable_status(s)) << s;
}

// The whole way: the menu's choice 5, a change of format with a holiday typed
// in the new one, and the file that the tracker leaves behind.
TEST_F(SettingsScreen, DateFormatRoundTrip) {
  // The file is written before the run because run_milepost is given just the console and takes
  // its parameters from disk, not from the fixture's tracker. Flags 10 and 11 turn on the first
  // two user holidays.
  tracker::PARAM_RECORD saved;
  saved.date_settings.user_holidays[0] = "07/04/**";
  saved.date_settings.user_holidays[1] = "12/25/26";
  saved.date_settings.holiday_flags = std::string(10, 'N') + "YY" + std::string(14, 'N');
  ASSERT_EQ(tracker::SAVE_PARAMETERS(saved, h().fs()), 0);

  h().key('5');
  keys("DDDDDD");
  keys("R");  // DD/MM/YY: the holidays follow at once
  h().check([&] {
    EXPECT_EQ(h().text(3, 46, 8), "04/07/**") << h().dump();
    EXPECT_EQ(h().text(4, 46, 8), "25/12/26");
  });
  keys("UUUUTT");  // user holiday 3
  // Read in the new format, 030527 is 3 May 2027; S then turns the holiday on.
  h().key(key::F(2)).keys("030527").key(key::Enter).key('S');
  h().key(key::Esc);
  h().check([&] { EXPECT_EQ(h().text(1, 70, 8), "22/12/26") << h().dump(); });  // the menu, in the new format
  h().key(key::Esc);
  run([&] { tracker::run_milepost(*con); });

  std::vector<std::string> lines;
  ASSERT_EQ(h().fs().read_text_lines("MILEPOST.PRM", lines), 0);
  ASSERT_EQ(lines.size(), 45u);
  EXPECT_EQ(lines[14], "E");
  EXPECT_EQ(lines[7], "04/07/**");
  EXPECT_EQ(lines[8], "25/12/26");
  EXPECT_EQ(lines[9], "03/05/27");
  EXPECT_EQ(lines[1].substr(10, 3), "YYY");

  const tracker::PARAM_RECORD loaded = tracker::LOAD_PARAMETERS(h().fs(), h().now());
  const auto& s = loaded.date_settings;
  // HOLIDAY_ON_DATE takes month, day and year in that order whatever the format. The year 30 shows
  // that ** holds for a year nobody typed, and 5 March, which is 3 May with day and month
  // exchanged, must not be a holiday.
  EXPECT_TRUE(dates::HOLIDAY_ON_DATE(7, 4, 30, dates::weekday_of(30, dates::day_of_year(7, 4, 30)), s));
  EXPECT_TRUE(dates::HOLIDAY_ON_DATE(12, 25, 26, dates::weekday_of(26, dates::day_of_year(12, 25, 26)), s));
  EXPECT_TRUE(dates::HOLIDAY_ON_DATE(5, 3, 27, dates::weekday_of(27, dates::day_of_year(5, 3, 27)), s));
  EXPECT_FALSE(dates::HOLIDAY_ON_DATE(3, 5, 27, dates::weekday_of(27, dates::day_of_year(3, 5, 27)), s));
  // A work-day step skips the holiday: Friday 30 April 2027 + 1 is Tuesday 4 May.
  EXPECT_EQ(dates::ADD_WORK_DAYS("30/04/27", 1, s), "04/05/27");

  // The calendar shows 3 May 2027 in red.
  std::string month;
  console::ATTR_MAP map;
  dates::SHOW_CALENDAR(*con, map, s, loaded.today.date_text, month, "01/05/27", 0, 0, 'D');
  // In reading order the first " 3" is the 3rd of the month. " 30" and " 31" begin the same way,
  // so matches after the first are passed over.
  bool found = false;
  for (int r = 2; r < dates::kCalendarRows; ++r)
    for (int c = 0; c + 1 < dates::kCalendarCols; ++c)
      if (h().text(r, c, 2) == " 3" && !found) {
        found = true;
        EXPECT_EQ(h().attr(r, c), 0x0C) << h().dump();
      }
  EXPECT_TRUE(found);
}

// A format change that cannot be saved says so and keeps the change in memory.
TEST_F(SettingsScreen, DateFormatChangeOnAFullDisk) {
  tracker::PARAM_RECORD saved;
  saved.date_settings.user_holidays[0] = "07/04/**";
  ASSERT_EQ(tracker::SAVE_PARAMETERS(saved, h().fs()), 0);
  const std::string before = dir.read("MILEPOST.PRM");
  // The disk fills up after the first save, so there is a whole file that the failed saves must
  // leave as it was.
  h().fs().set_faults({.space_left = 0});
  h().key('5');
  keys("DDDDDDR");
  h().key(key::Esc);
  h().check([&] { EXPECT_NE(h().dump().find("SETTINGS NOT SAVED: DOS ERROR 39 - DISK FULL"), std::string::npos) << h().dump(); });
  h().key('x').check([&] { EXPECT_EQ(h().text(1, 70, 8), "22/12/26") << h().dump(); });
  h().key('5').check([&] { EXPECT_EQ(h().text(3, 46, 8), "04/07/**") << h().dump(); });
  h().key(key::Esc).key(key::Esc).key('x');  // the settings, the menu, the alert at exit
  run([&] { tracker::run_milepost(*con); });
  EXPECT_EQ(dir.read("MILEPOST.PRM"), before);
}


// Task changes the file could not take (a project open read-only elsewhere)
// live through a change of date format, so that leaving still asks about them.
TEST_F(SettingsScreen, DateFormatChangeKeepsUnsavedTasks) {
  std::string task = tracker::item_number_text(1) + "A";
  task.resize(65, ' ');
  dir.write("DEMO.PJT", platform::dos_text({task}));
  // The lock file has to be there before the run: it makes the project open read-only, so the x
  // typed over the A stays in memory and cannot be saved.
  dir.write("DEMO.LOK", "FILE LOCKED\r\n");
  const std::string before = dir.read("DEMO.PJT");
  h().keys("1x").key(key::F(8));
  h().check([&] { EXPECT_NE(h().dump().find("READ ONLY - NOT SAVED"), std::string::npos) << h().dump(); });
  h().key(' ');
  h().key('5');
  keys("DDDDDDR");  // DD/MM/YY
  h().key(key::Esc);
  h().check([&] { EXPECT_EQ(h().text(1, 70, 8), "22/12/26") << h().dump(); });
  h().key(key::Esc);
  h().check([&] { EXPECT_NE(h().dump().find("READ ONLY - CHANGES NOT SAVED"), std::string::npos) << h().dump(); });
  h().key(' ').check([&] { EXPECT_EQ(h().text(20, 5, 42), "Keep them with Ctrl-F7 on ACTIVITY UPDATE.") << h().dump(); });
  // Answering n keeps the program running, so the next step can look at the task once more. The
  // second time round y gives the change up.
  h().keys("n").key(key::Enter);
  h().key('1').check([&] { EXPECT_EQ(h().text(3, 9, 1), "x") << h().dump(); });  // still in memory
  h().key(key::F(8)).key(' ').key(key::Esc).key(' ').keys("y").key(key::Enter);
  run([&] { tracker::run_milepost(*con); });
  EXPECT_EQ(dir.read("DEMO.PJT"), before);
}

// A linked list, edited or not, exists only in memory: a change of date format
// keeps it rather than reading the project file over it.
TEST_F(SettingsScreen, DateFormatChangeKeepsALinkedList) {
  auto task = [](int item, std::string_view text) {
    std::string line = tracker::item_number_text(item) + std::string(text);
    line.resize(65, ' ');
    return line;
  };
  dir.write("DEMO.PJT", platform::dos_text({task(1, "own")}));
  dir.write("OTHER.PJT", platform::dos_text({task(1, "linked")}));
  // DEMO stands before OTHER in the sorted list, so Right is needed to link OTHER. After the link
  // Enter means exit and goes back to the menu.
  h().key('4').key(key::Right).key(key::F(5)).key(key::Enter);
  h().key('5');
  keys("DDDDDDR");  // DD/MM/YY
  h().key(key::Esc);
  h().check([&] { EXPECT_EQ(h().text(1, 70, 8), "22/12/26") << h().dump(); });
  h().key('1').check([&] {
    // If the change of format had read DEMO.PJT again, the first task would say own.
    EXPECT_EQ(h().text(3, 9, 6), "linked") << h().dump();
    EXPECT_EQ(h().text(18, 27, 11), "  LINKED   ");
  });
  h().key(key::F(8)).key(' ').key(key::Esc).key(' ').keys("y").key(key::Enter);
  run([&] { tracker::run_milepost(*con); });
  EXPECT_EQ(dir.read("DEMO.PJT"), platform::dos_text({task(1, "own")}));
}

}  // namespace
