// The settings screen of the built tracker in a real pseudo-terminal: work
// days, a holiday of the user's own, the date format and the printer, kept
// in MILEPOST.PRM when the tracker ends.
#include <gtest/gtest.h>

#include "tests/e2e/milepost_session.h"

namespace {

using namespace std::chrono_literals;

using namespace e2e::keys;

std::string times(std::string_view key, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key;
  return s;
}

TEST(MilepostSettingsE2E, WorkDaysHolidayFormatAndPrinterReachTheParameterFile) {
  harness::TempDir folder;
  e2e::PtyOptions o = e2e::milepost_options(folder);
  o.env["DOSTERM_LPT2"] = (folder.path() / "printer2.txt").string();
  e2e::PtySession s({MILEPOST_PATH}, o);
  ASSERT_TRUE(e2e::wait_for_master_menu(s)) << s.dump();

  s.send("5");
  ASSERT_TRUE(s.wait_for_text(0, 32, " SET PARAMETERS ")) << s.dump();
  ASSERT_TRUE(s.wait_for_text(1, 26, "PRESS 'S' TO SELECT HOLIDAY:")) << s.dump();

  // Work days: Monday off, Saturday on.
  s.send(times(kDown, 5));
  ASSERT_TRUE(s.wait_for_text(1, 25, "PRESS 'S' TO SELECT WORK DAY:")) << s.dump();
  s.send(std::string(kRight) + "s");
  ASSERT_TRUE(s.wait_until([&] { return s.pc_attr(9, 33) == 0x07; })) << s.dump();
  s.send(times(kRight, 5) + "s");
  ASSERT_TRUE(s.wait_until([&] { return s.pc_attr(9, 58) == 0x70; })) << s.dump();

  // A holiday of the user's own, chosen: 25 December 2026.
  s.send(times(kUp, 5) + "\t\t");
  ASSERT_TRUE(s.wait_for_text(3, 45, "\u2192")) << s.dump();
  s.send(kF2);
  ASSERT_TRUE(s.wait_until([&] { return s.cursor() == e2e::Pos{3, 46} && s.cursor_visible(); })) << s.dump();
  s.send("122526\r");
  ASSERT_TRUE(s.wait_until([&] { return !s.cursor_visible(); })) << s.dump();
  EXPECT_EQ(s.text(3, 46, 8), "12/25/26");
  s.send("s");
  ASSERT_TRUE(s.wait_until([&] { return s.pc_attr(3, 46) == 0x70; })) << s.dump();

  // DD/MM/YY: the holiday follows at once.
  s.send(times(kDown, 6));
  ASSERT_TRUE(s.wait_for_text(12, 1, "\u2192")) << s.dump();
  s.send(kRight);
  ASSERT_TRUE(s.wait_for_text(3, 46, "25/12/26")) << s.dump();
  EXPECT_EQ(s.pc_attr(12, 26), 0x70);

  // LPT2, which goes to a file, taught its ready code.
  s.send(std::string(kDown) + std::string(kRight));
  ASSERT_TRUE(s.wait_until([&] { return s.pc_attr(14, 26) == 0x70; })) << s.dump();
  s.send(kF1);
  ASSERT_TRUE(s.wait_for_text(16, 25, "Press any key when ready or:")) << s.dump();
  s.send("x");
  ASSERT_TRUE(s.wait_for_text(24, 1, "F1-SET PRT CODE")) << s.dump();

  s.send("\x1b");  // leave: the menu comes back in the new format
  ASSERT_TRUE(s.wait_until([&] { return s.text(4, 34, 12) == "MASTER  MENU" && s.text(1, 72, 1) == "/"; }, 10s))
      << s.dump();
  s.send("\x1b");
  ASSERT_EQ(s.wait_exit(10s), 0) << s.dump();

  const auto lines = e2e::dos_lines(folder.path() / "MILEPOST.PRM");
  ASSERT_EQ(lines.size(), 45u);
  EXPECT_EQ(lines[1].substr(10, 1), "Y");  // user holiday 1 chosen
  EXPECT_EQ(lines[3], "LPT2");
  EXPECT_EQ(lines[4], std::string(11, ' ') + "144");  // 0x90
  EXPECT_EQ(lines[5], "NNYYYYY");
  EXPECT_EQ(lines[7], "25/12/26");
  EXPECT_EQ(lines[14], "E");
}

}  // namespace
