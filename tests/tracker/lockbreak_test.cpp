// Breaking a stale lock with several trackers at once, each a real process:
// with a pause forced into one step of the protocol for some of them, and
// twenty started together over many rounds. Every round exactly one gets the
// project, and the lock on the disk is that one's.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include "tests/harness/headless_host.h"
#include "tests/tracker/project_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A lock left by a tracker of this machine that has ended.
std::string stale_lock() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  tracker::LockOwner dead = tracker::this_process();
  dead.pid = pid;
  return tracker::lock_text(dead);
}

// How tracker i (0..n-1) pauses at a step of the protocol ("start": before
// it begins).
using Pauses = std::function<std::chrono::microseconds(int tracker, std::string_view step)>;

struct Outcome {
  int holders = 0;
  pid_t holder = 0;
  std::string failure;  // a tracker that ended without saying
};

// Starts n trackers on dir/TEST.PJT with the network lock, all at once, and
// lets them end only when every one has said what it got.
Outcome race(const fs::path& dir, int n, const Pauses& pauses) {
  // go: one byte each to start; said: the answers; hold: closed to let them end
  // (a pipe of its own, so that a child that answered early cannot take
  // another's start byte).
  int go[2], said[2], hold[2];
  if (::pipe(go) != 0 || ::pipe(said) != 0 || ::pipe(hold) != 0) return {0, 0, "pipe"};
  std::vector<pid_t> children;
  for (int i = 0; i < n; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(go[1]);
      ::close(said[0]);
      ::close(hold[1]);
      char c;
      if (::read(go[0], &c, 1) != 1) ::_exit(2);
      std::this_thread::sleep_for(pauses(i, "start"));
      harness::HeadlessHost host(dir);
      platform::FileFaults faults;
      faults.pause = [&](std::string_view step) { std::this_thread::sleep_for(pauses(i, step)); };
      host.fs().set_faults(faults);
      host.key(platform::key::Enter).key(platform::key::Enter);  // for an alert, should one come
      console::Console con(host);
      console::ATTR_MAP map;
      tracker::PARAM_RECORD params;
      params.current_project = "TEST.PJT";
      params.network = 'Y';
      tracker::TASK_TABLE table;
      table.allocate_blocks(1);
      try {
        tracker::LOAD_PROJECT(con, map, params, table, 'Y');
      } catch (...) {
        ::_exit(3);
      }
      const char answer = table.PROJECT_READ_ONLY ? 'R' : 'L';
      if (::write(said[1], &answer, 1) != 1) ::_exit(2);
      // Held until everybody has answered: a holder that ended would leave a stale lock.
      while (::read(hold[0], &c, 1) > 0) {
      }
      ::_exit(0);
    }
    children.push_back(pid);
  }
  ::close(go[0]);
  ::close(said[1]);
  ::close(hold[0]);
  const std::string start(static_cast<size_t>(n), 'g');
  EXPECT_EQ(::write(go[1], start.data(), start.size()), n);
  Outcome out;
  std::string answers;
  char c;
  while (static_cast<int>(answers.size()) < n && ::read(said[0], &c, 1) == 1) answers += c;
  if (static_cast<int>(answers.size()) < n) out.failure = "only " + std::to_string(answers.size()) + " answered";
  out.holders = static_cast<int>(std::count(answers.begin(), answers.end(), 'L'));
  // Who holds it is in the lock file itself.
  const std::string lock = slurp(dir / "TEST.LOK");
  for (pid_t pid : children)
    if (lock.find("PID " + std::to_string(pid) + "\r\n") != std::string::npos) out.holder = pid;
  ::close(go[1]);
  ::close(said[0]);
  ::close(hold[1]);
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.failure = "a tracker failed: " + std::to_string(status);
  }
  return out;
}

struct LockBreak : ::testing::Test {
  harness::TempDir dir;
  void SetUp() override {
    dir.write("TEST.PJT", platform::dos_text(project_test::numbered_lines(5)));
  }
  void new_round() {
    fs::remove(dir.path() / "TEST.LOK");
    dir.write("TEST.LOK", stale_lock());
  }
  void expect_one_holder(const Outcome& out) {
    EXPECT_EQ(out.failure, "");
    EXPECT_EQ(out.holders, 1);
    EXPECT_NE(out.holder, 0) << "the lock on the disk is none of theirs:\n" << slurp(dir.path() / "TEST.LOK");
    // No guard and no temporary file stays behind.
    for (const auto& e : fs::directory_iterator(dir.path()))
      EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
  }
};

// A pause forced into each step of the protocol in turn, with the others
// overtaking there: one tracker reads the stale lock and is held up there,
// one goes straight through (breaks it and takes the project) and one comes
// late, when the first goes on. The roles rotate among the three.
TEST_F(LockBreak, APauseAtAnyStepStillLeavesExactlyOneHolder) {
  for (const char* where : {"read", "guard", "guarded", "checked", "removed", "create"}) {
    for (int turn = 0; turn < 3; ++turn) {
      SCOPED_TRACE(std::string(where) + ", turn " + std::to_string(turn));
      new_round();
      const Outcome out = race(dir.path(), 3, [&](int i, std::string_view step) {
        switch ((i + turn) % 3) {
          case 0: return (step == "read" ? 10ms : 0ms) + (step == where ? 30ms : 0ms);
          case 1: return 0ms;
          default: return step == "start" ? 20ms : 0ms;
        }
      });
      expect_one_holder(out);
    }
  }
}

TEST_F(LockBreak, TwentyTrackersStartedTogetherOverManyRounds) {
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    new_round();
    const Outcome out = race(dir.path(), 20, [&](int i, std::string_view step) {
      // Short pauses, different in every tracker, step and round.
      std::seed_seq seed{round, i, static_cast<int>(std::hash<std::string_view>{}(step))};
      std::mt19937 rng(seed);
      return std::chrono::microseconds(rng() % 3000);
    });
    expect_one_holder(out);
  }
}

// A lock that someone else holds now is never broken, whatever pauses.
TEST_F(LockBreak, ALiveLockIsNeverTaken) {
  dir.write("TEST.LOK", tracker::lock_text(tracker::this_process()));
  const Outcome out = race(dir.path(), 5, [](int, std::string_view) { return 1000us; });
  EXPECT_EQ(out.failure, "");
  EXPECT_EQ(out.holders, 0);
  EXPECT_EQ(slurp(dir.path() / "TEST.LOK"), tracker::lock_text(tracker::this_process()));
}

}  // namespace
