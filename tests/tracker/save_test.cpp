/*
 * Exercises saving, exporting and importing a project by calling SAVE_PROJECT, project_bytes and
 * IMPORT_PROJECT on real files in temporary directories. Keys and screen checks are queued on a
 * scripted host first; the call under test then consumes them in that order, so a script has to be
 * complete before the call starts. Afterwards the tests compare the outcome, the bytes on disk and
 * the flags of the shared table. The fixtures build on one that has ten tasks loaded and marked as
 * modified. The dBase export is compared with a header built by hand, a golden file and two
 * outside readers.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/tracker/project_fixture.h"

namespace {

using namespace tracker;
using project_test::numbered_lines;
using project_test::task_line;
namespace fs = std::filesystem;
namespace key = platform::key;
using Step = platform::FileFaults::Step;

// Drive C is the current directory; drive D another folder, for the retry.
platform::Settings two_drives(const fs::path& c, const fs::path& d) {
  platform::Settings s = harness::headless_settings(c);
  // Drives are indexed by their distance from A, so D is slot 3.
  s.drives['D' - 'A'] = d;
  return s;
}

// Starts from a ten-task TEST.PJT that is loaded and marked as changed. The inherited host serves
// most tests; host2 looks at the same directory but also has a drive D to retry on.
struct Save : project_test::ProjectFixture {
  harness::TempDir other;
  // Has to stay below other: members are built in declaration order, and this initializer already
  // reads other.path().
  harness::HeadlessHost host2{dir.path(), two_drives(dir.path(), other.path())};

  Save() {
    write_project(numbered_lines(10));
    load('N');
    // A fresh load has nothing to save, and an in-place save without this flag returns kNotNeeded
    // before it writes.
    table.PROJECT_MODIFIED = true;
  }
  // The tests use 'R' and 'U' for an in-place save, where 'U' also gives up the lock, and '7' for
  // the save-as dialogues.
  SaveOutcome save(char mode) { return SAVE_PROJECT(con, map, params, table, mode); }
  std::string file() const { return dir.read("TEST.PJT"); }
  std::vector<std::string> files_in(const fs::path& where) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(where)) names.push_back(e.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted to make comparisons
    // stable.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Gives the file text expected once the listed tasks are left out. Tasks count from 1 and the
  // vector from 0, so task 4 is all[3], and {4} yields nine lines.
  std::string lines_without(std::initializer_list<int> left_out) const {
    std::vector<std::string> kept;
    const auto all = numbered_lines(10);
    for (int i = 1; i <= 10; ++i)
      if (std::find(left_out.begin(), left_out.end(), i) == left_out.end()) kept.push_back(all[static_cast<std::size_t>(i - 1)]);
    return platform::dos_text(kept);
  }
  // The disk-full screen is up, exactly as drawn.
  void expect_disk_full_screen(harness::HeadlessHost& h) {
    // Only queues the check; it runs when the save reaches this point of the script. The host is
    // captured by reference and so must outlive the script.
    h.check([&h] {
      SCOPED_TRACE(h.dump());
      EXPECT_EQ(h.text(6, 32, 16), "DISK VOLUME FULL");
      EXPECT_EQ(h.text(10, 24, 31), "Enter secondary volume letter: ");
      EXPECT_EQ(h.text(13, 31, 18), "* * *  NOTE  * * *");
      EXPECT_EQ(h.text(15, 19, 41), "If the secondary volume is a diskette, be");
      EXPECT_EQ(h.text(16, 19, 40), "sure the diskette is inserted and ready.");
      EXPECT_EQ(h.text(23, 32, 35), "F8 - ABORT SAVE  (File may be lost)");
      EXPECT_EQ(h.row_text(0), std::string(80, ' '));
      EXPECT_TRUE(h.attrs_are(0, 0, 80, 0x0C));
      EXPECT_TRUE(h.attrs_are(6, 0, 80, 0x0C));
      EXPECT_TRUE(h.attrs_are(10, 0, 80, 0x06));
      EXPECT_TRUE(h.attrs_are(13, 0, 80, 0x8C));
      EXPECT_TRUE(h.attrs_are(15, 0, 80, 0x03));
      EXPECT_TRUE(h.attrs_are(16, 0, 80, 0x03));
      EXPECT_TRUE(h.attrs_are(23, 0, 80, 0x02));
      EXPECT_EQ(h.screen().cursor_row, 10);
      // The cursor waits right behind the prompt: column 24 plus 31 characters is 55.
      EXPECT_EQ(h.screen().cursor_col, 55);
    });
  }
};

// Each case breaks one of the conditions for an in-place save and leaves the others met, so a
// condition that is no longer tested shows up under its own name.
TEST_F(Save, InPlaceOnlyWhenModifiedNativeAndWritable) {
  struct Case {
    const char* what;
    bool modified, native, read_only;
    int tasks;
  } cases[] = {{"no changes", false, true, false, 10},
               {"linked", true, false, false, 10},
               {"read-only", true, true, true, 10},
               {"empty table", true, true, false, 0}};
  const std::string before = file();
  // The inode is kept because equal bytes prove too little: a save that replaced the file with an
  // identical one would pass a comparison of contents but change st_ino.
  struct stat st_before {};
  ::stat((dir.path() / "TEST.PJT").c_str(), &st_before);
  // A screen full of '#' makes even a blank written by the save visible in the comparison below.
  con.FILL_WINDOW(0x17, 0, 0, 24, 79, '#');
  const platform::VideoMemory screen = host.screen();
  for (const Case& c : cases) {
    for (char mode : {'R', 'U'}) {
      SCOPED_TRACE(std::string(c.what) + " " + mode);
      table.PROJECT_MODIFIED = c.modified;
      table.PROJECT_NATIVE = c.native;
      table.PROJECT_READ_ONLY = c.read_only;
      table.CURRENT_TASKS = c.tasks;
      EXPECT_EQ(save(mode), SaveOutcome::kNotNeeded);
      EXPECT_EQ(host.screen().bytes, screen.bytes);
      // No time may pass either: a save with nothing to do must not pause on a message.
      EXPECT_EQ(host.elapsed_us(), 0);
    }
  }
  struct stat st {};
  ::stat((dir.path() / "TEST.PJT").c_str(), &st);
  EXPECT_EQ(st.st_ino, st_before.st_ino);  // not even rewritten
  EXPECT_EQ(file(), before);
}

TEST_F(Save, InPlaceLeavesOutDeletedTasks) {
  const struct {
    const char* what;
    std::initializer_list<int> deleted;
  } cases[] = {{"the last three", {8, 9, 10}}, {"one in the middle", {4}}, {"first and last", {1, 10}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The save leaves the deletion marks in place, so those of the previous case have to be
    // cleared here.
    table.deleted.fill(0);
    // Marks are indexed by task number from 1, not from 0.
    for (int r : c.deleted) table.deleted[static_cast<std::size_t>(r)] = 1;
    // Needed in each round, because the successful save before it cleared the flag and the next
    // would return kNotNeeded.
    table.PROJECT_MODIFIED = true;
    EXPECT_EQ(save('R'), SaveOutcome::kWritten);
    EXPECT_EQ(file(), lines_without(c.deleted));
    EXPECT_FALSE(table.PROJECT_MODIFIED);
    // The table is left as it was: deleted tasks stay, still marked.
    EXPECT_EQ(table.CURRENT_TASKS, 10);
    for (int r : c.deleted) EXPECT_TRUE(table.deleted[static_cast<std::size_t>(r)]);
  }
  // The list order is the file order.
  table.deleted.fill(0);
  // Slots 1 and 2 are the first two places of the list, so task 2 now comes first without any
  // record being moved.
  std::swap(table.order[1], table.order[2]);
  table.PROJECT_MODIFIED = true;
  save('R');
  // A line is 65 characters plus CR and LF, so the first 67 bytes are the whole first line.
  EXPECT_EQ(file().substr(0, 67), numbered_lines(2)[1] + "\r\n");
  // Also shows that the saves left no temporary file behind.
  EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"TEST.PJT"});
}

TEST_F(Save, InPlaceTellsAndWaits) {
  // A save given up on the disk-full screen shows the screen as the save left it.
  host.fs().set_faults({.space_left = 0});
  // Queued before the save, which would otherwise find no key waiting on the disk-full screen.
  host.key(key::F(8));
  EXPECT_EQ(save('R'), SaveOutcome::kGivenUp);
  EXPECT_EQ(host.text(21, 5, 15), "Saving TEST.PJT");
  EXPECT_EQ(host.text(23, 0, 34), "Use Ctrl-F7 to save as a new file.");
  // "Ctrl-F7" fills columns 4 to 10 of the line; the two checks after this one make sure the
  // colour does not spill into columns 3 and 11.
  EXPECT_TRUE(host.attrs_are(23, 4, 7, 0x0C));
  EXPECT_EQ(host.attr(23, 3), 0x07);
  EXPECT_EQ(host.attr(23, 11), 0x07);
  EXPECT_GE(host.elapsed_us(), 3'000'000);
  // A save that succeeds clears the message area with colour 0x02.
  host.fs().set_faults({});
  // The modified flag needs no reset here: the save given up above kept it set, so this one has
  // work to do.
  EXPECT_EQ(save('R'), SaveOutcome::kWritten);
  for (int row = 20; row <= 24; ++row) {
    EXPECT_EQ(host.text(row, 0, 39), std::string(39, ' '));
    EXPECT_TRUE(host.attrs_are(row, 0, 39, 0x02));
  }
}

// Ten rows that are all marked deleted differ from the empty table tested earlier. There the save
// is not needed and the file stays; here the rows exist, none is left to write, and the file is
// removed.
TEST_F(Save, NothingToWriteDeletesTheFile) {
  for (int r = 1; r <= 10; ++r) table.deleted[static_cast<std::size_t>(r)] = 1;
  EXPECT_EQ(save('R'), SaveOutcome::kRemoved);
  EXPECT_FALSE(fs::exists(dir.path() / "TEST.PJT"));
  EXPECT_FALSE(table.PROJECT_MODIFIED);
}

TEST_F(Save, ARoundTripOf2000TasksIsByteForByte) {
  const std::string original = platform::dos_text(numbered_lines(2000));
  dir.write("TEST.PJT", original);
  ASSERT_EQ(load('N'), 2000);
  table.PROJECT_MODIFIED = true;
  // Empties the file after loading, so the bytes compared at the end can only come from the save.
  dir.write("TEST.PJT", "");
  EXPECT_EQ(save('R'), SaveOutcome::kWritten);
  EXPECT_EQ(file(), original);
}

TEST_F(Save, AFailedWriteKeepsTheOldFileAndTheChanges) {
  // Only a full disk offers another drive; every other failure names its cause.
  const struct {
    const char* what;
    platform::FileFaults faults;
    // Null stands for a full disk, where the drive prompt is expected instead of an alert. At 67
    // bytes a line, the limit of 300 stops the ten-task file 32 bytes into its fifth line.
    const char* message = nullptr;
  } cases[] = {
      {"full after 300 bytes", {.space_left = 300}},
      {"full at once", {.space_left = 0}},
      {"create fails", {.fail_at = Step::Create}, "FILE NOT SAVED: DOS ERROR 101 - WRITE FAULT"},
      {"write fails", {.fail_at = Step::Write}, "FILE NOT SAVED: DOS ERROR 101 - WRITE FAULT"},
      {"fsync fails", {.fail_at = Step::Sync}, "FILE NOT SAVED: DOS ERROR 101 - WRITE FAULT"},
      {"close fails", {.fail_at = Step::Close}, "FILE NOT SAVED: DOS ERROR 101 - WRITE FAULT"},
      {"rename fails", {.fail_at = Step::Rename, .error = EACCES}, "FILE NOT SAVED: DOS ERROR 5 - ACCESS DENIED"},
  };
  const std::string before = file();
  // Makes the table differ from the file. Without this change the old contents and a completed
  // save would look the same.
  PUT_COLUMN(table, 1, column::DESCRIPTION, "Changed", 'A');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    table.PROJECT_MODIFIED = true;
    host.fs().set_faults(c.faults);
    // Gives each case a blank screen to start from, which the last check of the loop expects to
    // find restored.
    con.CLEAR_WINDOW(0x07, 0, 0, 24, 79);
    if (c.message) {
      const std::string message = c.message;
      // The text is captured by value because the callback runs inside save(), after this block
      // and its local string are gone.
      host.check([this, message] { EXPECT_NE(host.dump().find(message), std::string::npos) << host.dump(); });
      // Dismisses the alert, so that the save can return.
      host.key(' ');
    } else {
      expect_disk_full_screen(host);
      host.key(key::F(8));
    }
    EXPECT_EQ(save('R'), SaveOutcome::kGivenUp);
    // Keys left over would be read by the next case and shift its whole script.
    EXPECT_TRUE(host.script_done());
    EXPECT_EQ(file(), before);
    EXPECT_TRUE(table.PROJECT_MODIFIED);
    // A partly written file must not remain under another name.
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"TEST.PJT"});
    EXPECT_EQ(host.text(6, 32, 16), std::string(16, ' '));  // the screen is back
  }
}

TEST_F(Save, DiskFullRetriesOnTheDriveTyped) {
  console::Console con2{host2};
  // The limit holds only in the first directory: 500 bytes are too few for ten lines of 67, which
  // take 670, while drive D has no fault and takes the file.
  host2.fs().set_faults({.only_in = dir.path(), .space_left = 500});
  const std::string before = file();
  PUT_COLUMN(table, 2, column::DESCRIPTION, "Changed", 'A');
  expect_disk_full_screen(host2);
  host2.key('1');  // echoed and ignored
  host2.check([&] { EXPECT_EQ(host2.text(10, 55, 1), "1"); });
  host2.key(key::F(1));  // ignored
  host2.key('d');
  EXPECT_EQ(SAVE_PROJECT(con2, map, params, table, 'R'), SaveOutcome::kWritten);
  EXPECT_TRUE(host2.script_done());
  // The copy on the first drive keeps the old text; only the one on D has the change.
  EXPECT_EQ(file(), before);
  std::string written = other.read("TEST.PJT");
  // The second line starts at byte 67, and its description follows the four characters of the item
  // number, at byte 71.
  EXPECT_EQ(written.substr(67 + 4, 7), "Changed");
  EXPECT_EQ(written.size(), before.size());
  // A save that ended on another drive counts as a full save.
  EXPECT_FALSE(table.PROJECT_MODIFIED);
  // The message of the retry names the new place.
  host2.fs().set_faults({.space_left = 0});
  table.PROJECT_MODIFIED = true;
  host2.key('d').key(key::Esc);
  EXPECT_EQ(SAVE_PROJECT(con2, map, params, table, 'R'), SaveOutcome::kGivenUp);
  EXPECT_EQ(host2.text(21, 5, 17), "Saving D:TEST.PJT");
}

// The project name is turned into a link to REAL.PJT. Saving has to write through to the target:
// the link must still be a link, and the target must have the new text and its old mode.
TEST_F(Save, AnInPlaceSaveKeepsPermissionsAndLinks) {
  fs::rename(dir.path() / "TEST.PJT", dir.path() / "REAL.PJT");
  fs::create_symlink("REAL.PJT", dir.path() / "TEST.PJT");
  ::chmod((dir.path() / "REAL.PJT").c_str(), 0640);
  // A deletion makes the new contents differ, so the check on REAL.PJT proves that the target was
  // written.
  table.deleted[1] = 1;
  EXPECT_EQ(save('R'), SaveOutcome::kWritten);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "TEST.PJT"));
  EXPECT_EQ(dir.read("REAL.PJT"), lines_without({1}));
  struct stat st {};
  ::stat((dir.path() / "REAL.PJT").c_str(), &st);
  // The mask drops the file type bits that stat puts in st_mode and keeps the permission bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(Save, LeavingReleasesTheLockAfterSaving) {
  // The lock file appears when the project is loaded for network use, so the fixture's plain load
  // has to be repeated with 'Y'.
  params.network = 'Y';
  load('Y');
  ASSERT_TRUE(fs::exists(dir.path() / "TEST.LOK"));
  table.PROJECT_MODIFIED = true;
  table.deleted[10] = 1;
  EXPECT_EQ(save('U'), SaveOutcome::kWritten);
  EXPECT_FALSE(fs::exists(dir.path() / "TEST.LOK"));
  EXPECT_EQ(file(), lines_without({10}));
  // With nothing to save the lock goes all the same.
  load('Y');
  ASSERT_TRUE(fs::exists(dir.path() / "TEST.LOK"));
  // The reload left the table unmodified, so nothing is written, yet the lock must still go;
  // otherwise leaving an unchanged project would keep it locked.
  EXPECT_EQ(save('U'), SaveOutcome::kNotNeeded);
  EXPECT_FALSE(fs::exists(dir.path() / "TEST.LOK"));
}

// --- save as -------------------------------------------------------------------

struct SaveAs : Save {
  // Only queues the keys. The name is typed without an extension, which comes from the file type
  // chosen next.
  void name_keys(const std::string& typed) {
    host.keys(typed);
    host.key(key::Enter);
  }
  // Moves from the first choice to `choice` with Down and takes it.
  void choose(int choice) {
    // The first choice is already highlighted, so choose(1) queues Enter alone and choose(3)
    // queues Down twice before it.
    for (int i = 1; i < choice; ++i) host.key(key::Down);
    host.key(key::Enter);
  }
};

// Follows one save-as through its three dialogues in order: name, file type, selection of tasks.
// Each check sits in the script between the keys that lead to its screen and those that leave it.
TEST_F(SaveAs, DialoguesAsDrawn) {
  host.check([&] {
    SCOPED_TRACE(host.dump());
    EXPECT_EQ(host.text(21, 1, 13), "New Filename:");
    EXPECT_TRUE(host.attrs_are(21, 1, 13, 0x0A));
    EXPECT_EQ(host.attr(21, 0), 0x0F);
    // The entry area runs from column 14 to 38, the last column of the window; column 39 has to
    // keep its old colour.
    EXPECT_TRUE(host.attrs_are(21, 14, 25, 0x0F));
    EXPECT_TRUE(host.attrs_are(24, 0, 39, 0x0F));
    EXPECT_EQ(host.attr(24, 39), 0x07);
    EXPECT_EQ(host.screen().cursor_col, 14);
  });
  host.keys("PLAN.").keys("B").key(key::Left).key(key::Tab);  // stop characters and other keys re-enter
  host.check([&] { EXPECT_EQ(host.text(21, 14, 8), "PLANB   "); });
  host.key(key::Enter);
  host.check([&] {
    SCOPED_TRACE(host.dump());
    EXPECT_EQ(host.text(21, 0, 4), "FILE");
    EXPECT_EQ(host.text(22, 0, 4), "TYPE");
    EXPECT_EQ(host.text(20, 6, 16), "\xDA" + std::string(14, '\xC4') + "\xBF");
    EXPECT_EQ(host.text(21, 6, 16), "\xB3 MILEPOST     \xB3");
    EXPECT_EQ(host.text(22, 6, 16), "\xB3 Dbase II     \xB3");
    EXPECT_EQ(host.text(23, 6, 16), "\xB3 Dbase III/IV \xB3");
    EXPECT_EQ(host.text(24, 6, 16), "\xC0" + std::string(14, '\xC4') + "\xD9");
    // The type box ends at column 21 while the name prompt reached column 38, so columns 22 to 38
    // would show leftovers if the area were not cleared first.
    EXPECT_EQ(host.text(21, 22, 17), std::string(17, ' '));  // nothing of the name prompt is left
    EXPECT_TRUE(host.attrs_are(21, 7, 14, 0x1F));
    EXPECT_TRUE(host.attrs_are(22, 7, 14, 0x39));
    EXPECT_TRUE(host.attrs_are(23, 7, 14, 0x39));
    EXPECT_EQ(host.attr(21, 6), 0x0F);
    EXPECT_EQ(host.attr(21, 21), 0x0F);
  });
  host.key(key::Up);  // wraps to the last line
  host.check([&] {
    EXPECT_TRUE(host.attrs_are(23, 7, 14, 0x1F));
    EXPECT_TRUE(host.attrs_are(21, 7, 14, 0x39));
  });
  host.key(key::Down);  // and back to the first
  host.check([&] { EXPECT_TRUE(host.attrs_are(21, 7, 14, 0x1F)); });
  // 'x' is ignored, and two Downs lead from the first line to the third, the dBase III/IV format.
  host.key('x').key(key::Down).key(key::Down).key(key::Enter);
  host.check([&] {
    SCOPED_TRACE(host.dump());
    EXPECT_EQ(host.text(20, 8, 19), "\xDA" + std::string(17, '\xC4') + "\xBF");
    EXPECT_EQ(host.text(21, 8, 19), "\xB3 ALL TASKS       \xB3");
    EXPECT_EQ(host.text(22, 8, 19), "\xB3 OPEN TASKS      \xB3");
    EXPECT_EQ(host.text(23, 8, 19), "\xB3 COMPLETED TASKS \xB3");
    EXPECT_EQ(host.text(21, 0, 4), "    ");
    EXPECT_TRUE(host.attrs_are(21, 9, 17, 0x74));
    EXPECT_TRUE(host.attrs_are(22, 9, 17, 0x4F));
    EXPECT_TRUE(host.attrs_are(23, 9, 17, 0x4F));
  });
  host.key(key::Up);
  host.check([&] { EXPECT_TRUE(host.attrs_are(23, 9, 17, 0x74)); });
  host.key(key::Enter);  // completed tasks
  EXPECT_EQ(save('7'), SaveOutcome::kWritten);
  EXPECT_TRUE(host.script_done());
  const std::string dbf = dir.read("PLANB.DBF");
  // Tasks 3, 6 and 9 of the ten are completed, which gives a 289-byte header and three records of
  // 66 bytes.
  ASSERT_EQ(dbf.size(), 289u + 3 * 66);
  EXPECT_EQ(dbf[4], 3);
  // A record opens with a blank marker byte, followed by the item number right-aligned in four
  // places, hence four blanks before the 3.
  EXPECT_EQ(dbf.substr(289, 5), "    3");
  // A copy, not the current project: the changes still wait to be saved.
  EXPECT_TRUE(table.PROJECT_MODIFIED);
  EXPECT_EQ(params.current_project, "TEST.PJT");
  EXPECT_GE(host.elapsed_us(), 1'000'000);
}

TEST_F(SaveAs, MonochromeHighlights) {
  params.colour = '2';
  name_keys("MONO");
  host.check([&] {
    EXPECT_TRUE(host.attrs_are(21, 7, 14, 0x70));
    EXPECT_TRUE(host.attrs_are(22, 7, 14, 0x0F));
  });
  choose(1);
  host.check([&] {
    // The colours are the other way round from the type box: there the chosen line is 0x70 and the
    // others 0x0F, here the chosen line is 0x0F.
    EXPECT_TRUE(host.attrs_are(21, 9, 17, 0x0F));
    EXPECT_TRUE(host.attrs_are(22, 9, 17, 0x70));
  });
  // Open tasks only, which leaves out the completed ones, 3, 6 and 9.
  choose(2);
  EXPECT_EQ(save('7'), SaveOutcome::kWritten);
  EXPECT_EQ(dir.read("MONO.PJT"), lines_without({3, 6, 9}));
}

// Leaves the dialogues at different stages. In the last two cases the name is accepted, and the
// single file in the directory shows that accepting it creates nothing yet.
TEST_F(SaveAs, GivingUpWritesNothing) {
  const struct {
    const char* what;
    std::vector<platform::KeyCode> keys;
  } cases[] = {
      {"empty name", {key::Enter}},
      {"Esc on the name", {'A', key::Esc}},
      {"F8 on the name", {'A', key::F(8)}},
      {"Esc on the type", {'A', key::Enter, key::Down, key::Esc}},
      {"F8 on the selection", {'A', key::Enter, key::Enter, key::F(8)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (platform::KeyCode k : c.keys) host.key(k);
    EXPECT_EQ(save('7'), SaveOutcome::kGivenUp);
    EXPECT_TRUE(host.script_done());
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"TEST.PJT"});
  }
}

TEST_F(SaveAs, AnExistingFileIsReplacedOnlyWhenTheAnswerIsYes) {
  dir.write("OLD.PJT", "keep me\r\n");
  // Typed in lower case although the file on disk is OLD.PJT: the lookup has to find it all the
  // same, while the question repeats the name as typed.
  name_keys("old");
  choose(1);
  host.check([&] {
    EXPECT_EQ(host.text(21, 3, 23), "old.PJT already exists.");
    EXPECT_EQ(host.text(23, 3, 9), "Continue?");
    EXPECT_EQ(host.text(20, 6, 16), std::string(16, ' '));  // the type box is gone
  });
  host.key('n');
  // The host's clock keeps running across calls, so the pause is measured from here.
  const std::int64_t started = host.elapsed_us();
  EXPECT_EQ(save('7'), SaveOutcome::kGivenUp);
  EXPECT_EQ(host.text(21, 3, 17), "OPERATION ABORTED");
  for (int row = 20; row <= 24; ++row) EXPECT_TRUE(host.attrs_are(row, 0, 39, 0x0C));
  EXPECT_GE(host.elapsed_us() - started, 2'000'000);
  EXPECT_EQ(dir.read("OLD.PJT"), "keep me\r\n");

  // The same path with the answer yes: the type, then the confirmation, and only then the
  // selection of tasks.
  name_keys("OLD");
  choose(1);
  host.key('y');
  choose(1);
  EXPECT_EQ(save('7'), SaveOutcome::kWritten);
  // Nothing was deleted or edited, so a copy of all tasks equals the project file.
  EXPECT_EQ(dir.read("OLD.PJT"), file());
}

// "Continue?" answered yes onto a link: what the link leads to is judged, and
// the files the tracker depends on are never replaced through it.
TEST_F(SaveAs, AnExistingLinkIsJudgedByWhatItLeadsTo) {
  dir.write("MILEPOST.PRM", "settings\r\n");
  // Registers the settings file as one the program depends on; the links below then lead to it
  // under harmless-looking names.
  host.fs().depend_on("settings", "MILEPOST.PRM");
  fs::create_symlink("MILEPOST.PRM", dir.path() / "OUT.PJT");
  fs::create_symlink("TEST.PJT", dir.path() / "SAME.PJT");  // the project being edited
  fs::create_symlink("MILEPOST.PRM", dir.path() / "OUT.DBF");
  const std::string project = file();
  // Type 1 turns the name into .PJT and type 2 into .DBF, so the refusal is tested for both
  // formats as well as for the open project.
  const struct {
    const char* name;
    int type;
  } cases[] = {{"OUT", 1}, {"SAME", 1}, {"OUT", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    name_keys(c.name);
    choose(c.type);
    host.key('y');
    choose(1);
    host.check([this] { EXPECT_NE(host.dump().find("FILE NOT SAVED: INVALID FILENAME"), std::string::npos) << host.dump(); });
    host.key(' ');
    EXPECT_EQ(save('7'), SaveOutcome::kGivenUp);
    EXPECT_TRUE(host.script_done());
  }
  EXPECT_EQ(dir.read("MILEPOST.PRM"), "settings\r\n");
  EXPECT_EQ(file(), project);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "OUT.PJT"));
}

TEST_F(SaveAs, ASelectionWithNothingInItDeletesTheFileButKeepsTheChanges) {
  dir.write("NONE.PJT", "old\r\n");
  // These are the completed tasks. With them deleted, the third selection matches nothing, and the
  // file confirmed for replacement is removed instead.
  for (int r : {3, 6, 9}) table.deleted[static_cast<std::size_t>(r)] = 1;
  name_keys("NONE");
  choose(1);
  host.key('Y');
  choose(3);
  EXPECT_EQ(save('7'), SaveOutcome::kRemoved);
  EXPECT_FALSE(fs::exists(dir.path() / "NONE.PJT"));
  // An in-place save that removes its file clears this flag; a save-as must not, since the project
  // itself was not saved.
  EXPECT_TRUE(table.PROJECT_MODIFIED);
}

// --- dBase files ---------------------------------------------------------------------

const platform::DateTime kDate{.year = 2026, .month = 12, .day = 22};

struct Dbase : Save {
  // Loads n tasks; every third is completed.
  void tasks(int n) {
    write_project(numbered_lines(n));
    load('N');
  }
};

TEST_F(Dbase, ThreeHeaderForThreeHundredTasks) {
  tasks(300);
  const std::string h = project_bytes(table, kDbase3File, kAllTasks, kDate).substr(0, 289);
  std::string expected;
  expected += "\x03";
  expected += std::string("\x7E\x0C\x16", 3);            // 2026 as years since 1900, December 22
  // Numbers are stored low byte first: 0x2C + 256 * 0x01 is 44 + 256 = 300. The explicit length is
  // needed because a plain literal would end at its first zero byte.
  expected += std::string("\x2C\x01\x00\x00", 4);        // 300 records
  // The header is 32 bytes, eight descriptors of 32 and one closing byte, 289 in all. A record is
  // one marker byte plus 65 bytes of fields.
  expected += std::string("\x21\x01\x42\x00", 4);        // header 289, record 66
  expected += std::string(18, '\0') + "\x01\x01";
  const struct {
    const char* name;
    // Each address is the previous one plus the previous length: 11 + 4 = 15, 15 + 25 = 40, and so
    // on.
    int address, length;
  } fields[] = {{"ITEM      ", 11, 4},  {"DESCRPTION", 15, 25}, {"PRIORITY  ", 40, 1}, {"RESPNSBLTY", 41, 3},
                {"SCHED-STRT", 44, 8}, {"SCHED-END ", 52, 8},  {"ACTUAL-STR", 60, 8}, {"ACTUAL-END", 68, 8}};
  for (const auto& f : fields) {
    expected += f.name;
    expected += std::string(1, '\0') + "C" + static_cast<char>(f.address) + std::string(3, '\0');
    // Completes the descriptor: 10 name bytes, a zero, the type, the address, 3 zeros, the length
    // and 15 zeros make 32.
    expected += static_cast<char>(f.length) + std::string(15, '\0');
  }
  expected += "\x0D";
  ASSERT_EQ(expected.size(), 289u);
  for (std::size_t i = 0; i < 289; ++i)
    EXPECT_EQ(static_cast<unsigned char>(h[i]), static_cast<unsigned char>(expected[i])) << "offset " << i;
}

TEST_F(Dbase, RecordsHoldActualStartBeforeActualEnd) {
  tasks(3);
  const std::string bytes = project_bytes(table, kDbase3File, kAllTasks, kDate);
  ASSERT_EQ(bytes.size(), 289u + 3 * 66);  // no end-of-file byte
  const std::string line = numbered_lines(3)[2];
  // The text line holds the two actual dates in the opposite order, so bytes 57 to 64 come before
  // bytes 49 to 56. With the leading blank that is 1 + 49 + 8 + 8 = 66.
  EXPECT_EQ(bytes.substr(289 + 2 * 66, 66), " " + line.substr(0, 49) + line.substr(57, 8) + line.substr(49, 8));
}

TEST_F(Dbase, OpenTasksOnlyAndTheCountMatches) {
  tasks(300);
  table.deleted[1] = 1;  // an open one
  table.deleted[3] = 1;  // a completed one
  // Of 300 tasks 100 are completed and 200 open; one of each is deleted, leaving 99, 199 and 298
  // together.
  for (auto [selection, n] : {std::pair{kAllTasks, 298}, {kOpenTasks, 199}, {kCompletedTasks, 99}}) {
    for (FileType type : {kDbase2File, kDbase3File}) {
      SCOPED_TRACE(std::to_string(selection) + " " + std::to_string(type));
      const std::string bytes = project_bytes(table, type, selection, kDate);
      const std::size_t header = type == kDbase2File ? 521 : 289;
      ASSERT_EQ(bytes.size(), header + static_cast<std::size_t>(n) * 66);
      // The count sits at bytes 1 and 2 in the older format and at bytes 4 and 5 in the newer. 298
      // is 42 + 256, so the high byte is tested too.
      const int count = type == kDbase2File ? static_cast<unsigned char>(bytes[1]) + 256 * static_cast<unsigned char>(bytes[2])
                                            : static_cast<unsigned char>(bytes[4]) + 256 * static_cast<unsigned char>(bytes[5]);
      EXPECT_EQ(count, n);
      for (int i = 0; i < n; ++i) {
        // Byte 58 of a record starts its last field, the actual end date; a task with that field
        // blank is open.
        const bool done = bytes.substr(header + static_cast<std::size_t>(i) * 66 + 58, 8) != "        ";
        if (selection != kAllTasks) {
          EXPECT_EQ(done, selection == kCompletedTasks) << i;
        }
      }
    }
  }
}

// A file written by hand from the layout: tokens of two hex digits, "xx*n"
// for n bytes of xx, "text" for its characters; "#" starts a comment.
std::string golden(const std::string& name) {
  // A file that cannot be opened gives an empty string, which the size assertion of the caller
  // reports.
  std::ifstream in(std::string(GOLDEN_DIR) + "/" + name);
  std::string out, line;
  while (std::getline(in, line)) {
    // Has no step of its own: each branch moves i past the token it has read.
    for (std::size_t i = 0; i < line.size();) {
      const char c = line[i];
      if (c == '#') break;
      if (c == ' ' || c == '\t') {
        ++i;
      } else if (c == '"') {
        const std::size_t end = line.find('"', i + 1);
        // The jump past the closing quote means a '#' within quotes is text and not a comment.
        out += line.substr(i + 1, end - i - 1);
        i = end + 1;
      } else {
        const int byte = std::stoi(line.substr(i, 2), nullptr, 16);
        i += 2;
        int repeat = 1;
        if (i < line.size() && line[i] == '*') {
          std::size_t used = 0;
          // used receives the number of digits read. For "00*15" i stands on the '*', and 1 + 2
          // moves it past the count.
          repeat = std::stoi(line.substr(i + 1), &used);
          i += 1 + used;
        }
        out += std::string(static_cast<std::size_t>(repeat), static_cast<char>(byte));
      }
    }
  }
  return out;
}

TEST_F(Dbase, TwoFileMatchesTheHandMadeGolden) {
  write_project({task_line(1, "Kick-off meeting", "11/30/26", "11/30/26"), task_line(2, "Collect space needs")});
  load('N');
  const std::string expected = golden("two_tasks_dbase2.hex");
  ASSERT_EQ(expected.size(), 521u + 2 * 66);
  EXPECT_EQ(project_bytes(table, kDbase2File, kAllTasks, kDate), expected);
}

// --- independent readers -------------------------------------------------------------

std::string run(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  ::pclose(p);
  return out;
}

// Line by line, so that a failure names the first line that differs.
void expect_same_lines(const std::string& got, const std::string& want) {
  std::istringstream g(got), w(want);
  std::string a, b;
  for (int n = 1;; ++n) {
    // Both sides are read before either is judged, so a surplus line on one side is compared and
    // reported too.
    const bool more_g = static_cast<bool>(std::getline(g, a)), more_w = static_cast<bool>(std::getline(w, b));
    if (!more_g && !more_w) return;
    // ASSERT returns from the function at the first difference; after one lost line the rest would
    // only repeat the failure.
    ASSERT_EQ(a, b) << "line " << n << (more_g ? "" : " (output ended)");
  }
}

// Exports 300 tasks, one of them deleted, to EXPORT.DBF for programs that share no code with the
// writer. The lines are kept so that the expected values come from the input and not from the
// export.
struct Readers : Dbase {
  fs::path dbf;
  std::vector<std::string> lines = numbered_lines(300);
  Readers() {
    // Every byte of code page 437 that a description may hold, in a few tasks.
    lines[4] = task_line(5, "Caf\x82 \x9C" "5 \xE1" "eer \x84hnlich", "12/10/26", "12/01/26");
    // A task without description or dates, to see how empty fields come back.
    lines[7] = task_line(8, "", "        ", "        ");
    write_project(lines);
    load('N');
    table.deleted[2] = 1;
    dbf = dir.path() / "EXPORT.DBF";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a reader opens it.
    std::ofstream(dbf, std::ios::binary) << project_bytes(table, kDbase3File, kAllTasks, kDate);
  }
  // What a reader should see of the live tasks: the trimmed fields, actual start before actual end.
  std::vector<std::vector<std::string>> expected_values() const {
    std::vector<std::vector<std::string>> rows;
    const std::pair<int, int> fields[] = {{0, 4}, {4, 25}, {29, 1}, {30, 3}, {33, 8}, {41, 8}, {57, 8}, {49, 8}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i == 1) continue;  // record 2 is deleted
      std::vector<std::string> row;
      for (auto [at, len] : fields) {
        std::string v = lines[i].substr(static_cast<std::size_t>(at), static_cast<std::size_t>(len));
        v.erase(0, v.find_first_not_of(' ') == std::string::npos ? v.size() : v.find_first_not_of(' '));
        // For an all-blank field find_last_not_of returns npos, and npos + 1 wraps to 0, which
        // correctly leaves the string empty.
        v.erase(v.find_last_not_of(' ') + 1);
        row.push_back(v);
      }
      rows.push_back(row);
    }
    return rows;
  }
  // The expected text as the readers give it, decoded by iconv.
  std::string utf8(const std::string& cp437) const {
    std::ofstream(dir.path() / "expected.txt", std::ios::binary) << cp437;
    return run("iconv -f CP437 -t UTF-8 " + (dir.path() / "expected.txt").string());
  }
};

const char* const kNames[] = {"ITEM", "DESCRPTION", "PRIORITY", "RESPNSBLTY",
                              "SCHED-STRT", "SCHED-END", "ACTUAL-STR", "ACTUAL-END"};
const int kLengths[] = {4, 25, 1, 3, 8, 8, 8, 8};

TEST_F(Readers, DbfreadReadsWhatWeWrote) {
  const std::string script =
      "import dbfread\n"
      "t = dbfread.DBF('" + dbf.string() + "', encoding='cp437', char_decode_errors='strict')\n"
      "print('date', t.date.isoformat())\n"
      "print('count', len(t))\n"
      "for f in t.fields: print('field', f.name.strip(), f.type, f.length)\n"
      "for r in t: print('record', '|'.join(v.strip() for v in r.values()))\n";
  std::ofstream(dir.path() / "read.py") << script;
  // Errors are merged into the output, so a failed import of the module appears in the assertion
  // message below.
  const std::string out = run("PYTHONIOENCODING=utf-8 /usr/bin/python3 " + (dir.path() / "read.py").string() + " 2>&1");
  std::string expected = "date 2026-12-22\ncount 299\n";
  for (int i = 0; i < 8; ++i) expected += "field " + std::string(kNames[i]) + " C " + std::to_string(kLengths[i]) + "\n";
  for (const auto& row : expected_values()) {
    std::string joined;
    for (std::size_t i = 0; i < row.size(); ++i) joined += (i ? "|" : "") + row[i];
    expected += "record " + joined + "\n";
  }
  // Converted in one piece, so iconv runs once and not once for each value; the ASCII labels pass
  // through unchanged.
  expected = utf8(expected);
  ASSERT_EQ(out.substr(0, 5), "date ") << "python3-dbfread must be installed: " << out;
  expect_same_lines(out, expected);
}

TEST_F(Readers, OgrinfoReadsWhatWeWrote) {
  const std::string out = run("ogrinfo -ro -al -oo ENCODING=CP437 " + dbf.string() + " 2>&1");
  EXPECT_NE(out.find("DBF_DATE_LAST_UPDATE=2026-12-22\n"), std::string::npos) << out.substr(0, 400);
  EXPECT_NE(out.find("Feature Count: 299\n"), std::string::npos) << "gdal-bin must be installed";
  for (int i = 0; i < 8; ++i) {
    std::string name = kNames[i];
    // The names are stored padded with blanks to ten characters, and ogrinfo prints them that way.
    name.resize(10, ' ');
    EXPECT_NE(out.find("\n" + name + ": String (" + std::to_string(kLengths[i]) + ".0)\n"), std::string::npos)
        << kNames[i];
  }
  // Every feature's values, in order.
  std::string expected;
  // Numbers run from 0 without a gap, since the deleted task was left out of the file and not
  // written as a deleted record.
  int feature = 0;
  for (const auto& row : expected_values()) {
    expected += "OGRFeature(EXPORT):" + std::to_string(feature++) + "\n";
    for (int i = 0; i < 8; ++i) {
      std::string name = kNames[i];
      name.resize(10, ' ');
      const std::string& value = row[static_cast<std::size_t>(i)];
      expected += "  " + name + " (String) = " + (value.empty() ? "(null)" : value) + "\n";
    }
    expected += "\n";
  }
  expected = utf8(expected);
  // Skips the layer description, which was checked piece by piece above.
  const std::size_t first = out.find("OGRFeature(EXPORT):0\n");
  ASSERT_NE(first, std::string::npos);
  expect_same_lines(out.substr(first), expected);
}

// --- import ----------------------------------------------------------------------------

struct Import : Save {};

TEST_F(Import, ItemsMovePastTheLastNumber) {
  table.LAST_ITEM_NUMBER = 40;
  write_project({task_line(1, "one"), "END", task_line(2, "two"), task_line(3, "three")}, "OTHER.PJT");
  // "END" is not taken as a task, so three of the four lines are added to the ten.
  EXPECT_EQ(IMPORT_PROJECT(con, map, table, "OTHER.PJT"), 13);
  EXPECT_EQ(table.CURRENT_TASKS, 13);
  for (int p = 11; p <= 13; ++p) {
    // Imported numbers are shifted by the last number in use: 40 + 1 = 41 stands at position 11,
    // which is 30 + 11.
    EXPECT_EQ(item_at(p), item_number_text(30 + p));
    EXPECT_FALSE(table.is_deleted(p));
  }
  EXPECT_EQ(GET_COLUMN(table, 13, column::DESCRIPTION, 'A').substr(0, 5), "three");
  EXPECT_EQ(table.LAST_ITEM_NUMBER, 43);
  EXPECT_TRUE(table.PROJECT_MODIFIED);  // left as it was: the caller decides
  // A file that does not exist leaves the count as it was.
  EXPECT_EQ(IMPORT_PROJECT(con, map, table, "MISSING.PJT"), 13);
}

// Lines without a number never share one with another task: they take the
// numbers after every other, in order, as a load gives them.
TEST_F(Import, UnnumberedLinesGetTheNextFreeNumbers) {
  write_project({task_line(12, "twelve"), task_line(13, "thirteen"), task_line(14, "fourteen"), task_line(7, "seven")});
  load('N');
  write_project({"    blank", "   0zero", task_line(2, "two")}, "OTHER.PJT");
  EXPECT_EQ(IMPORT_PROJECT(con, map, table, "OTHER.PJT"), 7);
  EXPECT_EQ(item_at(5), "  17");
  EXPECT_EQ(item_at(6), "  18");
  // The highest number is 14 although the last line loaded has 7, so item 2 becomes 14 + 2 = 16.
  // The blank and the zero item then follow with 17 and 18, while their positions stay first.
  EXPECT_EQ(item_at(7), "  16");
  EXPECT_EQ(table.LAST_ITEM_NUMBER, 18);
}

// An import whose numbers would pass 9999 is refused whole, as F3 is.
TEST_F(Import, NumbersPastTheLastPlaceAreRefused) {
  // Both lists would reach 9990 + 10 = 10000, the first by its highest number with only two lines,
  // the second by ten lines that need new numbers.
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{task_line(1, "one"), task_line(10, "ten")}, std::vector<std::string>(10, "    blank")}) {
    table.LAST_ITEM_NUMBER = 9990;
    write_project(lines, "OTHER.PJT");
    expect_alert("ITEM NUMBER WOULD EXCEED 9999 - RENUMBER FIRST");
    EXPECT_EQ(IMPORT_PROJECT(con, map, table, "OTHER.PJT"), 10);
    EXPECT_TRUE(host.script_done());
    EXPECT_EQ(table.CURRENT_TASKS, 10);
    EXPECT_EQ(table.LAST_ITEM_NUMBER, 9990);
  }
  table.LAST_ITEM_NUMBER = 9990;
  // One line fewer fits exactly: the new numbers run from 9991 to 9999.
  write_project(std::vector<std::string>(9, "    blank"), "OTHER.PJT");
  EXPECT_EQ(IMPORT_PROJECT(con, map, table, "OTHER.PJT"), 19);
  EXPECT_EQ(item_at(19), "9999");
}

TEST_F(Import, AFullTableKeepsWhatFitted) {
  table.allocate_blocks(1);
  // Room for 100 tasks with ten already there leaves 90 of these 95 lines to be taken.
  write_project(numbered_lines(95), "OTHER.PJT");
  expect_alert("INTERNAL TABLE FULL - PARTIALLY RETRIEVED");
  EXPECT_EQ(IMPORT_PROJECT(con, map, table, "OTHER.PJT"), 100);
  EXPECT_TRUE(host.script_done());
  // The last number has to be that of the last task kept, not of the lines that found no room.
  EXPECT_EQ(item_at(100), item_number_text(table.LAST_ITEM_NUMBER));
  EXPECT_EQ(GET_COLUMN(table, 100, column::DESCRIPTION, 'A').substr(0, 14), "Task number 90");
}

TEST_F(Import, AReadErrorIsReportedAndTheTasksReadKept) {
  write_project(numbered_lines(20), "OTHER.PJT");
  // Reading stops ten bytes into the sixth line. The five whole lines are kept and the fragment is
  // not, so 10 + 5 = 15.
  host.fs().set_faults({.read_fails_after = 5 * 67 + 10});
  expect_file_error(100);
  EXPECT_EQ(IMPORT_PROJECT(con, map, table, "OTHER.PJT"), 15);
  EXPECT_FALSE(table.PROJECT_READ_ONLY);
}

}  // namespace
