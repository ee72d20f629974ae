// The three programs' own options, as a script sees them: --help and
// --version on standard output with status 0, a wrong option as one line on
// standard error with status 2; none of them touches the terminal or writes
// a file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/e2e/pty_session.h"
#include "tests/harness/headless_host.h"

namespace {

struct Outcome {
  std::string out, err;
  int status = -1;
};

// Runs the program in an empty folder that is also its home and drive C:,
// with the terminal out of reach (standard input from /dev/null).
Outcome run(const harness::TempDir& dir, const std::string& program, const std::string& args) {
  const std::string err_file = (dir.path() / "../" / (dir.path().filename().string() + ".err")).string();
  const std::string cmd = "cd '" + dir.path().string() + "' && HOME=. DOSTERM_DRIVE_C=. '" + program + "' " + args +
                          " </dev/null 2>'" + err_file + "'";
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = harness::read_file(err_file);
  std::filesystem::remove(err_file);
  return r;
}

struct Program {
  const char* name;
  const char* path;
};
const Program kPrograms[] = {{"milepost", MILEPOST_PATH}, {"mileview", MILEVIEW_PATH}, {"doorsign", DOORSIGN_PATH}};

TEST(Options, HelpVersionAndAWrongOptionForEachProgram) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    harness::TempDir dir;
    const Outcome help = run(dir, p.path, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind(std::string("usage: ") + p.name, 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");

    const Outcome version = run(dir, p.path, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string(p.name) + " " + SUITE_VERSION + "\n");

    const Outcome wrong = run(dir, p.path, "--no-such-option");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.out, "");
    const std::string first = wrong.err.substr(0, wrong.err.find('\n'));
    EXPECT_EQ(first, std::string(p.name) + ": unknown option --no-such-option");
    EXPECT_NE(wrong.err.find("--help"), std::string::npos);

    EXPECT_EQ(run(dir, p.path, "stray").status, 2);
    // Nothing written: not the settings, not a sign's parameters.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

TEST(Options, OnATerminalTheyPrintTheirLineAndLeaveTheScreenAlone) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    harness::TempDir dir;
    e2e::PtyOptions o;
    o.cwd = dir.path().string();
    o.env["HOME"] = dir.path().string();
    for (const char* option : {"--version", "--help"}) {
      e2e::PtySession s({p.path, option}, o);
      EXPECT_EQ(s.wait_exit(), 0);
      s.pump(std::chrono::milliseconds(50));
      // No control sequence at all: no raw mode, no other screen, no colours.
      EXPECT_EQ(s.transcript().find('\x1b'), std::string::npos) << s.transcript();
      EXPECT_FALSE(s.alt_screen());
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

TEST(Options, ACronLineMailsTheOverdueList) {
  harness::TempDir dir;
  dir.write("DEMO.PJT", "   1Overdue task             AJS 01/05/2601/09/26                \r\n");
  const Outcome r = run(dir, MILEPOST_PATH, "--report overdue --disk -");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("OVERDUE LIST"), std::string::npos);
  EXPECT_NE(r.out.find("Overdue task"), std::string::npos);
  // The settings are the defaults when MILEPOST.PRM is missing; none is written.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "MILEPOST.PRM"));
}

}  // namespace

namespace {

TEST(RunScript, AFolderThatDoesNotExistIsRefusedInOneLine) {
  harness::TempDir dir;
  const Outcome r = run(dir, RUN_SCRIPT, "milepost does-not-exist");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "./run: no such folder: does-not-exist\n");
  EXPECT_EQ(r.out, "");
}

// The sample project moves by whole weeks to the day it is put in place.
TEST(Sample, DatesMoveByWholeWeeksAndKeepTheirWeekdays) {
  harness::TempDir dir;
  const std::string template_file = std::string(SAMPLE_DIR) + "/DEMO.PJT";
  const std::string stored = harness::read_file(template_file);
  struct Case {
    const char* today;
    const char* first_line_dates;  // the kick-off's four dates
  };
  const Case cases[] = {
      {"2026-12-23", "11/30/2611/30/2611/30/2611/30/26"},  // the reference day: as stored
      {"2026-12-26", "11/30/2611/30/2611/30/2611/30/26"},  // within the reference's week
      {"2027-03-10", "02/15/2702/15/2702/15/2702/15/27"},  // eleven weeks on, a Monday still
      {"2030-01-02", "12/10/2912/10/2912/10/2912/10/29"},  // 158 weeks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.today);
    const Outcome r = run(dir, MKSAMPLE_PATH, "'" + template_file + "' DEMO.PJT " + c.today);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string moved = dir.read("DEMO.PJT");
    ASSERT_EQ(moved.size(), stored.size());
    EXPECT_EQ(moved.substr(33, 32), c.first_line_dates);
    EXPECT_EQ(moved.substr(0, 33), stored.substr(0, 33));
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "MILEPOST.PRM"));
  ASSERT_EQ(run(dir, MKSAMPLE_PATH, "'" + template_file + "' DEMO.PJT --settings").status, 0);
  EXPECT_EQ(dir.read("MILEPOST.PRM").substr(0, 10), "DEMO.PJT\r\n");
}

// Whatever the weekday it is put in place, the sample has a late task and
// tasks to come, and nothing was done after that day.
TEST(Sample, EveryWeekdayShowsWorkLateAndComing) {
  harness::TempDir dir;
  const std::string template_file = std::string(SAMPLE_DIR) + "/DEMO.PJT";
  // MM/DD/YY as a number that sorts as the date does; 0 for a blank date.
  auto day = [](const std::string& d) {
    if (d.substr(0, 2) == "  ") return 0;
    return (2000 + std::stoi(d.substr(6, 2))) * 10000 + std::stoi(d.substr(0, 2)) * 100 + std::stoi(d.substr(3, 2));
  };
  for (int d = 3; d <= 9; ++d) {  // Sunday 3 to Saturday 9 January 2027
    const std::string today = "2027-01-0" + std::to_string(d);
    SCOPED_TRACE(today);
    ASSERT_EQ(run(dir, MKSAMPLE_PATH, "'" + template_file + "' DEMO.PJT " + today).status, 0);
    const int now = 20270100 + d;
    int late = 0, coming = 0, done_later = 0;
    std::istringstream lines(dir.read("DEMO.PJT"));
    for (std::string line; std::getline(lines, line);) {
      if (line.size() < 65) continue;
      // Scheduled start and end, actual end and start.
      const int start = day(line.substr(33, 8)), end = day(line.substr(41, 8));
      const int actual_end = day(line.substr(49, 8)), actual_start = day(line.substr(57, 8));
      late += end != 0 && end < now && actual_end == 0;
      coming += start > now;
      done_later += actual_end > now || actual_start > now;
    }
    EXPECT_GE(late, 1);
    EXPECT_GE(coming, 5);
    EXPECT_EQ(done_later, 0);
  }
}

}  // namespace
