// The Gantt chart in a real terminal: the sample project charted by
// responsibility, zoomed out and back, a task moved with the gun sights,
// the move saved, and the project file checked.
#include <gtest/gtest.h>

#include "tests/e2e/milepost_session.h"

namespace {

using namespace std::chrono_literals;
using namespace e2e::keys;
using e2e::dos_lines;

using MilepostGanttE2E = e2e::SampleSession;

TEST_F(MilepostGanttE2E, ChartZoomMoveATaskWithGunSightsAndSave) {
  s.send("3");
  ASSERT_TRUE(s.wait_for_text(2, 31, " GANTT SELECTIONS ", 10s)) << s.dump();
  s.send("1");  // by responsibility: ANB's "Notify clients of move" comes first
  ASSERT_TRUE(s.wait_for_text(2, 32, "GANTT PARAMETERS")) << s.dump();
  EXPECT_EQ(s.text(10, 43, 2), "11");  // the earliest start, 30 November 26
  EXPECT_EQ(s.text(11, 43, 2), "26");

  s.send(kF1);
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(2).find("NOVEMBER '26") != std::string::npos; })) << s.dump();
  EXPECT_EQ(s.text(6, 1, 13), "Notify client");
  s.send(kF3);  // the year
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(2).find("2026") != std::string::npos; })) << s.dump();
  s.send(kF3);  // back to November and December
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(2).find("NOVEMBER '26") != std::string::npos; })) << s.dump();
  e2e::move_first_task_with_sights(s);
  if (HasFatalFailure()) return;
  s.send("\x1b");  // the chart
  ASSERT_TRUE(s.wait_for_text(2, 32, "GANTT PARAMETERS")) << s.dump();
  s.send("\x1b");  // the parameters
  ASSERT_TRUE(s.wait_for_text(13, 23, "Do you wish to save the updates? ")) << s.dump();
  s.send("y");
  ASSERT_TRUE(s.wait_for_text(2, 31, " GANTT SELECTIONS ", 15s)) << s.dump();
  s.send("\x1b");
  ASSERT_TRUE(e2e::wait_for_master_menu(s)) << s.dump();

  // Saved before leaving the program, in the list's own order.
  const auto& old_lines = original;
  const auto lines = dos_lines(folder.path() / "DEMO.PJT");
  ASSERT_EQ(lines.size(), old_lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == 16) continue;
    EXPECT_EQ(lines[i], old_lines[i]) << "line " << i + 1;
  }
  EXPECT_EQ(lines[16].substr(0, 33), old_lines[16].substr(0, 33));
  EXPECT_EQ(lines[16].substr(33, 16), "01/20/2701/24/27");
  EXPECT_EQ(lines[16].substr(49), old_lines[16].substr(49));

  s.send("\x1b");
  ASSERT_EQ(s.wait_exit(10s), 0) << s.dump();
}

}  // namespace
