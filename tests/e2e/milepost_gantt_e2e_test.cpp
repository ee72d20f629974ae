// The Gantt chart in a real terminal: the sample project charted by
// responsibility, zoomed out and back, a task moved with the gun sights,
// the move saved, and the project file checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/e2e/pty_session.h"
#include "tests/harness/headless_host.h"

namespace {

using namespace std::chrono_literals;
using harness::dos_lines;
using harness::read_file;

constexpr const char* kF1 = "\x1bOP";
constexpr const char* kF3 = "\x1bOR";
constexpr const char* kF5 = "\x1b[15~";
constexpr const char* kF8 = "\x1b[19~";
constexpr const char* kCtrlF1 = "\x1b[1;5P";
constexpr const char* kUp = "\x1b[A";
constexpr const char* kRight = "\x1b[C";

TEST(MilepostGanttE2E, ChartZoomMoveATaskWithGunSightsAndSave) {
  harness::TempDir folder;
  std::filesystem::copy_file(SAMPLE_PROJECT, folder.path() / "DEMO.PJT");
  const std::string before = read_file(folder.path() / "DEMO.PJT");
  e2e::PtyOptions o;
  o.cwd = folder.path().string();
  o.env["HOME"] = folder.path().string();
  e2e::PtySession s({MILEPOST_PATH}, o);
  ASSERT_TRUE(s.wait_for_text(4, 34, "MASTER  MENU")) << s.dump();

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
  s.send(kRight);  // December and January
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(2).find("JANUARY '27") != std::string::npos; })) << s.dump();

  // The sights start on row 14, column 46; up to the first task, right to 20 January.
  s.send(kF5);
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(24).find("-MOVE SIGHTS") != std::string::npos; })) << s.dump();
  for (int i = 0; i < 8; ++i) s.send(kUp);
  for (int i = 0; i < 20; ++i) s.send(kRight);
  s.send(kCtrlF1);  // 18-22 January moves to 20-24 January
  s.send(kF8);
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(24).find("F5-GUN SIGHTS") != std::string::npos; })) << s.dump();
  s.send("\x1b");  // the chart
  ASSERT_TRUE(s.wait_for_text(2, 32, "GANTT PARAMETERS")) << s.dump();
  s.send("\x1b");  // the parameters
  ASSERT_TRUE(s.wait_for_text(13, 23, "Do you wish to save the updates? ")) << s.dump();
  s.send("y");
  ASSERT_TRUE(s.wait_for_text(2, 31, " GANTT SELECTIONS ", 15s)) << s.dump();
  s.send("\x1b");
  ASSERT_TRUE(s.wait_for_text(4, 34, "MASTER  MENU")) << s.dump();

  // Saved before leaving the program, in the list's own order.
  const auto old_lines = dos_lines(before);
  const auto lines = dos_lines(read_file(folder.path() / "DEMO.PJT"));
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
