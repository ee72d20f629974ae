// The update grid in a real terminal: the sample project opened from the
// master menu, edited, saved, and the file read back.
#include <gtest/gtest.h>

#include "tests/e2e/milepost_session.h"

namespace {

using namespace std::chrono_literals;

using namespace e2e::keys;
using e2e::dos_lines;

using MilepostGridE2E = e2e::SampleSession;

TEST_F(MilepostGridE2E, EditDurationDeleteSaveUndeleteLeave) {
  s.send("1");
  ASSERT_TRUE(s.wait_for_text(3, 9, "Kick-off meeting", 10s)) << s.dump();
  // A frame may be read half-way: the cursor comes at its end.
  ASSERT_TRUE(s.wait_until([&] { return s.cursor() == e2e::Pos{3, 9}; })) << s.dump();
  EXPECT_EQ(s.text(0, 0, 3), "ACT");
  EXPECT_EQ(s.text(18, 2, 19), "CURRENT TASKS:   30");
  EXPECT_EQ(s.text(20, 1, 17), "F1-SORT       F6-");
  EXPECT_EQ(s.cursor(), (e2e::Pos{3, 9}));

  s.send("New ");  // over the description's first four places
  ASSERT_TRUE(s.wait_for_text(3, 9, "New -off meeting")) << s.dump();
  s.send("\t\t\t\t+3\t");  // to the scheduled end: three work days after it
  ASSERT_TRUE(s.wait_for_text(3, 52, "12/03/26")) << s.dump();
  EXPECT_EQ(s.cursor(), (e2e::Pos{3, 61}));

  s.send(kDown);
  s.send(kF4);  // task 2 deleted: red, the cursor one down
  ASSERT_TRUE(s.wait_until([&] { return s.cursor().row == 5; })) << s.dump();
  EXPECT_EQ(s.pc_attr(4, 10), 0x04);

  s.send(kF7);
  ASSERT_TRUE(s.wait_until([&] { return dos_lines(folder.path() / "DEMO.PJT").size() == 29u; }, 15s)) << s.dump();
  auto lines = dos_lines(folder.path() / "DEMO.PJT");
  EXPECT_EQ(lines[0], "   1New -off meeting" + std::string(9, ' ') + "AJDS11/30/2612/03/2611/30/2611/30/26");
  EXPECT_EQ(lines[1], original[2]);
  ASSERT_TRUE(s.wait_for_text(20, 1, "F1-SORT", 10s)) << s.dump();
  EXPECT_EQ(s.pc_attr(4, 10), 0x04);  // still in the list after the save

  s.send(kUp);
  s.send(kF4);  // brought back
  ASSERT_TRUE(s.wait_until([&] { return s.pc_attr(4, 10) == 0x07; })) << s.dump();
  s.send(kF8);  // saved again on the way out
  ASSERT_TRUE(e2e::wait_for_master_menu(s, 15s)) << s.dump();
  lines = dos_lines(folder.path() / "DEMO.PJT");
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines[1], original[1]);
  EXPECT_EQ(lines[0].substr(41, 8), "12/03/26");

  s.send("\x1b");
  ASSERT_EQ(s.wait_exit(10s), 0) << s.dump();
}

// A slash alone is no date: refused before the cursor leaves the cell, so
// the file never gets it. Shift-Tab in the middle of a description goes to
// the actual end of the row above.
TEST_F(MilepostGridE2E, SlashAloneIsRefusedAndShiftTabGoesUp) {
  s.send("1");
  ASSERT_TRUE(s.wait_for_text(3, 9, "Kick-off meeting", 10s)) << s.dump();
  for (int i = 0; i < 7; ++i) s.send(kDown);
  s.send("\x1b[1;5F/");  // Ctrl-End: the actual end of task 8
  ASSERT_TRUE(s.wait_for_text(10, 70, "/       ")) << s.dump();
  s.send(kDown);
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(11).find("INVALID DATE") != std::string::npos; })) << s.dump();
  s.send(" \x7f");  // the alert taken, the slash rubbed out
  ASSERT_TRUE(s.wait_for_text(10, 70, "        ")) << s.dump();
  s.send(kDown);
  ASSERT_TRUE(s.wait_until([&] { return s.cursor().row == 11; })) << s.dump();
  s.send("\x1b[1;5H");  // Ctrl-Home: the description
  s.send(kRight);
  s.send(kRight);
  s.send("\x1b[Z");  // Shift-Tab
  ASSERT_TRUE(s.wait_until([&] { return s.cursor() == e2e::Pos{10, 70}; })) << s.dump();
  s.send(kF8);
  ASSERT_TRUE(e2e::wait_for_master_menu(s, 15s)) << s.dump();
  EXPECT_EQ(dos_lines(folder.path() / "DEMO.PJT")[7], original[7]);
  s.send("\x1b");
  ASSERT_EQ(s.wait_exit(10s), 0) << s.dump();
}

}  // namespace
