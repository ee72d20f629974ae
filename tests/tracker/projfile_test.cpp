/*
 * Loads project files into a task table through a headless screen and checks what ends up in the
 * table, on the screen, on the disk and in the lock file. The load and lock tests share a fixture
 * whose project is TEST.PJT in a temporary directory. A load that reports something stops at a box
 * until a key comes, so a test queues its screen check and key first, then calls the load, which
 * runs them from inside. Where script_done() is asserted afterwards, it proves that the box did
 * appear. The alert box and the lock file's name are also tested on their own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/tracker/project_fixture.h"
#include "tracker/alert.h"

namespace {

using namespace tracker;
using project_test::numbered_lines;
using project_test::task_line;
namespace fs = std::filesystem;

struct Load : project_test::ProjectFixture {};

TEST_F(Load, MissingFileGivesAnEmptyTableSilently) {
  // Both flags start out opposite to what is expected below, so the checks pass only if the load
  // itself resets them, even when there is no file.
  table.PROJECT_MODIFIED = true;
  table.PROJECT_NATIVE = false;
  EXPECT_EQ(load(), 0);
  EXPECT_EQ(table.CURRENT_TASKS, 0);
  EXPECT_FALSE(table.PROJECT_READ_ONLY);
  EXPECT_FALSE(table.PROJECT_MODIFIED);
  EXPECT_TRUE(table.PROJECT_NATIVE);
}

// Each short line comes back padded to the 65 characters of a full task line: "   2Short" has 9,
// so 56 blanks follow.
TEST_F(Load, LinesKeepTheirFieldsAndOrder) {
  dir.write("TEST.PJT", task_line(1, "Full line", "12/10/26", "12/01/26") + "\r\n" +
                            "   2Short\r\n" +           // the missing fields are blank
                            "   3Unix line end\n" +     // LF alone ends a line too
                            "   4No line end at all");
  ASSERT_EQ(load(), 4);
  EXPECT_EQ(line_at(1), task_line(1, "Full line", "12/10/26", "12/01/26"));
  EXPECT_EQ(line_at(2), "   2Short" + std::string(56, ' '));
  EXPECT_EQ(line_at(3), "   3Unix line end" + std::string(48, ' '));
  EXPECT_EQ(line_at(4), "   4No line end at all" + std::string(43, ' '));
  for (int p = 1; p <= 4; ++p) {
    // Positions count from 1, and straight after a load position p refers to the p-th task of the
    // file.
    EXPECT_EQ(table.order[static_cast<std::size_t>(p)], p);
    EXPECT_FALSE(table.is_deleted(p));
    EXPECT_EQ(table.task(p).work_number, 0);
  }
}

// The highest number in the file is 12, so the blank item becomes 13 and the zero one 14. The 7
// further down keeps its number, and LAST_ITEM_NUMBER ends at the highest one given out, not at
// that of the last line.
TEST_F(Load, BlankAndZeroItemsAreNumberedAfterTheHighest) {
  write_project({task_line(12, "twelve"), "    blank", "   0zero", task_line(7, "seven")});
  ASSERT_EQ(load(), 4);
  EXPECT_EQ(item_at(1), "  12");
  EXPECT_EQ(item_at(2), "  13");
  EXPECT_EQ(item_at(3), "  14");
  EXPECT_EQ(item_at(4), "   7");
  EXPECT_EQ(table.LAST_ITEM_NUMBER, 14);
}

// Blank items after a 9999 take the lowest numbers no task carries; nothing
// wraps to four digits of 10000.
TEST_F(Load, BlankItemsAfterTheLastNumberTakeFreeOnes) {
  // 9998 is the highest, so the first blank gets 9999. After that the search goes from the bottom:
  // 1 is taken, so the next gets 2, and 3 is taken, so the last gets 4.
  write_project({task_line(1, "one"), task_line(9998, "high"), "    a", task_line(3, "three"), "    b", "    c"});
  ASSERT_EQ(load(), 6);
  EXPECT_EQ(item_at(3), "9999");
  EXPECT_EQ(item_at(5), "   2");
  EXPECT_EQ(item_at(6), "   4");
  EXPECT_EQ(table.LAST_ITEM_NUMBER, 9999);
}

TEST_F(Load, LinesStartingWithEIOAreSkippedAndNulLinesNotCounted) {
  write_project({task_line(1, "one"), "END OF PROJECT", "Ignored", "Old stuff", std::string(65, '\0'),
                 "eleven starts lower case", task_line(2, "two")});
  ASSERT_EQ(load(), 3);
  EXPECT_EQ(item_at(1), "   1");
  EXPECT_EQ(line_at(2).substr(0, 24), "eleven starts lower case");
  EXPECT_EQ(item_at(3), "   2");
  // The NUL line's slot went to the line after it.
  EXPECT_EQ(table.order[3], 3);
}

TEST_F(Load, ActualEndIsRepaired) {
  // The strings with a NUL inside are built with an explicit length of 8, since a plain literal
  // would end at the NUL and lose the rest of the date.
  const struct {
    std::string end, start, repaired;
  } cases[] = {
      {"12-31-89", "12/01/89", "12-31/89"},                       // sixth character becomes "/"
      {"        ", "12/01/89", "        "},                       // blank stays blank
      {"\t\t      ", "12/01/89", "\t\t      "},                   // only control characters: empty
      {std::string("12/31/8\0", 8), "12/01/89", "12/31/89"},      // NUL takes the actual start's character
      {std::string("1\0/31/89", 8), "        ", "10/31/89"},      // ... or "0" under a blank
      {std::string("\0\0/31/89", 8), "12/01/89", std::string("1\0/31/89", 8)},  // the first NUL only
  };
  // The repair runs on a bare record here. In the first case only the sixth character changes, so
  // the dash in third place stays; in the fourth the NUL is the eighth character and takes the "9"
  // that ends the start date.
  for (const auto& c : cases) {
    TASK_RECORD t;
    store_field(t, column::ACTUAL_END, c.end);
    store_field(t, column::ACTUAL_START, c.start);
    repair_actual_end(t);
    EXPECT_EQ(stored_field(t, column::ACTUAL_END), c.repaired) << "'" << c.end << "'";
  }
  // And on loading.
  write_project({task_line(1, "one", "12.31.89", "12/01/89")});
  ASSERT_EQ(load(), 1);
  EXPECT_EQ(GET_COLUMN(table, 1, column::ACTUAL_END, 'A'), "12.31/89");
}

TEST_F(Load, MoreLinesThanTheTableHoldsReportsFullAndIsReadOnly) {
  write_project(numbered_lines(2500));
  // Set to false so that the check at the end shows a load that was cut short still sets it.
  table.PROJECT_NATIVE = false;
  expect_alert("INTERNAL TABLE FULL - OPERATION INCOMPLETE");
  EXPECT_EQ(load('N'), 2000);
  EXPECT_TRUE(host.script_done());
  EXPECT_TRUE(table.PROJECT_READ_ONLY);
  EXPECT_EQ(line_at(2000), numbered_lines(2000).back());
  EXPECT_EQ(table.LAST_ITEM_NUMBER, 2000);
  EXPECT_TRUE(table.PROJECT_NATIVE);

  // A table of fewer blocks fills sooner.
  table.allocate_blocks(1);
  // The first load left this flag set; without the reset the last check would pass even if the
  // smaller table did not set it. One block holds 100 tasks, hence the count of 100.
  table.PROJECT_READ_ONLY = false;
  expect_alert("INTERNAL TABLE FULL - OPERATION INCOMPLETE");
  EXPECT_EQ(load('N'), 100);
  EXPECT_TRUE(table.PROJECT_READ_ONLY);
}

// A partly read project must not be saved in place, or the tasks after the error would be lost
// from the file. The read-only flag is what prevents it.
TEST_F(Load, ReadErrorKeepsEveryTaskReadAndMakesTheProjectReadOnly) {
  write_project(numbered_lines(250));
  // The error strikes in the middle of line 151.
  host.fs().set_faults({.read_fails_after = 150 * 67 + 30});
  expect_file_error(100);
  EXPECT_EQ(load('N'), 150);
  EXPECT_TRUE(host.script_done());
  EXPECT_EQ(line_at(150), numbered_lines(150).back());
  EXPECT_TRUE(table.PROJECT_READ_ONLY);
  // A save in place can no longer write the shortened list over the file.
  table.PROJECT_MODIFIED = true;
  // The table is marked as modified, yet the save answers that nothing is needed: read-only wins
  // over modified.
  EXPECT_EQ(SAVE_PROJECT(con, map, params, table, 'R'), SaveOutcome::kNotNeeded);
  host.fs().set_faults({});
  EXPECT_EQ(dir.read("TEST.PJT"), platform::dos_text(numbered_lines(250)));
}

TEST_F(Load, AProjectThatCannotBeReadIsReadOnly) {
  // A directory under the project's name exists but cannot be read as a file. Unlike a missing
  // file, which loads silently, it gives an error box and a read-only table.
  fs::create_directory(dir.path() / "TEST.PJT");
  expect_file_error(platform::dos_error::kAccessDenied);
  EXPECT_EQ(load('N'), 0);
  EXPECT_TRUE(table.PROJECT_READ_ONLY);
}

// Lines ended by a CR alone are lines: the file does not load as one task,
// and a save in place keeps every task.
TEST_F(Load, LinesEndedByACrAloneAreReadOneByOne) {
  std::string text;
  for (const std::string& l : numbered_lines(4)) text += l + "\r";
  dir.write("TEST.PJT", text);
  ASSERT_EQ(load('N'), 4);
  EXPECT_EQ(line_at(4), numbered_lines(4).back());
  // Without this mark there would be no change to save. The file then comes back with CR LF line
  // ends, so a save changes the line ends but not the tasks.
  table.PROJECT_MODIFIED = true;
  ASSERT_EQ(SAVE_PROJECT(con, map, params, table, 'R'), SaveOutcome::kWritten);
  EXPECT_EQ(dir.read("TEST.PJT"), platform::dos_text(numbered_lines(4)));
}

// A name linked to an endless device or a FIFO is refused at once; a file
// larger than any table can hold is a full table: what fits is shown,
// read-only, and nothing is read without bound.
TEST_F(Load, EndlessOrHugeInputsAreRefusedOrCut) {
  fs::create_symlink("/dev/zero", dir.path() / "TEST.PJT");
  expect_file_error(platform::dos_error::kAccessDenied);
  EXPECT_EQ(load('N'), 0);
  EXPECT_TRUE(table.PROJECT_READ_ONLY);

  fs::remove(dir.path() / "TEST.PJT");
  // Opening a FIFO for reading normally waits until somebody opens it for writing, and here nobody
  // does. That the load returns at all is therefore part of the check.
  ASSERT_EQ(::mkfifo((dir.path() / "TEST.PJT").c_str(), 0644), 0);
  expect_file_error(platform::dos_error::kAccessDenied);
  EXPECT_EQ(load('N'), 0);

  // Few tasks, then lines that hold none for megabytes on end.
  fs::remove(dir.path() / "TEST.PJT");
  std::string text = platform::dos_text(numbered_lines(3));
  // The leading E makes the loader skip these lines, so the table never fills up; only the size of
  // the file can trigger the message. The three tasks at the start are still kept.
  const std::string skipped = "E" + std::string(200, '-') + "\r\n";
  while (text.size() <= tracker::kMaxProjectBytes) text += skipped;
  dir.write("TEST.PJT", text);
  // The refused loads above left the table read-only, so the flag is cleared for the last check to
  // mean something.
  table.PROJECT_READ_ONLY = false;
  expect_alert("INTERNAL TABLE FULL - OPERATION INCOMPLETE");
  EXPECT_EQ(load('N'), 3);
  EXPECT_TRUE(host.script_done());
  EXPECT_TRUE(table.PROJECT_READ_ONLY);
}

// In a shared sticky folder, a project that is another user's link to a file
// of ours is not read, and so never saved over that file.
TEST_F(Load, AProjectLinkPlantedByAnotherUserIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "planting a link of another user needs root";
  fs::create_directory(dir.path() / "shared");
  fs::permissions(dir.path() / "shared", fs::perms(01777));
  // The text is a valid task line on purpose: if the link were followed, the load would return 1
  // instead of 0.
  dir.write("notes.txt", "   1My own notes\r\n");
  fs::create_symlink(dir.path() / "notes.txt", dir.path() / "shared" / "TEAM.PJT");
  // lchown changes the owner of the link itself, where chown would follow it and change notes.txt.
  // The group stays as it is.
  ASSERT_EQ(::lchown((dir.path() / "shared" / "TEAM.PJT").c_str(), 4242, static_cast<gid_t>(-1)), 0);
  params.current_project = "SHARED\\TEAM.PJT";
  host.check([this] { EXPECT_EQ(host.text(22, 0, 46), "FILE ERROR - LINK NOT FOLLOWED, PRESS ANY KEY:") << host.dump(); });
  host.key(' ');
  EXPECT_EQ(load('N'), 0);
  EXPECT_TRUE(table.PROJECT_READ_ONLY);
  EXPECT_EQ(dir.read("notes.txt"), "   1My own notes\r\n");
}

TEST_F(Load, TemporaryFilesOfAKilledSaveAreRemovedNotLoaded) {
  // The leftover's name carries the proof of the process that wrote it. Taking this process's own
  // proof and putting in the PID of a child that has ended and been waited for gives a file whose
  // writer is known to be gone.
  write_project(numbered_lines(3));
  platform::OwnerProof killed = platform::this_process_proof();
  const pid_t child = ::fork();
  // _exit leaves at once, so the child does not flush output buffers copied from the test or run
  // its exit handlers.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  killed.pid = child;
  const std::string leftover = platform::temporary_name("TEST.PJT", killed, 17);
  dir.write(leftover, "   9Half written by a killed program");
  ASSERT_EQ(load('N'), 3);
  EXPECT_FALSE(fs::exists(dir.path() / leftover));
  EXPECT_EQ(host.fs().find("*.PJT"), std::vector<std::string>{"TEST.PJT"});
}

TEST(Alert, BoxIsDrawnAroundTheCentredMessage) {
  // The width is the message's length held between 15 and 50, and left is 40 - (w + 1) / 2: 32 for
  // widths 15 and 16, 15 for width 50.
  const struct {
    std::string message, shown;
    int left, w;
  } cases[] = {
      {"SAVED", "     SAVED", 32, 15},  // short: (15 - 5) div 2 blanks in front
      {"FIFTEEN CHARS!!", "FIFTEEN CHARS!!", 32, 15},
      {"SIXTEEN CHARS!!!", "SIXTEEN CHARS!!!", 32, 16},
      {std::string(50, 'M'), std::string(50, 'M'), 15, 50},
      {std::string(60, 'L'), std::string(50, 'L'), 15, 50},  // longer ones are cut to 50
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    harness::TempDir dir;
    harness::HeadlessHost host{dir.path()};
    console::Console con{host};
    console::ATTR_MAP map;
    // Dots over the whole screen and a cursor at a known place make it visible whether the box
    // stays within its borders and whether everything is put back afterwards.
    con.FILL_WINDOW(0x17, 0, 0, 24, 79, '.');
    con.SET_CURSOR(3, 4);
    const platform::VideoMemory before = host.screen();
    host.check([&] {
      // l is the first column of the text and r the right border; the left border is at l - 2. For
      // "SAVED" that is 32, 48 and 30, a box of 19 columns, which is w + 4.
      const int l = c.left, r = c.left + c.w + 1;
      EXPECT_EQ(host.ch(9, l - 2), 0xC9);
      EXPECT_EQ(host.ch(9, r), 0xBB);
      EXPECT_EQ(host.ch(15, l - 2), 0xC8);
      EXPECT_EQ(host.ch(15, r), 0xBC);
      EXPECT_EQ(host.text(9, l - 1, r - l + 1), std::string(static_cast<std::size_t>(r - l + 1), '\xCD'));
      for (int row = 10; row <= 14; ++row) EXPECT_EQ(host.ch(row, l - 2), 0xBA);
      EXPECT_EQ(host.text(10, l - 1, r - l + 1), std::string(static_cast<std::size_t>(r - l + 1), ' '));
      EXPECT_EQ(host.text(11, l, static_cast<int>(c.shown.size())), c.shown);
      EXPECT_EQ(host.text(13, 32, 15), " PRESS ANY KEY ");
      EXPECT_EQ(host.ch(9, l - 3), '.');  // nothing outside the box
      EXPECT_TRUE(host.attrs_are(10, l - 2, c.w + 4, 0x0D));
      EXPECT_EQ(host.attr(11, l - 1), 0x0D);
      EXPECT_TRUE(host.attrs_are(11, l, c.w + 1, 0x0C));
      EXPECT_EQ(host.attr(11, r), 0x0D);
      EXPECT_TRUE(host.attrs_are(13, l, c.w + 1, 0x8A));
      EXPECT_EQ(host.attr(13, l - 1), 0x0D);
      EXPECT_TRUE(host.screen().shape.hidden());
    });
    host.key('x');
    SHOW_ALERT(con, map, c.message);
    EXPECT_TRUE(host.script_done());
    // The screen under the box must return byte for byte, along with the cursor's row and shape,
    // since the cursor is hidden while the box waits.
    EXPECT_EQ(host.screen().bytes, before.bytes);
    EXPECT_EQ(host.screen().cursor_row, 3);
    EXPECT_EQ(host.screen().shape, (platform::CursorShape{6, 7}));
  }
}

TEST(Alert, ColoursGoThroughTheMap) {
  harness::TempDir dir;
  harness::HeadlessHost host{dir.path()};
  console::Console con{host};
  console::ATTR_MAP mono;
  console::BUILD_ATTR_MAP(mono, false);
  // "TEST" is shorter than 15, so the text area begins at column 32. The three cells lie in the
  // box's body, the message row and the key prompt, one for each colour the box uses.
  host.check([&] {
    EXPECT_EQ(host.attr(10, 32), mono[0x0D]);
    EXPECT_EQ(host.attr(11, 32), mono[0x0C]);
    EXPECT_EQ(host.attr(13, 32), mono[0x8A]);
  });
  host.key(' ');
  SHOW_ALERT(con, mono, "TEST");
  EXPECT_TRUE(host.script_done());
}

// --- the lock file ------------------------------------------------------------

TEST(LockName, ExtensionBecomesLok) {
  // The three characters after the dot become LOK and what follows them stays, so PJTX gives LOKX.
  // A shorter extension is filled up, a name without one gets .LOK added, and the dot in DIR.X is
  // not taken for the extension's.
  const struct {
    const char* project;
    const char* lock;
  } cases[] = {{"DEMO.PJT", "DEMO.LOK"},     {"B:BETA.PJT", "B:BETA.LOK"}, {"C:\\DIR.X\\A.PJT", "C:\\DIR.X\\A.LOK"},
               {"A.P", "A.LOK"},             {"A.PJTX", "A.LOKX"},         {"NOEXT", "NOEXT.LOK"}};
  for (const auto& c : cases) EXPECT_EQ(lock_file_name(c.project), c.lock);
}

// Turns on the network setting, without which a load makes no lock, and gives each test a project
// of five tasks.
struct Lock : project_test::ProjectFixture {
  Lock() {
    params.network = 'Y';
    write_project(numbered_lines(5));
  }
  bool lock_exists() const { return fs::exists(dir.path() / "TEST.LOK"); }
};

// The lock belongs to a table, not to the process: the second table lives in the same process and
// is refused all the same.
TEST_F(Lock, ASecondTableIsReadOnlyUntilTheFirstLeaves) {
  ASSERT_EQ(load(), 5);
  EXPECT_FALSE(table.PROJECT_READ_ONLY);
  const std::string content = dir.read("TEST.LOK");
  EXPECT_EQ(content.substr(0, 13), "FILE LOCKED\r\n");
  const LockOwner me = this_process();
  const std::string mine = lock_text(me);
  // The last 24 bytes are the SINCE line: 6 for the word and its blank, 16 for the time and 2 for
  // the line end. They are left out because the clock may have moved on between the load and this
  // text.
  EXPECT_EQ(content.substr(0, content.size() - 24), mine.substr(0, mine.size() - 24));  // all but SINCE
  EXPECT_EQ(content.rfind("SINCE "), content.size() - 24);
  // The holder text shortens both parts: at most 16 characters of the host name, and the last 11
  // of the time, which end just before the final CR LF.
  EXPECT_EQ(tracker::holder_text(content), "BY " + me.host.substr(0, 16) + " SINCE " + content.substr(content.size() - 13, 11));
  EXPECT_NE(content.find("\r\nPID " + std::to_string(::getpid()) + "\r\n"), std::string::npos);

  TASK_TABLE second;
  second.allocate_blocks();
  EXPECT_EQ(LOAD_PROJECT(con, map, params, second, 'Y'), 5);
  EXPECT_TRUE(second.PROJECT_READ_ONLY);
  EXPECT_FALSE(second.lock.held());
  // The second one leaving takes nothing away from the first.
  SAVE_PROJECT(con, map, params, second, 'U');
  EXPECT_TRUE(lock_exists());

  SAVE_PROJECT(con, map, params, table, 'U');
  EXPECT_FALSE(lock_exists());
  LOAD_PROJECT(con, map, params, second, 'Y');
  EXPECT_FALSE(second.PROJECT_READ_ONLY);
  EXPECT_TRUE(lock_exists());
  release_project_lock(host.fs(), second);
}

TEST_F(Lock, ReloadingTheHeldProjectKeepsItsLock) {
  load();
  ASSERT_TRUE(table.lock.held());
  // The lock file found by this second load names a live process, which would normally mean
  // read-only. The table has to recognise the lock as the one it already holds.
  load();
  EXPECT_FALSE(table.PROJECT_READ_ONLY);
  load('N');  // RESTORE
  EXPECT_FALSE(table.PROJECT_READ_ONLY);
  EXPECT_TRUE(lock_exists());
  // Another project: the old lock goes, the new one is taken.
  write_project(numbered_lines(2), "OTHER.PJT");
  params.current_project = "OTHER.PJT";
  load();
  EXPECT_FALSE(lock_exists());
  EXPECT_TRUE(fs::exists(dir.path() / "OTHER.LOK"));
  release_project_lock(host.fs(), table);
  EXPECT_FALSE(fs::exists(dir.path() / "OTHER.LOK"));
}

TEST_F(Lock, WithoutNetworkNoLockIsMadeButOneFoundIsRespected) {
  params.network = 'N';
  load();
  EXPECT_FALSE(lock_exists());
  EXPECT_FALSE(table.PROJECT_READ_ONLY);
  // Only the first line, with no owner to check, so the lock cannot be shown to be dead and counts
  // as held.
  dir.write("TEST.LOK", "FILE LOCKED\r\n");
  load();
  EXPECT_TRUE(table.PROJECT_READ_ONLY);
}

TEST_F(Lock, OnlyLocksKnownToBeDeadAreIgnored) {
  const LockOwner me = this_process();
  // A process that has ended.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  // Each case starts from this process's own valid lock and changes only what it is about, so the
  // outcome can be put down to that change.
  const auto lock = [&](auto change) {
    LockOwner o = me;
    change(o);
    return lock_text(o);
  };
  // A lock is broken only on proof that its holder is gone. A dead PID is no proof if the lock
  // comes from another machine or lacks the lines that identify one. A live PID does not save a
  // lock whose start time differs or which stems from an earlier boot of this machine.
  const struct {
    const char* what;
    std::string content;
    bool read_only;
  } cases[] = {
      {"the tracker's own line only", "FILE LOCKED\r\n", true},
      {"empty, being written", "", true},
      {"not a lock text", "SOMETHING ELSE\r\nHOST " + me.host + "\r\n", true},
      {"an earlier tracker's lines only", platform::dos_text({"FILE LOCKED", "HOST " + me.host, "BOOT " + me.boot,
                                                              "PID " + std::to_string(child)}),
       true},
      {"another machine of the same name", lock([&](LockOwner& o) {
         o.machine = "0123456789abcdef0123456789abcdef";
         o.boot = "00000000-0000-0000-0000-000000000000";
         o.pid = child;
       }),
       true},
      {"a PID taken again by a later process", lock([](LockOwner& o) {
         o.pid = static_cast<long>(::getppid());
         o.start = 1;
       }),
       false},
      {"this very process", lock([](LockOwner&) {}), true},
      {"a dead process here", lock([&](LockOwner& o) { o.pid = child; }), false},
      {"an earlier boot", lock([](LockOwner& o) {
         o.boot = "00000000-0000-0000-0000-000000000000";
         o.boot_time -= 3600;
       }),
       false},
  };
  // The network setting must not change whether the project is read-only, only whether a dead lock
  // is replaced.
  for (char network : {'Y', 'N'}) {
    params.network = network;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " network " + network);
      dir.write("TEST.LOK", c.content);
      TASK_TABLE t;
      t.allocate_blocks(1);
      ASSERT_EQ(LOAD_PROJECT(con, map, params, t, 'Y'), 5);
      EXPECT_EQ(t.PROJECT_READ_ONLY, c.read_only);
      // A dead holder's lock is replaced by ours on a network, left alone without.
      const bool ours = !c.read_only && network == 'Y';
      // When the lock is ours, all but the 24 bytes of the SINCE line are compared; otherwise npos
      // takes in the whole file, which must be exactly what the case wrote.
      EXPECT_EQ(dir.read("TEST.LOK").substr(0, ours ? lock_text(me).size() - 24 : std::string::npos),
                ours ? lock_text(me).substr(0, lock_text(me).size() - 24) : c.content);  // all but SINCE
      EXPECT_EQ(t.lock.held(), ours);
      release_project_lock(host.fs(), t);
    }
  }
}

TEST_F(Lock, ALockThatCannotBeWrittenMakesTheProjectReadOnly) {
  // With no space left the lock cannot be written, but reading still works: all five tasks load,
  // and the table is read-only because nothing keeps other trackers out.
  host.fs().set_faults({.space_left = 0});
  expect_alert("DISK FULL - FILE TREATED AS READ-ONLY");
  EXPECT_EQ(load(), 5);
  EXPECT_TRUE(host.script_done());
  EXPECT_TRUE(table.PROJECT_READ_ONLY);
  EXPECT_FALSE(lock_exists());
  EXPECT_FALSE(table.lock.held());
  std::vector<std::string> left;
  // The listing includes names that start with a dot, so a temporary file left by the failed
  // attempt would show up here too.
  for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"TEST.PJT"});
}

}  // namespace
