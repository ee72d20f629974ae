/*
 * Plays scripted keys, idle time and clock changes into the tracker's master menu on a headless
 * screen and compares the text, attributes, cursor and files that result. A test prepares
 * MILEPOST.PRM or the clock where it needs to, queues keys and checks on h(), and then calls
 * run(), which lets the program work through the queue. Checks in the lambdas see the screen at
 * their point of the script; those after run() see what the program left at its end.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/harness/headless_host.h"
#include "tests/tracker/screen_fixture.h"
#include "tracker/data/params.h"
#include "tracker/mastermenu.h"

namespace {

using harness::HeadlessHost;
namespace key = platform::key;

struct MasterMenu : screen_test::HeadlessScreen<> {
  void SetUp() override { start(); }
  // SetUp has already called this once; a test that needs a second session in the same directory
  // calls it again, as the comparison of F8 with Esc does.
  void start(bool monochrome = false) {
    settings.monochrome = monochrome;
    open_screen(2026, 12, 22, 9, 30);  // a Tuesday
  }
  // An unfinished script fails here: if the program ended early, the checks still queued would not
  // run and the test would pass without them.
  void run() {
    tracker::run_milepost(*con);
    EXPECT_TRUE(h().script_done());
  }
  std::vector<std::string> prm_lines() {
    std::vector<std::string> lines;
    EXPECT_EQ(h().fs().read_text_lines("MILEPOST.PRM", lines), 0);
    return lines;
  }
};

// colour: the COLOUR setting (the table of colours); adapter: a colour display.
void expect_menu_screen(const HeadlessHost& h, bool colour, bool adapter = true) {
  SCOPED_TRACE(h.dump());
  console::ATTR_MAP map;
  // Expected attributes are written once as colour values and passed through the map, so that one
  // list serves both settings of F1.
  console::BUILD_ATTR_MAP(map, colour);
  auto a = [&](int c) { return static_cast<int>(map[static_cast<console::Attr>(c)]); };
  EXPECT_EQ(h.text(0, 0, 80), "\xC9" + std::string(78, '\xCD') + "\xBB");
  EXPECT_EQ(h.text(7, 0, 80), "\xCC" + std::string(78, '\xCD') + "\xB9");
  EXPECT_EQ(h.text(21, 0, 80), "\xCC" + std::string(78, '\xCD') + "\xB9");
  EXPECT_EQ(h.text(23, 0, 80), "\xC8" + std::string(78, '\xCD') + "\xBC");
  EXPECT_EQ(h.text(1, 3, 9), "Rel. 4.42");
  EXPECT_EQ(h.text(1, 70, 8), "12-22-26");
  EXPECT_EQ(h.text(2, 70, 7), "TUESDAY");
  EXPECT_EQ(h.text(3, 36, 8), "MILEPOST");
  EXPECT_EQ(h.text(4, 34, 12), "MASTER  MENU");
  EXPECT_EQ(h.text(2, 32, 16), "\xD5" + std::string(14, '\xCD') + "\xB8");
  EXPECT_EQ(h.text(8, 29, 22), "ACTIVITY UPDATE    - 1");
  EXPECT_EQ(h.text(16, 29, 22), "PARAMETER SETTINGS - 5");
  EXPECT_EQ(h.text(19, 32, 15), "Your Selection?");
  EXPECT_EQ(h.text(24, 1, 80 - 1),
            "F1 - COLOR ON/OFF                                     F8 - EXIT      F10 - HELP");
  EXPECT_EQ(h.attr(24, 1), a(0x0C));
  EXPECT_EQ(h.attr(1, 10), a(adapter ? 0x1F : 0x70));
  EXPECT_EQ(h.attr(6, 10), a(adapter ? 0x1E : 0x70));
  EXPECT_EQ(h.attr(3, 33), a(adapter ? 0x4F : 0x70));
  EXPECT_EQ(h.attr(4, 40), a(adapter ? 0x4E : 0x70));
  EXPECT_EQ(h.attr(10, 29), a(0x03));
  EXPECT_EQ(h.attr(12, 50), a(0x0C));
  EXPECT_EQ(h.attr(17, 50), a(0x03));
  EXPECT_EQ(h.attr(19, 48), a(0x0C));
  EXPECT_EQ(h.attr(22, 4), a(0x06));
  // These two cells are compared with plain 0x07 and not through the map: they must be the same in
  // both settings.
  EXPECT_EQ(h.attr(22, 3), 0x07);
  EXPECT_EQ(h.attr(0, 0), 0x07);
  // The current project in the one-drive picture.
  EXPECT_EQ(h.text(11, 67, 8), "  DEMO  ");
  EXPECT_EQ(h.attr(11, 67), a(0x0C));
  EXPECT_EQ(h.text(13, 68, 7), "Current");
  EXPECT_EQ(h.screen().cursor_row, 19);
  EXPECT_EQ(h.screen().cursor_col, 49);
  EXPECT_EQ(h.screen().shape, (platform::CursorShape{6, 7}));
}

TEST_F(MasterMenu, CellForCellInColourAndWithColourOff) {
  h().idle_ms(5).check([&] { expect_menu_screen(h(), true); });
  h().key(key::F(1)).check([&] {
    expect_menu_screen(h(), false);
    // With colour off only black, grey and white remain, plus 0x80 for blinking: 0x87 is 0x07
    // blinking, 0xF0 is 0x70 blinking.
    std::set<int> allowed{0x00, 0x07, 0x0F, 0x70, 0x87, 0x8F, 0xF0};
    // The ASSERT leaves the lambda at the first wrong cell, so a bad screen gives one dump instead
    // of up to 2000.
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) ASSERT_TRUE(allowed.count(h().attr(r, c))) << r << "," << c << "\n" << h().dump();
  });
  platform::VideoMemory first;
  h().key(key::F(1)).check([&] { expect_menu_screen(h(), true); });
  h().key(key::Esc);
  run();
  EXPECT_EQ(prm_lines().size(), 45u);
  EXPECT_EQ(prm_lines()[4], std::string(13, ' ') + "0");  // line 5: the printer ready code
}

TEST_F(MasterMenu, WrongKeysMakeTheDigitsBlinkAndEscIsF8) {
  // 0x8C is 0x0C with the blink bit 0x80 added.
  h().key('x').check([&] { EXPECT_EQ(h().attr(12, 50), 0x8C); }).key(key::F(8));
  run();
  const std::string with_f8 = dir.read("MILEPOST.PRM");
  // Without this removal the file of the F8 session would still be there, and the comparison would
  // pass even if Esc saved nothing.
  std::filesystem::remove(dir.path() / "MILEPOST.PRM");
  start();
  h().key(key::Esc);
  run();
  EXPECT_EQ(dir.read("MILEPOST.PRM"), with_f8);
}

// The weekday comes from the date shown beside it, read from the clock
// whenever the menu is drawn or comes back: after midnight both show the new day.
TEST_F(MasterMenu, DateAndWeekdayFollowTheClockPastMidnight) {
  h().set_time(2026, 12, 22, 23, 59, 50);
  h().check([&] {
    EXPECT_EQ(h().text(1, 70, 8), "12-22-26");
    // Nine columns, the length of WEDNESDAY, are compared so that the blanks prove a shorter name
    // wipes the end of a longer one, as THURSDAY must.
    EXPECT_EQ(h().text(2, 70, 9), "TUESDAY  ");
  });
  // 20 seconds after 23:59:50 it is 00:00:10 on the 23rd.
  h().idle_ms(20'000).key(key::F(1)).check([&] {  // F1 draws the menu again
    EXPECT_EQ(h().text(1, 70, 8), "12-23-26");
    EXPECT_EQ(h().text(2, 70, 9), "WEDNESDAY") << h().dump();
  });
  // A day later, back from project selection: the kept menu comes back with today.
  h().idle_ms(86'400'000).key('4').key(key::Esc).check([&] {
    EXPECT_EQ(h().text(1, 70, 8), "12-24-26");
    EXPECT_EQ(h().text(2, 70, 9), "THURSDAY ") << h().dump();
  });
  h().key(key::Esc);
  run();
}

TEST_F(MasterMenu, HelpPageOneAndBack) {
  h().key(key::F(10)).check([&] { EXPECT_EQ(h().text(0, 0, 17), "MILEPOST  -  HELP"); });
  h().key(key::Esc).check([&] { expect_menu_screen(h(), true); }).key(key::Esc);
  run();
}

TEST_F(MasterMenu, WorkDayWarningRepairsTheWeek) {
  tracker::PARAM_RECORD p;
  p.date_settings.work_days = "NNNNNNN";
  ASSERT_EQ(tracker::SAVE_PARAMETERS(p, h().fs()), 0);
  h().check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(20, 12, 56), "WARNING - NO WORK DAYS DEFINED - 5 DAY WORK WEEK ASSUMED");
    // The first nine cells, "WARNING -", blink; the rest starts at column 12 + 9 = 21 and is
    // steady.
    EXPECT_TRUE(h().attrs_are(20, 12, 9, 0x8C));
    EXPECT_TRUE(h().attrs_are(20, 21, 48, 0x0C));
  });
  h().key(key::Esc);
  run();
  EXPECT_EQ(prm_lines()[6 - 1].substr(0, 7), "NYYYYYN");
}

TEST_F(MasterMenu, ProjectOnTheAlternateDriveIsLabelledInItsSlot) {
  tracker::PARAM_RECORD p;
  // An alternate drive gives the picture two slots, labelled at rows 9 and 13. The drive in the
  // project's name decides which slot shows it, and the other one stays blank.
  p.alternate_drive = "B:";
  p.current_project = "B:BETA.PJT";
  ASSERT_EQ(tracker::SAVE_PARAMETERS(p, h().fs()), 0);
  h().check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(9, 68, 7), "Default");
    EXPECT_EQ(h().text(13, 67, 9), "Alternate");
    EXPECT_EQ(h().text(15, 67, 8), "  BETA  ");
    EXPECT_EQ(h().text(11, 67, 8), std::string(8, ' '));
    EXPECT_TRUE(h().attrs_are(15, 67, 9, 0x0C));
  });
  h().key('1').key(key::Esc);  // the update grid loads the project; Esc back to the menu
  h().check([&] { EXPECT_EQ(h().text(15, 67, 8), "  BETA  ") << h().dump(); });
  h().key(key::Esc);
  run();
}

TEST_F(MasterMenu, EmptyProjectIsReportedAtExit) {
  h().key('1').key(key::Esc).key(key::Esc);  // DEMO.PJT does not exist: an empty project
  run();
  EXPECT_EQ(h().text(4, 0, 35), "WARNING  -  FILE DEMO.PJT IS EMPTY!") << h().dump();
  EXPECT_EQ(h().text(0, 0, 19), "MILEPOST has ended.");
}

TEST(ProjectLabel, BaseNameCentredInEightColumns) {
  // An odd spare column goes to the right: ALPHA leaves 8 - 5 = 3, one before and two after. A
  // drive or path sets the flag, and a name without an extension gives a blank label.
  const struct {
    const char* name;
    const char* label;
    bool alternate;
  } cases[] = {{"DEMO.PJT", "  DEMO  ", false},    {"B:BETA.PJT", "  BETA  ", true}, {"A.PJT", "   A    ", false},
               {"LONGNAME.PJT", "LONGNAME", false}, {"C:\\WORK\\ALPHA.PJT", " ALPHA  ", true},
               {"SEVENCH.PJT", "SEVENCH ", false},   {"X", "        ", false}};
  for (const auto& c : cases) {
    bool alternate = false;
    EXPECT_EQ(tracker::project_label(c.name, alternate), c.label) << c.name;
    EXPECT_EQ(alternate, c.alternate) << c.name;
  }
}

}  // namespace

namespace {

TEST_F(MasterMenu, KeepingTheProjectInSelectionLocksItAgainOnANetwork) {
  tracker::PARAM_RECORD p;
  p.network = 'Y';
  ASSERT_EQ(tracker::SAVE_PARAMETERS(p, h().fs()), 0);
  dir.write("DEMO.PJT", "   1First task               AJDS12/01/2612/04/26                \r\n");
  // The lock file must exist while the project is loaded, go when selection opens, come back when
  // Esc keeps the project, and be gone after the exit.
  h().key('1').check([&] { EXPECT_TRUE(std::filesystem::exists(dir.path() / "DEMO.LOK")); });
  h().key(key::Esc);  // leaves the update grid
  h().key('4').check([&] { EXPECT_FALSE(std::filesystem::exists(dir.path() / "DEMO.LOK")) << h().dump(); });
  h().key(key::Esc).check([&] { EXPECT_TRUE(std::filesystem::exists(dir.path() / "DEMO.LOK")) << h().dump(); });
  h().key(key::Esc);
  run();
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "DEMO.LOK"));
}

}  // namespace
