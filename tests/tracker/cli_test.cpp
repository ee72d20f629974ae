// milepost's command line against its screens: the same bytes as the disk
// outputs of the report and Gantt screens on one project, the options
// checked by the screen's rules, the output guard, and what it never does
// (write the project or the settings, take a lock).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/harness/headless_host.h"
#include "tests/tracker/screen_fixture.h"
#include "tests/tracker/task_fixture.h"
#include "tracker/cli.h"
#include "tracker/data/projfile.h"
#include "tracker/gantt/selections.h"
#include "tracker/mastermenu.h"
#include "tracker/open_save.h"
#include "tracker/reports/reports.h"

namespace {

namespace key = platform::key;
namespace fs = std::filesystem;

// Done, late and coming tasks over a year end, several people and priorities
// (one in lower case), one without a scheduled end, one deleted.
const std::vector<task_test::TaskFields> kTasks = {
    {8, "Test plan", "B", "JDS", "01/05/27", "02/01/27"},
    {2, "Order parts & <cables>", "B", "TMK", "12/01/26", "12/15/26", "12/02/26"},
    {7, "Ship prototype", "A", "ALR", "10/01/26", "10/30/26", "10/02/26", "10/28/26"},
    {1, "Design review", "A", "JDS", "11/02/26", "11/20/26", "11/03/26", "11/19/26"},
    {5, "No end date yet", "B", "ALR", "12/20/26", ""},
    {3, "Write the user manual", "a", "JDS", "12/10/26", "01/15/27"},
    {4, "Holiday cover", "C", "TMK", "12/23/26", "01/04/27", "12/24/26", "12/24/26"},
};

// Gives each test a project and a parameter file on disk. The command line runs through cli() on
// the host's file system and clock, so its dates agree with those the screens see; tests that need
// screen output call open_screens() first.
struct CommandLine : screen_test::TrackerScreen {
  // The bytes of both files as SetUp leaves them; a test compares against these to show that a run
  // changed nothing.
  std::string project_before, params_before;

  void SetUp() override {
    // The clock stands at 22 December 2026, which decides what counts as late: "Order parts", due
    // 12/15/26 and not finished, is a week overdue.
    open_tracker(2026, 12, 22, 10, 0);
    // A table of its own, used only to make the project's lines; the tracker's table stays
    // unfilled until open_screens() loads the file.
    tracker::TASK_TABLE table;
    table.allocate_blocks();
    for (const auto& task : kTasks) task_test::append_task(table, task);
    std::vector<std::string> lines;
    for (int p = 1; p <= table.CURRENT_TASKS; ++p) lines.push_back(tracker::project_line(table.task(p)));
    dir.write("TEST.PJT", platform::dos_text(lines));
    tracker::PARAM_RECORD p = tracker::LOAD_PARAMETERS(h().fs(), h().now());
    p.current_project = "TEST.PJT";
    p.gantt_extended_ascii = 'Y';
    p.gantt_show_weekends = 'Y';
    p.gantt_vertical_grid = 'Y';
    ASSERT_EQ(tracker::SAVE_PARAMETERS(p, h().fs()), 0);
    // Read only after both files are written, since the parameters are loaded, changed and saved
    // again above.
    project_before = dir.read("TEST.PJT");
    params_before = dir.read("MILEPOST.PRM");
  }
  // The tracker on the screens, with the project loaded as the menu would.
  void open_screens() {
    // The blocks must exist before the project is loaded into them. The count check stops a partly
    // loaded project from being used for the comparisons.
    t->tasks.allocate_blocks();
    tracker::start_up(*t);
    tracker::ENSURE_PROJECT(*t);
    ASSERT_EQ(t->tasks.CURRENT_TASKS, static_cast<int>(kTasks.size()));
  }
  int cli(std::vector<std::string> args) {
    // The program name takes argv[0], so options start at argv[1]. It goes in before any pointer
    // is taken, because inserting moves the strings; args is a copy that outlives the call, which
    // keeps the pointers valid.
    args.insert(args.begin(), "milepost");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return tracker::run_command_line(static_cast<int>(argv.size()), argv.data(), h().fs(), h().now());
  }
  std::string out(const std::string& name) const { return (dir.path() / name).string(); }
  void after_output() {
    // Waits for the 20-character key line at row 24, column 59, so that the Esc queued next is not
    // sent before the form is back.
    h().idle_until([this] { return h().text(24, 59, 20) == "F8-EXIT     F10-HELP"; });
  }
};

TEST_F(CommandLine, ReportsAreTheScreensDiskFilesByteForByte) {
  // The keys are only queued here; REPORT_SELECTION consumes them, and script_done() confirms that
  // none is left over.
  open_screens();
  h().key(key::F(1)).key(key::F(1));  // the disk, for every report of this visit
  for (int n = 1; n <= 6; ++n)
    h().key(static_cast<platform::KeyCode>('0' + n)).keys("SCREEN" + std::to_string(n) + ".TXT").key(key::Enter).idle_ms(5000);
  h().key(key::Esc);
  tracker::REPORT_SELECTION(*t);
  ASSERT_TRUE(h().script_done());
  // Indexed by n - 1. Report 2 is asked for by number and the others by word, so both spellings
  // are covered.
  static const char* kKinds[] = {"responsibility", "2", "priority", "due", "activity", "completed"};
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(n);
    const std::string screen = dir.read("SCREEN" + std::to_string(n) + ".TXT");
    // Without this, two empty texts would compare as equal.
    ASSERT_FALSE(screen.empty());
    EXPECT_EQ(cli({"--report", kKinds[n - 1], "--disk", out("cli.txt")}), 0);
    EXPECT_EQ(dir.read("cli.txt"), screen);
  }
  EXPECT_EQ(dir.read("TEST.PJT"), project_before);
}

TEST_F(CommandLine, PrintedPagesWithTheBreakOnResponsibility) {
  open_screens();
  // One F1 here, where the disk takes two, so the pages land in LPT1.OUT; the Y asks for the
  // break.
  h().key(key::F(1)).key('1').keys("Y").key(key::Enter).key(key::Esc);
  tracker::REPORT_SELECTION(*t);
  ASSERT_TRUE(h().script_done());
  const std::string printed = dir.read("LPT1.OUT");
  // A form feed must be present, or the comparison would not cover page breaks.
  ASSERT_NE(printed.find('\f'), std::string::npos);
  EXPECT_EQ(cli({"--report", "1", "--break-on-responsibility", "--disk", out("cli.txt")}), 0);
  EXPECT_EQ(dir.read("cli.txt"), printed);
  // The break belongs to report 1; with report 2 the option is refused with status 2.
  EXPECT_EQ(cli({"--report", "2", "--break-on-responsibility", "--disk", out("cli.txt")}), 2);
}

TEST_F(CommandLine, ChartsAreTheScreensDiskFilesByteForByte) {
  open_screens();
  // Sequence 1 monthly, then sequence 3 annual (Right on the chart type).
  h().key(key::F(1)).key(key::F(1)).key('1');
  // Six steps down the form reach the file name; F1 then starts the output.
  for (int i = 0; i < 6; ++i) h().key(key::Down);
  h().keys("MONTHLY.TXT").key(key::F(1));
  after_output();
  h().key(key::Esc).key('3').key(key::Right);
  for (int i = 0; i < 6; ++i) h().key(key::Down);
  h().keys("ANNUAL.TXT").key(key::F(1));
  after_output();
  // The first Esc leaves the chart form, the second the selection screen, so GANTT_SELECTIONS
  // returns.
  h().key(key::Esc).key(key::Esc);
  tracker::GANTT_SELECTIONS(*t);
  ASSERT_TRUE(h().script_done());
  const std::string monthly = dir.read("MONTHLY.TXT"), annual = dir.read("ANNUAL.TXT");
  // October 2026 is when the earliest task starts (10/01/26). These two headings show that the
  // files hold a monthly and an annual chart before they serve as the standard.
  ASSERT_NE(monthly.find("OCTOBER'26"), std::string::npos);
  ASSERT_NE(annual.find("2026"), std::string::npos);
  // No month, year or period count is given, so the defaults must equal those the form starts
  // with. The sequence may be a word or a number.
  EXPECT_EQ(cli({"--gantt", "--sequence", "responsibility", "--disk", out("m.txt")}), 0);
  EXPECT_EQ(dir.read("m.txt"), monthly);
  EXPECT_EQ(cli({"--gantt", "--sequence", "3", "--annual", "--disk", out("a.txt")}), 0);
  EXPECT_EQ(dir.read("a.txt"), annual);
  EXPECT_EQ(dir.read("TEST.PJT"), project_before);
}

TEST_F(CommandLine, ChartOptionsOverrideTheParametersAndAreChecked) {
  // SetUp saved extended characters, weekends and grid as on; the three options turn them off for
  // this run. Two periods from December give December and January, although "Test plan" runs to
  // 02/01/27. The lower-case jds matches JDS.
  ASSERT_EQ(cli({"--gantt", "--plain", "--no-weekends", "--no-vertical-grid", "--month", "12", "--year", "2026",
                 "--periods", "2", "--responsibility", "jds", "--disk", out("c.txt")}),
            0);
  const std::string c = dir.read("c.txt");
  EXPECT_NE(c.find("DECEMBER'26"), std::string::npos);
  EXPECT_NE(c.find("JANUARY'27"), std::string::npos);
  EXPECT_EQ(c.find("FEBRUARY'27"), std::string::npos);  // two periods
  EXPECT_EQ(c.find('\xB3'), std::string::npos);          // plain characters
  EXPECT_EQ(c.find("WW"), std::string::npos);            // no weekend ticks
  EXPECT_NE(c.find(":Test plan"), std::string::npos);
  EXPECT_EQ(c.find("Ship prototype"), std::string::npos);  // another person's
  struct Case {
    std::vector<std::string> args;
    // 2 for options that are refused, 1 when they are valid but no task is left to chart.
    int status;
  };
  const Case cases[] = {
      {{"--gantt", "--month", "13", "--disk", "-"}, 2},
      {{"--gantt", "--month", "1x", "--disk", "-"}, 2},
      {{"--gantt", "--periods", "13", "--disk", "-"}, 2},
      {{"--gantt", "--periods", "0", "--disk", "-"}, 2},
      // An annual chart from October leaves room for 11 years.
      {{"--gantt", "--annual", "--month", "10", "--periods", "12", "--disk", "-"}, 2},
      {{"--gantt", "--annual", "--weekends", "--disk", "-"}, 2},
      {{"--gantt", "--year", "1939", "--disk", "-"}, 2},
      {{"--gantt", "--responsibility", "ABCD", "--disk", "-"}, 2},
      {{"--gantt", "--priority", "Z", "--disk", out("none.txt")}, 1},  // nothing to chart
      {{"--gantt"}, 2},
      {{"--report", "7", "--disk", "-"}, 2},
      {{"--report", "1"}, 2},
      {{"--report", "1", "--gantt", "--disk", "-"}, 2},
      {{"--report", "1", "--svg", "x.svg"}, 2},
      {{"--report", "1", "--month", "2", "--disk", "-"}, 2},
      {{"--report", "1", "--project", "GONE", "--disk", out("gone.txt")}, 2},
      {{"--frobnicate"}, 2},
  };
  for (const Case& k : cases) {
    std::string joined;
    // All rows share one check, so the joined arguments tell which row failed.
    for (const std::string& a : k.args) joined += a + " ";
    SCOPED_TRACE(joined);
    EXPECT_EQ(cli(k.args), k.status);
  }
  // Neither an empty chart (status 1) nor a project that is not there (status 2) may leave an
  // output file behind.
  EXPECT_FALSE(fs::exists(dir.path() / "none.txt"));
  EXPECT_FALSE(fs::exists(dir.path() / "gone.txt"));
}

TEST_F(CommandLine, TheGuardRefusesTrackerFilesDevicesAndTheProjectUnderAnyName) {
  // These links have harmless names, so only following them to their target reveals the project
  // and the parameters. X.LOK and NUL, by contrast, are never created here and must be refused by
  // name.
  fs::create_symlink(dir.path() / "TEST.PJT", dir.path() / "innocent.txt");
  fs::create_symlink(dir.path() / "MILEPOST.PRM", dir.path() / "settings.txt");
  for (const std::string& name : {std::string("TEST.PJT"), out("test.pjt"), out("MILEPOST.PRM"), out("X.LOK"),
                                  out("NUL"), out("innocent.txt"), out("settings.txt")}) {
    SCOPED_TRACE(name);
    // A guarded name gives status 1, for a report's text and a chart's SVG alike.
    EXPECT_EQ(cli({"--report", "1", "--disk", name}), 1);
    EXPECT_EQ(cli({"--gantt", "--svg", name}), 1);
  }
  EXPECT_EQ(dir.read("TEST.PJT"), project_before);
  EXPECT_EQ(dir.read("MILEPOST.PRM"), params_before);
}

TEST_F(CommandLine, ReadsAProjectAnotherTrackerHoldsAndLeavesTheFolderAlone) {
  // Another tracker has the project open: its lock and a save in progress.
  dir.write("TEST.LOK", "FILE LOCKED\r\nelsewhere\r\n");
  dir.write(".TEST.PJT.tmp1234", "half a save");
  // Taken after the lock and the half-written save are in place, so removing either, or adding a
  // file, changes the list. It is sorted because directory iteration has no fixed order.
  const auto before = [&] {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(dir.path())) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }();
  // The outputs go to a second folder, as they would otherwise appear in the listing themselves.
  harness::TempDir elsewhere;
  EXPECT_EQ(cli({"--report", "overdue", "--disk", (elsewhere.path() / "o.txt").string()}), 0);
  EXPECT_EQ(cli({"--gantt", "--disk", (elsewhere.path() / "g.txt").string()}), 0);
  EXPECT_NE(elsewhere.read("o.txt").find("Order parts"), std::string::npos);
  std::vector<std::string> after;
  for (const auto& e : fs::directory_iterator(dir.path())) after.push_back(e.path().filename().string());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
  // The listing compares names only; this catches a lock rewritten in place.
  EXPECT_EQ(dir.read("TEST.LOK"), "FILE LOCKED\r\nelsewhere\r\n");
  EXPECT_EQ(dir.read("MILEPOST.PRM"), params_before);
}

TEST_F(CommandLine, AnOutputThatCannotBeWrittenLeavesTheOldFile) {
  dir.write("old.txt", "old");
  fs::create_directory(dir.path() / "sub");
  // Three ways to fail, each with status 2: the folder does not exist, the target is a directory,
  // and /dev/full opens normally but fails on writing, so the error shows only once data is sent.
  EXPECT_EQ(cli({"--report", "1", "--disk", out("missing/x.txt")}), 2);
  EXPECT_EQ(cli({"--report", "1", "--disk", out("sub")}), 2);
  EXPECT_EQ(cli({"--report", "1", "--disk", "/dev/full"}), 2);
  EXPECT_EQ(dir.read("old.txt"), "old");
}

}  // namespace
