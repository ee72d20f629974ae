// The project file with real processes: killed in the middle of a save, two
// trackers taking the same project at the same moment, ended by signals.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/owner.h"
#include "tests/e2e/pty_session.h"
#include "tests/harness/headless_host.h"
#include "tests/tracker/project_fixture.h"
#include "tests/tracker/tool_process.h"

namespace {

namespace fs = std::filesystem;
using project_test::numbered_lines;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_file(const fs::path& p, const std::string& data) { std::ofstream(p, std::ios::binary) << data; }

// Runs argv in `cwd`; returns the wait status.
int run_in(const fs::path& cwd, const std::vector<std::string>& argv) {
  const pid_t pid = ::fork();
  if (pid == 0) project_test::exec_in(cwd, argv);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

std::vector<std::string> hidden_files(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string()[0] == '.') names.push_back(e.path().filename().string());
  return names;
}

TEST(CrashSafety, AKilledSaveLeavesTheOldFileOrTheNewOne) {
  harness::TempDir dir;
  const fs::path project = dir.path() / "TEST.PJT";
  const std::string old_version = platform::dos_text(numbered_lines(2000));
  write_file(project, old_version);
  ASSERT_EQ(run_in(dir.path(), {PROJECT_TOOL, "save"}), 0);
  const std::string new_version = read_file(project);
  ASSERT_NE(new_version, old_version);
  ASSERT_EQ(new_version.size(), old_version.size() - 67);

  // Kill the program at the n-th call of each system call a save makes, for
  // every n until it gets through; then look at what is on the disk.
  std::map<std::string, int> kills;
  int left_old = 0, left_new = 0;
  for (const char* call : {"openat", "write", "fchmod", "fsync", "close", "rename", "unlink", "flock"}) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE(std::string(call) + " #" + std::to_string(n));
      write_file(project, old_version);
      const std::string inject = "inject=" + std::string(call) + ":signal=SIGKILL:when=" + std::to_string(n);
      // (The leak checker of a sanitized build cannot work under strace.)
      const int status = run_in(dir.path(), {"strace", "-f", "-qq", "-o", "/dev/null", "-E", "ASAN_OPTIONS=detect_leaks=0",
                                             "-e", inject, PROJECT_TOOL, "save"});
      const std::string on_disk = read_file(project);
      EXPECT_TRUE(on_disk == old_version || on_disk == new_version) << on_disk.size() << " bytes";
      if (WIFEXITED(status)) {
        ASSERT_EQ(WEXITSTATUS(status), 0) << "strace must be installed";
        break;  // the save got through: no later call to try
      }
      // strace ends itself with the signal that ended the program.
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
      ++kills[call];
      (on_disk == old_version ? left_old : left_new) += 1;
      // Whatever the killed save left behind goes with the next one.
      for (const auto& name : hidden_files(dir.path())) EXPECT_EQ(name.rfind(".TEST.PJT.tmp", 0), 0u) << name;
      write_file(project, old_version);
      ASSERT_EQ(run_in(dir.path(), {PROJECT_TOOL, "save"}), 0);
      EXPECT_EQ(read_file(project), new_version);
      EXPECT_EQ(hidden_files(dir.path()), std::vector<std::string>{});
      ASSERT_LT(n, 500);
    }
  }
  // Every call a save makes was hit, and kills came both before and after the rename.
  for (const char* call : {"write", "fchmod", "fsync", "rename", "flock"}) EXPECT_GT(kills[call], 0) << call;
  EXPECT_GT(left_old, 0);
  EXPECT_GT(left_new, 0);
}

// A child running `project_tool lock`.
struct Locker : project_test::ToolProcess {
  explicit Locker(const fs::path& cwd) : ToolProcess(cwd, {PROJECT_TOOL, "lock"}) {}
};

TEST(LockRace, OfTwoTrackersStartedTogetherExactlyOneGetsTheProject) {
  harness::TempDir dir;
  write_file(dir.path() / "TEST.PJT", platform::dos_text(numbered_lines(20)));
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    Locker a(dir.path()), b(dir.path());
    ASSERT_GT(a.pid, 0);
    ASSERT_GT(b.pid, 0);
    // Both wait on their first byte: send them off at once.
    ASSERT_EQ(::write(a.to, "g", 1), 1);
    ASSERT_EQ(::write(b.to, "g", 1), 1);
    const std::string first = a.answer(), second = b.answer();
    EXPECT_TRUE((first == "locked" && second == "read-only") || (first == "read-only" && second == "locked"))
        << first << " / " << second;
    EXPECT_TRUE(fs::exists(dir.path() / "TEST.LOK"));
    // The one that holds it must leave last, or the other could take it over.
    if (first == "locked") {
      EXPECT_EQ(b.leave(), 0);
      EXPECT_TRUE(fs::exists(dir.path() / "TEST.LOK"));
      EXPECT_EQ(a.leave(), 0);
    } else {
      EXPECT_EQ(a.leave(), 0);
      EXPECT_TRUE(fs::exists(dir.path() / "TEST.LOK"));
      EXPECT_EQ(b.leave(), 0);
    }
    EXPECT_FALSE(fs::exists(dir.path() / "TEST.LOK"));
    EXPECT_EQ(hidden_files(dir.path()), std::vector<std::string>{});
  }
}

// A tracker run as the first process of a container writes PID 1 in its
// lock; the lock's namespace and start time tell it from this machine's own
// PID 1, so that the lock is kept while it runs and broken once it has ended.
TEST(LockOwner, APidOneContainersLockIsKeptWhileItRunsAndBrokenAfter) {
  if (::geteuid() != 0) GTEST_SKIP() << "PID namespaces need root";
  if (!platform::this_kernel().sees_every_namespace)
    GTEST_SKIP() << "this process cannot look into other PID namespaces here";
  harness::TempDir dir;
  write_file(dir.path() / "TEST.PJT", platform::dos_text(numbered_lines(3)));
  project_test::ToolProcess contained(dir.path(), {"unshare", "-p", "-f", "--mount-proc", PROJECT_TOOL, "lock"});
  contained.go();
  const std::string said = contained.answer();
  if (said.empty()) GTEST_SKIP() << "unshare cannot make a PID namespace here";
  ASSERT_EQ(said, "locked");
  ASSERT_NE(read_file(dir.path() / "TEST.LOK").find("\r\nPID 1\r\n"), std::string::npos);
  Locker outside(dir.path());
  outside.go();
  EXPECT_EQ(outside.answer(), "read-only");
  outside.leave();
  // The container's first process is the only child of unshare.
  std::ifstream children("/proc/" + std::to_string(contained.pid) + "/task/" + std::to_string(contained.pid) +
                         "/children");
  pid_t first = 0;
  children >> first;
  ASSERT_GT(first, 0);
  ::kill(first, SIGKILL);
  contained.leave();
  ASSERT_TRUE(fs::exists(dir.path() / "TEST.LOK"));
  Locker after(dir.path());
  after.go();
  EXPECT_EQ(after.answer(), "locked");
  after.leave();
}

TEST(LockRelease, TheLockGoesWhenTheProgramIsEndedBySignal) {
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    harness::TempDir dir;
    write_file(dir.path() / "TEST.PJT", platform::dos_text(numbered_lines(3)));
    e2e::PtyOptions options;
    options.cwd = dir.path().string();
    e2e::PtySession session({PROJECT_TOOL, "hold"}, options);
    ASSERT_TRUE(session.wait_for_text(0, 0, "HOLDING")) << session.dump();
    ASSERT_EQ(session.text(0, 0, 9), "HOLDING  ");
    EXPECT_TRUE(fs::exists(dir.path() / "TEST.LOK"));
    session.kill(sig);
    EXPECT_EQ(session.wait_exit(), 128 + sig);
    EXPECT_FALSE(fs::exists(dir.path() / "TEST.LOK"));
  }
}

TEST(LockRelease, AKilledTrackersLockDoesNotKeepTheProjectReadOnly) {
  harness::TempDir dir;
  write_file(dir.path() / "TEST.PJT", platform::dos_text(numbered_lines(3)));
  e2e::PtyOptions options;
  options.cwd = dir.path().string();
  {
    e2e::PtySession session({PROJECT_TOOL, "hold"}, options);
    ASSERT_TRUE(session.wait_for_text(0, 0, "HOLDING"));
    session.kill(SIGKILL);
    EXPECT_EQ(session.wait_exit(), 128 + SIGKILL);
  }
  ASSERT_TRUE(fs::exists(dir.path() / "TEST.LOK"));
  e2e::PtySession session({PROJECT_TOOL, "hold"}, options);
  ASSERT_TRUE(session.wait_for_text(0, 0, "HOLDING"));
  EXPECT_EQ(session.text(0, 0, 17), "HOLDING          ");
  session.send("x");
  EXPECT_EQ(session.wait_exit(), 0);
  EXPECT_FALSE(fs::exists(dir.path() / "TEST.LOK"));
}

}  // namespace
