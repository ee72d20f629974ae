// The grid's tools in a real terminal on the sample project: a descending
// sort, a search with its next hit and highlight, the sort back, a range
// shifted by AUTO ADJUST, a block moved and a sum on the calculator, then the
// file read back.
#include <gtest/gtest.h>

#include "tests/e2e/milepost_session.h"

namespace {

using namespace std::chrono_literals;

using namespace e2e::keys;
using e2e::dos_lines;

using MilepostToolsE2E = e2e::SampleSession;

TEST_F(MilepostToolsE2E, SortSearchAdjustMoveOnTheSample) {
  s.send("1");
  ASSERT_TRUE(s.wait_for_text(3, 9, "Kick-off meeting", 10s)) << s.dump();

  // Responsibility, descending: RTW first, its tasks by item number downwards.
  s.send(kF1);
  ASSERT_TRUE(s.wait_for_text(21, 1, "SORT BY COLUMN: ")) << s.dump();
  s.send("4\r");
  ASSERT_TRUE(s.wait_for_text(22, 1, "ASCEND/DESCEND (A/D): A")) << s.dump();
  s.send("d");
  ASSERT_TRUE(s.wait_for_text(3, 0, "  27     Test phones and network    A  RTW")) << s.dump();
  EXPECT_EQ(s.text(4, 0, 4), "  24");
  ASSERT_TRUE(s.wait_for_text(20, 1, "F1-SORT")) << s.dump();

  // "cabling" in the descriptions: item 20 (4th), then 13 (5th).
  s.send(kF2);
  ASSERT_TRUE(s.wait_for_text(22, 0, "STRING: ")) << s.dump();
  s.send("CaBling\r");
  ASSERT_TRUE(s.wait_for_text(23, 0, "SEARCH COLUMNS: ")) << s.dump();
  s.send("2\r");
  ASSERT_TRUE(s.wait_until([&] { return s.cursor() == e2e::Pos{6, 17}; })) << s.dump();
  EXPECT_EQ(s.text(6, 9, 15), "Install cabling");
  EXPECT_EQ(s.pc_attr(6, 17), 0x06);
  EXPECT_EQ(s.pc_attr(6, 16), 0x07);
  EXPECT_EQ(s.text(6, 6, 1), "\u25BA");
  EXPECT_EQ(s.pc_attr(7, 23), 0x06);
  s.send(kCtrlF2);
  ASSERT_TRUE(s.wait_until([&] { return s.cursor() == e2e::Pos{7, 23}; })) << s.dump();
  EXPECT_EQ(s.text(7, 0, 4), "  13");

  // Back to item order; then AUTO ADJUST of tasks 1-3 from Monday 11/30 to Wednesday 12/02.
  s.send(kF1);
  ASSERT_TRUE(s.wait_for_text(21, 1, "SORT BY COLUMN: ")) << s.dump();
  s.send("1\r\r");
  ASSERT_TRUE(s.wait_for_text(3, 0, "   1     Kick-off meeting")) << s.dump();
  ASSERT_TRUE(s.wait_until([&] { return s.cursor().row == 3; })) << s.dump();
  s.send(kF9);
  ASSERT_TRUE(s.wait_for_text(20, 1, "F1-AUTO ADJUST")) << s.dump();
  s.send(kF1);
  ASSERT_TRUE(s.wait_for_text(21, 0, "ENTER NEW SCHEDULED START: ")) << s.dump();
  s.send("12/02/26\r");
  ASSERT_TRUE(s.wait_for_text(20, 1, "F1-RANGE END")) << s.dump();
  s.send(kDown);
  s.send(kDown);
  ASSERT_TRUE(s.wait_until([&] { return s.pc_attr(5, 0) == 0x78; })) << s.dump();
  s.send(kF1);
  ASSERT_TRUE(s.wait_for_text(3, 43, "12/02/26 12/02/26")) << s.dump();
  EXPECT_EQ(s.text(4, 43, 17), "12/03/26 12/08/26");
  EXPECT_EQ(s.text(5, 43, 17), "12/04/26 12/10/26");
  EXPECT_EQ(s.text(6, 43, 17), "12/07/26 12/11/26");
  EXPECT_EQ(s.pc_attr(5, 0), 0x07);

  // MOVE TASKS: task 3 to the END OF FILE row.
  s.send(kF9);
  ASSERT_TRUE(s.wait_for_text(20, 1, "F1-AUTO ADJUST")) << s.dump();
  s.send(kF2);
  ASSERT_TRUE(s.wait_for_text(21, 1, "F2-RANGE END")) << s.dump();
  s.send(kF2);
  ASSERT_TRUE(s.wait_for_text(21, 1, "F2-DESTINATION")) << s.dump();
  s.send(kEnd);
  s.send(kDown);
  ASSERT_TRUE(s.wait_until([&] { return s.cursor().row == 15; })) << s.dump();
  s.send(kF2);
  ASSERT_TRUE(s.wait_for_text(14, 0, "   3     Survey current furniture")) << s.dump();

  // The calculator from the utilities, beside the cursor's column; Esc gives the grid back.
  const int c = s.cursor().col > 39 ? 4 : 53;
  const std::string row6 = s.row_text(6);
  s.send(kF9);
  ASSERT_TRUE(s.wait_for_text(20, 1, "F1-AUTO ADJUST")) << s.dump();
  s.send(kF5);
  ASSERT_TRUE(s.wait_for_text(6, c + 4, std::string(12, ' ') + "0")) << s.dump();
  s.send("12*3=");
  ASSERT_TRUE(s.wait_for_text(6, c + 4, std::string(11, ' ') + "36")) << s.dump();
  EXPECT_EQ(s.text(4, c + 15, 2), "36");  // the tape, on the frame's top row
  s.send("\x1b");
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(6) == row6; })) << s.dump();
  EXPECT_EQ(s.text(14, 0, 33), "   3     Survey current furniture");

  s.send(kF8);
  ASSERT_TRUE(e2e::wait_for_master_menu(s, 15s)) << s.dump();
  const auto lines = dos_lines(folder.path() / "DEMO.PJT");
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines[0].substr(0, 49), "   1Kick-off meeting         AJDS12/02/2612/02/26");
  EXPECT_EQ(lines[1].substr(33, 16), "12/03/2612/08/26");
  EXPECT_EQ(lines[29].substr(0, 49), "   3Survey current furniture BRTW12/04/2612/10/26");
  EXPECT_EQ(lines[29].substr(49), original[2].substr(49));  // the actual dates stay
  EXPECT_EQ(lines[2], original[3]);

  s.send("\x1b");
  ASSERT_EQ(s.wait_exit(10s), 0) << s.dump();
}

}  // namespace
