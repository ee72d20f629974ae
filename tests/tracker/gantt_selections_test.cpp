/*
 * Drives the Gantt selections and parameters screens with scripted keys and checks the cells, the
 * cursor and the bytes that reach the disk or the printer's file. Plain tests first check the row
 * stepping, field reading and period maximum behind the parameters screen. The screen tests share
 * a fixture that loads a nine-task project from a temporary TEST.PJT and keeps its bytes for
 * comparison. Keys and checks are queued first and played only once the screens are entered, so a
 * script must itself lead out again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tests/harness/headless_host.h"
#include "tests/tracker/gantt_fixture.h"
#include "tests/tracker/screen_fixture.h"
#include "tracker/gantt/output.h"
#include "tracker/gantt/selections.h"
#include "tracker/mastermenu.h"

namespace {

using harness::HeadlessHost;
using tracker::Destination;
namespace key = platform::key;

// ----- the pure pieces -----

TEST(GanttParameterRows, UpAndDownSkipByDestinationAndChartType) {
  struct Case {
    int row, direction;
    Destination d;
    bool annual;
    int to;
  };
  // Both ends wrap, and the last row depends on the destination: Down from 22 gives 8 for the
  // disk, but for the screen it is 11 that goes back to 8. Row 17, the filename, is for the disk
  // only, so a printer steps from 15 to 18. An annual chart steps from 18 straight to 22, past the
  // grid and weekend rows.
  const Case cases[] = {
      {8, 1, Destination::Disk, false, 10},      {12, 1, Destination::Disk, false, 14},
      {15, 1, Destination::Disk, false, 17},     {22, 1, Destination::Disk, false, 8},
      {8, -1, Destination::Disk, false, 22},     {15, 1, Destination::Printer, false, 18},
      {18, -1, Destination::Printer, false, 15}, {11, 1, Destination::Screen, false, 8},
      {8, -1, Destination::Screen, false, 11},   {18, 1, Destination::Disk, true, 22},
      {22, -1, Destination::Printer, true, 18},  {19, 1, Destination::Disk, false, 20},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tracker::next_parameter_row(c.row, c.direction, c.d, c.annual), c.to)
        << "from " << c.row << " by " << c.direction << " destination " << static_cast<int>(c.d) << " annual "
        << c.annual;
}

TEST(GanttParameterRows, FieldsAreTrimmedAndComparedAsNumbers) {
  EXPECT_EQ(tracker::field_number("1 "), 1);
  EXPECT_EQ(tracker::field_number(" 2"), 2);
  EXPECT_EQ(tracker::field_number("12"), 12);
  // Blanks are dropped at the ends only, so "1 2" is refused. The ':' matters because it follows
  // '9' in ASCII and would slip through a digit test that is off by one.
  for (const char* bad : {"  ", "0A", "0:", "1 2", ".5"}) EXPECT_EQ(tracker::field_number(bad), -1) << bad;

  tracker::ParameterFields f;
  f.destination = Destination::Printer;
  // The maximum is set by hand because row_check only compares with it; working it out is the job
  // of update_maximum. With 3 here, "00" and "04" are the nearest values outside the range.
  f.maximum = 3;
  for (const char* m : {"00", "13", "0A", "  "}) {
    f.month = m;
    EXPECT_EQ(tracker::row_check(f, 10), "INVALID MONTH") << m;
  }
  f.month = "2 ";
  EXPECT_EQ(tracker::row_check(f, 10), "");
  f.year = "8X";
  EXPECT_EQ(tracker::row_check(f, 11), "INVALID YEAR");
  for (const char* n : {"00", "04", "0:"}) {
    f.periods = n;
    EXPECT_EQ(tracker::row_check(f, 12), "INVALID NUMBER OF PERIODS") << n;
  }
  f.periods = "3 ";
  EXPECT_EQ(tracker::row_check(f, 12), "");
}

TEST(GanttParameterRows, TheMaximumFollowsTheChartTypeAndMonth) {
  tracker::PARAM_RECORD p;
  // With compress codes the printer has room for three monthly periods. Without them the screen
  // test further down gets two.
  p.compress_codes = "015 000 000 000 000 000";
  tracker::ParameterFields f;
  f.destination = Destination::Printer;
  f.month = "03";
  f.periods = "03";
  tracker::update_maximum(f, p);
  EXPECT_EQ(f.maximum, 3);
  EXPECT_EQ(f.periods, "03");
  f.annual = true;
  tracker::update_maximum(f, p);
  EXPECT_EQ(f.maximum, 1);  // two annual periods, one of them the extra one from March
  EXPECT_EQ(f.periods, "01");
  f.month = "01";
  tracker::update_maximum(f, p);
  EXPECT_EQ(f.maximum, 2);
  EXPECT_EQ(f.periods, "02");  // the value follows a new maximum
  f.periods = "01";
  f.month = "02";
  tracker::update_maximum(f, p);
  EXPECT_EQ(f.periods, "01");  // the same maximum keeps the value typed
}

// ----- the screens -----

struct GanttScreens : screen_test::TrackerScreen {
  // The bytes of TEST.PJT as start() wrote them, so that a test can show that the file was left
  // untouched.
  std::string file_before;

  void SetUp() override { start(); }
  // Separate from SetUp so that a test can change the printer settings and then open the tracker
  // again with them.
  void start() {
    open_tracker(1989, 3, 15, 9, 0);
    t->tasks.allocate_blocks();
    tracker::start_up(*t);
    // The tasks are built in a table of their own and go through the file, so the tracker gets
    // them by its normal load and the file agrees with the table when a test begins.
    tracker::TASK_TABLE nine;
    nine.allocate_blocks();
    gantt_test::add_tasks(nine, gantt_test::nine_tasks());
    std::vector<std::string> lines;
    for (int p = 1; p <= nine.CURRENT_TASKS; ++p) lines.push_back(tracker::project_line(nine.task(p)));
    dir.write("TEST.PJT", platform::dos_text(lines));
    file_before = dir.read("TEST.PJT");
    t->params.current_project = "TEST.PJT";
    tracker::ENSURE_PROJECT(*t);
    ASSERT_EQ(t->tasks.CURRENT_TASKS, 9);
  }
  // Plays the queued script. The screens must be left by the script's own keys, and script_done
  // then shows that no key or check was left over.
  void run() {
    tracker::GANTT_SELECTIONS(*t);
    EXPECT_TRUE(h().script_done());
  }
  // Colours are compared after the tracker's own colour map, not as raw attribute values.
  console::Attr a(int colour) const { return t->map[static_cast<console::Attr>(colour)]; }
  std::string item_at(int p) const { return tracker::GET_COLUMN(t->tasks, p, tracker::column::ITEM, 'A'); }
  // Queues a check that the alert is up, then the blank that acknowledges it. The message is
  // captured by value because the check runs later, when the caller's string may be gone.
  void expect_alert(const std::string& message) {
    h().check([this, message] {
      EXPECT_NE(h().row_text(11).find(message), std::string::npos) << h().dump();
      EXPECT_EQ(h().text(13, 32, 15), " PRESS ANY KEY ");
    });
    h().key(' ');
  }
  // Keys typed while a chart is written would stop it: wait until the
  // parameters screen is back.
  void after_output() {
    h().idle_until([this] { return h().text(24, 59, 20) == "F8-EXIT     F10-HELP"; });
  }
  // Each Down goes to the next row open to the destination, not to the next screen line. From row
  // 8 with the disk chosen, six of them pass 10, 11, 12, 14 and 15 and stop on 17, the filename.
  void downs(int n) {
    for (int i = 0; i < n; ++i) h().key(key::Down);
  }
};

TEST_F(GanttScreens, SelectionsScreenAndAWrongKey) {
  h().check([this] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(1, 31, 18), "     MILEPOST     ");
    EXPECT_EQ(h().text(2, 31, 18), " GANTT SELECTIONS ");
    EXPECT_EQ(h().text(0, 29, 22), "\xD5" + std::string(20, '\xCD') + "\xB8");
    EXPECT_EQ(h().text(5, 24, 32), "SELECT CHART SEQUENCE BY NUMBER:");
    EXPECT_EQ(h().text(6, 0, 80), std::string(80, '\xDC'));
    EXPECT_EQ(h().text(9, 29, 22), "RESPONSIBILITY     - 1");
    EXPECT_EQ(h().text(11, 29, 22), "PRIORITY           - 2");
    EXPECT_EQ(h().text(13, 29, 22), "CHRONOLOGY         - 3");
    EXPECT_EQ(h().text(15, 29, 22), "CURRENT SEQUENCE   - 4");
    EXPECT_EQ(h().text(19, 32, 15), "YOUR SELECTION?");
    EXPECT_EQ(h().text(24, 1, 14), "F1-DESTINATION");
    EXPECT_EQ(h().text(24, 57, 22), "F8-EXIT       F10-HELP");
    EXPECT_EQ(h().text(5, 4, 6), "SCREEN");
    EXPECT_EQ(h().screen().cursor_row, 19);
    EXPECT_EQ(h().screen().cursor_col, 49);
  });
  h().key('x');
  h().check([this] {
    // A key that is no choice keeps the screen open and marks what was expected: columns 49 to 54
    // of row 5 hold the word NUMBER, and column 50 holds the digits of the choices. The loop also
    // takes in the rows between the choices.
    EXPECT_TRUE(h().attrs_are(5, 49, 6, a(0x0C)));
    for (int row = 9; row <= 17; ++row) EXPECT_EQ(h().attr(row, 50), a(0x8C)) << row;
  });
  // F1 steps the destination from screen to printer to disk, which is why other tests press it
  // once for a printer chart and twice for a disk chart.
  h().key(key::F(1)).check([this] { EXPECT_EQ(h().text(5, 3, 7), "PRINTER"); });
  h().key(key::F(1)).check([this] { EXPECT_EQ(h().text(5, 5, 4), "DISK"); });
  h().key(key::Esc);
  run();
}

TEST_F(GanttScreens, ASequenceForAPrinterThatIsNotReadyLeavesAtOnce) {
  settings.printers[0].clear();  // LPT1 not mapped: never ready
  start();
  h().key(key::F(1)).check([this] { EXPECT_EQ(h().text(0, 0, 11), "  NOT READY") << h().dump(); });
  // No Esc follows: run() can only return if this choice itself leaves the selections. The tasks
  // must then still stand in the user's order, item p at position p.
  h().key('1');
  run();
  for (int p = 1; p <= 9; ++p) EXPECT_EQ(item_at(p), tracker::item_number_text(p));
}

TEST_F(GanttScreens, ParametersScreenTogglesAndAnnualClearsTheGrids) {
  h().key(key::F(1)).key(key::F(1)).key('4');
  h().check([this] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(2, 32, 16), "GANTT PARAMETERS");
    EXPECT_EQ(h().text(8, 22, 37), "CHART TYPE        :  ANNUAL  MONTHLY ");
    EXPECT_EQ(h().text(10, 22, 23), "STARTING MONTH    :  06");  // the earliest start, June 88
    EXPECT_EQ(h().text(11, 22, 23), "STARTING YEAR     :  88");
    EXPECT_EQ(h().text(12, 22, 38), "NUMBER OF PERIODS :  12   (maximum=12)");
    EXPECT_EQ(h().text(17, 22, 20), "OUTPUT FILENAME   : ");
    EXPECT_EQ(h().text(22, 22, 29), "PAGE BREAKS       :  YES  NO ");
    EXPECT_EQ(h().text(24, 1, 14), "F1-PRINT CHART");
    EXPECT_EQ(h().text(24, 59, 20), "F8-EXIT     F10-HELP");
    EXPECT_TRUE(h().attrs_are(8, 50, 9, a(0x70)));  // MONTHLY
    EXPECT_TRUE(h().attrs_are(22, 47, 4, a(0x70)));  // NO
  });
  downs(8);                                           // 10 11 12 14 15 17 18 19
  // Right comes round from the last value to the first, so it turns NO into YES although YES
  // stands to the left of it.
  h().key(key::Right).key(key::Down).key(key::Right);  // vertical and horizontal grid YES
  h().key(key::Down).key(key::Right).key(key::Down).key(key::Right);  // weekends, page breaks YES
  h().check([this] {
    EXPECT_EQ(t->params.gantt_vertical_grid, 'Y');
    EXPECT_EQ(t->params.gantt_page_breaks, 'Y');
    EXPECT_TRUE(h().attrs_are(21, 42, 5, a(0x70)));
  });
  h().key(key::Down).key(key::Right);  // to row 8: annual
  h().check([this] {
    EXPECT_TRUE(h().attrs_are(8, 42, 8, a(0x70)));
    EXPECT_EQ(h().text(12, 43, 2), "11");  // 12 less the extra period of a chart from June
    EXPECT_EQ(h().screen().cursor_row, 8);
  });
  h().key(key::Left);  // monthly again
  // Up from row 8 wraps to 22, and the next Up reaches 21 only because the chart is monthly again;
  // in an annual chart it would go to 18.
  h().key(key::Up).check([this] { EXPECT_EQ(h().screen().cursor_row, 22); });
  h().key(key::Up).check([this] { EXPECT_EQ(h().screen().cursor_row, 21); });
  h().key(key::Esc).key(key::Esc);
  run();
  // Choosing annual cleared the grids and the weekends for good, as going back to monthly does not
  // restore them. Page breaks apply to both chart types and keep their YES.
  EXPECT_EQ(t->params.gantt_vertical_grid, 'N');
  EXPECT_EQ(t->params.gantt_horizontal_grid, 'N');
  EXPECT_EQ(t->params.gantt_show_weekends, 'N');
  EXPECT_EQ(t->params.gantt_page_breaks, 'Y');
}

TEST_F(GanttScreens, RowChecksKeepTheCursorAndTheScreenRowsEndAt11) {
  h().key('4');
  // Down is what triggers the check of the row being left. A refused month keeps the cursor on row
  // 10 after the alert is acknowledged.
  h().key(key::Down).keys("13").key(key::Down);
  expect_alert("INVALID MONTH");
  h().check([this] { EXPECT_EQ(h().screen().cursor_row, 10); });
  h().key(key::Left).keys("1 ").key(key::Down);
  h().check([this] { EXPECT_EQ(h().screen().cursor_row, 11); });
  // For a chart on the screen row 11 is the last one, so Down wraps to 8, and the periods row is
  // blank.
  h().key(key::Down).check([this] {
    EXPECT_EQ(h().screen().cursor_row, 8);
    EXPECT_EQ(h().text(12, 22, 20), std::string(20, ' '));  // no periods for the screen
    EXPECT_EQ(h().text(24, 1, 16), "F1-DISPLAY CHART");
  });
  h().key(key::Esc).key(key::Esc);
  run();
}

TEST_F(GanttScreens, DiskChartNeedsAGoodNameAndIsWrittenInChartOrder) {
  h().key(key::F(1)).key(key::F(1)).key('3');
  // F1 checks the fields from whichever row the cursor is on. Here it is still on row 8, and the
  // refusal moves it to the filename.
  h().key(key::F(1));
  expect_alert("NO FILENAME ENTERED");
  h().check([this] { EXPECT_EQ(h().screen().cursor_row, 17); });  // on the name refused
  h().keys("demo.pjt").key(key::F(1));
  expect_alert("INVALID FILENAME");
  // One Backspace for each of the eight characters of "demo.pjt", so that the next name starts in
  // an empty field.
  for (int i = 0; i < 8; ++i) h().key(key::Backspace);
  h().keys("chart.txt").key(key::F(1));
  after_output();
  h().key(key::Esc);
  h().key(key::Esc);
  run();
  const std::string text = dir.read("CHART.TXT");
  EXPECT_NE(text.find("Scheduled date range"), std::string::npos);  // written whole
  EXPECT_EQ(dir.read("TEST.PJT"), file_before);
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.find("JUNE'88"), std::string::npos);
  // Chronology: the task without a scheduled start first, then June 88.
  const auto first_row = text.find(":Deadline only");
  EXPECT_NE(first_row, std::string::npos);
  EXPECT_LT(first_row, text.find(":Last year's survey"));
  EXPECT_LT(text.find(":Last year's survey"), text.find(":Design review"));
  // The chart was written in order of chronology, yet the task list is back in the user's order
  // once the screens are left.
  for (int p = 1; p <= 9; ++p) EXPECT_EQ(item_at(p), tracker::item_number_text(p));
}

// A narrow printer without compress codes: the periods follow their maximum
// through both type switches and a month change, a maximum of 0 says why,
// and F1's refusal puts the cursor on the periods.
TEST_F(GanttScreens, PeriodsFollowTheirMaximumAndAZeroSaysWhy) {
  h().key(key::F(1)).key('4');
  h().check([this] { EXPECT_EQ(h().text(12, 43, 17), "02   (maximum=02)"); });
  // Left switches to annual. This printer has room for one annual period, and a chart starting in
  // June loses one, which leaves 1 - 1 = 0.
  h().key(key::Left).check([this] {
    EXPECT_EQ(h().text(12, 43, 17), "00   (maximum=00)");
    EXPECT_NE(h().row_text(23).find("TOO WIDE FOR THIS PRINTER"), std::string::npos) << h().dump();
  });
  h().key(key::F(1));
  expect_alert("INVALID NUMBER OF PERIODS");
  h().check([this] { EXPECT_EQ(h().screen().cursor_row, 12); });
  // Starting in January costs no extra period, so the annual maximum becomes 1, the periods follow
  // it and the message on row 23 goes away.
  h().key(key::Up).key(key::Up).keys("01").key(key::Down).check([this] {
    EXPECT_EQ(h().text(12, 43, 17), "01   (maximum=01)");
    EXPECT_EQ(h().row_text(23), std::string(80, ' '));
  });
  h().key(key::Up).key(key::Up).key(key::Right).check([this] { EXPECT_EQ(h().text(12, 43, 17), "02   (maximum=02)"); });
  h().key(key::Esc).key(key::Esc);
  run();
}

// "ABORTING" is on the screen before the output is closed (the disk file is
// written at its close), not only after it.
TEST_F(GanttScreens, AbortingIsShownBeforeTheOutputCloses) {
  bool seen = false, file_there = true;
  // Runs whenever the screen is presented. The file is looked for only at the first frame that
  // shows ABORTING, as a later frame may come after the close.
  h().on_present([&] {
    if (!seen && h().text(24, 36, 8) == "ABORTING") seen = true, file_there = std::filesystem::exists(dir.path() / "ABORT.TXT");
  });
  h().key(key::F(1)).key(key::F(1)).key('4');
  downs(6);
  // With no typing pause the Esc is already waiting when the output polls the keyboard. The pause
  // is put back for the last two keys, so that they reach the screens and are not lost with the
  // aborted output.
  h().keys("abort.txt").typing_pause(0).key(key::F(1)).key(key::Esc);
  h().typing_pause(5).key(key::Esc).key(key::Esc);
  run();
  // The callback holds references to locals of this test, so it is removed before they go out of
  // scope.
  h().on_present(nullptr);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(file_there);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "ABORT.TXT"));  // what was written stays
}

TEST_F(GanttScreens, ANameOnADriveThatDoesNotExistIsAnInvalidName) {
  h().key(key::F(1)).key(key::F(1)).key('4');
  downs(6);
  h().keys("q:chart.txt").key(key::F(1));
  // The refusal comes from opening the output, not from the check of the row. The blank must wait
  // until the alert is up, or the output's polls would take it.
  h().idle_until([this] { return h().text(13, 32, 15) == " PRESS ANY KEY "; });
  expect_alert("INVALID FILENAME");
  h().key(key::Esc).key(key::Esc);
  run();
}

TEST_F(GanttScreens, AFullDiskSaysSoAndLeavesTheOldFile) {
  dir.write("CHART.TXT", "old chart");
  // The limit is set at once but the script is played in run(), so it has to stay in force until
  // run() has returned.
  h().fs().set_faults({.space_left = 1000});
  h().key(key::F(1)).key(key::F(1)).key('4');
  downs(6);
  h().keys("chart.txt").key(key::F(1));
  h().idle_until([this] { return h().text(13, 32, 15) == " PRESS ANY KEY "; });  // after the output's polls
  expect_alert("DISK FULL");
  h().key(key::Esc).key(key::Esc);
  run();
  h().fs().set_faults({});
  EXPECT_EQ(dir.read("CHART.TXT"), "old chart");
}

TEST_F(GanttScreens, PrinterChartSendsTheCodeBytesThroughLpt1) {
  t->params.compress_codes = "015 000 000 000 000 000";
  t->params.normal_codes = "018 000 000 000 000 000";
  h().key(key::F(1)).key('4');
  h().check([this] { EXPECT_EQ(h().text(12, 43, 17), "03   (maximum=03)"); });
  h().key(key::F(1));
  after_output();
  h().key(key::Esc).key(key::Esc);
  run();
  const std::string out = dir.read("LPT1.OUT");
  // The six leading bytes and the seven at the end make 13. The size is asserted first because
  // out.size() - 7 would wrap round on a shorter output.
  ASSERT_GT(out.size(), 14u);
  // The codes are decimal in the parameters: 015 is sent as 0x0F and 018 as 0x12, and the zeros
  // are sent too. The explicit lengths keep the string from ending at the first zero byte.
  EXPECT_EQ(out.substr(0, 6), std::string("\x0F\0\0\0\0\0", 6));
  EXPECT_EQ(out.substr(out.size() - 7), std::string("\x12\0\0\0\0\0\f", 7));
  EXPECT_NE(out.find("AUGUST'88"), std::string::npos);  // three months from June
}

TEST_F(GanttScreens, EscDuringOutputAbortsAndResetsThePrinter) {
  t->params.compress_codes = "015 000 000 000 000 000";
  t->params.normal_codes = "018 000 000 000 000 000";
  h().key(key::F(1)).key('4');
  h().typing_pause(0).key(key::F(1)).key(key::Esc);
  h().check([this] {
    EXPECT_EQ(h().text(24, 36, 8), "ABORTING") << h().dump();
    EXPECT_EQ(h().attr(24, 0), a(0x8C));
  });
  h().typing_pause(5).key(key::Esc).key(key::Esc);
  run();
  const std::string out = dir.read("LPT1.OUT");
  ASSERT_GE(out.size(), 12u);  // stopped before the first task row: the codes alone
  EXPECT_EQ(out.substr(0, 6), std::string("\x0F\0\0\0\0\0", 6));
  // The printer is set back to normal even after an abort, but unlike a finished chart no form
  // feed follows the six codes.
  EXPECT_EQ(out.substr(out.size() - 6), std::string("\x12\0\0\0\0\0", 6));
  EXPECT_EQ(out.find("Scheduled date range"), std::string::npos);
}

// A poll that finds no key waits on the keyboard for a moment: a long chart
// must not wait that long for every task row.
TEST_F(GanttScreens, ALongChartDoesNotWaitOnTheKeyboardForEveryRow) {
  gantt_test::add_tasks(t->tasks, gantt_test::many_tasks(500));
  h().key(key::F(1)).key(key::F(1)).key('4');
  downs(6);
  std::int64_t started = 0;
  h().keys("long.txt").typing_pause(0).check([&] { started = h().elapsed_us(); }).key(key::F(1));
  after_output();
  // 50 ms for the whole chart is 0.1 ms a row over 500 tasks; a wait of only 1 ms at each row
  // would already take 500 ms.
  h().check([&] { EXPECT_LT(h().elapsed_us() - started, 50'000); });
  h().typing_pause(5).key(key::Esc).key(key::Esc);
  run();
  EXPECT_NE(dir.read("LONG.TXT").find("Task 500 "), std::string::npos);
}

TEST_F(GanttScreens, PrinterErrorWhenTheOutputFails) {
  // The path lies in a directory that does not exist, so the printer counts as mapped but its
  // output cannot be opened.
  settings.printers[0] = (dir.path() / "no-such-dir" / "LPT1.OUT").string();
  start();
  // Set after start(), which opens the tracker anew.
  t->params.printer_ready_code = 0x08;  // taught as the failing status: the sequence goes through
  h().key(key::F(1)).key('4').key(key::F(1));
  expect_alert(" PRINTER ERROR  ");
  h().key(key::Esc).key(key::Esc);
  run();
}

// Sequence 3 (chronology), the chart on the screen, gun sights: F1 on 30
// June 88 in the row of task 9 (the ninth chart row, on screen row 14).
void move_task_nine(HeadlessHost& h) {
  h.key('3').key(key::F(1));
  h.key(key::F(5)).key(key::Left).key(key::Left).key(key::F(1));
  h.key(key::F(8)).key(key::Esc);  // sights, chart
  h.key(key::Esc);                 // parameters
  // Leaves the save question unanswered. Each caller types its own answer and then the Esc that
  // leaves the selections.
  h.check([&h] {
    EXPECT_EQ(h.text(13, 23, 33), "Do you wish to save the updates? ") << h.dump();
    EXPECT_EQ(h.text(14, 23, 34), "Y: save    N or Esc: keep the file");
  });
}

TEST_F(GanttScreens, SaveYesWritesTheNewDateInTheUsersOrder) {
  move_task_nine(h());
  h().key('x');  // ignored
  h().key('y');
  h().key(key::Esc);
  run();
  std::vector<std::string> lines;
  ASSERT_EQ(h().fs().read_text_lines("TEST.PJT", lines), 0);
  ASSERT_EQ(lines.size(), 9u);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)].substr(0, 4), tracker::item_number_text(i + 1));
  // A project line holds 4 characters of item number, 25 of description, 1 of priority and 3 of
  // responsibility, so the scheduled start begins at 33 and the scheduled end follows it, 8
  // characters each.
  EXPECT_EQ(lines[8].substr(33, 16), "06/30/8802/10/90");
  for (int p = 1; p <= 9; ++p) EXPECT_EQ(item_at(p), tracker::item_number_text(p));
  EXPECT_FALSE(t->tasks.PROJECT_MODIFIED);
}

TEST_F(GanttScreens, SaveNoLeavesTheFileByteForByte) {
  move_task_nine(h());
  h().key('n');
  h().key(key::Esc);
  run();
  EXPECT_EQ(dir.read("TEST.PJT"), file_before);
  // Refusing the save also takes the new date back out of the task table, so table and file agree
  // and nothing counts as modified.
  EXPECT_EQ(tracker::GET_COLUMN(t->tasks, 9, tracker::column::SCHEDULED_START, 'A'), "02/01/90");
  EXPECT_FALSE(t->tasks.PROJECT_MODIFIED);
}

TEST_F(GanttScreens, SaveQuestionEscKeepsTheFile) {
  move_task_nine(h());
  h().key(key::Esc);
  h().key(key::Esc);
  run();
  EXPECT_EQ(dir.read("TEST.PJT"), file_before);
  EXPECT_FALSE(t->tasks.PROJECT_MODIFIED);
}

TEST_F(GanttScreens, SaveOnAReadOnlyProjectKeepsTheDatesAndSaysSo) {
  t->tasks.PROJECT_READ_ONLY = true;
  move_task_nine(h());
  h().key('Y');
  expect_alert("UPDATES KEPT, FILE NOT WRITTEN: READ-ONLY PROJECT");
  h().key(key::Esc);
  run();
  EXPECT_EQ(dir.read("TEST.PJT"), file_before);
  EXPECT_EQ(tracker::GET_COLUMN(t->tasks, 9, tracker::column::SCHEDULED_START, 'A'), "06/30/88");
  // The new date lives in the table only, so the project must still count as modified.
  EXPECT_TRUE(t->tasks.PROJECT_MODIFIED);
}

TEST_F(GanttScreens, MasterMenuChoiceThreeOpensTheSelections) {
  h().key('3');
  h().check([this] { EXPECT_EQ(h().text(2, 31, 18), " GANTT SELECTIONS ") << h().dump(); });
  // One Esc leaves the selections and the other the master menu. The test enters through
  // run_milepost, not run(), and so checks the end of the script itself.
  h().key(key::Esc).key(key::Esc);
  tracker::run_milepost(*con);
  EXPECT_TRUE(h().script_done());
}

}  // namespace
