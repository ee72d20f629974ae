// Files that are not what they seem: links, FIFOs, devices, endless or huge
// inputs, odd line ends, modes under different umasks, leftovers of killed
// programs.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/devices.h"
#include "platform/owner.h"
#include "tests/harness/headless_host.h"

namespace {

namespace fs = std::filesystem;
namespace dos_error = platform::dos_error;
using namespace std::chrono_literals;

struct DosFsTest : ::testing::Test {
  harness::TempDir dir;
  harness::HeadlessHost host{dir.path()};
  platform::DosFs& dosfs() { return host.fs(); }
  // A call that hangs (on a FIFO nobody writes) ends the test program
  // instead of freezing it.
  void SetUp() override { ::alarm(20); }
  void TearDown() override { ::alarm(0); }
  fs::path at(const char* name) const { return dir.path() / name; }
  mode_t mode_of(const char* name) const {
    struct stat st {};
    ::stat(at(name).c_str(), &st);
    return st.st_mode & 07777;
  }
  // Writes the text through a text output, as reports and the door sign's message file do.
  int output(const char* name, std::string_view text) {
    int error = 0;
    auto out = platform::open_text_output(host.printers(), dosfs(), name, error);
    if (!out) return error;
    out->write(text);
    return out->close();
  }
};

TEST_F(DosFsTest, AWriteThroughASymbolicLinkWritesItsTargetAndKeepsTheLink) {
  fs::create_directory(at("real"));
  dir.write("real/MSGS.TXT", "old");
  fs::create_symlink("real/MSGS.TXT", at("MSGS.TXT"));
  fs::create_symlink("MSGS.TXT", at("AGAIN.TXT"));  // a link to a link
  EXPECT_EQ(dosfs().write_file_atomic("MSGS.TXT", "atomic"), dos_error::kOk);
  EXPECT_EQ(dir.read("real/MSGS.TXT"), "atomic");
  EXPECT_EQ(output("again.txt", "through a text output"), dos_error::kOk);
  EXPECT_EQ(dir.read("real/MSGS.TXT"), "through a text output");
  EXPECT_TRUE(fs::is_symlink(at("MSGS.TXT")));
  EXPECT_TRUE(fs::is_symlink(at("AGAIN.TXT")));
  // A link whose target does not exist yet creates it.
  fs::create_symlink("real/NEW.TXT", at("NEW.TXT"));
  EXPECT_EQ(output("NEW.TXT", "made"), dos_error::kOk);
  EXPECT_EQ(dir.read("real/NEW.TXT"), "made");
  EXPECT_TRUE(fs::is_symlink(at("NEW.TXT")));
}

TEST_F(DosFsTest, AFifoIsWrittenInPlaceAndNeverWaitedOnWithoutAReader) {
  ASSERT_EQ(::mkfifo(at("PIPE.TXT").c_str(), 0644), 0);
  // Nobody reads: an error at once, and the FIFO stays.
  int err = output("PIPE.TXT", "lost");
  EXPECT_NE(err, dos_error::kOk);
  err = dosfs().write_file_atomic("PIPE.TXT", "lost");
  EXPECT_NE(err, dos_error::kOk);
  EXPECT_TRUE(fs::is_fifo(at("PIPE.TXT")));

  // With a reader the text goes into the FIFO.
  std::string got;
  std::thread reader([&] {
    const int fd = ::open(at("PIPE.TXT").c_str(), O_RDONLY);
    char buf[256];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
    ::close(fd);
  });
  // The reader's open waits for a writer: try until it is there.
  for (int i = 0; i < 200 && err != dos_error::kOk; ++i) {
    err = output("PIPE.TXT", "through the pipe\r\n");
    if (err != dos_error::kOk) std::this_thread::sleep_for(5ms);
  }
  reader.join();
  EXPECT_EQ(err, dos_error::kOk);
  EXPECT_EQ(got, "through the pipe\r\n");
  EXPECT_TRUE(fs::is_fifo(at("PIPE.TXT")));
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

TEST_F(DosFsTest, ADeviceIsWrittenInPlaceNeverReplaced) {
  // Our own null device, so that a fault here cannot harm the system's.
  if (::mknod(at("DEV.TXT").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) GTEST_SKIP() << "mknod needs privileges";
  EXPECT_EQ(output("DEV.TXT", "gone"), dos_error::kOk);
  EXPECT_EQ(dosfs().write_file_atomic("DEV.TXT", "gone"), dos_error::kOk);
  struct stat st {};
  ASSERT_EQ(::lstat(at("DEV.TXT").c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(DosFsTest, InputsThatAreNoRegularFileAreRefusedAtOnce) {
  ASSERT_EQ(::mkfifo(at("PIPE.PJT").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", at("ZERO.PJT"));
  fs::create_directory(at("DIR.PJT"));
  for (const char* name : {"PIPE.PJT", "ZERO.PJT", "DIR.PJT"}) {
    SCOPED_TRACE(name);
    std::string data;
    const int err = dosfs().read_file(name, data);
    EXPECT_EQ(err, dos_error::kAccessDenied);
    EXPECT_EQ(data, "");
    std::vector<std::string> lines;
    EXPECT_EQ(dosfs().read_text_lines(name, lines), dos_error::kAccessDenied);
  }
}

TEST_F(DosFsTest, ReadsStopAtTheirLimit) {
  {
    // Sparse: 20 MiB that take no room on the disk.
    const int fd = ::open(at("HUGE.TXT").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(::ftruncate(fd, 20 << 20), 0);
    ::close(fd);
  }
  std::string data;
  bool cut = false;
  EXPECT_EQ(dosfs().read_file("HUGE.TXT", data, 1000, cut), dos_error::kOk);
  EXPECT_TRUE(cut);
  EXPECT_EQ(data.size(), 1000u);
  // Without a limit of its own a read stops at the general one, as a fault.
  EXPECT_EQ(dosfs().read_file("HUGE.TXT", data), dos_error::kReadFault);
  EXPECT_EQ(data.size(), platform::DosFs::kMaxReadBytes);
  // A settings file has a limit of its own; the lines before it are kept.
  std::vector<std::string> lines;
  EXPECT_EQ(dosfs().read_text_lines("HUGE.TXT", lines, 100), dos_error::kReadFault);
  EXPECT_EQ(lines, std::vector<std::string>{});  // no line ended before the limit
  dir.write("LONG.PRM", "first\r\nsecond\r\n" + std::string(200, 'x'));
  EXPECT_EQ(dosfs().read_text_lines("LONG.PRM", lines, 100), dos_error::kReadFault);
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "second"}));
  // Exactly at the limit is not cut.
  dir.write("TEN.TXT", "0123456789");
  EXPECT_EQ(dosfs().read_file("TEN.TXT", data, 10, cut), dos_error::kOk);
  EXPECT_FALSE(cut);
  EXPECT_EQ(data, "0123456789");
}

TEST_F(DosFsTest, LinesEndAtCrLfAtLfOrAtACrAlone) {
  dir.write("T.PRM", "one\r\ntwo\nthree\rfour\r\r\nsix\x1A" "after the end");
  std::vector<std::string> lines;
  ASSERT_EQ(dosfs().read_text_lines("T.PRM", lines), dos_error::kOk);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four", "", "six"}));
}

// New files take the mode less the umask, a replaced one keeps its own, and
// the door sign's settings (written with mode_always) are 0600 whatever the umask.
TEST_F(DosFsTest, ModesFollowTheUmask) {
  const mode_t saved = ::umask(022);
  for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
    SCOPED_TRACE(mask);
    ::umask(mask);
    for (const char* name : {"NEW.PRM", "NEW.LOK", "KEPT.PJT", "DS.PRM", "R.TXT"}) fs::remove(at(name));
    ASSERT_EQ(dosfs().write_file_atomic("NEW.PRM", "x"), dos_error::kOk);
    EXPECT_EQ(mode_of("NEW.PRM"), 0644 & ~mask);
    ASSERT_EQ(dosfs().create_new_file("NEW.LOK", "x"), dos_error::kOk);
    EXPECT_EQ(mode_of("NEW.LOK"), 0644 & ~mask);
    ASSERT_EQ(output("R.TXT", "x"), dos_error::kOk);
    EXPECT_EQ(mode_of("R.TXT"), 0644 & ~mask);
    ASSERT_EQ(dosfs().write_file_atomic("DS.PRM", "x", 0600, true), dos_error::kOk);
    EXPECT_EQ(mode_of("DS.PRM"), 0600);
    dir.write("KEPT.PJT", "old");
    fs::permissions(at("KEPT.PJT"), static_cast<fs::perms>(0664));
    ASSERT_EQ(dosfs().write_file_atomic("KEPT.PJT", "new"), dos_error::kOk);
    EXPECT_EQ(mode_of("KEPT.PJT"), 0664);
  }
  ::umask(saved);
}

// A writer of this machine that has ended.
platform::OwnerProof ended_writer() {
  platform::OwnerProof w = platform::this_process_proof();
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  w.pid = child;
  return w;
}

TEST_F(DosFsTest, OnlyLeftoversOfThisMachineWhoseWriterIsGoneAreRemoved) {
  const platform::OwnerProof dead = ended_writer(), me = platform::this_process_proof();
  platform::OwnerProof other_machine = dead, earlier_boot = me;
  other_machine.machine = "0123456789abcdef0123456789abcdef";
  other_machine.boot = "99999999-9999-9999-9999-999999999999";
  earlier_boot.boot = "00000000-0000-0000-0000-000000000000";
  earlier_boot.boot_time -= 3600;
  const struct {
    const char* what;
    std::string name;
    bool removed;
  } cases[] = {
      {"a killed creation of a lock", platform::temporary_name("TEST.LOK", dead, 17), true},
      {"a killed copy of a project", platform::temporary_name("COPY.PJT", dead, 18), true},
      {"a killed write of a name with .tmp in it", platform::temporary_name("A.tmp.PJT", dead, 24), true},
      {"an earlier boot's", platform::temporary_name("BOOT.PJT", earlier_boot, 19), true},
      {"another kind of file", platform::temporary_name("OTHER.TXT", dead, 20), false},
      {"one this program is writing", platform::temporary_name("LIVE.PJT", me, 21), false},
      {"another machine's, on a shared folder", platform::temporary_name("NET.PJT", other_machine, 22), false},
      {"one without its writer's proof", ".OLD.PJT.tmp4242-23", false},
  };
  for (const auto& c : cases) dir.write(c.name, c.what);
  ASSERT_EQ(dosfs().create_new_file("TEST.LOK", "FILE LOCKED\r\n"), dos_error::kOk);
  dosfs().remove_stale_temporaries("*.PJT");
  for (const auto& c : cases) EXPECT_EQ(fs::exists(at(c.name.c_str())), !c.removed) << c.what;
  // One still being written here (its writer holds its lock) stays, whatever its name says.
  const std::string busy = platform::temporary_name("BUSY.PJT", dead, 1);
  const int fd = ::open(at(busy.c_str()).c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0) << "flock";
  dosfs().remove_stale_temporaries("*.pjt");
  EXPECT_TRUE(fs::exists(at(busy.c_str())));
  ::close(fd);
}

TEST_F(DosFsTest, RemoveIfUnchangedReadsAgainUnderItsGuard) {
  dir.write("A.LOK", "stale");
  // Changed since it was read: stays.
  EXPECT_EQ(dosfs().remove_if_unchanged("A.LOK", "what was read"), dos_error::kAccessDenied);
  EXPECT_EQ(dir.read("A.LOK"), "stale");
  // Unchanged, but no longer removable by the caller's judgement: stays.
  EXPECT_EQ(dosfs().remove_if_unchanged("A.LOK", "stale", [](std::string_view) { return false; }),
            dos_error::kAccessDenied);
  EXPECT_TRUE(fs::exists(at("A.LOK")));
  EXPECT_EQ(dosfs().remove_if_unchanged("A.LOK", "stale", [](std::string_view now) { return now == "stale"; }),
            dos_error::kOk);
  EXPECT_FALSE(fs::exists(at("A.LOK")));
  EXPECT_EQ(dosfs().remove_if_unchanged("A.LOK", "stale"), dos_error::kFileNotFound);
  // A guard held by another program for longer than the wait: nothing removed.
  dir.write("A.LOK", "stale");
  const int fd = ::open(at(".A.LOK.brk").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0) << "flock";
  EXPECT_EQ(dosfs().remove_if_unchanged("A.LOK", "stale"), dos_error::kAccessDenied);
  EXPECT_TRUE(fs::exists(at("A.LOK")));
  ::close(fd);
  // A guard left by a program that was killed holding it is taken over.
  EXPECT_EQ(dosfs().remove_if_unchanged("A.LOK", "stale"), dos_error::kOk);
  EXPECT_FALSE(fs::exists(at(".A.LOK.brk")));
}

}  // namespace
