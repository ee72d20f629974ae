// Installing the suite: cmake --install into a scratch prefix, then the
// installed tracker, started in an empty folder, shows its help; and, where
// this runs as root with dpkg, the Debian package installs and removes
// without leaving anything behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/e2e/milepost_session.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs the command through popen's shell, reads its output to the end before pclose collects the
// status, and returns the exit code. The appended 2>&1 binds to the last command only, so in "a &&
// b" just b's errors are captured.
int shell(const std::string& cmd, std::string* out = nullptr) {
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  std::string text;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  const int status = pclose(p);
  // Replaced, not appended: a log used for several calls holds only the latest output.
  if (out) *out = text;
  // A shell ended by a signal has no exit code; -1 keeps it from passing as 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Install, IntoAScratchPrefixTheTrackerFindsItsHelp) {
  harness::TempDir prefix;
  std::string log;
  ASSERT_EQ(shell("'" CMAKE_COMMAND "' --install '" BUILD_DIR "' --prefix '" + prefix.path().string() + "'", &log), 0)
      << log;
  for (const char* f : {"bin/milepost", "bin/mileview", "bin/doorsign", "share/milepost/MILEPOST.HLP",
                        "share/milepost/DEMO.PJT", "share/man/man1/milepost.1", "share/man/man1/mileview.1",
                        "share/man/man1/doorsign.1"})
    EXPECT_TRUE(fs::is_regular_file(prefix.path() / f)) << f;
  // The sample project moved to this week: the same tasks, other dates.
  EXPECT_EQ(harness::dos_lines(harness::read_file(prefix.path() / "share/milepost/DEMO.PJT")).size(), 30u);
  // A pipeline's status is that of its last command, so 0 here means grep found EXIT in the
  // formatted page.
  EXPECT_EQ(shell("MANWIDTH=80 man -l '" + (prefix.path() / "share/man/man1/milepost.1").string() + "' | grep -q EXIT"),
            0);

  // The working folder and HOME are empty and apart from the prefix, so the help shown after F10
  // cannot come from them.
  harness::TempDir folder;
  e2e::PtySession s({(prefix.path() / "bin/milepost").string()}, e2e::milepost_options(folder));
  ASSERT_TRUE(e2e::wait_for_master_menu(s)) << s.dump();
  s.send("\x1b[21~");  // F10
  ASSERT_TRUE(s.wait_for_text(4, 0, "THE MASTER MENU")) << s.dump();
  s.send("q");
  ASSERT_TRUE(e2e::wait_for_master_menu(s)) << s.dump();
  s.send("\x1b");
  EXPECT_EQ(s.wait_exit(10s), 0) << s.dump();
}

TEST(Install, TheDebianPackageInstallsAndRemovesCleanly) {
  if (SANITIZED) GTEST_SKIP() << "a sanitized build would depend on the sanitizers' libraries";
  if (geteuid() != 0 || shell("command -v dpkg && command -v dpkg-shlibdeps") != 0)
    GTEST_SKIP() << "needs root and dpkg";
  // The test ends with dpkg -r, which would take away a package the machine already had.
  if (shell("dpkg-query -W milepost") == 0) GTEST_SKIP() << "a milepost package is installed already";
  harness::TempDir out;
  std::string log;
  ASSERT_EQ(shell("cd '" BUILD_DIR "' && '" CPACK_COMMAND "' -B '" + out.path().string() + "'", &log), 0) << log;
  const fs::path deb = out.path() / ("milepost_" SUITE_VERSION "_amd64.deb");
  ASSERT_TRUE(fs::exists(deb)) << log;
  std::string control;
  // The status is not checked: if dpkg-deb printed no dependencies, the libc6 check would fail.
  shell("dpkg-deb -f '" + deb.string() + "' Depends", &control);
  EXPECT_NE(control.find("libc6"), std::string::npos) << control;
  EXPECT_NE(control.find("libtinfo6"), std::string::npos) << control;  // the terminal database
  EXPECT_EQ(control.find("clang"), std::string::npos) << control;
  EXPECT_EQ(control.find("gtest"), std::string::npos) << control;

  // From here the real system is changed. The checks up to the removal are EXPECTs, so a failed
  // one still lets dpkg -r run.
  ASSERT_EQ(shell("dpkg -i '" + deb.string() + "'", &log), 0) << log;
  std::string version;
  shell("/usr/bin/milepost --version", &version);
  // The whole output is compared, stderr included, so even one extra warning line fails.
  EXPECT_EQ(version, "milepost " SUITE_VERSION "\n");
  EXPECT_TRUE(fs::is_regular_file("/usr/share/milepost/MILEPOST.HLP"));
  EXPECT_TRUE(fs::is_regular_file("/usr/share/milepost/DEMO.PJT"));
  EXPECT_EQ(shell("man -w milepost"), 0);
  ASSERT_EQ(shell("dpkg -r milepost", &log), 0) << log;
  // Directories are listed too: dpkg leaves a directory that is not empty, so a stray file inside
  // shows up here.
  for (const char* gone : {"/usr/bin/milepost", "/usr/bin/mileview", "/usr/bin/doorsign", "/usr/share/milepost",
                           "/usr/lib/milepost", "/usr/share/man/man1/milepost.1"})
    EXPECT_FALSE(fs::exists(gone)) << gone;
}

}  // namespace
