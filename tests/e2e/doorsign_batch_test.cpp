// A batch chain on the built door sign in a real pseudo-terminal: two
// entries due in the same minute, PAGE ME and then BACK LATER, started by
// the clock without their dialogs, and one key that brings back the menu.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <thread>

#include "tests/e2e/doorsign_session.h"

namespace {

using namespace std::chrono_literals;

std::tm local_time_now() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

// The time of day as the schedule reads the clock: 12-hour, no leading zero.
std::string schedule_clock(const std::tm& t) {
  const int hour = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%02d", hour, t.tm_min);
  return buf;
}

// Where the diamond stands on the screen edge, if it is shown.
std::optional<e2e::Pos> diamond(const e2e::PtySession& s) {
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c)
      if ((r == 0 || r == 24 || c == 0 || c == 79) && s.text(r, c, 1) == "\u2666") return e2e::Pos{r, c};
  return std::nullopt;
}

TEST(DoorSignBatchE2E, TwoEntriesOfOneMinuteChainAndOneKeyEndsThem) {
  harness::TempDir home;
  e2e::PtySession s({DOORSIGN_PATH}, e2e::doorsign_options(home));
  ASSERT_TRUE(s.wait_until([&] { return e2e::doorsign_menu_shown(s); }, 10s)) << s.dump();

  // Both entries take the minute that is on the clock; near its end, the next.
  std::tm now = local_time_now();
  if (now.tm_sec >= 50) {
    std::this_thread::sleep_for(std::chrono::seconds(61 - now.tm_sec));
    now = local_time_now();
  }
  const std::string due = schedule_clock(now);
  s.send("\x1bOR");  // F3
  ASSERT_TRUE(s.wait_for_text(11, 13, "MSG.      TIME")) << s.dump();
  s.send("6\t" + due + "\r1\t" + due + "\x1b");

  // Entry 1 from the menu's idle loop: PAGE ME's first page, its letters
  // black on green.
  ASSERT_TRUE(s.wait_until([&] { return s.text(5, 25, 1) == "\u256C" && s.pc_attr(5, 25) == 0x20; }, 10s))
      << s.dump();
  // Entry 2 from PAGE ME's check at its hundredth frame: BACK LATER.
  ASSERT_TRUE(s.wait_until([&] { return s.text(1, 15, 1) == "\u250C" && s.pc_attr(1, 15) == 0x1E; }, 15s))
      << s.dump();
  ASSERT_TRUE(s.wait_until([&] { return diamond(s).has_value(); })) << s.dump();
  EXPECT_EQ(s.text(0, 0, 1), "\u253C");
  EXPECT_EQ(s.pc_attr(0, 0), 0x1F);
  EXPECT_EQ(s.text(3, 24, 6), "\u2588\u2588\u2588\u2588\u2588\u2588");  // B of BACK
  EXPECT_EQ(s.pc_attr(3, 24), 0x1E);
  EXPECT_EQ(s.text(4, 23, 1), "\u2592");  // its shadow
  EXPECT_EQ(s.pc_attr(4, 23), 0x10);
  EXPECT_EQ(s.pc_attr(2, 13), 0x07);
  EXPECT_FALSE(s.cursor_visible());
  const e2e::Pos first = *diamond(s);
  ASSERT_TRUE(s.wait_until([&] { return diamond(s) && !(*diamond(s) == first); })) << s.dump();
  EXPECT_EQ(s.transcript().find("DISPLAY THE MESSAGE"), std::string::npos);  // no dialog on the way

  s.send("q");
  ASSERT_TRUE(s.wait_until([&] { return e2e::doorsign_menu_shown(s) && s.text(2, 2, 1) == "\u2591"; }, 10s)) << s.dump();
  s.send("\x1b");
  EXPECT_EQ(s.wait_exit(10s), 0) << s.dump();
}

}  // namespace
