/*
 * Plays whole sessions of the report program on a headless screen and compares what is shown and
 * which files result. A test first queues keys and checks on the host; then run() starts the
 * program, which takes the keys and meets the checks in the order queued. A screen check therefore
 * sits between the key that brings a screen up and the key that leaves it. Files are read back
 * once the program has ended. The sessions start from the parameter file and project that SetUp
 * writes, unless a test replaces or removes them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "console/screen.h"
#include "reportgen/state.h"
#include "tests/harness/headless_host.h"
#include "tests/reportgen/fixture.h"
#include "tests/tracker/screen_fixture.h"
#include "tracker/data/projtext.h"

namespace {

using harness::HeadlessHost;
namespace key = platform::key;
using reportgen_test::parameter_file;
using reportgen_test::project_lines;

// Runs a hook whenever the screen is shown, for what a timed wait displays.
struct RecordingHost : HeadlessHost {
  using HeadlessHost::HeadlessHost;
  // Called after the base class has shown the screen, so a hook reads the text just displayed. A
  // timed message waits for no key, so a queued check would miss it.
  std::function<void()> on_present;
  void present(bool urgent) override {
    HeadlessHost::present(urgent);
    if (on_present) on_present();
  }
};

struct Screens : screen_test::HeadlessScreen<RecordingHost> {
  void SetUp() override {
    dir.write("MILEPOST.PRM", parameter_file());
    dir.write("DEMO.PJT", platform::dos_text(project_lines()));
  }
  HeadlessHost& h() {
    // The host is made on first use, with the clock at the date the menu and headers expect. The
    // tests change drives, printers and monochrome in settings before that first call.
    if (!host) open_screen(2026, 12, 23, 9, 30);
    return *host;
  }
  void run() {
    h();
    // Plays the queued script. script_done then shows that it was used up; without that, checks
    // left in the queue would go unnoticed and the test would pass.
    reportgen::run_mileview(*con);
    EXPECT_TRUE(h().script_done());
  }
  void expect_text(int row, int col, const std::string& text) {
    // Captured by value, because the check runs later, inside run(), when the arguments are gone.
    h().check([this, row, col, text] { EXPECT_EQ(host->text(row, col, static_cast<int>(text.size())), text) << host->dump(); });
  }
  void expect_cursor(int row, int col, const std::string& why) {
    h().check([this, row, col, why] {
      EXPECT_EQ(host->screen().cursor_row, row) << why << "\n" << host->dump();
      EXPECT_EQ(host->screen().cursor_col, col) << why;
    });
  }
  // On the menu: a definition printing every field, made on the definition screen.
  void define_all_seven() {
    // Enter after a digit moves to the next cell, and after the seventh to the criteria. F8 then
    // returns to the menu with the definition kept.
    h().keys("2").keys("1\r2\r3\r4\r5\r6\r7\r").key(key::F(8));
  }
  // On the menu: the destination turned to DISK (1) or SPREADSHEET (2).
  void destination(int f1s) {
    // The destination starts at PRINTER, and F1 steps to DISK, SPREADSHEET and round again, so 0
    // keeps the printer.
    for (int i = 0; i < f1s; ++i) h().key(key::F(1));
  }
  void expect_write_error(const std::string& name) {
    h().check([this, name] {
      EXPECT_EQ(host->text(13, 7, 23), "I/O ERROR WHILE WRITING") << host->dump();
      EXPECT_EQ(host->text(14, 7, static_cast<int>(name.size()) + 11), name + ".  ABORTED.");
      EXPECT_EQ(host->text(15, 7, 15), "Press any key: ");
      EXPECT_EQ(host->attr(13, 7), 0x70);
    });
    // The box waits for a key, so the key that closes it is queued here and callers go on from the
    // screen behind it.
    h().key(' ');
  }
  void expect_notice(const std::string& text) {
    h().check([this, text] {
      EXPECT_EQ(host->text(14, 36, static_cast<int>(text.size())), text) << host->dump();
      EXPECT_EQ(host->attr(14, 36), 0x69);
      EXPECT_EQ(host->attr(12, 34), 0x0D);
      EXPECT_EQ(host->text(17, 32, 15), "Press any key: ");
    });
    h().key(' ');
  }
};

TEST_F(Screens, WithoutParameterFileItCannotContinue) {
  std::filesystem::remove(dir.path() / "MILEPOST.PRM");
  h().check([this] {
    EXPECT_EQ(host->text(10, 32, 15), "CANNOT CONTINUE") << host->dump();
    EXPECT_EQ(host->text(12, 29, 22), "PARAMETER FILE MISSING");
    EXPECT_EQ(host->text(14, 20, 41), "(Run MILEPOST to create a Parameter File)");
    EXPECT_EQ(host->text(20, 33, 15), "Press any key: ");
    EXPECT_EQ(host->attr(10, 32), 0x0E);
    EXPECT_EQ(host->attr(20, 33), 0x0E);
  });
  h().key(' ');
  h();
  // Called directly because run() ignores the return value.
  EXPECT_EQ(reportgen::run_mileview(*con), 1);  // a script hears that it could not go on
  EXPECT_TRUE(h().script_done());
}

TEST_F(Screens, MenuAndItsDestinationCycle) {
  h().check([this] {
    const HeadlessHost& s = *host;
    SCOPED_TRACE(s.dump());
    // The box characters are code page 437 bytes. A corner, 78 line characters and another corner
    // fill the 80 columns.
    EXPECT_EQ(s.text(0, 0, 80), "\xC9" + std::string(78, '\xCD') + "\xBB");
    EXPECT_EQ(s.text(7, 0, 80), "\xCC" + std::string(78, '\xCD') + "\xB9");
    EXPECT_EQ(s.text(21, 0, 80), "\xCC" + std::string(78, '\xCD') + "\xB9");
    EXPECT_EQ(s.text(1, 3, 8), "MILEVIEW");
    EXPECT_EQ(s.text(2, 3, 9), "Rel. 1.21");
    EXPECT_EQ(s.text(1, 70, 8), "12/23/26");
    EXPECT_EQ(s.text(3, 36, 8), "MILEPOST");
    EXPECT_EQ(s.text(4, 33, 14), "ad hoc REPORTS");
    EXPECT_EQ(s.text(2, 31, 18), "\xD5" + std::string(16, '\xCD') + "\xB8");
    EXPECT_EQ(s.attr(1, 10), 0x1F);
    EXPECT_EQ(s.attr(6, 10), 0x1E);
    EXPECT_EQ(s.attr(3, 33), 0x4F);
    EXPECT_EQ(s.attr(4, 40), 0x4E);
    EXPECT_EQ(s.text(10, 29, 22), "PROJECT SELECTION  - 1");
    EXPECT_EQ(s.text(12, 29, 22), "REPORT DEFINITION  - 2");
    EXPECT_EQ(s.text(14, 29, 22), "PRINT REPORT       - 3");
    EXPECT_EQ(s.text(19, 32, 15), "Your Selection?");
    EXPECT_EQ(s.text(9, 68, 10), "\xC9" + std::string(8, '\xCD') + "\xBB");
    EXPECT_EQ(s.text(14, 70, 7), "Current");
    EXPECT_EQ(s.text(16, 71, 4), "File");
    EXPECT_EQ(s.text(12, 69, 8), "  DEMO  ");
    EXPECT_EQ(s.text(24, 0, 80), " F1 - DESTINATION" + std::string(53, ' ') + "F8 - EXIT ");
    EXPECT_EQ(s.attr(24, 1), 0x0C);
    EXPECT_EQ(s.text(10, 2, 11), "PRINTER    ");
    EXPECT_EQ(s.attr(10, 2), 0x0C);
  });
  const char* words[] = {"DISK       ", "SPREADSHEET", "PRINTER    "};
  // Three presses go round once and end on PRINTER, where the menu started.
  for (const char* w : words) {
    h().key(key::F(1));
    expect_text(10, 2, w);
  }
  h().keys("?");
  expect_text(18, 2, "A");
  expect_text(19, 2, "LPT1");
  expect_text(20, 2, "66");
  h().key(key::F(8));
  run();
  // The script is over by now, so this reads the host directly: the program has to leave a blank
  // screen behind.
  EXPECT_EQ(h().row_text(10), std::string(80, ' '));
  EXPECT_EQ(h().attr(10, 2), 0x07);
}

TEST_F(Screens, MonochromeBandsAndLongNames) {
  settings.monochrome = true;
  dir.write("MILEPOST.PRM", parameter_file("SIXSIX.PJT", 'E', 'S'));
  h().check([this] {
    EXPECT_EQ(host->attr(1, 10), 0x70);
    EXPECT_EQ(host->attr(4, 40), 0x70);
    EXPECT_EQ(host->text(12, 69, 8), "SIXSIX  ") << host->dump();
    EXPECT_EQ(host->text(1, 70, 8), "23/12/26");
  });
  h().keys("?");
  expect_text(20, 2, "60");
  h().key(key::Esc);
  run();
}

TEST_F(Screens, PickerGridJumpAndChoice) {
  // The picker shows names sorted, in capitals and without extension, ten columns apart: ALPHA at
  // 1, B1 at 11, BETA at 21. A digit sorts ahead of the letters, and DEMO from SetUp makes six.
  for (const char* n : {"ZULU", "BETA", "ALPHA", "BRAVO", "b1"}) dir.write(std::string(n) + ".PJT", "");
  h().keys("1");
  h().check([this] {
    const HeadlessHost& s = *host;
    SCOPED_TRACE(s.dump());
    EXPECT_EQ(s.text(1, 0, 14), "DRIVE: Default");
    EXPECT_EQ(s.text(1, 32, 15), " YOUR PROJECTS ");
    EXPECT_EQ(s.attr(1, 32), 0x70);
    EXPECT_EQ(s.text(2, 0, 80), "\xC9" + std::string(78, '\xCD') + "\xBB");
    EXPECT_EQ(s.text(22, 0, 1), "\xC8");
    EXPECT_EQ(s.text(3, 1, 60), "ALPHA     B1        BETA      BRAVO     DEMO      ZULU      ");
    EXPECT_TRUE(s.attrs_are(3, 1, 8, 0x70));
    EXPECT_EQ(s.attr(3, 11), 0x03);
    EXPECT_EQ(s.text(24, 1, 17), "F1 - CHANGE DRIVE");
    EXPECT_EQ(s.text(24, 70, 9), "F8 - EXIT");
    EXPECT_EQ(s.text(10, 28, 24), std::string(24, ' '));
  });
  h().keys("b");  // the next name after the cursor that starts with B
  h().check([this] {
    EXPECT_TRUE(host->attrs_are(3, 11, 8, 0x70)) << host->dump();
    EXPECT_EQ(host->attr(3, 1), 0x03);
  });
  h().keys("BBB");  // B1 -> BETA -> BRAVO, then none after it: stays
  h().check([this] { EXPECT_TRUE(host->attrs_are(3, 31, 8, 0x70)) << host->dump(); });
  h().keys(":");  // not a letter or digit
  h().check([this] { EXPECT_TRUE(host->attrs_are(3, 31, 8, 0x70)) << host->dump(); });
  h().keys("z").key(key::Enter);
  expect_text(12, 71, "ZULU  ");
  // F8 leaves the picker and keeps the project.
  h().keys("1").key(key::F(8));
  expect_text(12, 71, "ZULU  ");
  h().key(key::F(8));
  run();
}

TEST_F(Screens, PickerReachesOnlyTheShownNames) {
  // DEMO would sort ahead of P000 and shift the grid by one cell.
  std::filesystem::remove(dir.path() / "DEMO.PJT");
  // 145 files for a grid of 18 rows by 8 columns, 144 cells. Number 143 = 17 * 8 + 7 lands on row
  // 3 + 17 = 20, column 1 + 7 * 10 = 71; P144 has no cell left.
  for (int i = 0; i <= 144; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "P%03d.PJT", i);
    dir.write(name, "");
  }
  h().keys("1");
  h().check([this] {
    EXPECT_EQ(host->text(20, 71, 4), "P143") << host->dump();
    EXPECT_EQ(host->text(21, 1, 4), "    ");
  });
  for (int i = 0; i < 18; ++i) h().key(key::Down);  // the last stays on row 20
  for (int i = 0; i < 7; ++i) h().key(key::Right);
  h().check([this] { EXPECT_TRUE(host->attrs_are(20, 71, 8, 0x70)) << host->dump(); });
  h().key(key::Right);  // from the last shown name back to the first
  h().check([this] {
    EXPECT_TRUE(host->attrs_are(3, 1, 8, 0x70)) << host->dump();
    EXPECT_TRUE(host->attrs_are(21, 1, 78, 0x03));
  });
  h().key(key::Left).key(key::Up);  // neither moves from the first cell
  h().keys("p");  // the next P after the first
  h().key(key::Enter);
  expect_text(12, 71, "P001");
  h().key(key::F(8));
  run();
}

TEST_F(Screens, NoProjectFilesFound) {
  std::filesystem::remove(dir.path() / "DEMO.PJT");
  bool seen = false;
  h().keys("1");
  // The message goes away by itself, so the hook looks for it each time the screen is shown. seen
  // makes the test fail if it never appeared, since the expectations inside would then not run.
  host->on_present = [&] {
    if (host->text(10, 32, 15) == "No files found.") {
      seen = true;
      EXPECT_EQ(host->attr(10, 32), 0x0E);
      EXPECT_EQ(host->text(10, 20, 12), std::string(12, ' '));
    }
  };
  const std::int64_t before = 0;
  // The host's clock must have reached three seconds, counted in microseconds, when the script
  // goes on.
  h().check([&] { EXPECT_GE(host->elapsed_us() - before, 3'000'000); });
  // The project named in the parameter file stays selected although its file is gone.
  expect_text(12, 71, "DEMO  ");
  h().key(key::F(8));
  run();
  EXPECT_TRUE(seen);
}

TEST_F(Screens, DriveChosenInThePickerIsPrintedFrom) {
  std::filesystem::create_directory(dir.path() / "bdrive");
  settings.drives[1] = dir.path() / "bdrive";
  // Both drives hold an ALPHA.PJT, but with different tasks, so the row in OUT.CSV tells which one
  // was read.
  const std::string b_task = reportgen_test::line_of({"   1", "On drive B", "A", "BB", "", "", "", ""});
  std::ofstream(dir.path() / "bdrive" / "ALPHA.PJT") << b_task << "\r\n";
  dir.write("ALPHA.PJT", platform::dos_text(project_lines()));  // the same name on the current drive
  h().keys("1").key(key::F(1));
  h().check([this] { EXPECT_EQ(host->attr(1, 7), 0x70) << host->dump(); });
  h().keys("x").keys("b");  // x is no drive; b is
  h().check([this] {
    EXPECT_EQ(host->text(1, 0, 14), "DRIVE: B:     ") << host->dump();
    EXPECT_EQ(host->text(3, 1, 18), "ALPHA             ");
  });
  h().key(key::Enter);
  expect_text(12, 71, "ALPHA ");
  destination(2);
  define_all_seven();
  h().keys("3").keys("OUT.CSV\r");
  h().key(key::F(8));
  run();
  EXPECT_EQ(dir.read("OUT.CSV"), "BB ,A,On drive B               ,        ,        ,        ,        \r\n");
}

TEST_F(Screens, EveryPickerStartsOnTheDefaultDrive) {
  // A drive without project files ends the picker at once; the next one must
  // still reach the current drive's projects.
  std::filesystem::create_directory(dir.path() / "ddrive");
  settings.drives[3] = dir.path() / "ddrive";
  h().keys("1").key(key::F(1)).keys("d");
  h().keys("1");
  h().check([this] {
    EXPECT_EQ(host->text(1, 0, 14), "DRIVE: Default") << host->dump();
    EXPECT_EQ(host->text(3, 1, 8), "DEMO    ");
  });
  h().key(key::Enter);
  expect_text(12, 71, "DEMO  ");
  h().key(key::F(8));
  run();
}

TEST_F(Screens, DefinitionScreenLayout) {
  h().keys("2");
  h().check([this] {
    const HeadlessHost& s = *host;
    SCOPED_TRACE(s.dump());
    EXPECT_EQ(s.text(2, 23, 33), "R E P O R T   D E F I N I T I O N");
    EXPECT_EQ(s.text(4, 0, 80), "\xCC" + std::string(78, '\xCD') + "\xB9");
    EXPECT_EQ(s.attr(2, 10), 0x1F);
    EXPECT_EQ(s.text(6, 4, 72), "RESP    PRTY        ITEM           SCHEDULE   SCHEDULE   ACTUAL   ACTUAL");
    EXPECT_EQ(s.text(13, 2, 75), "--------------   --------      --------   --------      --------   --------");
    EXPECT_EQ(s.text(21, 2, 13), "REPORT TITLE:");
    EXPECT_TRUE(s.attrs_are(9, 1, 78, 0x0A));
    EXPECT_TRUE(s.attrs_are(21, 15, 61, 0x0A));
    EXPECT_EQ(s.text(10, 10, 59), " Select the fields to show on your report in order 1 thru 7");
    EXPECT_TRUE(s.attrs_are(10, 10, 60, 0x1E));
    EXPECT_EQ(s.attr(16, 30), 0x03);
    EXPECT_EQ(s.text(24, 1, 48), "F1 - SAVE DEFINITION     F2 - RETRIEVE DEFINTION");
    EXPECT_EQ(s.text(24, 55, 24), "F8 - EXIT     F10 - HELP");
    EXPECT_EQ(s.attr(24, 1), 0x0C);
    EXPECT_EQ(s.screen().cursor_row, 9);
    EXPECT_EQ(s.screen().cursor_col, 5);
  });
  // The prompt belongs to the section the cursor is in: row 16 gets its text and row 10 is
  // blanked.
  h().key(key::Down);
  h().check([this] {
    EXPECT_EQ(host->text(16, 24, 32), " Specify your Selection Criteria") << host->dump();
    EXPECT_EQ(host->text(10, 10, 10), std::string(10, ' '));
    EXPECT_TRUE(host->attrs_are(10, 10, 60, 0x03));
  });
  h().key(key::F(8));
  h().key(key::F(8));
  run();
}

TEST_F(Screens, DefinitionNavigation) {
  struct Step {
    platform::KeyCode k;
    int row, col;
  };
  // Tab goes round within a section (73 back to 5 on row 9), while ShiftTab stops at the first
  // cell. Enter goes on to the next section after the last cell, and from the title to the first
  // position. Down and Up keep the cell number, so the second position at 13 leads to the second
  // criterion at 23; the seventh position has no partner and leads to the sixth criterion at 69.
  // Up from the title returns to the criterion it was entered from. Each step starts where the one
  // before ended.
  const Step steps[] = {
      {key::Tab, 9, 13},      {key::ShiftTab, 9, 5},  {key::ShiftTab, 9, 5}, {key::Up, 9, 5},
      {key::Tab, 9, 13},      {key::Tab, 9, 26},      {key::Tab, 9, 43},     {key::Tab, 9, 54},
      {key::Tab, 9, 64},      {key::Tab, 9, 73},      {key::Tab, 9, 5},      {key::ShiftTab, 9, 5},
      {key::Enter, 9, 13},    {key::Down, 14, 23},    {key::Down, 21, 15},   {key::Up, 14, 23},
      {key::Up, 9, 13},       {key::Tab, 9, 26},      {key::Tab, 9, 43},     {key::Tab, 9, 54},
      {key::Tab, 9, 64},      {key::Tab, 9, 73},      {key::Down, 14, 69},   {key::Enter, 21, 15},
      {key::Tab, 21, 15},     {key::Down, 21, 15},    {key::Up, 14, 69},     {key::Tab, 14, 7},
      {key::Enter, 14, 23},   {key::Enter, 14, 33},   {key::Enter, 14, 44},  {key::Enter, 14, 58},
      {key::ShiftTab, 14, 44}, {key::Up, 9, 43},      {key::Enter, 9, 54},   {key::Enter, 9, 64},
      {key::Enter, 9, 73},    {key::Enter, 14, 7},    {key::Esc, 14, 7},      {key::Left, 14, 7},    {key::Enter, 14, 23},
      {key::Tab, 14, 33},     {key::Tab, 14, 44},     {key::Tab, 14, 58},    {key::Tab, 14, 69},
      {key::Enter, 21, 15},   {key::Enter, 9, 5},
  };
  h().keys("2");
  int n = 0;
  for (const Step& s : steps) {
    h().key(s.k);
    expect_cursor(s.row, s.col, "step " + std::to_string(n++));
  }
  h().key(key::F(8)).key(key::F(8));
  run();
}

TEST_F(Screens, RefusedPositionAndDate) {
  // A refused entry stays in its cell with the cursor behind it, at 5 + 1 = 6, so a Backspace is
  // needed before the next try. Positions run from 1 to 7.
  h().keys("2").keys("8\r");
  expect_cursor(9, 6, "8 is refused: the same cell again");
  expect_text(9, 5, "8");
  h().key(key::Backspace).keys("0\r");
  expect_cursor(9, 6, "0 is refused");
  h().key(key::Backspace).keys("7\r");
  expect_cursor(9, 13, "7 is taken");
  // Down from the second position reaches the second criterion at 23, and the empty Enter the
  // start date at 33. A refused date leaves the cursor at 33 + 8 = 41, and eight Backspaces clear
  // it.
  h().key(key::Down).keys("\r13/45/99\r");
  expect_cursor(14, 41, "an invalid date is edited again");
  for (int i = 0; i < 8; ++i) h().key(key::Backspace);
  h().keys("12/25/**\r");
  expect_cursor(14, 41, "every year is no bound");
  for (int i = 0; i < 8; ++i) h().key(key::Backspace);
  h().keys("1/2/99\r");
  expect_text(14, 33, "01/02/99");
  expect_cursor(14, 44, "a valid date moves on");
  // The definition now prints one field from 01/02/99 on.
  destination(0);
  h().key(key::F(8));
  // The lone 7 for responsibility is a rank, not a column, so the field still prints right after
  // the margin. Starts of 12/01/99, 01/10/00 and 03/01/26 pass the bound, which gives JS, AB and
  // JSX.
  h().key(key::F(1)).keys("3").keys("OUT.TXT\r");
  h().key(key::F(8));
  run();
  const std::string out = dir.read("OUT.TXT");
  // Responsibility alone, from 01/02/99 on: no 1995 task, no task without a start.
  EXPECT_NE(out.find("----  \r\n    JS   \r\n    AB   \r\n    JSX  \r\n\f\r\n"), std::string::npos) << out;
}

TEST_F(Screens, EightFirstThingLeavesWithoutDefinition) {
  // F8 at once makes no definition, so 3 opens the definition screen first.
  h().keys("2").key(key::F(8)).keys("3");
  expect_text(2, 23, "R E P O R T");
  h().key(key::F(8)).key(key::F(8));
  run();
}

TEST_F(Screens, HelpPages) {
  // The help depends on the section the cursor is in: for the positions its box starts at row 10,
  // for the title at row 6. A key closes it and must bring back the covered screen.
  h().keys("2").key(key::F(10));
  h().check([this] {
    const HeadlessHost& s = *host;
    SCOPED_TRACE(s.dump());
    EXPECT_EQ(s.text(10, 1, 78), std::string(4, '\xB0') + "HELP" + std::string(70, '\xB0'));
    EXPECT_EQ(s.attr(10, 4), 0x2E);
    EXPECT_EQ(s.attr(10, 10), 0x0E);
    EXPECT_EQ(s.attr(11, 3), 0x02);
    EXPECT_EQ(s.text(24, 1, 2), "\xB0\xB0");
    EXPECT_EQ(s.text(12, 9, 61), "Projects in MILEPOST are composed of tasks which each contain");
    EXPECT_EQ(s.text(20, 9, 62), "the report.  Press the down arrow to move to the next section.");
    EXPECT_EQ(s.text(23, 33, 15), "Press any key: ");
    EXPECT_EQ(s.attr(23, 33), 0x0C);
  });
  h().key(' ');
  expect_text(6, 4, "RESP    PRTY");
  expect_cursor(9, 5, "back in the same cell");
  h().key(key::Down).key(key::F(10));
  expect_text(16, 9, "on your report.  You may select a single responsibilty by en-");
  expect_text(23, 33, "Press any key: ");
  h().key(' ').key(key::Down).key(key::F(10));
  expect_text(6, 1, "\xB0\xB0\xB0\xB0HELP\xB0");
  expect_text(10, 7, "of your reports in MILEPOST' parameters.  Here you may specify a");
  expect_text(16, 33, "Press any key: ");
  h().key(' ');
  expect_text(21, 2, "REPORT TITLE:");
  h().key(key::F(8)).key(key::F(8));
  run();
}

TEST_F(Screens, SaveDialogAndRetrieve) {
  // The empty Enter skips priority, so description prints first and responsibility second. The
  // cursor is then on the fourth position; Down leads to the fourth criterion, and three ShiftTabs
  // go back to the initials.
  h().keys("2").keys("2\r\r1\r").key(key::Down);
  for (int i = 0; i < 3; ++i) h().key(key::ShiftTab);
  h().keys("JS\r");
  h().key(key::Down).keys("Winter tasks").key(key::F(1));
  h().check([this] {
    const HeadlessHost& s = *host;
    SCOPED_TRACE(s.dump());
    EXPECT_EQ(s.text(16, 40, 19), "\xC9" + std::string(17, '\xCD') + "\xBB");
    EXPECT_EQ(s.attr(16, 40), 0x0E);
    EXPECT_EQ(s.text(17, 42, 15), "Enter File Name");
    EXPECT_EQ(s.attr(17, 42), 0x0A);
    EXPECT_TRUE(s.attrs_are(18, 42, 10, 0x70));
    EXPECT_EQ(s.text(24, 0, 51), std::string(51, ' '));
  });
  h().keys("A.B\r");  // asked again
  h().check([this] { EXPECT_EQ(host->text(18, 42, 10), std::string(10, ' ')) << host->dump(); });
  h().keys("winter\r");
  expect_text(24, 1, "F1 - SAVE");
  expect_text(21, 15, "Winter tasks");
  h().key(key::F(8)).key(key::F(8));
  run();
  // Fourteen lines: seven positions, six criteria and the title. Empty ones are written too, since
  // the place of a line tells its field. The name keeps its small letters and gains .DEF.
  EXPECT_EQ(dir.read("winter.DEF"), "2\r\n\r\n1\r\n\r\n\r\n\r\n\r\nJS\r\n\r\n\r\n\r\n\r\n\r\nWinter tasks\r\n");
}

TEST_F(Screens, RetrieveRedrawsAndNotFoundRestores) {
  // Six empty positions, 3 for the actual end, six empty criteria and a short title. Loading it
  // must blank the old position and the rest of the longer title.
  dir.write("SHORT.DEF", "\r\n\r\n\r\n\r\n\r\n\r\n3\r\n\r\n\r\n\r\n\r\n\r\n\r\nAb\r\n");
  dir.write("BAD.DEF", "9\r\n");
  h().keys("2").keys("1\r").key(key::Down).key(key::Down).keys("A much longer title than the next").key(key::F(2));
  h().keys("NOPE\r");
  expect_notice("NOT FOUND");
  h().check([this] {
    EXPECT_EQ(host->text(17, 32, 27), std::string(27, ' ')) << host->dump();  // restored
    EXPECT_EQ(host->text(24, 1, 9), "F1 - SAVE");
  });
  // The name is typed in small letters and without extension, and still finds BAD.DEF.
  h().key(key::F(2)).keys("bad\r");
  expect_notice("BAD FILE");
  expect_text(9, 5, "1");
  h().key(key::F(2)).keys("short\r");
  h().check([this] {
    EXPECT_EQ(host->text(21, 15, 40), "Ab" + std::string(38, ' ')) << host->dump();
    EXPECT_EQ(host->text(9, 5, 1), " ");
    EXPECT_EQ(host->text(9, 73, 1), "3");
  });
  h().key(key::F(8)).key(key::F(8));
  run();
}

TEST_F(Screens, OutputNameOfTheProjectOrATrackerFileIsAskedAgain) {
  const std::string project = dir.read("DEMO.PJT");
  destination(1);
  define_all_seven();
  h().keys("3");
  h().check([this] {
    EXPECT_EQ(host->text(19, 2, 66), "Enter the complete filename (with extension) for your output file:") << host->dump();
    EXPECT_EQ(host->attr(19, 2), 0x0A);
    EXPECT_TRUE(host->attrs_are(20, 2, 14, 0x70));
    EXPECT_EQ(host->text(24, 0, 50), std::string(50, ' '));
  });
  const struct {
    const char* name;
    std::string why;
  } refused[] = {{"demo.pjt", "REFUSED: A TRACKER FILE, A DEVICE OR THE PROJECT"},
                 {"MILEPOST.PRM", "REFUSED: A TRACKER FILE, A DEVICE OR THE PROJECT"},
                 {"LPT2", "REFUSED: A TRACKER FILE, A DEVICE OR THE PROJECT"},
                 {"*.TXT", "REFUSED: NO \"*\" IN AN OUTPUT NAME"}};
  // demo.pjt shows that case does not matter in the comparison. A refusal empties the field and
  // asks again, so no extra key is queued between the names.
  for (const auto& r : refused) {
    h().keys(r.name).key(key::Enter);
    expect_text(20, 2, std::string(14, ' '));
    expect_text(24, 1, r.why);  // the reason on the message row
  }
  h().key(key::F(8));
  expect_text(19, 32, "Your Selection?");
  h().key(key::F(8));
  run();
  EXPECT_EQ(dir.read("DEMO.PJT"), project);
}

TEST_F(Screens, ProjectMissingShowsABoxAndWritesNothing) {
  dir.write("MILEPOST.PRM", parameter_file("GONE.PJT"));
  dir.write("OUT.TXT", "old");
  destination(1);
  define_all_seven();
  // The output name is asked for first, but the project is read before the output is written, so
  // the old OUT.TXT survives.
  h().keys("3").keys("OUT.TXT\r");
  expect_notice("NOT FOUND");
  h().key(key::F(8));
  run();
  EXPECT_EQ(dir.read("OUT.TXT"), "old");
}

TEST_F(Screens, ProjectReadErrorShowsABoxAndWritesNothing) {
  dir.write("OUT.TXT", "old");
  destination(1);
  define_all_seven();
  // A queued check sets the fault at the name prompt, so it hits the reading of the project and
  // not that of the parameter file at the start.
  h().keys("3").check([this] {
    platform::FileFaults f;
    f.read_fails_after = 70;
    host->fs().set_faults(f);
  });
  h().keys("OUT.TXT\r");
  expect_notice("READ ERROR");
  h().key(key::F(8));
  run();
  EXPECT_EQ(dir.read("OUT.TXT"), "old");
}

TEST_F(Screens, ProjectTooLargeShowsABoxAndWritesNothing) {
  // Past the read limit: a report of it would silently leave tasks out.
  const std::string line = project_lines()[0] + "\r\n";
  // Adds whole lines of 67 bytes until the limit is just passed, so the size alone is the reason
  // for the refusal.
  std::string big;
  while (big.size() <= tracker::kMaxProjectBytes) big += line;
  dir.write("DEMO.PJT", big);
  dir.write("OUT.TXT", "old");
  destination(1);
  define_all_seven();
  h().keys("3").keys("OUT.TXT\r");
  expect_notice("TOO LARGE");
  expect_text(19, 32, "Your Selection?");
  h().key(key::F(8));
  run();
  EXPECT_EQ(dir.read("OUT.TXT"), "old");
}

TEST_F(Screens, FullDiskOnTheOutputLeavesTheOldFile) {
  dir.write("OUT.TXT", "old");
  destination(1);
  define_all_seven();
  // Set once the name prompt is up, so the fault meets the report itself. A failed write must
  // neither replace nor shorten the file that was there.
  h().keys("3").check([this] {
    platform::FileFaults f;
    f.space_left = 100;
    host->fs().set_faults(f);
  });
  h().keys("OUT.TXT\r");
  expect_write_error("OUT.TXT");
  expect_text(19, 32, "Your Selection?");
  h().key(key::F(8));
  run();
  EXPECT_EQ(dir.read("OUT.TXT"), "old");
}

TEST_F(Screens, FullDiskOnADefinitionSave) {
  dir.write("KEEP.DEF", "1\r\n");
  // The same rule holds for definitions. After the error the definition screen is back, hence two
  // F8 to leave.
  h().keys("2").keys("5\r").key(key::F(1)).check([this] {
    platform::FileFaults f;
    f.space_left = 3;
    host->fs().set_faults(f);
  });
  h().keys("KEEP\r");
  expect_write_error("KEEP.DEF");
  expect_text(24, 1, "F1 - SAVE");
  h().key(key::F(8)).key(key::F(8));
  run();
  EXPECT_EQ(dir.read("KEEP.DEF"), "1\r\n");
}

TEST_F(Screens, UnmappedPrinter) {
  settings.printers = {"", "", ""};
  define_all_seven();
  // The printer needs no file name, so 3 starts the report at once and the error box names the
  // port instead of a file.
  h().keys("3");
  expect_write_error("LPT1");
  h().key(key::F(8));
  run();
}

TEST_F(Screens, PrinterGetsThePagedReport) {
  define_all_seven();
  h().keys("3");
  h().key(key::F(8));
  run();
  const std::string out = dir.read("LPT1.OUT");
  EXPECT_EQ(out.rfind("12/23/26", 0), 0u) << out;
  EXPECT_NE(out.find("  AB     B   Pack, label, move          01/10/00"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 3), "\f\r\n");
}

TEST_F(Screens, EightTypedAheadWritesNothing) {
  destination(1);
  define_all_seven();
  // Without a typing pause the F8 is already waiting when the report first asks about an abort,
  // before the header, so the file is not even created.
  h().keys("3").keys("OUT.TXT\r").typing_pause(0).key(key::F(8));
  bool seen = false;
  // ABORTING is shown for a time and takes no key, so the hook has to catch it.
  host->on_present = [&] {
    if (host->text(14, 36, 8) != "ABORTING") return;
    seen = true;
    EXPECT_EQ(host->screen().shape.start, 0x27);  // hidden while it waits
    EXPECT_EQ(host->attr(14, 36), 0x69);
  };
  h().typing_pause(5).key(key::F(8));
  run();
  EXPECT_TRUE(seen);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "OUT.TXT"));
}

TEST_F(Screens, EightWhilePrintingKeepsWhatWasWritten) {
  std::vector<std::string> many(2000, project_lines()[0]);
  dir.write("DEMO.PJT", platform::dos_text(many));
  destination(1);
  define_all_seven();
  // The usual pause stays here, so the first F8 arrives while tasks are being written; 2000 tasks
  // keep the report busy long enough. The second F8 leaves the menu.
  h().keys("3").keys("OUT.TXT\r").key(key::F(8));
  h().key(key::F(8));
  run();
  const std::string out = dir.read("OUT.TXT");
  const auto lines = std::count(out.begin(), out.end(), '\n');
  // Six header lines and the closing form feed make 7 line ends, so more than 7 means that a task
  // was written, and fewer than 2000 that the report stopped early. Unlike a write error, an abort
  // keeps the partial file.
  EXPECT_GT(lines, 7);
  EXPECT_LT(lines, 2000);
  EXPECT_EQ(out.substr(out.size() - 3), "\f\r\n");
}

}  // namespace
