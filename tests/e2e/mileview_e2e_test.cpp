// The built report generator in a real pseudo-terminal, and the same report
// from its command line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <sys/wait.h>

#include "tests/e2e/milepost_session.h"
#include "tracker/data/params.h"
#include "tracker/data/projtext.h"

namespace {

using namespace std::chrono_literals;

using namespace e2e::keys;

// Builds one stored task line. The description is cut or padded to exactly 25 characters, so with
// a four-character item number the rest begins at column 29 and its first date, after a code such
// as "AJS ", at column 33. "Order boxes" has 11 characters and gains 14 spaces.
std::string line(const std::string& item, std::string desc, const std::string& rest) {
  desc.resize(25, ' ');
  return item + desc + rest;
}

// The starting folder for each test here: DEMO.PJT is the current project in the settings and
// ALPHA.PJT is another one to choose. Their task texts differ, so a report taken from the wrong
// project cannot match.
struct Folder {
  harness::TempDir dir;
  Folder() {
    tracker::PARAM_RECORD p;
    p.current_project = "DEMO.PJT";
    p.date_settings.date_format = 'E';
    dir.write("MILEPOST.PRM", platform::dos_text(tracker::parameter_lines(p)));
    dir.write("DEMO.PJT", platform::dos_text({line("   1", "Not this one", "AJS 12/01/9912/15/99                ")}));
    // Each task checks something in the spreadsheet. The second has commas in its description and
    // so needs quoting. The third starts in year 26, which has to count as later than 99 to pass
    // the lower bound set in the first test.
    dir.write("ALPHA.PJT",
              platform::dos_text({line("   1", "Order boxes", "AJS 12/01/9912/15/99        12/02/99"),
                                  line("   2", "Pack, label, move", "BAB 01/10/0001/20/0001/21/0001/11/00"),
                                  line("   3", "Later", "AJS 03/01/2603/10/26                ")}));
  }
};

// Runs the command line in the folder (also its home, drive C:): standard
// output and the exit code.
std::string command_line(const Folder& f, const std::string& args, int& code) {
  // The folder and program paths are quoted for the shell, but args goes in as it stands, so
  // callers can add redirections and must do their own quoting.
  const std::string cmd =
      "cd '" + f.dir.path().string() + "' && HOME=. DOSTERM_DRIVE_C=. '" + MILEVIEW_PATH + "' " + args;
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // pclose gives a wait status, not an exit code. A run ended by a signal becomes -1, which
  // matches none of the codes expected below.
  const int status = pclose(p);
  code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// Drives the screens from picking a project to a finished spreadsheet, then repeats the report
// without a terminal and expects the same bytes. Each wait confirms the screen that the next keys
// are meant for; a failed one stops the test, because later keys would land elsewhere.
TEST(MileviewE2E, PickDefineSavePrintToASpreadsheetThenTheSameFromTheCommandLine) {
  Folder f;
  e2e::PtySession s({MILEVIEW_PATH}, e2e::milepost_options(f.dir));
  ASSERT_TRUE(s.wait_for_text(4, 33, "ad hoc REPORTS")) << s.dump();
  EXPECT_EQ(s.text(12, 71, 4), "DEMO");
  EXPECT_EQ(s.text(10, 2, 7), "PRINTER");
  // Attribute 0x0C is background 0 times 16 plus foreground 12, light red on black.
  EXPECT_EQ(s.pc_attr(10, 2), 0x0C);

  s.send("1");
  ASSERT_TRUE(s.wait_for_text(1, 32, " YOUR PROJECTS ")) << s.dump();
  ASSERT_TRUE(s.wait_for_text(3, 1, "ALPHA   ")) << s.dump();
  s.send("\r");
  ASSERT_TRUE(s.wait_for_text(12, 71, "ALPHA")) << s.dump();

  // Two presses take the output setting from PRINTER to SPREADSHEET, which is why choice 3 later
  // asks for a file name.
  s.send(kF1);
  s.send(kF1);
  ASSERT_TRUE(s.wait_for_text(10, 2, "SPREADSHEET")) << s.dump();

  s.send("2");
  ASSERT_TRUE(s.wait_for_text(2, 23, "R E P O R T   D E F I N I T I O N")) << s.dump();
  s.send("2\r1\r3\r");  // priority, then responsibility, then description
  s.send(kDown);
  s.send("\x1b[Z");  // Shift-Tab: back to the lower bound of the scheduled start
  s.send("01/12/99\r");  // from 1 December 1999, typed in format E
  ASSERT_TRUE(s.wait_for_text(14, 33, "01/12/99")) << s.dump();
  s.send(kDown);
  s.send("Winter");
  s.send(kF1);
  ASSERT_TRUE(s.wait_for_text(17, 42, "Enter File Name")) << s.dump();
  // The name typed here is the one the command line passes to --definition further down, so this
  // also shows that a definition saved on screen can be read back there.
  s.send("winter\r");
  ASSERT_TRUE(s.wait_for_text(24, 1, "F1 - SAVE DEFINITION")) << s.dump();
  s.send(kF8);
  ASSERT_TRUE(s.wait_for_text(19, 32, "Your Selection?")) << s.dump();

  s.send("3");
  ASSERT_TRUE(s.wait_for_text(19, 2, "Enter the complete filename")) << s.dump();
  s.send("alpha.csv\r");
  // The prompt returns once the report is done, so F8 is sent to the menu and not into the file
  // name.
  ASSERT_TRUE(s.wait_for_text(19, 32, "Your Selection?")) << s.dump();
  s.send(kF8);
  ASSERT_EQ(s.wait_exit(), 0);

  // The columns follow the order chosen above. "AJS" splits into priority "A" and responsibility
  // "JS ", and descriptions keep their 25-character padding. Only the field that contains commas
  // is quoted.
  const std::string expected =
      "A,JS ,Order boxes              \r\n"
      "B,AB ,\"Pack, label, move        \"\r\n"
      "A,JS ,Later                    \r\n";
  EXPECT_EQ(f.dir.read("alpha.csv"), expected);

  int code = -1;
  EXPECT_EQ(command_line(f, "--definition winter --project ALPHA --spreadsheet -", code), expected);
  EXPECT_EQ(code, 0);
  command_line(f, "--definition winter --project ALPHA --spreadsheet again.csv", code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(f.dir.read("again.csv"), expected);
}

// Status 0 is success, 1 an output name that is refused, and 2 a wrong option or an input that
// cannot be used.
TEST(MileviewE2E, CommandLineErrorsAndTheirCodes) {
  Folder f;
  f.dir.write("ALL.DEF", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n");
  f.dir.write("BAD.DEF", "9\r\n");
  struct Case {
    const char* args;
    int code;
  };
  const Case cases[] = {
      {"--definition ALL --disk -", 0},
      {"--help", 0},
      {"--version", 0},
      {"", 2},  // (no arguments would start the screens; an empty one is still an argument)
      {"--definition ALL", 2},
      {"--definition ALL --disk", 2},
      {"--definition ALL --printer --disk X.TXT", 2},
      {"--definition ALL --disk DEMO.PJT", 1},
      {"--definition ALL --disk MILEPOST.PRM", 1},
      {"--unknown", 2},
      {"--definition A.B --disk X.TXT", 2},
      {"--definition NONE --disk X.TXT", 2},
      {"--definition BAD --disk X.TXT", 2},
      {"--definition ALL --project GONE --disk X.TXT", 2},
  };
  for (const Case& c : cases) {
    int code = -1;
    const std::string args = *c.args ? c.args : "''";
    // Only the status matters in this loop, so the messages are dropped. The tests below check
    // their wording.
    const std::string out = command_line(f, args + " 2>/dev/null", code);
    EXPECT_EQ(code, c.code) << c.args;
  }
  int code = -1;
  const std::string paged = command_line(f, "--definition ALL --disk -", code);
  // The paged report closes with a form feed on a line of its own, the last three bytes of the
  // output.
  EXPECT_EQ(paged.substr(paged.size() - 3), "\f\r\n");
  EXPECT_NE(paged.find("Not this one"), std::string::npos);
  // The cases that name X.TXT are all meant to fail, so the file must not exist, not even empty.
  EXPECT_FALSE(std::filesystem::exists(f.dir.path() / "X.TXT"));
  // DEMO.PJT was itself given as an output above. Its description still starts after the four item
  // columns.
  EXPECT_EQ(f.dir.read("DEMO.PJT").substr(4, 12), "Not this one");
}

// The same with standard error kept apart.
std::string command_line(const Folder& f, const std::string& args, int& code, std::string& errors) {
  // popen returns standard output only, so the messages take a detour through a file in the
  // folder. It is removed after reading to leave the folder as the program left it.
  const std::string out = command_line(f, args + " 2>errors.txt", code);
  errors = f.dir.read("errors.txt");
  std::filesystem::remove(f.dir.path() / "errors.txt");
  return out;
}

// FILE is judged by what it really writes, after every link, and every
// failure names its own cause.
TEST(MileviewE2E, CommandLineJudgesTheFileItReallyWritesAndNamesEachCause) {
  Folder f;
  namespace fs = std::filesystem;
  f.dir.write("ALL7.DEF", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n");
  f.dir.write("OTHER.PJT", "other project");
  const fs::path d = f.dir.path();
  fs::create_symlink("DEMO.PJT", d / "TO_PROJECT.TXT");
  fs::create_symlink("OTHER.PJT", d / "TO_OTHER.TXT");
  fs::create_symlink("MILEPOST.PRM", d / "TO_PRM.TXT");
  fs::create_symlink("ALL7.DEF", d / "TO_DEF.TXT");
  // These two links point at each other and LOOP.TXT points at itself, so following them never
  // reaches a file.
  fs::create_symlink("LOOP2.DEF", d / "LOOP1.DEF");
  fs::create_symlink("LOOP1.DEF", d / "LOOP2.DEF");
  fs::create_symlink("LOOP.TXT", d / "LOOP.TXT");
  // A plain open of a pipe for reading waits until somebody writes to it. The program has to
  // notice the file type without such a wait, or this test would hang.
  ASSERT_EQ(::mkfifo((d / "FIFO.DEF").c_str(), 0600), 0);
  fs::create_directory(d / "FOLDER.PJT");
  const std::string prm = f.dir.read("MILEPOST.PRM"), project = f.dir.read("DEMO.PJT");
  struct Case {
    const char* args;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {"--definition ALL7 --disk TO_PROJECT.TXT", 1, "refused output name"},
      {"--definition ALL7 --disk TO_OTHER.TXT", 1, "refused output name"},
      {"--definition ALL7 --spreadsheet TO_PRM.TXT", 1, "refused output name"},
      {"--definition ALL7 --disk TO_DEF.TXT", 1, "refused output name"},
      {"--definition ALL7 --disk ALL7.DEF", 1, "refused output name"},
      {"--definition ALL7 --disk LOOP.TXT", 2, "too many levels of links"},
      {"--definition LOOP1 --disk X.TXT", 2, "too many levels of links"},
      {"--definition FIFO --disk X.TXT", 2, "not a regular file"},
      {"--definition ALL7 --project FOLDER --disk X.TXT", 2, "is a directory"},
      {"--definition ALL7 --disk /proc/version", 2, "permission denied"},
  };
  for (const Case& c : cases) {
    int code = -1;
    std::string errors;
    command_line(f, c.args, code, errors);
    EXPECT_EQ(code, c.code) << c.args << ": " << errors;
    EXPECT_NE(errors.find(c.says), std::string::npos) << c.args << ": " << errors;
  }
  // Compared after all the runs, so a run that reported a refusal but had already written through
  // a link would show up here.
  EXPECT_EQ(f.dir.read("MILEPOST.PRM"), prm);
  EXPECT_EQ(f.dir.read("DEMO.PJT"), project);
  EXPECT_EQ(f.dir.read("OTHER.PJT"), "other project");
  EXPECT_EQ(f.dir.read("ALL7.DEF"), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n");
}

TEST(MileviewE2E, CommandLineOutputIsAPathOfThisSystem) {
  Folder f;
  harness::TempDir elsewhere;
  f.dir.write("ALL.DEF", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n");
  std::filesystem::create_directory(f.dir.path() / "Sub");
  int code = -1;
  std::string errors;
  // The report on standard output is the reference that each destination below must match byte for
  // byte.
  const std::string expected = command_line(f, "--definition ALL --spreadsheet -", code);
  ASSERT_EQ(code, 0);

  // Absolute, and relative to the working directory, names kept as typed.
  const std::string absolute = (elsewhere.path() / "Tasks.csv").string();
  command_line(f, "--definition ALL --spreadsheet '" + absolute + "'", code, errors);
  EXPECT_EQ(code, 0) << errors;
  EXPECT_EQ(elsewhere.read("Tasks.csv"), expected);
  command_line(f, "--definition ALL --spreadsheet Sub/Tasks.csv", code, errors);
  EXPECT_EQ(code, 0) << errors;
  EXPECT_EQ(f.dir.read("Sub/Tasks.csv"), expected);
  // A device is written where it is, also through the system's links (here a pipe).
  EXPECT_EQ(command_line(f, "--definition ALL --spreadsheet /dev/stdout", code, errors), expected);
  EXPECT_EQ(code, 0) << errors;

  // Refused, the project untouched: tracker files and devices by name, the
  // project under any name that reaches it.
  const std::string project = f.dir.read("DEMO.PJT");
  std::filesystem::create_symlink("DEMO.PJT", f.dir.path() / "link.csv");
  // A hard link has no target to follow and its name says nothing about the project, so only the
  // identity of the file itself can reveal it.
  ASSERT_EQ(::link((f.dir.path() / "DEMO.PJT").c_str(), (f.dir.path() / "Sub" / "hard.txt").c_str()), 0);
  // The device names count in a subfolder, in lower case and with an extension, and the .PRM
  // ending counts outside the project's folder too.
  for (const std::string& out :
       std::vector<std::string>{"Sub/../DEMO.PJT", "link.csv", "Sub/hard.txt", absolute + ".PRM", "Sub/LPT1", "con.txt"}) {
    command_line(f, "--definition ALL --disk '" + out + "'", code, errors);
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(errors.find("refused output name " + out), std::string::npos) << errors;
  }
  EXPECT_EQ(f.dir.read("DEMO.PJT"), project);
  // The link must still be a link: replacing it with a new file would leave the project intact and
  // yet be wrong.
  EXPECT_TRUE(std::filesystem::is_symlink(f.dir.path() / "link.csv"));

  // Every failure says what and why.
  struct Failure {
    std::string args, message;
  };
  // In the first case Tasks.csv is an existing file used as if it were a folder, and it gets the
  // same message as a folder that is missing. /dev/full accepts being opened and fails on writing,
  // so those two cases test errors that come only with the data.
  const Failure failures[] = {
      {"--disk '" + absolute + "/none/x.txt'", "cannot write " + absolute + "/none/x.txt: no such directory"},
      {"--disk Missing/x.txt", "cannot write Missing/x.txt: no such directory"},
      {"--disk Sub", "cannot write Sub: is a directory"},
      {"--disk /dev/full", "cannot write /dev/full: disk full"},
      {"--disk - >/dev/full", "cannot write standard output: disk full"},
  };
  for (const Failure& c : failures) {
    const std::string out = command_line(f, "--definition ALL " + c.args, code, errors);
    EXPECT_EQ(code, 2) << c.args;
    // The whole of standard error is compared, so a second line or an extra warning fails too.
    EXPECT_EQ(errors, "mileview: " + c.message + "\n") << c.args;
  }
}

TEST(MileviewE2E, CommandLineRefusesAProjectPastTheReadLimit) {
  Folder f;
  f.dir.write("ALL.DEF", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n");
  const std::string task = line("   1", "Order boxes", "AJS 12/01/9912/15/99        12/02/99") + "\r\n";
  // A task line is 65 characters plus CR LF, 67 bytes. With the limit of 1048576 given in the
  // message, the loop stops at 15651 lines, or 1048617 bytes, the first size above it.
  std::string big;
  while (big.size() <= tracker::kMaxProjectBytes) big += task;
  f.dir.write("DEMO.PJT", big);
  // Earlier content in the output file shows whether it is emptied before the project has been
  // read successfully.
  f.dir.write("OUT.TXT", "old");
  int code = -1;
  std::string errors;
  for (const char* out : {"OUT.TXT", "-"}) {
    const std::size_t written = command_line(f, std::string("--definition ALL --disk ") + out, code, errors).size();
    EXPECT_EQ(written, 0u) << out;
    EXPECT_EQ(code, 2) << out;
    EXPECT_EQ(errors, "mileview: cannot read DEMO.PJT: too large (over 1048576 bytes); nothing written\n");
  }
  EXPECT_EQ(f.dir.read("OUT.TXT"), "old");
}

}  // namespace
