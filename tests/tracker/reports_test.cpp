// The standard reports: the six layouts to disk byte for byte, paging, the
// page break on responsibility, the file-name entry, the selection screen,
// the screen report's hold and stop, failures, and the list order given back.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "tests/harness/headless_host.h"
#include "tests/tracker/help_fixture.h"
#include "tests/tracker/screen_fixture.h"
#include "tests/tracker/task_fixture.h"
#include "tracker/reports/reports.h"

namespace {

namespace key = platform::key;
using harness::HeadlessHost;
using harness::read_file;
using platform::KeyCode;
using tracker::Destination;
using tracker::FileNameEntry;
using tracker::ReportLine;
using tracker::ReportOptions;

struct Task {
  int item;
  std::string description, priority, responsibility, start, end, actual_start = "", actual_end = "";
  bool deleted = false;
};

// A small project: open and completed tasks, several responsibilities and
// priorities (one in lower case), a task due in 1998, one without a scheduled
// end, a deleted one; listed out of every report's order.
const std::vector<Task> kFixture = {
    {8, "Test plan", "B", "JDS", "01/05/27", "02/01/27"},
    {2, "Order parts", "B", "TMK", "12/01/26", "12/15/26", "12/02/26"},
    {7, "Ship prototype", "A", "ALR", "10/01/26", "10/30/26", "10/02/26", "10/28/26"},
    {1, "Design review", "A", "JDS", "11/02/26", "11/20/26", "11/03/26", "11/19/26"},
    {5, "No end date yet", "B", "ALR", "12/20/26", ""},
    {6, "Dropped idea", "A", "JDS", "12/01/26", "12/05/26", "", "", true},
    {3, "Write the user manual", "a", "JDS", "12/10/26", "01/15/27"},
    {4, "Old backlog from 1998", "C", "TMK", "03/01/98", "06/30/98"},
};

std::string golden_path(int report) { return std::string(GOLDEN_DIR) + "/report" + std::to_string(report) + ".txt"; }

struct Reports : screen_test::TrackerScreen {
  void SetUp() override { start(); }
  void start() {
    open_tracker(2026, 12, 22, 10, 0);
    t->params = tracker::LOAD_PARAMETERS(t->fs(), host->now());
    t->tasks.allocate_blocks();
    t->project_loaded = true;
    console::BUILD_ATTR_MAP(t->map, true);
  }
  tracker::TASK_TABLE& table() { return t->tasks; }

  void add(const Task& task) {
    auto& tb = table();
    const int p = task_test::append_task(tb, {task.item, task.description, task.priority, task.responsibility,
                                              task.start, task.end, task.actual_start, task.actual_end});
    tb.deleted[static_cast<std::size_t>(tb.order[p])] = task.deleted ? 1 : 0;
  }
  void add_all(const std::vector<Task>& tasks) {
    for (const Task& task : tasks) add(task);
  }
  // n open tasks; the responsibility changes every `group` tasks.
  void add_numbered(int n, int group = 0) {
    for (int i = 1; i <= n; ++i) {
      const std::string rsp = group ? std::string(1, static_cast<char>('A' + (i - 1) / group)) + "XX" : "JDS";
      add({i, "Task " + std::to_string(i), "A", rsp, "12/01/26", "12/30/26"});
    }
  }
  std::vector<int> items() {
    std::vector<int> v;
    for (int p = 1; p <= table().CURRENT_TASKS; ++p)
      v.push_back(tracker::item_number_value(tracker::GET_COLUMN(table(), p, tracker::column::ITEM, 'A')));
    return v;
  }
  std::vector<ReportLine> lines(int report, Destination d, bool page_breaks = false) {
    ReportOptions o;
    o.destination = d;
    o.page_break_on_responsibility = page_breaks;
    return tracker::REPORT_LINES(table(), t->params, t->params.today.date_text, report, o);
  }
  void run() {
    tracker::REPORT_SELECTION(*t);
    EXPECT_TRUE(h().script_done()) << h().dump();
  }
  // From the screen destination to the disk and a report typed by number
  // into a file of this name.
  void disk_report(int report, const std::string& name) {
    h().key(key::F(1)).key(key::F(1)).key(static_cast<KeyCode>('0' + report)).keys(name).key(key::Enter);
  }
  // Runs one report as the selection screen does once it is chosen; the
  // screen then still shows what the run left (a failure's message).
  void run_report(int report, Destination d) {
    h().idle_ms(60'000);  // nothing pressed after the report
    ReportOptions o;
    o.destination = d;
    tracker::RUN_REPORT(*t, report, o);
  }
  void expect_message(const std::string& message) {
    SCOPED_TRACE(h().dump());
    const int col = (80 - static_cast<int>(message.size())) / 2;
    EXPECT_EQ(h().text(10, col, static_cast<int>(message.size())), message);
    EXPECT_EQ(h().text(10, 0, col), std::string(static_cast<std::size_t>(col), ' '));
    EXPECT_TRUE(h().attrs_are(0, 0, 80, 0x0C));
  }
};

// --- the six reports to disk, byte for byte --------------------------------

struct Golden : Reports, ::testing::WithParamInterface<int> {};

TEST_P(Golden, DiskFileMatches) {
  const int report = GetParam();
  add_all(kFixture);
  const std::vector<int> before = items();
  dir.write("REPORT.TXT", "the old report");
  disk_report(report, "report.txt");
  h().key(key::Esc);
  run();
  const std::string got = dir.read("REPORT.TXT");
  if (std::getenv("REPORT_GOLDEN_UPDATE")) std::ofstream(golden_path(report), std::ios::binary) << got;
  EXPECT_EQ(got, read_file(golden_path(report)));
  EXPECT_EQ(items(), before);  // the list order given back
}

INSTANTIATE_TEST_SUITE_P(Reports, Golden, ::testing::Range(1, 7));

// A first task with every column blank prints nothing: the grouped lists
// start with the first group's value, never a blank line, as without it.
TEST_F(Reports, EmptyFirstTaskLeavesTheGroupedListsAsTheyWere) {
  for (int report = 1; report <= 3; ++report) {
    SCOPED_TRACE("report " + std::to_string(report));
    table().CURRENT_TASKS = 0;
    add_all(kFixture);
    const auto without = lines(report, Destination::Disk);
    table().CURRENT_TASKS = 0;
    add({9, "", "", "", "", ""});
    add_all(kFixture);
    auto with = lines(report, Destination::Disk);
    ASSERT_EQ(with.size(), without.size());
    EXPECT_NE(with[10].text, " ");
    for (std::size_t i = 0; i < with.size(); ++i) EXPECT_EQ(with[i].text, without[i].text) << "line " << i;
  }
}

// --- paging ----------------------------------------------------------------

struct PagingCase {
  int report;
  int tasks;
  int group;  // responsibility changes every `group` tasks (0: never)
  char page_length;
  Destination destination;
  int page2_at;      // index of page 2's first line, -1: a single page
  int page2_first;   // the task of page 2's first body line
  std::size_t total; // lines in all
};

TEST_F(Reports, PagingTable) {
  const PagingCase cases[] = {
      // A page of 66 lines: a full one holds 51 task lines with PRINT_LINES 60, 45 with 54.
      {5, 60, 0, 'L', Destination::Disk, 66, 52, 132},
      {5, 60, 0, 'S', Destination::Disk, 66, 46, 132},
      // The printer ends a page with a form feed instead of the blank lines.
      {5, 60, 0, 'L', Destination::Printer, 62, 52, 62 + 10 + 9 + 1},
      {5, 60, 0, 'S', Destination::Printer, 56, 46, 56 + 10 + 15 + 1},
      // The blank line before each new responsibility counts.
      {1, 60, 10, 'L', Destination::Disk, 66, 48, 132},
      {1, 60, 10, 'S', Destination::Disk, 66, 42, 132},
      // Nothing listed: one heading and its page end; on the screen the end line.
      {1, 0, 0, 'L', Destination::Disk, -1, 0, 66},
      {1, 0, 0, 'L', Destination::Printer, -1, 0, 11},
      {1, 0, 0, 'L', Destination::Screen, -1, 0, 11},
  };
  for (const PagingCase& c : cases) {
    SCOPED_TRACE("report " + std::to_string(c.report) + " length " + c.page_length + " destination " +
                 std::to_string(static_cast<int>(c.destination)));
    table().CURRENT_TASKS = 0;
    add_numbered(c.tasks, c.group);
    t->params.page_length = c.page_length;
    tracker::derive_parameters(t->params, h().now());
    const auto out = lines(c.report, c.destination);
    ASSERT_EQ(out.size(), c.total);
    int page2 = -1;
    for (std::size_t i = 0; i < out.size(); ++i)
      if (out[i].text.find("PAGE  2") != std::string::npos) page2 = static_cast<int>(i) - 2;
    EXPECT_EQ(page2, c.page2_at);
    if (page2 >= 0) {
      EXPECT_EQ(out[static_cast<std::size_t>(page2) + 10].text.find("Task " + std::to_string(c.page2_first) + " "),
                c.report == 5 ? 5u : 22u);
      if (c.destination == Destination::Printer) { EXPECT_EQ(out[static_cast<std::size_t>(page2) - 1].text, "\f"); }
    }
    if (c.destination == Destination::Screen) { EXPECT_EQ(out.back().text, std::string(29, ' ') + "** END OF REPORT **"); }
    if (c.destination == Destination::Printer) { EXPECT_EQ(out.back().text, "\f"); }
    if (c.destination == Destination::Disk) { EXPECT_EQ(out.back().text, " "); }
  }
}

TEST_F(Reports, PageBreakOnResponsibilityOnlyOnThePrinter) {
  // 51 lines fill the first page; the new responsibility of task 52 falls on
  // a page that has no body line yet: no page of a heading and a blank line.
  add_numbered(51);
  add({52, "Task 52", "A", "TMK", "12/01/26", "12/30/26"});
  add({53, "Task 53", "A", "ZZZ", "12/01/26", "12/30/26"});
  const auto printed = lines(1, Destination::Printer, true);
  std::vector<std::size_t> feeds;
  for (std::size_t i = 0; i < printed.size(); ++i)
    if (printed[i].text == "\f") feeds.push_back(i);
  // Page 1: JDS, page 2: TMK alone, page 3: ZZZ; the blank line ends page 2.
  ASSERT_EQ(feeds, (std::vector<std::size_t>{61, 62 + 11 + 1, 62 + 13 + 11}));
  EXPECT_EQ(printed[62 + 10].text.substr(0, 3), "TMK");
  EXPECT_EQ(printed[62 + 11].text, " ");
  EXPECT_EQ(printed[62 + 13 + 10].text.substr(0, 3), "ZZZ");
  // On disk the flag has no effect: a blank line before each new group.
  const auto disk = lines(1, Destination::Disk, true);
  EXPECT_EQ(disk.size(), 132u);
  EXPECT_EQ(disk[66 + 10].text, " ");
  EXPECT_EQ(disk[66 + 11].text.substr(0, 3), "TMK");
  EXPECT_EQ(disk[66 + 12].text, " ");
  EXPECT_EQ(disk[66 + 13].text.substr(0, 3), "ZZZ");
}

TEST_F(Reports, TitleLineAndHeading) {
  const struct {
    std::string project, title, expected;
  } cases[] = {
      {"DEMO.PJT", "OVERDUE LIST", "DEMO" + std::string(29, ' ') + "OVERDUE LIST"},
      {"B:\\WORK\\ALPHA.PJT", "OVERDUE LIST", "ALPHA" + std::string(28, ' ') + "OVERDUE LIST"},
      {"  NOEXT", "X", "NOEXT" + std::string(34, ' ') + "X"},
      {"A.B.C", "X", "A.B" + std::string(36, ' ') + "X"},
      // A long name stops one blank short of the title.
      {std::string(32, 'N') + ".PJT", "COMPLETED ITEMS LIST", std::string(28, 'N') + " COMPLETED ITEMS LIST"},
  };
  for (const auto& c : cases) EXPECT_EQ(tracker::report_title_line(c.title, c.project), c.expected) << c.project;
  EXPECT_EQ(tracker::padded_report_heading("MILEPOST   "), std::string(22, ' ') + "MILEPOST" + std::string(22, ' '));
  EXPECT_EQ(tracker::padded_report_heading("ABCDE").size(), 51u);
  EXPECT_EQ(tracker::padded_report_heading("").size(), 52u);
  EXPECT_EQ(tracker::padded_report_heading(std::string(50, 'H')).size(), 52u);
}

// --- the file-name entry -----------------------------------------------------

struct EntryCase {
  const char* what;
  std::vector<KeyCode> keys;
  FileNameEntry::Result result;
  std::string field, name;
};

std::vector<KeyCode> typed(std::string_view s, std::vector<KeyCode> then = {}) {
  std::vector<KeyCode> k(s.begin(), s.end());
  k.insert(k.end(), then.begin(), then.end());
  return k;
}

TEST(FileNameEntryTable, Keystrokes) {
  using R = FileNameEntry::Result;
  const KeyCode L = key::Left, Rt = key::Right, E = key::Enter;
  const EntryCase cases[] = {
      {"plain", typed("report.txt", {E}), R::Done, "report.txt  ", "REPORT.TXT"},
      {"left twice shortens by two", typed("report", {L, L, E}), R::Done, "report      ", "REPO"},
      {"no drive, directory or second dot", typed("c:\\a.b.c/d", {E}), R::Done, "ca.bcd      ", "CA.BCD"},
      {"twelve at most", typed("abcdefghijklmn", {E}), R::Done, "abcdefghijkl", "ABCDEFGHIJKL"},
      {"backspace blanks the one before", typed("abc", {key::Backspace, E}), R::Done, "ab          ", "AB"},
      {"backspace at the start", typed("", {key::Backspace, 'x', E}), R::Done, "x           ", "X"},
      {"insert shifts right", typed("abcd", {L, L, L, L, key::Ins, 'x', 'y', E}), R::Done, "xyabcd      ", "XY"},
      {"insert drops the twelfth", typed("abcdefghijkl", {L, L, L, L, L, L, L, L, L, L, L, L, key::Ins, 'z', E}),
       R::Done, "zabcdefghijk", "Z"},
      {"an extended key ends insert", typed("abcd", {L, L, L, key::Ins, L, 'x', E}), R::Done, "xbcd        ", "X"},
      {"del closes the gap", typed("abcd", {L, L, L, key::Del, Rt, E}), R::Done, "acd         ", "AC"},
      {"trailing blanks trimmed", typed("ab", {Rt, Rt, E}), R::Done, "ab          ", "AB"},
      {"cut at an inner blank", typed("ab", {Rt, 'c', 'd', E}), R::Done, "ab cd       ", "AB"},
      {"tab ends it too", typed("x1", {key::Tab}), R::Done, "x1          ", "X1"},
      {"esc abandons", typed("abc", {key::Esc}), R::Abandoned, "abc         ", ""},
      {"f8 abandons", typed("abc", {key::F(8)}), R::Abandoned, "abc         ", ""},
      {"function keys are ignored", typed("ab", {key::F(1), key::Home, E}), R::Done, "ab          ", "AB"},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.what);
    FileNameEntry e;
    R r = R::Editing;
    for (KeyCode k : c.keys) {
      ASSERT_EQ(r, R::Editing);
      r = e.key(k);
    }
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(e.field(), c.field);
    if (r == R::Done) { EXPECT_EQ(e.name(), c.name); }
  }
}

// --- the selection screen ----------------------------------------------------

TEST_F(Reports, SelectionScreenDestinationsAndWrongKey) {
  dir.write("MILEPOST.HLP", help_test::numbered_help_file());
  h().check([this] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(1, 32, 16), "    MILEPOST    ");
    EXPECT_EQ(h().text(2, 32, 16), "REPORT SELECTION");
    EXPECT_EQ(h().attr(1, 32), 0x0E);
    EXPECT_EQ(h().text(0, 30, 20), "\xD5" + std::string(18, '\xCD') + "\xB8");
    EXPECT_EQ(h().text(5, 27, 27), "SELECT AN OPTION BY NUMBER:");
    EXPECT_EQ(h().text(6, 0, 80), std::string(80, '\xDC'));
    EXPECT_EQ(h().text(10, 27, 26), "RESPONSIBILITY LIST    - 1");
    EXPECT_EQ(h().text(15, 27, 26), "COMPLETED ITEMS LIST   - 6");
    EXPECT_EQ(h().attr(12, 52), 0x0C);
    EXPECT_EQ(h().attr(12, 51), 0x06);
    EXPECT_EQ(h().text(19, 32, 15), "YOUR SELECTION?");
    EXPECT_EQ(h().text(24, 1, 78),
              "F1-DESTINATION                                          F8-EXIT       F10-HELP");
    EXPECT_EQ(h().text(5, 4, 6), "SCREEN");
    EXPECT_EQ(h().screen().cursor_row, 19);
    EXPECT_EQ(h().screen().cursor_col, 49);
  });
  h().key('x').check([this] {
    EXPECT_EQ(h().attr(5, 47), 0x0C);
    EXPECT_TRUE(h().attrs_are(5, 47, 6, 0x0C));
    for (int r = 9; r <= 17; ++r) EXPECT_EQ(h().attr(r, 52), 0x8C);
  });
  h().key(key::F(1)).check([this] {
    EXPECT_EQ(h().text(5, 3, 7), "PRINTER");
    EXPECT_EQ(h().text(3, 4, 4), "LPT1");
    EXPECT_EQ(h().text(0, 0, 13), std::string(13, ' '));  // the headless printer is ready
  });
  h().key(key::F(1)).check([this] {
    EXPECT_EQ(h().text(5, 5, 4), "DISK");
    EXPECT_EQ(h().text(22, 21, 38), "      BE SURE THE DISK IS READY       ");
  });
  h().key(key::F(10)).check([this] { EXPECT_NE(h().row_text(4).find("PAGE 3"), std::string::npos) << h().dump(); });
  h().key(' ').check([this] { EXPECT_EQ(h().text(5, 5, 4), "DISK"); });
  h().key(key::F(1)).check([this] {
    EXPECT_EQ(h().text(5, 4, 6), "SCREEN");
    EXPECT_EQ(h().text(22, 21, 38), std::string(38, ' '));
  });
  h().key(key::F(8));
  run();
}

TEST_F(Reports, NotReadyMarkFollowsThePrinterWithoutAKey) {
  const auto port_dir = dir.path() / "port";
  std::filesystem::create_directory(port_dir);
  settings.printers[0] = (port_dir / "LPT1.OUT").string();
  start();
  auto not_ready = [this] { return h().text(0, 0, 11) == "  NOT READY"; };
  h().key(key::F(1)).check([&] { EXPECT_FALSE(not_ready()); });
  h().check([&] { std::filesystem::remove_all(port_dir); });
  h().idle_until(not_ready, 2000).check([this] {
    EXPECT_EQ(h().attr(0, 0), 0x8C);
    EXPECT_EQ(h().screen().cursor_row, 19);
  });
  // Chosen while not ready, a report does nothing.
  h().key('5').check([&] {
    EXPECT_TRUE(not_ready());
    EXPECT_FALSE(std::filesystem::exists(port_dir));
  });
  h().check([&] { std::filesystem::create_directory(port_dir); });
  h().idle_until([&] { return h().text(0, 0, 13) == std::string(13, ' '); }, 2000);
  h().key(key::Esc);
  run();
}

// --- printer -----------------------------------------------------------------

TEST_F(Reports, PrinterPageBreakQuestion) {
  add_all(kFixture);
  // A hand-edited port text: the output still goes to the port tested.
  t->params.printer_port = "COM1";
  h().key(key::F(1)).key('1').check([this] {
    EXPECT_EQ(h().text(22, 24, 31), "PAGE BREAK ON RESPONSIBILITY?  ");
    EXPECT_EQ(h().screen().cursor_col, 54);
    EXPECT_EQ(h().attr(10, 27), 0x0C);  // the chosen title
    EXPECT_EQ(h().text(19, 49, 1), "1");
  });
  std::int64_t asked_at = 0;
  h().keys("ok").check([&] { asked_at = h().elapsed_us(); });
  h().key(key::Enter).check([&] {
    // "What?" stood there for a second; the question is asked again.
    EXPECT_GT(h().elapsed_us(), asked_at);
    EXPECT_EQ(h().text(22, 54, 5), "     ");
    EXPECT_EQ(h().screen().cursor_col, 54);
  });
  h().keys("Yes").key(key::Enter);
  // Esc at the question abandons the report.
  h().key('1').key(key::Esc).key(key::Esc);
  run();
  const std::string printed = dir.read("LPT1.OUT");
  std::size_t feeds = 0;
  for (char c : printed) feeds += c == '\f';
  EXPECT_EQ(feeds, 3u);  // ALR, JDS, TMK: a page each
  EXPECT_NE(printed.find("\f\r\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "COM1"));
}

// F10 at the page-break question and at the file name shows the reports'
// page and gives the question back with what was typed.
TEST_F(Reports, F10AtTheQuestionsShowsTheReportsPage) {
  add_all(kFixture);
  dir.write("MILEPOST.HLP", help_test::numbered_help_file());
  h().key(key::F(1)).key('1').keys("N").key(key::F(10)).check([this] {
    EXPECT_EQ(h().text(4, 0, 7), "PAGE 3 ") << h().dump();
  });
  h().key(' ').check([this] {
    EXPECT_EQ(h().text(22, 24, 30), "PAGE BREAK ON RESPONSIBILITY? ") << h().dump();
    EXPECT_EQ(h().text(22, 54, 5), "N    ");
  });
  h().key(key::Esc);
  h().key(key::F(1)).key('5').keys("R").key(key::F(10)).check([this] {
    EXPECT_EQ(h().text(4, 0, 7), "PAGE 3 ") << h().dump();
  });
  h().key(' ').check([this] {
    EXPECT_EQ(h().text(24, 22, 23), "Enter filename to use: ") << h().dump();
    EXPECT_EQ(h().text(24, 46, 12), "R           ");
  });
  h().keys(".TXT").key(key::Enter).key(key::Esc);
  run();
  EXPECT_NE(dir.read("R.TXT").find("ACTIVITY LIST"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "LPT1.OUT"));
}

TEST_F(Reports, UnmappedPrinterRunsNothing) {
  settings.printers[0].clear();
  start();
  add_all(kFixture);
  h().key(key::F(1)).check([this] { EXPECT_EQ(h().text(0, 0, 11), "  NOT READY"); });
  h().key('4').check([this] { EXPECT_EQ(h().text(19, 49, 1), " "); });  // drawn again at once
  h().key(key::Esc);
  run();
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(Reports, FailingPrinterCommandIsReported) {
  settings.printers[0] = "|false";
  start();
  add_all(kFixture);
  run_report(5, Destination::Printer);
  expect_message("UNDEFINED ERROR - CHECK MEDIA");
}

// --- disk failures -------------------------------------------------------------

TEST_F(Reports, DiskFailuresKeepTheOldFile) {
  add_all(kFixture);
  const std::vector<int> before = items();
  dir.write("OLD.TXT", "kept");
  const struct {
    platform::FileFaults faults;
    std::string message;
  } cases[] = {
      {{.space_left = 0}, "DISK FULL"},
      {{.fail_at = platform::FileFaults::Step::Rename, .error = EIO}, "UNDEFINED ERROR - CHECK MEDIA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    h().fs().set_faults(c.faults);
    h().keys("old.txt").key(key::Enter);
    run_report(1, Destination::Disk);
    expect_message(c.message);
    EXPECT_EQ(dir.read("OLD.TXT"), "kept");
    EXPECT_EQ(items(), before);
    start();
    add_all(kFixture);
  }
}

TEST_F(Reports, ReservedNamesAreRefused) {
  add_all(kFixture);
  dir.write("TEST.PJT", "project");
  dir.write("MILEPOST.PRM", "settings");
  for (const std::string name : {"test.pjt", "MILEPOST.PRM", "con", "lpt1.txt"}) {
    SCOPED_TRACE(name);
    h().keys(name).key(key::Enter);
    run_report(6, Destination::Disk);
    expect_message("INVALID FILENAME");
    start();
    add_all(kFixture);
  }
  EXPECT_EQ(dir.read("TEST.PJT"), "project");
  EXPECT_EQ(dir.read("MILEPOST.PRM"), "settings");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "LPT1.OUT"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST_F(Reports, AbandonedOrEmptyNameRunsNothing) {
  add_numbered(51);
  h().key(key::F(1)).key(key::F(1)).key('2').check([this] {
    // More than 50 tasks: the notice stays while the name is asked for.
    EXPECT_EQ(h().text(18, 31, 16), "PREPARING REPORT");
    EXPECT_EQ(h().text(19, 29, 21), "One moment, please...");
    EXPECT_EQ(h().text(24, 22, 23), "Enter filename to use: ");
    EXPECT_TRUE(h().attrs_are(24, 0, 80, 0x0F));
    EXPECT_EQ(h().screen().cursor_col, 46);
  });
  h().keys("ab").key(key::Ins).check([this] {
    EXPECT_EQ(h().text(24, 46, 12), "ab          ");
    EXPECT_EQ(h().screen().cursor_col, 48);
    EXPECT_EQ(h().screen().shape, (platform::CursorShape{4, 7}));
  });
  h().key(key::Esc).key('2').key(key::Enter).key(key::Esc);
  run();
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// --- the screen ----------------------------------------------------------------

TEST_F(Reports, ScreenReportHoldsAndStopsAndGivesTheOrderBack) {
  add_numbered(60);
  std::reverse(table().order.begin() + 1, table().order.begin() + 61);
  const std::vector<int> before = items();
  h().key('1');
  h().typing_pause(0);
  h().key(' ').check([this] {
    SCOPED_TRACE(h().dump());
    // Nothing of the F8 line is left around it.
    EXPECT_EQ(h().row_text(24), std::string(22, ' ') + "HOLDING - PRESS ANY KEY TO CONTINUE" + std::string(23, ' '));
    EXPECT_TRUE(h().attrs_are(24, 22, 7, 0x8C));
    EXPECT_TRUE(h().attrs_are(24, 29, 51, 0x0A));
    EXPECT_EQ(h().text(23, 0, 80), std::string(80, '\xC4'));
    EXPECT_EQ(h().attr(23, 0), 0x03);
    // Held before the first task's line.
    EXPECT_EQ(h().text(2, 0, 8), "12/22/26");
    EXPECT_EQ(h().text(2, 70, 7), "PAGE  1");
    EXPECT_EQ(h().text(9, 0, 3), "---");
    EXPECT_EQ(h().text(10, 0, 80), std::string(80, ' '));
    EXPECT_EQ(h().attr(10, 0), 0x06);
  });
  h().key('x').check([this] {
    EXPECT_EQ(h().text(24, 17, 46), "F8 - EXIT         ANY OTHER KEY - STOPS SCROLL");
    EXPECT_TRUE(h().attrs_are(24, 0, 80, 0x0A));
  });
  h().key(key::F(8));
  h().typing_pause(5);
  h().check([this] { EXPECT_EQ(h().text(2, 32, 16), "REPORT SELECTION"); });
  h().key(key::Esc);
  run();
  EXPECT_EQ(items(), before);
}

TEST_F(Reports, ScreenReportScrollsToItsEnd) {
  add_numbered(30);
  // Looked at once the lines are out (a line every 10 ms), during the pause.
  h().key('5').typing_pause(0).idle_ms(1000);
  h().check([this] {
    SCOPED_TRACE(h().dump());
    // 10 heading lines, 30 tasks and the end line: the window shows the
    // last 23.
    EXPECT_EQ(h().text(22, 29, 19), "** END OF REPORT **");
    EXPECT_EQ(h().text(21, 5, 8), "Task 30 ");
    EXPECT_EQ(h().text(0, 5, 8), "Task 9  ");
  });
  h().typing_pause(5).key(key::Esc);
  run();
}

TEST_F(Reports, AKeyDuringTheClosingPauseHoldsTheScreen) {
  add_all(kFixture);
  // The key arrives while the report's last lines are shown.
  h().key('5').typing_pause(0).idle_ms(1000).key('x').check([this] {
    EXPECT_EQ(h().text(17, 29, 19), "** END OF REPORT **") << h().dump();
  });
  h().key(' ').typing_pause(5).check([this] { EXPECT_EQ(h().text(2, 32, 16), "REPORT SELECTION"); });
  h().key(key::Esc);
  run();
}

}  // namespace
