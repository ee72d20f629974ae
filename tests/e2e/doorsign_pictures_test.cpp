// DO NOT USE on the built door sign in a real pseudo-terminal: the dialog,
// the computer picture and its first words, and a key that ends it.
#include <gtest/gtest.h>

#include "tests/e2e/doorsign_session.h"

namespace {

using namespace std::chrono_literals;

TEST(DoorSignPicturesE2E, DoNotUseShowsTheComputerAndItsWords) {
  harness::TempDir home;
  e2e::PtySession s({DOORSIGN_PATH}, e2e::doorsign_options(home));
  ASSERT_TRUE(s.wait_until([&] { return e2e::doorsign_menu_shown(s); }, 10s)) << s.dump();

  s.send("8");
  ASSERT_TRUE(s.wait_for_text(24, 0, "F1 - DISPLAY THE MESSAGE")) << s.dump();
  EXPECT_EQ(s.text(3, 5, 30), "Extra message to be displayed:");
  // The cursor may reach the field in a later frame than the text.
  EXPECT_TRUE(s.wait_until([&] { return s.cursor() == e2e::Pos{3, 40}; })) << s.dump();
  s.send("\x1bOP");  // F1
  // The computer: the badge on the system unit, the monitor's frame.
  ASSERT_TRUE(s.wait_until([&] { return s.text(16, 14, 2) == "PC" && s.pc_attr(16, 14) == 0x4E; }, 10s)) << s.dump();
  EXPECT_EQ(s.text(0, 19, 1), "\u250C");
  EXPECT_EQ(s.pc_attr(0, 19), 0x70);
  EXPECT_EQ(s.text(1, 21, 1), "\u2588");
  EXPECT_FALSE(s.cursor_visible());
  // The first word on the monitor's screen, a few seconds in.
  ASSERT_TRUE(s.wait_for_text(3, 29, "Please ", 15s)) << s.dump();
  EXPECT_EQ(s.pc_attr(3, 29), 0x07);

  s.send("q");
  ASSERT_TRUE(s.wait_until([&] { return e2e::doorsign_menu_shown(s); }, 10s)) << s.dump();
  s.send("\x1b");
  EXPECT_EQ(s.wait_exit(10s), 0) << s.dump();
}

}  // namespace
