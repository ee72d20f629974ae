// The built tracker in a real pseudo-terminal, read back as a person sees it.
#include <gtest/gtest.h>

#include "tests/e2e/milepost_session.h"

namespace {

using namespace std::chrono_literals;

using e2e::dos_lines;

TEST(MilepostE2E, FirstRunInAnEmptyFolderMenuHelpAndExit) {
  harness::TempDir folder;
  e2e::PtySession s({MILEPOST_PATH}, e2e::milepost_options(folder));
  ASSERT_TRUE(e2e::wait_for_master_menu(s)) << s.dump();
  EXPECT_EQ(s.text(8, 29, 22), "ACTIVITY UPDATE    - 1");
  EXPECT_EQ(s.text(11, 67, 8), "  DEMO  ");
  EXPECT_EQ(s.pc_attr(8, 50), 0x0C);
  EXPECT_EQ(s.pc_attr(2, 10), 0x1F);
  EXPECT_EQ(s.text(0, 0, 1), "\u2554");  // the double-line frame
  EXPECT_EQ(s.cursor(), (e2e::Pos{19, 49}));

  s.send("\x1b[21~");  // F10: help, read from beside the program
  ASSERT_TRUE(s.wait_for_text(0, 0, "MILEPOST  -  HELP")) << s.dump();
  ASSERT_TRUE(s.wait_for_text(4, 0, "THE MASTER MENU")) << s.dump();
  EXPECT_TRUE(s.wait_for_text(23, 32, "Press any key: ")) << s.dump();  // the frame may come in parts
  s.send("q");
  ASSERT_TRUE(e2e::wait_for_master_menu(s)) << s.dump();

  s.send("4");  // project selection: nothing here yet
  ASSERT_TRUE(s.wait_for_text(1, 32, " YOUR PROJECTS ")) << s.dump();
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(10).find("No files found.") == std::string::npos; }, 10s))
      << s.dump();
  s.send("\x1b[13~");  // F3: a new project
  ASSERT_TRUE(s.wait_for_text(23, 31, "Filename:")) << s.dump();
  s.send("alpha\r");
  ASSERT_TRUE(s.wait_for_text(11, 67, " ALPHA  ", 10s)) << s.dump();

  s.send("\x1b");
  ASSERT_EQ(s.wait_exit(10s), 0) << s.dump();
  EXPECT_FALSE(s.alt_screen());
  // The closing notice stays in the terminal.
  EXPECT_NE(s.transcript().find("MILEPOST has ended."), std::string::npos);

  const auto lines = dos_lines(folder.path() / "MILEPOST.PRM");
  ASSERT_EQ(lines.size(), 45u);
  EXPECT_EQ(lines[0], "ALPHA.PJT");
  EXPECT_EQ(lines[4], std::string(13, ' ') + "0");
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[12], "419");
}

}  // namespace
