// The programs when their terminal goes away or they are told to end
// (SIGHUP, SIGTERM, the terminal closed), as the first process of a PID
// namespace, and when suspended with Ctrl-Z and brought back with fg.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/e2e/doorsign_session.h"
#include "tests/e2e/milepost_session.h"
#include "tracker/data/params.h"

namespace {

using namespace std::chrono_literals;
using namespace e2e::keys;
using e2e::dos_lines;
namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The process that `parent` started (a shell's job, unshare's namespace init).
pid_t child_of(pid_t parent) {
  for (int tries = 0; tries < 200; ++tries) {
    std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    pid_t child = 0;
    if (children >> child && child > 0) return child;
    std::this_thread::sleep_for(10ms);
  }
  return 0;
}

// The state letter of /proc/PID/stat (R, S, T, Z...), 0 when the process is gone.
char process_state(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto paren = line.rfind(')');
  return paren != std::string::npos && line.size() > paren + 2 ? line[paren + 2] : '\0';
}

// Gone, or ended and waiting to be reaped.
bool ended(pid_t pid) {
  const char state = process_state(pid);
  return state == '\0' || state == 'Z';
}

// How the test ends the program: a signal, or 0 for the terminal closed.
struct Ending {
  const char* name;
  int signal;
};
std::string ending_name(const ::testing::TestParamInfo<Ending>& info) { return info.param.name; }

void end_by(e2e::PtySession& s, pid_t pid, const Ending& e) {
  if (e.signal) ::kill(pid, e.signal);
  else s.close_terminal();
}

// The sample project on the grid with the first description begun anew.
struct TrackerHangUp : ::testing::TestWithParam<Ending> {
  harness::TempDir folder;
  const std::vector<std::string> original = e2e::copy_sample(folder);
  const std::string edited = "   1New -off meeting";

  void network_on() {
    std::vector<std::string> lines = tracker::parameter_lines(tracker::PARAM_RECORD{});
    lines[11] = "Y";
    std::ofstream(folder.path() / "MILEPOST.PRM", std::ios::binary) << platform::dos_text(lines);
  }
  void edit_first_task(e2e::PtySession& s) {
    ASSERT_TRUE(e2e::wait_for_master_menu(s, 10s)) << s.dump();
    s.send("1");
    ASSERT_TRUE(s.wait_for_text(3, 9, "Kick-off meeting", 10s)) << s.dump();
    s.send("New ");
    ASSERT_TRUE(s.wait_for_text(3, 9, "New -off meeting")) << s.dump();
  }
};

TEST_P(TrackerHangUp, TheEditIsSavedInPlaceAndTheLockReleased) {
  network_on();
  e2e::PtySession s({MILEPOST_PATH}, e2e::milepost_options(folder));
  edit_first_task(s);
  ASSERT_TRUE(fs::exists(folder.path() / "DEMO.LOK"));
  end_by(s, s.pid(), GetParam());
  const auto status = s.wait_exit(10s);
  ASSERT_TRUE(status.has_value()) << s.dump();
  if (GetParam().signal) {
    EXPECT_EQ(*status, 128 + GetParam().signal);
  }
  const auto lines = dos_lines(folder.path() / "DEMO.PJT");
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines[0].substr(0, edited.size()), edited);
  EXPECT_EQ(lines[1], original[1]);
  EXPECT_FALSE(fs::exists(folder.path() / "DEMO.LOK"));
  EXPECT_FALSE(fs::exists(folder.path() / "MILEPOST.KPT"));
  if (GetParam().signal) {
    EXPECT_FALSE(s.alt_screen());  // the terminal put back as on any way out
    EXPECT_TRUE(s.cursor_visible());
  }
}

// A project someone else holds is not written: the edit goes into a new
// project file beside it, past the names already taken, and the next start
// says where.
TEST_P(TrackerHangUp, ReadOnlyKeepsACopyThatTheNextStartNames) {
  fs::create_directory(folder.path() / "DEMO.LOK");  // a lock that cannot be read is someone's lock
  std::ofstream(folder.path() / "DEMO01.PJT") << "taken\r\n";
  {
    e2e::PtySession s({MILEPOST_PATH}, e2e::milepost_options(folder));
    edit_first_task(s);
    ASSERT_TRUE(s.wait_for_text(18, 27, " READ ONLY ")) << s.dump();
    end_by(s, s.pid(), GetParam());
    ASSERT_TRUE(s.wait_exit(10s).has_value()) << s.dump();
  }
  EXPECT_EQ(dos_lines(folder.path() / "DEMO.PJT"), original);
  EXPECT_EQ(slurp(folder.path() / "DEMO01.PJT"), "taken\r\n");
  const auto copy = dos_lines(folder.path() / "DEMO02.PJT");
  ASSERT_EQ(copy.size(), 30u);
  EXPECT_EQ(copy[0].substr(0, edited.size()), edited);
  EXPECT_TRUE(fs::exists(folder.path() / "MILEPOST.PRM"));

  e2e::PtySession next({MILEPOST_PATH}, e2e::milepost_options(folder));
  ASSERT_TRUE(next.wait_until([&] {
    return next.row_text(11).find("CHANGES TO DEMO.PJT KEPT IN DEMO02.PJT") != std::string::npos;
  }, 10s)) << next.dump();
  EXPECT_TRUE(next.wait_for_text(13, 32, " PRESS ANY KEY ")) << next.dump();  // it blinks
  next.send(" ");
  ASSERT_TRUE(e2e::wait_for_master_menu(next, 10s)) << next.dump();
  EXPECT_FALSE(fs::exists(folder.path() / "MILEPOST.KPT"));  // said once
  next.send("\x1b");
  EXPECT_EQ(next.wait_exit(10s), 0) << next.dump();
}

// The Gantt sights' changes are unsaved work too, before their question is
// asked; the chart's own order does not reach the file.
TEST_P(TrackerHangUp, GunSightChangesAreSavedInTheListOrder) {
  e2e::PtySession s({MILEPOST_PATH}, e2e::milepost_options(folder));
  ASSERT_TRUE(e2e::wait_for_master_menu(s, 10s)) << s.dump();
  s.send("3");
  ASSERT_TRUE(s.wait_for_text(2, 31, " GANTT SELECTIONS ", 10s)) << s.dump();
  s.send("1");  // by responsibility
  ASSERT_TRUE(s.wait_for_text(2, 32, "GANTT PARAMETERS")) << s.dump();
  s.send(kF1);
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(2).find("NOVEMBER '26") != std::string::npos; })) << s.dump();
  e2e::move_first_task_with_sights(s);
  if (HasFatalFailure()) return;
  end_by(s, s.pid(), GetParam());
  ASSERT_TRUE(s.wait_exit(10s).has_value()) << s.dump();
  const auto lines = dos_lines(folder.path() / "DEMO.PJT");
  ASSERT_EQ(lines.size(), original.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i != 16) {
      EXPECT_EQ(lines[i], original[i]) << "line " << i + 1;
    }
  }
  EXPECT_EQ(lines[16].substr(0, 33), original[16].substr(0, 33));
  EXPECT_EQ(lines[16].substr(33, 16), "01/20/2701/24/27");
}

INSTANTIATE_TEST_SUITE_P(Endings, TrackerHangUp,
                         ::testing::Values(Ending{"Hup", SIGHUP}, Ending{"Term", SIGTERM},
                                           Ending{"TerminalClosed", 0}),
                         ending_name);

// Stuck outside any wait (a printer command that does not finish), the
// tracker cannot keep its work; a second SIGTERM after a few seconds still
// ends it, as SIGTERM did before.
TEST(StuckTracker, ASecondTermEndsIt) {
  harness::TempDir folder;
  e2e::copy_sample(folder);
  e2e::PtyOptions o = e2e::milepost_options(folder);
  o.env["DOSTERM_LPT1"] = "|sleep 15";
  e2e::PtySession s({MILEPOST_PATH}, o);
  ASSERT_TRUE(e2e::wait_for_master_menu(s, 10s)) << s.dump();
  s.send("2");
  ASSERT_TRUE(s.wait_for_text(2, 32, "REPORT SELECTION")) << s.dump();
  s.send(kF1);
  ASSERT_TRUE(s.wait_for_text(5, 3, "PRINTER")) << s.dump();
  s.send("5");
  ASSERT_TRUE(s.wait_until([&] { return child_of(s.pid()) > 0; })) << s.dump();  // the printer command runs
  std::this_thread::sleep_for(500ms);
  s.kill(SIGTERM);
  EXPECT_FALSE(s.wait_exit(3500ms).has_value());
  s.kill(SIGTERM);
  EXPECT_EQ(s.wait_exit(3s), 128 + SIGTERM) << s.dump();
}

// A visitor's note, here still on the form, is not lost with the terminal.
struct DoorSignHangUp : ::testing::TestWithParam<Ending> {
  harness::TempDir home;
};

TEST_P(DoorSignHangUp, NotesGoIntoAFileBesideTheSettings) {
  std::ofstream(home.path() / "NOTES001.TXT") << "older\r\n";
  e2e::PtySession s({DOORSIGN_PATH}, e2e::doorsign_options(home));
  ASSERT_TRUE(s.wait_until([&] { return e2e::doorsign_menu_shown(s); }, 10s)) << s.dump();
  s.send("6");
  ASSERT_TRUE(s.wait_for_text(24, 0, "F1 - DISPLAY THE MESSAGE")) << s.dump();
  s.send(kF1);
  ASSERT_TRUE(s.wait_until([&] { return s.text(5, 25, 1) == "\u256C"; })) << s.dump();
  s.send(kF1);
  ASSERT_TRUE(s.wait_for_text(3, 31, "WHILE YOU WERE OUT")) << s.dump();
  s.send("Ann");
  s.send(kF1);  // CALL ME
  s.send("\r555-1234");
  ASSERT_TRUE(s.wait_for_text(19, 24, "555-1234")) << s.dump();
  end_by(s, s.pid(), GetParam());
  ASSERT_TRUE(s.wait_exit(10s).has_value()) << s.dump();
  EXPECT_EQ(slurp(home.path() / "NOTES001.TXT"), "older\r\n");  // never written over
  const auto lines = dos_lines(home.path() / "NOTES002.TXT");
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].substr(0, 8), "MESSAGES");
  EXPECT_EQ(lines[2], "CALL Ann  AT 555-1234");
  EXPECT_EQ(lines[5], "\f");
  EXPECT_TRUE(fs::exists(home.path() / "DS.PRM"));
}

INSTANTIATE_TEST_SUITE_P(Endings, DoorSignHangUp,
                         ::testing::Values(Ending{"Hup", SIGHUP}, Ending{"Term", SIGTERM},
                                           Ending{"TerminalClosed", 0}),
                         ending_name);

// The tracker as the first process of a PID namespace, where a signal's
// default action does nothing: told to end, or its terminal gone, it still
// keeps the edit and ends.
struct FirstProcess : TrackerHangUp {};

TEST_P(FirstProcess, EndsAndKeepsTheEdit) {
  if (std::system("unshare -p -f --mount-proc true > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "PID namespaces are not permitted here";
  network_on();
  e2e::PtySession s({"unshare", "-p", "-f", "--mount-proc", MILEPOST_PATH}, e2e::milepost_options(folder));
  edit_first_task(s);
  const pid_t init = child_of(s.pid());
  ASSERT_GT(init, 0);
  end_by(s, init, GetParam());
  // A closed terminal ends unshare at once; the namespace's first process
  // must end too, not spin.
  ASSERT_TRUE(s.wait_until([&] { return ended(init); }, 10s)) << "state " << process_state(init);
  const auto lines = dos_lines(folder.path() / "DEMO.PJT");
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines[0].substr(0, edited.size()), edited);
  EXPECT_FALSE(fs::exists(folder.path() / "DEMO.LOK"));
}

INSTANTIATE_TEST_SUITE_P(Endings, FirstProcess,
                         ::testing::Values(Ending{"Term", SIGTERM}, Ending{"TerminalClosed", 0}), ending_name);

// Ctrl-Z (a key in raw mode) and SIGTSTP stop the door sign with the
// terminal restored; fg brings it back redrawn and reading keys at once.
// An interactive shell gives the job control.
struct Suspend : ::testing::TestWithParam<Ending> {
  harness::TempDir home;
  e2e::PtySession shell{{"/bin/bash", "--norc", "--noprofile", "-i"}, [this] {
                          e2e::PtyOptions o = e2e::doorsign_options(home);
                          o.env["PS1"] = "$ ";
                          return o;
                        }()};
  pid_t job = 0;

  void start_doorsign() {
    ASSERT_TRUE(shell.wait_until([&] { return shell.row_text(0).find("$ ") == 0; }, 10s)) << shell.dump();
    shell.send(std::string(DOORSIGN_PATH) + "\r");
    ASSERT_TRUE(shell.wait_until([&] { return e2e::doorsign_menu_shown(shell); }, 10s)) << shell.dump();
    job = child_of(shell.pid());
    ASSERT_GT(job, 0);
  }
  void stop() {
    if (GetParam().signal) ::kill(job, GetParam().signal);
    else shell.send("\x1a");
  }
  bool stopped() const { return process_state(job) == 'T'; }
  void back_with_fg() {
    shell.send("fg\r");
    ASSERT_TRUE(shell.wait_until([&] { return shell.alt_screen() && e2e::doorsign_menu_shown(shell); }, 10s))
        << shell.dump();
    EXPECT_EQ(shell.text(7, 51, 19), "BACK LATER      - 1");  // the whole screen again
  }
  void leave() {
    shell.send("\x1b");
    // The shell's prompt once the job has ended: typed earlier, "exit" could
    // be flushed with the program's last terminal change.
    ASSERT_TRUE(shell.wait_until([&] {
      return ended(job) && shell.row_text(shell.cursor().row).rfind("$ ", 0) == 0;
    }, 10s)) << shell.dump();
    shell.send("exit\r");
    EXPECT_EQ(shell.wait_exit(10s), 0) << shell.dump();
  }
};

TEST_P(Suspend, StopsWithTheTerminalRestoredAndFgRedraws) {
  start_doorsign();
  stop();
  ASSERT_TRUE(shell.wait_until([&] { return !shell.alt_screen() && stopped(); }, 10s)) << shell.dump();
  EXPECT_TRUE(shell.cursor_visible());
  back_with_fg();
  // Keys act at once, unechoed: the keyboard is in the program's mode.
  shell.send(kF1);
  ASSERT_TRUE(shell.wait_for_text(16, 4, "PASSWORD: ")) << shell.dump();
  shell.send("\r");
  ASSERT_TRUE(shell.wait_until([&] { return shell.text(16, 4, 10) != "PASSWORD: "; })) << shell.dump();
  leave();
}

INSTANTIATE_TEST_SUITE_P(Ways, Suspend, ::testing::Values(Ending{"CtrlZ", 0}, Ending{"Tstp", SIGTSTP}),
                         ending_name);

// A sign guarded by a password is ended by the password only: Ctrl-Z there
// is one more key the filter drops, and suspends again on the menu.
struct GuardedSign : Suspend {};

TEST_P(GuardedSign, CtrlZDoesNotLeaveIt) {
  start_doorsign();
  shell.send(kF1);
  ASSERT_TRUE(shell.wait_for_text(16, 4, "PASSWORD: ")) << shell.dump();
  shell.send("lunch\r");
  ASSERT_TRUE(shell.wait_until([&] { return shell.text(16, 4, 10) != "PASSWORD: "; })) << shell.dump();
  shell.send("6");
  ASSERT_TRUE(shell.wait_for_text(24, 0, "F1 - DISPLAY THE MESSAGE")) << shell.dump();
  shell.send(kF1);
  ASSERT_TRUE(shell.wait_until([&] { return shell.text(5, 25, 1) == "\u256C"; })) << shell.dump();
  shell.send("\x1a");
  shell.wait_until([] { return false; }, 500ms);
  EXPECT_TRUE(shell.alt_screen());
  EXPECT_FALSE(stopped());
  shell.send("\x1bLUNCH");
  ASSERT_TRUE(shell.wait_until([&] { return e2e::doorsign_menu_shown(shell); }, 10s)) << shell.dump();
  shell.send("\x1a");
  ASSERT_TRUE(shell.wait_until([&] { return !shell.alt_screen() && stopped(); }, 10s)) << shell.dump();
  back_with_fg();
  leave();
}

// A job suspended when the connection drops: the shell's hang-up and
// continue reach it, and it keeps the edit as any hang-up does.
TEST(SuspendedTracker, KeepsTheEditWhenTheTerminalCloses) {
  harness::TempDir folder;
  const auto original = e2e::copy_sample(folder);
  e2e::PtyOptions o = e2e::milepost_options(folder);
  o.env["PS1"] = "$ ";
  e2e::PtySession shell({"/bin/bash", "--norc", "--noprofile", "-i"}, o);
  ASSERT_TRUE(shell.wait_until([&] { return shell.row_text(0).find("$ ") == 0; }, 10s)) << shell.dump();
  shell.send(std::string(MILEPOST_PATH) + "\r");
  ASSERT_TRUE(e2e::wait_for_master_menu(shell, 10s)) << shell.dump();
  const pid_t job = child_of(shell.pid());
  shell.send("1");
  ASSERT_TRUE(shell.wait_for_text(3, 9, "Kick-off meeting", 10s)) << shell.dump();
  shell.send("New ");
  ASSERT_TRUE(shell.wait_for_text(3, 9, "New -off meeting")) << shell.dump();
  shell.send("\x1a");
  ASSERT_TRUE(shell.wait_until([&] { return process_state(job) == 'T'; }, 10s)) << shell.dump();
  shell.close_terminal();
  ASSERT_TRUE(shell.wait_until([&] { return ended(job); }, 10s)) << "state " << process_state(job);
  const auto lines = dos_lines(folder.path() / "DEMO.PJT");
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines[0].substr(0, 20), "   1New -off meeting");
}

INSTANTIATE_TEST_SUITE_P(Ways, GuardedSign, ::testing::Values(Ending{"CtrlZ", 0}), ending_name);

}  // namespace
