// A project folder shared between machines over a real network file system:
// an sshd of our own on 127.0.0.1 exports one folder, mounted twice with
// sshfs. Trackers run on both mounts; machine B runs in namespaces of its own
// with another host name, machine id and boot id, as a second computer would
// look to our lock. Skipped where FUSE, sshd or sshfs cannot run.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/dosfs.h"
#include "platform/owner.h"
#include "tests/harness/headless_host.h"
#include "tests/tracker/tool_process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kOtherBoot = "22222222-2222-2222-2222-222222222222";
constexpr const char* kOtherMachine = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";

int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

void write_all(const fs::path& p, const std::string& data) { std::ofstream(p, std::ios::binary) << data; }

std::string project_text(int tasks) {
  std::vector<std::string> lines;
  for (int i = 1; i <= tasks; ++i) {
    char item[8];
    std::snprintf(item, sizeof item, "%4d", i);
    lines.push_back(std::string(item) + "Task number " + std::to_string(i));
  }
  return platform::dos_text(lines);
}

// The sshd, the exported folder and its two mounts, for the whole suite.
struct Network {
  harness::TempDir dir;
  fs::path exported, mount_a, mount_b;
  std::string skip;  // why the suite cannot run here
  int port = 0;

  Network() {
    exported = dir.path() / "export";
    mount_a = dir.path() / "a";
    mount_b = dir.path() / "b";
    for (const fs::path& p : {exported, mount_a, mount_b}) fs::create_directory(p);
    if (::geteuid() != 0) {
      skip = "needs root (sshd, FUSE mounts and namespaces)";
      return;
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
      skip = "no /dev/fuse";
      return;
    }
    if (::access("/usr/sbin/sshd", X_OK) != 0 || run("command -v sshfs") != 0 || run("command -v ssh-keygen") != 0) {
      skip = "sshd, sshfs or ssh-keygen missing (openssh-server, sshfs)";
      return;
    }
    const std::string d = dir.path().string();
    if (run("ssh-keygen -q -t ed25519 -N '' -f " + d + "/hostkey") != 0 ||
        run("ssh-keygen -q -t ed25519 -N '' -f " + d + "/userkey") != 0) {
      skip = "ssh-keygen failed";
      return;
    }
    fs::copy_file(d + "/userkey.pub", d + "/authorized");
    fs::create_directories("/run/sshd");
    port = 20000 + static_cast<int>(::getpid() % 20000);
    write_all(d + "/sshd_config", "Port " + std::to_string(port) +
                                      "\nListenAddress 127.0.0.1\nHostKey " + d + "/hostkey\nAuthorizedKeysFile " + d +
                                      "/authorized\nPidFile " + d +
                                      "/sshd.pid\nPermitRootLogin yes\nPasswordAuthentication no\nStrictModes no\n"
                                      "UsePAM no\nSubsystem sftp internal-sftp\n");
    if (run("/usr/sbin/sshd -f " + d + "/sshd_config -E " + d + "/sshd.log") != 0) {
      skip = "sshd does not start here";
      return;
    }
    // Both mounts without caches (the kernel's name cache included), so that each client sees
    // the other's changes at once; with them a removed lock can look present for a second.
    for (const fs::path& m : {mount_a, mount_b}) {
      bool mounted = false;
      for (int tries = 0; tries < 20 && !mounted; ++tries) {
        mounted = run("sshfs -p " + std::to_string(port) + " -o IdentityFile=" + d +
                      "/userkey,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,cache=no,"
                      "dir_cache=no,entry_timeout=0,attr_timeout=0,negative_timeout=0,BatchMode=yes root@127.0.0.1:" + exported.string() + " " + m.string()) == 0;
        if (!mounted) std::this_thread::sleep_for(100ms);
      }
      if (!mounted) {
        skip = "sshfs cannot mount here";
        return;
      }
    }
    write_all(d + "/boot_id", std::string(kOtherBoot) + "\n");
    write_all(d + "/machine-id", std::string(kOtherMachine) + "\n");
    if (run("unshare -m -u sh -c 'mount --bind " + d + "/boot_id /proc/sys/kernel/random/boot_id'") != 0) {
      skip = "cannot make a second machine's namespaces (unshare, bind mounts)";
      return;
    }
  }
  ~Network() {
    run("fusermount3 -u " + mount_a.string());
    run("fusermount3 -u " + mount_b.string());
    const std::string pid = harness::read_file(dir.path() / "sshd.pid");
    if (!pid.empty()) ::kill(static_cast<pid_t>(std::stol(pid)), SIGTERM);
  }

  // The command line of a tracker of machine B (host name `host`).
  std::vector<std::string> on_b(const std::string& host, std::vector<std::string> tool) const {
    const std::string d = dir.path().string();
    std::vector<std::string> argv = {"unshare", "-m", "-u", "sh", "-c",
                                     "mount --bind " + d + "/boot_id /proc/sys/kernel/random/boot_id && mount --bind " + d +
                                         "/machine-id /etc/machine-id && hostname " + host + " && exec \"$0\" \"$@\"",
                                     PROJECT_TOOL};
    argv.insert(argv.end(), tool.begin(), tool.end());
    return argv;
  }
  static std::vector<std::string> on_a(std::vector<std::string> tool) {
    tool.insert(tool.begin(), PROJECT_TOOL);
    return tool;
  }
};

Network* g_net = nullptr;

using Tracker = project_test::ToolProcess;

class NetworkFolder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { g_net = new Network; }
  static void TearDownTestSuite() {
    delete g_net;
    g_net = nullptr;
  }
  void SetUp() override {
    if (!g_net->skip.empty()) GTEST_SKIP() << "network file system test skipped: " << g_net->skip;
    for (const auto& e : fs::directory_iterator(g_net->exported)) fs::remove_all(e.path());
    write_all(g_net->exported / "TEST.PJT", project_text(60));
  }
  const Network& net() const { return *g_net; }
  std::vector<std::string> hidden() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(net().exported))
      if (e.path().filename().string()[0] == '.') names.push_back(e.path().filename().string());
    return names;
  }
};

TEST_F(NetworkFolder, TrackersOfTwoMachinesOpeningAtOnceLeaveExactlyOneHolder) {
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  for (const int trackers : {2, 6}) {
    for (int round = 0; round < (trackers == 2 ? 8 : 4); ++round) {
      SCOPED_TRACE(std::to_string(trackers) + " trackers, round " + std::to_string(round));
      std::vector<Tracker> all;
      for (int i = 0; i < trackers; ++i) {
        // Even ones on machine A's mount, odd ones on machine B's, one of B's under A's own host name.
        all.emplace_back(i % 2 ? net().mount_b : net().mount_a,
                         i % 2 ? net().on_b(i == 3 ? std::string(host) : "machine-b", {"lock"}) : Network::on_a({"lock"}));
      }
      std::this_thread::sleep_for(50ms);  // all started, waiting for the word
      for (const Tracker& t : all) t.go();
      int holders = 0;
      for (const Tracker& t : all) {
        const std::string said = t.answer();
        EXPECT_TRUE(said == "locked" || said == "read-only") << "a tracker said \"" << said << "\"";
        holders += said == "locked";
      }
      EXPECT_EQ(holders, 1);
      for (Tracker& t : all) {
        const int status = t.leave();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      }
      EXPECT_FALSE(fs::exists(net().exported / "TEST.LOK"));
      EXPECT_EQ(hidden(), std::vector<std::string>{});
    }
  }
}

TEST_F(NetworkFolder, AKilledHoldersLockKeepsTheOtherMachineReadOnlyAndNamesTheHolder) {
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  Tracker holder(net().mount_a, Network::on_a({"lock"}));
  holder.go();
  ASSERT_EQ(holder.answer(), "locked");
  ::kill(holder.pid, SIGKILL);
  holder.leave();
  ASSERT_TRUE(fs::exists(net().exported / "TEST.LOK"));
  // Machine B, under another name or under A's own, cannot prove A's tracker gone.
  for (const std::string& name : {std::string("machine-b"), std::string(host)}) {
    Tracker b(net().mount_b, net().on_b(name, {"lock", "who"}));
    b.go();
    const std::string said = b.answer();
    EXPECT_EQ(said.rfind("read-only BY " + std::string(host).substr(0, 16) + " SINCE ", 0), 0u) << said;
    b.leave();
  }
  // A tracker of machine A can: the lock is cleared and taken.
  Tracker again(net().mount_a, Network::on_a({"lock"}));
  again.go();
  EXPECT_EQ(again.answer(), "locked");
  again.leave();
  EXPECT_FALSE(fs::exists(net().exported / "TEST.LOK"));
}

TEST_F(NetworkFolder, ASaveOnOneMachineWhileTheOtherReloadsGivesNoFalseErrorAndSweepsNothingOfTheOther) {
  // Leftovers of ended writers: one of machine A, one of a third machine
  // (whose PID, here, has ended too).
  platform::OwnerProof ended_a = platform::this_process_proof(), ended_c = ended_a;
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  ended_a.pid = ended_c.pid = child;
  ended_c.machine = "cccccccccccccccccccccccccccccccc";
  ended_c.boot = "33333333-3333-3333-3333-333333333333";
  const std::string of_a = platform::temporary_name("TEST.PJT", ended_a, 1);
  const std::string of_c = platform::temporary_name("TEST.PJT", ended_c, 2);
  write_all(net().exported / of_a, "half of A's save");
  write_all(net().exported / of_c, "half of C's save");

  Tracker saver(net().mount_b, net().on_b("machine-b", {"save", "12"}));
  Tracker reader(net().mount_a, Network::on_a({"reload", "40"}));
  EXPECT_EQ(reader.answer(), "reloaded");
  const int read_status = reader.leave(), save_status = saver.leave();
  EXPECT_TRUE(WIFEXITED(read_status) && WEXITSTATUS(read_status) == 0) << "the reader met an error";
  EXPECT_TRUE(WIFEXITED(save_status) && WEXITSTATUS(save_status) == 0) << "a save failed";
  // Every save got through whole: each took one task away.
  const std::string saved = harness::read_file(net().exported / "TEST.PJT");
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 60 - 12);
  // A swept its own machine's leftover; nobody swept the third machine's.
  EXPECT_FALSE(fs::exists(net().exported / of_a));
  EXPECT_TRUE(fs::exists(net().exported / of_c));
}

}  // namespace
