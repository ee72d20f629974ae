/*
 * Tests the project selection screen through a headless host. A test writes project files into
 * temporary directories, then queues keys and checks; nothing moves until SELECT_PROJECT runs,
 * which takes the keys one by one while each check looks at the display at its place in the
 * script. The project name, the result and the task table are examined after the screen returns.
 * They live in the fixture and carry over between runs inside one test, so a loop over cases sets
 * again what it depends on.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "console/attrmap.h"
#include "tests/harness/headless_host.h"
#include "tests/tracker/help_fixture.h"
#include "tracker/data/params.h"
#include "tracker/data/tasks.h"
#include "tracker/select.h"

namespace {

namespace fs = std::filesystem;
namespace key = platform::key;
using platform::KeyCode;
using tracker::SELECT_PROJECT;

const std::string kEnterSymbol = "\x11\xD9";

// Builds one stored task of 65 characters: 4 for the item number, 25 for the description, 1 for
// the A, 3 for JDS and four dates of 8. `end` is the third date; filled in, as in the duplicate
// test, it makes the task count as completed.
std::string task_line(int item, const std::string& end = "        ") {
  std::string desc = "Task " + std::to_string(item);
  desc.resize(25, ' ');
  return tracker::item_number_text(item) + desc + "A" + "JDS" + "11/30/26" + "12/04/26" + end + "12/01/26";
}

std::string pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// The order of the members matters: the settings lambda reads both drive directories, the host is
// built from the settings and the console from the host. On the way out the host goes before the
// directories.
struct Select : ::testing::Test {
  harness::TempDir dir;      // drive C: and the current directory
  harness::TempDir drive_b;  // drive B:
  harness::TempDir program_dir;
  platform::Settings settings = [this] {
    auto s = harness::headless_settings(dir.path());
    s.drives['B' - 'A'] = drive_b.path();
    return s;
  }();
  harness::HeadlessHost host{dir.path(), settings};
  console::Console con{host};
  console::ATTR_MAP map;
  tracker::PARAM_RECORD params;
  tracker::TASK_TABLE table;
  std::string name = "CURRENT.PJT";
  tracker::SelectResult result;

  Select() { table.allocate_blocks(); }

  void files(std::initializer_list<std::string> names, const harness::TempDir* where = nullptr) {
    for (const auto& n : names) (where ? *where : dir).write(n, task_line(1) + "\r\n");
  }
  // Plays the queued script against one call of the screen. The last key has to be the one that
  // leaves: too few keys end in ScriptEnded, too many are reported as left over. `name` goes in as
  // the current project and may come back changed, so a second run starts from the first one's
  // answer.
  void run(char mode = 'R', bool loaded = true) {
    try {
      result = SELECT_PROJECT(con, map, params, table, mode, name, loaded, program_dir.path());
    } catch (const harness::ScriptEnded&) {
      ADD_FAILURE() << "the screen did not return\n" << host.dump();
    }
    EXPECT_TRUE(host.script_done()) << "keys left over";
  }
  // The name under the highlight, or "-" when there is none.
  std::string highlighted() const {
    // Names stand in 19 rows of 8, at columns 1, 11 and so on to 71, which makes 152 to a page.
    // With two panes row 12 is the border between them, so one scan serves both layouts.
    for (int row = 3; row <= 21; ++row)
      for (int k = 1; k <= 8; ++k)
        if (host.attrs_are(row, 10 * k - 9, 8, 0x70)) return host.text(row, 10 * k - 9, 8);
    return "-";
  }
  // Queues the look at the alert before the key that dismisses it. The message is captured by
  // value because the check runs after this function has returned.
  void expect_alert(const std::string& message) {
    host.check([this, message] {
      EXPECT_NE(host.row_text(11).find(message), std::string::npos) << host.dump();
      EXPECT_EQ(host.text(13, 32, 15), " PRESS ANY KEY ");
    });
    host.key(' ');
  }
  // Enter at the prompt of the new-name dialogue, then it is asked again.
  void expect_asked_again(const std::string& typed) {
    // A refused name is wiped from the field, so the next one can be typed straight in.
    host.keys(typed).key(key::Enter).check([this, typed] {
      EXPECT_EQ(host.text(23, 31, 9), "Filename:") << typed << "\n" << host.dump();
      EXPECT_EQ(host.text(23, 40, 8), std::string(8, ' ')) << typed;
    });
  }
};

TEST_F(Select, ScreenOfOnePane) {
  files({"DELTA.PJT", "ALPHA.PJT", "CHARLIE.PJT", "BRAVO.PJT", "HOTEL.PJT", "ECHO.PJT", "GOLF.PJT", "FOXTROT.PJT",
         "INDIA.PJT", "NOTES.TXT"});
  host.check([this] {
    EXPECT_EQ(host.text(1, 32, 15), " YOUR PROJECTS ");
    EXPECT_EQ(host.ch(2, 0), 0xC9);
    EXPECT_EQ(host.ch(22, 79), 0xBC);
    EXPECT_EQ(host.ch(12, 0), 0xBA);  // one pane: no split
    const char* expected[] = {"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT", "GOLF", "HOTEL"};
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(host.text(3, 10 * k - 9, 8), pad(expected[k - 1], 8));
    EXPECT_EQ(host.text(4, 1, 8), "INDIA   ");
    EXPECT_EQ(highlighted(), "ALPHA   ");
    EXPECT_EQ(host.row_text(23), pad(pad("", 23) + "F3 - NEW FILE       F5 - LINK FILE", 66) + "F8  - EXIT    ");
    EXPECT_EQ(host.row_text(24),
              pad(pad("  " + kEnterSymbol + " - LOAD FILE", 23) + "F4 - DELETE FILE    F6 - DUPLICATE FILE", 66) +
                  "F10 - HELP    ");
  });
  host.key(key::Right).check([this] { EXPECT_EQ(highlighted(), "BRAVO   "); });
  // The row below is short: the highlight goes to its last name.
  host.key(key::Down).check([this] { EXPECT_EQ(highlighted(), "INDIA   "); });
  host.key(key::Enter);
  // Choosing a project returns project_loaded false though true went in: the tasks in memory are
  // not those of the new name.
  run('R', true);
  EXPECT_TRUE(result.chosen);
  EXPECT_FALSE(result.project_loaded);
  EXPECT_EQ(name, "INDIA.PJT");
}

// Left out are a stem of more than eight characters, a name with a second dot, one that starts
// with a dot, another extension and a directory. The rest comes back in capitals, without
// extension, padded to eight.
TEST_F(Select, ListingSkipsNamesDosCannotShow) {
  files({"ALPHA.PJT", "beta.pjt", "TOOLONGNAME.PJT", "A.B.PJT", "NOTES.TXT", ".HIDDEN.PJT"});
  fs::create_directory(dir.path() / "DIR.PJT");
  EXPECT_EQ(tracker::list_projects(host.fs(), ""), (std::vector<std::string>{"ALPHA   ", "BETA    "}));
}

// Files are created from P300 down, yet P001 to P215 are kept, so the names are sorted before the
// list is cut. A page holds 152 names: page two starts at P153, and P215 is its 63rd, in the
// eighth row (screen row 10) and the seventh column (61).
TEST_F(Select, ThreeHundredFilesListTheFirst215AndPage) {
  for (int i = 300; i >= 1; --i) {
    char n[16];
    std::snprintf(n, sizeof n, "P%03d.PJT", i);
    dir.write(n, "");
  }
  auto shows = [this](const char* first, const char* under) {
    host.check([this, first, under] {
      EXPECT_EQ(host.text(3, 1, 8), pad(first, 8)) << host.dump();
      EXPECT_EQ(highlighted(), pad(under, 8));
    });
  };
  shows("P001", "P001");
  host.key(key::Left);  // from the first name round to the last
  shows("P153", "P215");
  // The last of the 215 stands at place 63 of the second page.
  host.check([this] {
    EXPECT_EQ(host.text(10, 61, 8), "P215    ");
    EXPECT_EQ(host.text(10, 71, 8), std::string(8, ' '));
  });
  host.key(key::Right);
  shows("P001", "P001");
  // Down adds 8 and PgDn 152: P001, P009, P161.
  host.key(key::Down).key(key::PgDn);
  shows("P153", "P161");
  host.key(key::PgDn);  // no third page
  shows("P153", "P161");
  // Up twice takes 16 off, P161 to P145, and so crosses back to the first page.
  host.key(key::Up).key(key::Up);
  shows("P001", "P145");
  // P145 plus 152 would be 297, past the end, so the highlight stops at the last name.
  host.key(key::PgDn);
  shows("P153", "P215");
  // Home goes to the same place on the first page, not to the first name: 215 less 152 is 63.
  host.key(key::Home);
  shows("P001", "P063");
  host.key(key::PgDn).key(key::PgUp);
  shows("P001", "P063");
  host.key(key::F(3));
  expect_alert("TOO MANY FILES");
  host.key(key::F(8));
  run('R', true);
  EXPECT_FALSE(result.chosen);
  EXPECT_TRUE(result.project_loaded);
  EXPECT_EQ(name, "CURRENT.PJT");
}

TEST_F(Select, AlternateDrive) {
  params.alternate_drive = "B:";
  files({"ALPHA.PJT"});
  files({"beta.pjt", "GAMMA.PJT"}, &drive_b);
  host.check([this] {
    EXPECT_EQ(host.text(23, 0, 19), "  F1 - SWITCH DRIVE");
    EXPECT_EQ(host.text(2, 3, 15), " DEFAULT DRIVE ");
    EXPECT_EQ(host.ch(12, 0), 0xCC);
    EXPECT_EQ(host.ch(12, 79), 0xB9);
    EXPECT_EQ(host.text(12, 3, 17), std::string(17, '\xCD'));
    EXPECT_EQ(host.text(3, 1, 8), "ALPHA   ");
    EXPECT_EQ(host.text(13, 1, 18), "BETA      GAMMA   ");
    EXPECT_EQ(host.attr(2, 40), 0x0E);  // the active pane's border
    EXPECT_EQ(host.attr(22, 40), 0x03);
    EXPECT_EQ(highlighted(), "ALPHA   ");
  });
  host.key(key::F(1)).check([this] {
    EXPECT_EQ(host.text(12, 3, 17), " ALTERNATE DRIVE ");
    EXPECT_EQ(host.attr(22, 40), 0x0E);
    EXPECT_EQ(host.attr(2, 40), 0x03);
    EXPECT_EQ(highlighted(), "BETA    ");
  });
  // The name comes back in capitals with the alternate prefix in front: B: and BETA.PJT.
  host.key(key::Enter);
  run('R', true);
  EXPECT_TRUE(result.chosen);
  EXPECT_EQ(name, "B:BETA.PJT");

  // A new name made in the second pane lies on drive B.
  host.key(key::F(1)).key(key::F(3)).keys("gamma").key(key::Enter);  // listed there already
  // alpha is accepted although drive C: holds an ALPHA.PJT: a new name is compared with those of
  // the pane it is made in. The refused gamma left the field open, so F3 is not needed again.
  host.keys("alpha").key(key::Enter);
  run('R', true);
  EXPECT_FALSE(result.chosen);
  EXPECT_FALSE(result.project_loaded);
  EXPECT_EQ(name, "B:ALPHA.PJT");
}

TEST_F(Select, WithoutAlternateDriveF1DoesNothing) {
  files({"ALPHA.PJT", "BRAVO.PJT"});
  host.check([this] {
    EXPECT_EQ(host.text(23, 0, 23), std::string(23, ' '));
    EXPECT_EQ(host.text(2, 3, 15), std::string(15, '\xCD'));
  });
  host.key(key::Right).key(key::F(1)).key(key::Enter);
  run('R', false);
  EXPECT_EQ(name, "BRAVO.PJT");
}

// Mode R offers the file functions and shows two help pages in turn; mode A has neither the
// functions nor the second page. The alternate drive changes which page comes first.
TEST_F(Select, LegendAndHelpPagesByMode) {
  dir.write("MILEPOST.HLP", help_test::numbered_help_file());
  files({"ALPHA.PJT"});
  const struct {
    char mode;
    std::string alternate;
    std::vector<int> pages;
  } cases[] = {{'R', "", {6, 17}}, {'R', "B:", {13, 17}}, {'A', "", {14}}, {'A', "B:", {15}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.mode) + " alternate '" + c.alternate + "'");
    params.alternate_drive = c.alternate;
    const bool regular = c.mode == 'R';
    host.check([this, regular] {
      EXPECT_EQ(host.text(23, 23, 13) == "F3 - NEW FILE", regular);
      EXPECT_EQ(host.text(24, 23, 16) == "F4 - DELETE FILE", regular);
      EXPECT_EQ(host.text(23, 66, 10), "F8  - EXIT");
      EXPECT_EQ(host.text(24, 66, 10), "F10 - HELP");
    });
    host.key(key::F(10));
    for (int page : c.pages) {
      host.check([this, page] { EXPECT_EQ(host.text(4, 0, 8), pad("PAGE " + std::to_string(page), 8)); });
      host.key(key::Esc);
    }
    host.check([this] { EXPECT_EQ(host.text(1, 32, 15), " YOUR PROJECTS "); });
    if (!regular) {
      // The file functions are not there: no dialogue opens, nothing is linked.
      host.key(key::F(3)).key(key::F(4)).key(key::F(5)).key(key::F(6)).check([this] {
        EXPECT_EQ(host.text(17, 21, 5), std::string(5, ' ')) << host.dump();
        EXPECT_EQ(host.text(23, 34, 7), std::string(7, ' '));
        EXPECT_EQ(host.text(24, 0, 16), "  " + kEnterSymbol + " - LOAD FILE");
      });
    }
    host.key(key::Enter);
    // The round before left ALPHA.PJT here; without a reset, a screen that failed to set the name
    // would go unnoticed.
    name = "OLD.PJT";
    run(c.mode, true);
    EXPECT_TRUE(result.chosen);
    EXPECT_EQ(result.project_loaded, !regular);
    EXPECT_EQ(name, "ALPHA.PJT");
  }
}

TEST_F(Select, NewNameRefusalsAndCancel) {
  files({"ALPHA.PJT"});
  host.key(key::F(3)).check([this] {
    EXPECT_EQ(host.text(17, 21, 39), "Enter a filename for the new file being");
    EXPECT_EQ(host.text(18, 21, 35), "created using 8 characters or less.");
    EXPECT_EQ(host.text(23, 31, 9), "Filename:");
  });
  // One reason each: an extension, a drive, a project already listed in other capitals, a
  // wildcard.
  for (const char* refused : {"NEW.PJT", "B:NEW", "alpha", "A*"}) expect_asked_again(refused);
  host.key(key::Esc).check([this] {
    EXPECT_EQ(host.text(23, 23, 13), "F3 - NEW FILE");  // back on the grid
    EXPECT_EQ(highlighted(), "ALPHA   ");
  });
  host.key(key::F(8));
  run('R', true);
  EXPECT_FALSE(result.chosen);
  EXPECT_TRUE(result.project_loaded);
  EXPECT_EQ(name, "CURRENT.PJT");

  host.key(key::F(3)).key(key::Enter);  // an empty name cancels as well
  host.key(key::F(3)).keys("new").key(key::Enter);
  run('R', true);
  EXPECT_FALSE(result.chosen);
  EXPECT_FALSE(result.project_loaded);
  EXPECT_EQ(name, "NEW.PJT");
  EXPECT_FALSE(fs::exists(dir.path() / "NEW.PJT"));  // it comes into being when saved
}

// Delete is refused when the highlighted project is the one in `name`, and when a .LOK file of the
// same stem lies beside it. Sorted, the three stand as CURRENT, LOCKED, OTHER, so one Right leads
// to each next case.
TEST_F(Select, DeleteRefusesTheCurrentAndALockedProject) {
  files({"CURRENT.PJT", "LOCKED.PJT", "OTHER.PJT"});
  dir.write("LOCKED.LOK", "FILE LOCKED\r\n");
  host.key(key::F(4));
  expect_alert("CURRENTLY SELECTED - CANNOT DELETE");
  host.key(key::Right).key(key::F(4));
  expect_alert("FILE IS IN USE - CANNOT DELETE");
  host.key(key::Right).key(key::F(4)).check([this] { EXPECT_EQ(host.text(23, 34, 7), "Delete?"); });
  std::int64_t asked = 0;
  // Notes the host's clock while the question stands, so that the next check can measure the wait.
  host.check([&] { asked = host.elapsed_us(); });
  // Anything but yes or no: "What?" for a second, and the question again.
  host.keys("x").key(key::Enter).check([&] {
    EXPECT_GE(host.elapsed_us() - asked, 1'000'000);
    EXPECT_EQ(host.text(23, 34, 7), "Delete?");
    EXPECT_EQ(host.text(23, 42, 5), std::string(5, ' '));
  });
  host.keys("n").key(key::Enter).check([this] {
    EXPECT_EQ(host.text(3, 21, 8), "OTHER   ");
    EXPECT_EQ(highlighted(), "OTHER   ");
  });
  // The deleted name was the last in the list, so the highlight falls back to the one before it.
  host.key(key::F(4)).keys("Y").key(key::Enter).check([this] {
    EXPECT_EQ(host.text(3, 1, 18), "CURRENT   LOCKED  ");
    EXPECT_EQ(host.text(3, 21, 8), std::string(8, ' '));
    EXPECT_EQ(highlighted(), "LOCKED  ");
  });
  host.key(key::Esc);
  run('R', true);
  EXPECT_TRUE(fs::exists(dir.path() / "CURRENT.PJT"));
  EXPECT_TRUE(fs::exists(dir.path() / "LOCKED.PJT"));
  EXPECT_FALSE(fs::exists(dir.path() / "OTHER.PJT"));
}

// F10 at the screen's own questions shows its pages and the question goes on
// with what was typed: the new name, and the yes-or-no of a delete.
TEST_F(Select, F10AtTheQuestionsShowsTheScreensPages) {
  files({"ALPHA.PJT"});
  dir.write("MILEPOST.HLP", help_test::numbered_help_file());
  // Goes through both help pages from inside a question. The blanks that dismiss the pages must be
  // used up there: if one reached the field, ne followed by w would not give NEW.
  auto pages = [this] {
    host.key(key::F(10)).check([this] { EXPECT_EQ(host.text(4, 0, 7), "PAGE 6 ") << host.dump(); });
    host.key(' ').check([this] { EXPECT_EQ(host.text(4, 0, 7), "PAGE 17") << host.dump(); });
    host.key(' ');
  };
  host.key(key::F(3)).keys("ne");
  pages();
  host.check([this] { EXPECT_EQ(host.text(23, 40, 8), "ne      ") << host.dump(); });
  host.keys("w").key(key::Enter);
  run('R', true);
  EXPECT_EQ(name, "NEW.PJT");

  host.key(key::F(4)).keys("y");
  pages();
  host.key(key::Enter).key(key::F(8));
  run('R', true);
  EXPECT_FALSE(fs::exists(dir.path() / "ALPHA.PJT"));
}

// With a project loaded, 2 tasks and 3 more make 5, and the first one brought in, at place 3, gets
// item 3, the number after LAST_ITEM_NUMBER. With none loaded the old table is dropped first: 3
// tasks, numbered from 1.
TEST_F(Select, LinkBringsTasksInAndEnterThenLeaves) {
  dir.write("OTHER.PJT", task_line(1) + "\r\n" + task_line(2) + "\r\n" + task_line(3) + "\r\n");
  const struct {
    bool loaded;
    int tasks;
    std::string first_item;
  } cases[] = {{true, 5, "   3"}, {false, 3, "   1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loaded ? "project in memory" : "no project in memory");
    // The table holds two tasks either way; only a loaded project keeps them.
    table.CURRENT_TASKS = 2;
    table.order[1] = 1;
    table.order[2] = 2;
    table.LAST_ITEM_NUMBER = 2;
    table.PROJECT_NATIVE = true;
    host.key(key::F(5)).check([this] {
      EXPECT_EQ(host.text(24, 0, 16), "  " + kEnterSymbol + " - EXIT     ");
    });
    // After a link Enter means exit: nothing is chosen and the name stays, but a project counts as
    // loaded even if none was before.
    host.key(key::Enter);
    run('R', c.loaded);
    EXPECT_FALSE(result.chosen);
    EXPECT_TRUE(result.project_loaded);
    EXPECT_EQ(name, "CURRENT.PJT");
    EXPECT_EQ(table.CURRENT_TASKS, c.tasks);
    EXPECT_FALSE(table.PROJECT_NATIVE);
    EXPECT_EQ(tracker::GET_COLUMN(table, c.tasks - 2, tracker::column::ITEM, 'A'), c.first_item);
  }
}

// A link whose numbers would pass 9999 brings nothing in: the project is
// not marked linked, Enter still loads and the legend says so.
TEST_F(Select, LinkRefusedPast9999LeavesTheProjectAsItWas) {
  // Two tasks after item 9999 would need 10000 and 10001, too long for the four characters of an
  // item number.
  dir.write("OTHER.PJT", task_line(1) + "\r\n" + task_line(2) + "\r\n");
  table.CURRENT_TASKS = 1;
  table.order[1] = 1;
  tracker::PUT_COLUMN(table, 1, tracker::column::ITEM, "9999", 'A');
  table.LAST_ITEM_NUMBER = 9999;
  table.PROJECT_NATIVE = true;
  table.PROJECT_MODIFIED = false;
  host.key(key::F(5));
  expect_alert("ITEM NUMBER WOULD EXCEED 9999 - RENUMBER FIRST");
  host.check([this] { EXPECT_EQ(host.text(24, 0, 16), "  " + kEnterSymbol + " - LOAD FILE") << host.dump(); });
  host.key(key::F(8));
  run('R', true);
  EXPECT_EQ(table.CURRENT_TASKS, 1);
  EXPECT_TRUE(table.PROJECT_NATIVE);
  EXPECT_FALSE(table.PROJECT_MODIFIED);
}

TEST_F(Select, DuplicateCopiesTheChosenTasks) {
  params.alternate_drive = "B:";
  const std::string open = task_line(1), done = task_line(2, "12/10/26");
  // The third line is shorter than a record. The copy writes it padded to 65 characters, and its
  // missing dates make it an open task.
  dir.write("MIXED.PJT", open + "\r\n" + done + "\r\n" + "   3Short\r\n");
  dir.write("DONE.PJT", done + "\r\n" + done + "\r\n");
  const std::string short_line = pad("   3Short", 65) + "\r\n";
  // The sources are sorted, DONE at place 0 and MIXED at 1. The task menu has three entries and
  // wraps both ways: four Downs from ALL TASKS pass OPEN, COMPLETED and ALL and end on OPEN.
  const struct {
    int source_place;       // in the first pane
    const char* alt;        // the answer to "To Alt Drive?"
    std::vector<KeyCode> moves;  // on the task menu
    std::string expected;
  } cases[] = {
      {0, "n", {key::Down}, ""},  // OPEN TASKS of a project all completed: an empty file
      {1, "n", {}, open + "\r\n" + done + "\r\n" + short_line},
      {1, "y", {key::Up}, done + "\r\n"},  // Up from the first goes round to COMPLETED TASKS
      {1, "n", {key::Down, key::Down, key::Down, key::Down}, open + "\r\n" + short_line},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string copy = "X" + std::to_string(++n);  // listed after the sources
    SCOPED_TRACE(copy);
    for (int i = 0; i < c.source_place; ++i) host.key(key::Right);
    host.key(key::F(6)).check([this] { EXPECT_EQ(host.text(23, 29, 15), "To Alt Drive?  "); });
    host.keys(c.alt).key(key::Enter).keys(copy).key(key::Enter).check([this] {
      EXPECT_EQ(host.text(21, 3, 15), "ALL TASKS      ");
      EXPECT_EQ(host.text(22, 3, 15), "OPEN TASKS     ");
      EXPECT_EQ(host.text(23, 3, 15), "COMPLETED TASKS");
      EXPECT_TRUE(host.attrs_are(21, 2, 17, 0x70));
    });
    for (KeyCode k : c.moves) host.key(k);
    host.key(key::Enter).key(key::F(8));
    run('R', true);
    const harness::TempDir& where = c.alt[0] == 'y' ? drive_b : dir;
    ASSERT_TRUE(fs::exists(where.path() / (copy + ".PJT")));
    EXPECT_EQ(where.read(copy + ".PJT"), c.expected);
  }
}

// A stored line takes 67 bytes with its CR LF, so 70 bytes have room for the first task but not
// for both. No alternate drive is set, so F6 asks for the name at once; the second Enter takes ALL
// TASKS.
TEST_F(Select, DuplicateOnAFullDiskLeavesNoFile) {
  dir.write("MIXED.PJT", task_line(1) + "\r\n" + task_line(2) + "\r\n");
  platform::FileFaults faults;
  faults.space_left = 70;
  host.fs().set_faults(faults);
  host.key(key::F(6)).keys("COPY").key(key::Enter).key(key::Enter);
  expect_alert("DISK FULL - DUPLICATION ABORTED");
  host.key(key::Esc);
  run('R', true);
  // Listing the whole directory catches a half-written COPY.PJT as well as a leftover under
  // another name.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"MIXED.PJT"});
}

TEST_F(Select, LetterJumpsWrapRoundTheList) {
  files({"MANGO.PJT", "ALPHA.PJT", "MELON.PJT", "ZETA.PJT", "BRAVO.PJT"});
  // A letter goes to the next name that starts with it, in either case, and on past the end to the
  // start: from MANGO, M gives MELON and m comes round to MANGO. q matches nothing, so the
  // highlight stays, as it does on ALPHA, the one name with an a.
  const struct {
    char letter;
    const char* highlighted;
  } steps[] = {{'m', "MANGO"}, {'M', "MELON"}, {'m', "MANGO"}, {'z', "ZETA"}, {'q', "ZETA"}, {'a', "ALPHA"},
               {'a', "ALPHA"}};
  for (const auto& s : steps) {
    host.key(static_cast<KeyCode>(s.letter)).check([this, s] {
      EXPECT_EQ(highlighted(), pad(s.highlighted, 8)) << "after " << s.letter;
    });
  }
  host.key(key::Esc);
  run('R', true);
}

TEST_F(Select, EmptyDirectory) {
  host.check([this] {
    EXPECT_GE(host.elapsed_us(), 3'000'000);  // "No files found." stood for three seconds
    EXPECT_EQ(host.row_text(10), "\xBA" + std::string(78, ' ') + "\xBA");
  });
  // With no name to act on, none of these keys leaves the screen. The message stands in a legend
  // row, and after Down the legend is back.
  host.key(key::F(4)).key(key::F(5)).key(key::F(6)).key(key::Enter).check([this] {
    EXPECT_EQ(host.text(23, 28, 23), "CANNOT SELECT NULL FILE");
  });
  host.key(key::Down).check([this] { EXPECT_EQ(host.text(23, 23, 13), "F3 - NEW FILE"); });
  host.key(key::F(8));
  run('R', false);
  EXPECT_FALSE(result.chosen);
  EXPECT_FALSE(result.project_loaded);
  EXPECT_EQ(table.CURRENT_TASKS, 0);
}

}  // namespace
