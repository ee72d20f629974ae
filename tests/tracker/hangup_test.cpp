#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "tests/tracker/screen_fixture.h"
#include "tracker/data/params.h"
#include "tracker/hangup.h"
#include "tracker/mastermenu.h"

namespace {

TEST(KeptCopyName, SixLettersOfTheBaseAndTwoDigitsInTheProjectsFolder) {
  struct Case {
    const char* project;
    int number;
    const char* copy;
  } cases[] = {
      {"DEMO.PJT", 1, "DEMO01.PJT"},
      {"demo.pjt", 12, "DEMO12.PJT"},
      {"BUILDING.PJT", 99, "BUILDI99.PJT"},
      {"B:\\PLANS\\BUILDING.PJT", 3, "B:\\PLANS\\BUILDI03.PJT"},
      {"B:X.PJT", 1, "B:X01.PJT"},
      {"SUB/NOEXT", 1, "SUB/NOEXT01.PJT"},
      {"DEMO.PJT", 100, ""},
      {"DEMO.PJT", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(tracker::copy_name_candidate(c.project, c.number), c.copy) << c.project;
}

// The project's own folder cannot be written at all: the edit goes into a
// copy in the start folder, and the note names it there.
struct FailedSave : screen_test::HeadlessScreen<> {
  // Runs the tracker, which the hang-up must end; the signal it ended by.
  int run_to_hang_up() {
    try {
      tracker::run_milepost(*con);
    } catch (const platform::HangUp& e) {
      return e.signal;
    }
    ADD_FAILURE() << "the program went on after the hang-up";
    return 0;
  }
};

TEST_F(FailedSave, KeepsACopyInTheStartFolder) {
  namespace fs = std::filesystem;
  fs::create_directory(dir.path() / "SUB");
  std::string task = "   1Kick-off meeting         AJDS11/30/2611/30/2611/30/2611/30/26";
  ASSERT_EQ(task.size(), 65u);
  std::ofstream(dir.path() / "SUB" / "DEMO.PJT", std::ios::binary) << task << "\r\n";
  tracker::PARAM_RECORD p;
  p.current_project = "SUB\\DEMO.PJT";
  std::ofstream(dir.path() / "MILEPOST.PRM", std::ios::binary) << platform::dos_text(tracker::parameter_lines(p));

  open_screen(2026, 12, 22, 9, 30);
  platform::FileFaults faults;
  faults.only_in = dir.path() / "SUB";
  faults.fail_at = platform::FileFaults::Step::Create;
  faults.error = EACCES;
  h().fs().set_faults(faults);
  h().keys("1New ").check([&] { h().hang_up(SIGHUP); }).idle_ms(10);
  EXPECT_EQ(run_to_hang_up(), SIGHUP);
  std::string copy;
  ASSERT_EQ(h().fs().read_file("DEMO01.PJT", copy), 0);
  EXPECT_EQ(copy.substr(0, 20), "   1New -off meeting");
  std::string original;
  ASSERT_EQ(h().fs().read_file("SUB\\DEMO.PJT", original), 0);
  EXPECT_EQ(original, task + "\r\n");
  std::vector<std::string> note;
  ASSERT_EQ(h().fs().read_text_lines(tracker::KEPT_COPIES_FILE, note), 0);
  EXPECT_EQ(note, std::vector<std::string>{"DEMO01.PJT\tSUB\\DEMO.PJT"});
}

// A linked list, edited or not, is held nowhere but in memory: a hang-up keeps
// it in a copy, and the project's own file stays as it was.
TEST_F(FailedSave, KeepsALinkedListInACopy) {
  std::string own = "   1Own task";
  own.resize(65, ' ');
  std::string linked = "   1Linked task";
  linked.resize(65, ' ');
  std::ofstream(dir.path() / "DEMO.PJT", std::ios::binary) << own << "\r\n";
  std::ofstream(dir.path() / "OTHER.PJT", std::ios::binary) << linked << "\r\n";
  tracker::PARAM_RECORD p;
  p.current_project = "DEMO.PJT";
  std::ofstream(dir.path() / "MILEPOST.PRM", std::ios::binary) << platform::dos_text(tracker::parameter_lines(p));

  open_screen(2026, 12, 22, 9, 30);
  h().key('4').key(platform::key::Right).key(platform::key::F(5)).key(platform::key::Enter);
  h().check([&] { h().hang_up(SIGHUP); }).keys(" ");
  EXPECT_EQ(run_to_hang_up(), SIGHUP);
  std::string copy;
  ASSERT_EQ(h().fs().read_file("DEMO01.PJT", copy), 0);
  EXPECT_EQ(copy.substr(0, 15), "   1Linked task");
  std::string original;
  ASSERT_EQ(h().fs().read_file("DEMO.PJT", original), 0);
  EXPECT_EQ(original, own + "\r\n");
}

// A hang-up while an import's error waits for its key still keeps the edits
// made before, and what the import brought.
TEST_F(FailedSave, AnImportsErrorBoxDoesNotLoseTheEdits) {
  std::string task = "   1Kick-off meeting         AJDS11/30/2611/30/2611/30/2611/30/26";
  std::string other = "   1Other task               AJDS11/30/2611/30/2611/30/2611/30/26";
  std::ofstream(dir.path() / "DEMO.PJT", std::ios::binary) << task << "\r\n";
  std::ofstream(dir.path() / "OTHER.PJT", std::ios::binary) << other << "\r\n" << other << "\r\n";
  open_screen(2026, 12, 22, 9, 30);
  platform::FileFaults faults;
  faults.read_fails_after = 67 + 10;  // the second line of the import cannot be read
  h().keys("1New").check([&] { h().fs().set_faults(faults); });
  h().key(platform::key::F(9)).key(platform::key::F(7)).key(platform::key::Right).key(platform::key::Enter);
  h().check([&] {
    EXPECT_EQ(h().text(22, 0, 18), "FILE ERROR - 100, ") << h().dump();
    h().fs().set_faults({});
    h().hang_up(SIGHUP);
  }).idle_ms(10);  // the box still waits when the hang-up comes
  EXPECT_EQ(run_to_hang_up(), SIGHUP);
  std::vector<std::string> saved;
  ASSERT_EQ(h().fs().read_text_lines("DEMO.PJT", saved), 0);
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].substr(0, 20), "   1Newk-off meeting");
  EXPECT_EQ(saved[1].substr(4, 10), "Other task");
}

}  // namespace
