// The standard reports of the built tracker in a real pseudo-terminal: one
// run to each destination.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/milepost_session.h"

namespace {

using namespace std::chrono_literals;
using namespace e2e::keys;
using e2e::dos_lines;
using harness::read_file;

struct ReportsE2E : ::testing::Test {
  harness::TempDir folder;
  std::unique_ptr<e2e::PtySession> s;

  // DEMO.PJT of n open tasks; the tracker starts on it without settings.
  void start(int tasks) {
    std::string pjt;
    for (int i = 1; i <= tasks; ++i) {
      std::string desc = "Task " + std::to_string(i);
      desc.resize(25, ' ');
      std::string item = std::to_string(i);
      item.insert(0, 4 - item.size(), ' ');
      pjt += item + desc + "B" + (i % 2 ? "JDS" : "TMK") + "12/01/26" + "12/30/26" + "        " + "12/02/26\r\n";
    }
    std::ofstream(folder.path() / "DEMO.PJT", std::ios::binary) << pjt;
    e2e::PtyOptions o = e2e::milepost_options(folder);
    o.env["DOSTERM_LPT1"] = (folder.path() / "PRINTER.TXT").string();
    s = std::make_unique<e2e::PtySession>(std::vector<std::string>{MILEPOST_PATH}, o);
    ASSERT_TRUE(e2e::wait_for_master_menu(*s)) << s->dump();
    s->send("2");
    ASSERT_TRUE(s->wait_for_text(2, 32, "REPORT SELECTION")) << s->dump();
  }
  void leave() {
    s->send("\x1b");
    ASSERT_TRUE(e2e::wait_for_master_menu(*s)) << s->dump();
    s->send("\x1b");
    ASSERT_EQ(s->wait_exit(10s), 0) << s->dump();
  }
};

TEST_F(ReportsE2E, ScreenHoldsAndStops) {
  start(60);
  // The key after the choice is read at the first task: the report holds.
  s->send("1 ");
  ASSERT_TRUE(s->wait_for_text(24, 22, "HOLDING - PRESS ANY KEY TO CONTINUE")) << s->dump();
  EXPECT_EQ(s->text(3, 30, 19), "RESPONSIBILITY LIST");
  EXPECT_EQ(s->text(9, 0, 3), "---");
  EXPECT_EQ(s->text(23, 0, 3), "\u2500\u2500\u2500");
  // Released, then stopped at the next task.
  s->send(std::string("x") + kF8);
  ASSERT_TRUE(s->wait_for_text(2, 32, "REPORT SELECTION", 10s)) << s->dump();
  EXPECT_EQ(s->transcript().find("END OF REPORT"), std::string::npos);
  // A short report runs to its end line and comes back after the pause.
  s->send("5");
  ASSERT_TRUE(s->wait_until([&] { return s->row_text(22).find("** END OF REPORT **") != std::string::npos; }))
      << s->dump();
  ASSERT_TRUE(s->wait_for_text(2, 32, "REPORT SELECTION", 10s)) << s->dump();
  leave();
}

TEST_F(ReportsE2E, PrinterMappedToAFile) {
  start(3);
  s->send(kF1);
  ASSERT_TRUE(s->wait_for_text(5, 3, "PRINTER")) << s->dump();
  EXPECT_EQ(s->text(0, 0, 11), "           ");  // ready: the file can be written
  s->send("1");
  ASSERT_TRUE(s->wait_for_text(22, 24, "PAGE BREAK ON RESPONSIBILITY?")) << s->dump();
  s->send("y\r");
  ASSERT_TRUE(s->wait_for_text(24, 1, "F1-DESTINATION")) << s->dump();
  EXPECT_EQ(s->text(5, 3, 7), "PRINTER");
  leave();
  const auto lines = dos_lines(folder.path() / "PRINTER.TXT");
  // JDS (tasks 1 and 3), then TMK on a page of its own.
  ASSERT_EQ(lines.size(), 10u + 2 + 1 + 1 + 10 + 1 + 1);
  EXPECT_EQ(lines[3].find("RESPONSIBILITY LIST"), 30u);
  EXPECT_EQ(lines[10].substr(0, 3), "JDS");
  EXPECT_EQ(lines[12], " ");
  EXPECT_EQ(lines[13], "\f");
  EXPECT_EQ(lines[24].substr(0, 3), "TMK");
  EXPECT_EQ(lines[25], "\f");
}

TEST_F(ReportsE2E, DiskFile) {
  start(3);
  s->send(std::string(kF1) + kF1);
  ASSERT_TRUE(s->wait_for_text(22, 27, "BE SURE THE DISK IS READY")) << s->dump();
  s->send("4");
  ASSERT_TRUE(s->wait_for_text(24, 22, "Enter filename to use: ")) << s->dump();
  // F10 shows the reports' page and gives the name back as typed.
  s->send("du\x1b[21~");
  ASSERT_TRUE(s->wait_for_text(4, 0, "PROJECT REPORTS")) << s->dump();
  s->send(" ");
  ASSERT_TRUE(s->wait_for_text(24, 46, "du")) << s->dump();
  s->send("e.txt\r");
  // Drawn again when done, still on the disk.
  ASSERT_TRUE(s->wait_for_text(24, 1, "F1-DESTINATION")) << s->dump();
  EXPECT_EQ(s->text(5, 5, 4), "DISK");
  // A project name is refused.
  s->send("4");
  ASSERT_TRUE(s->wait_for_text(24, 22, "Enter filename to use: ")) << s->dump();
  s->send("demo.pjt\r");
  ASSERT_TRUE(s->wait_for_text(10, 32, "INVALID FILENAME")) << s->dump();
  ASSERT_TRUE(s->wait_for_text(2, 32, "REPORT SELECTION", 10s)) << s->dump();
  // And so is a name that leads to it through a link.
  std::filesystem::create_symlink("DEMO.PJT", folder.path() / "OUT.TXT");
  s->send("4");
  ASSERT_TRUE(s->wait_for_text(24, 22, "Enter filename to use: ")) << s->dump();
  s->send("out.txt\r");
  ASSERT_TRUE(s->wait_for_text(10, 32, "INVALID FILENAME")) << s->dump();
  ASSERT_TRUE(s->wait_for_text(2, 32, "REPORT SELECTION", 10s)) << s->dump();
  leave();
  const auto lines = dos_lines(folder.path() / "DUE.TXT");
  ASSERT_EQ(lines.size(), 66u);
  EXPECT_EQ(lines[3].find("DUE DATE LIST"), 33u);
  EXPECT_EQ(lines[10].substr(0, 8), "12/30/26");
  EXPECT_EQ(lines[11].find("Task 3 "), 29u);  // the two of JDS first
  EXPECT_EQ(lines[12].find("Task 2 "), 29u);
  EXPECT_EQ(read_file(folder.path() / "DEMO.PJT").size(), 3u * 67);
}

}  // namespace
