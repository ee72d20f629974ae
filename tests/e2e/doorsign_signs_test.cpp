// A sign and a visitor's message on the built door sign in a real
// pseudo-terminal, read back as a person sees them.
#include <gtest/gtest.h>

#include "tests/e2e/doorsign_session.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kF1 = "\x1bOP";
constexpr const char* kF2 = "\x1bOQ";

TEST(DoorSignSignsE2E, PageMeTakesAMessageThatTheMenuLists) {
  harness::TempDir home;
  e2e::PtySession s({DOORSIGN_PATH}, e2e::doorsign_options(home));
  ASSERT_TRUE(s.wait_until([&] { return e2e::doorsign_menu_shown(s); }, 10s)) << s.dump();

  s.send("6");
  ASSERT_TRUE(s.wait_for_text(24, 0, "F1 - DISPLAY THE MESSAGE")) << s.dump();
  EXPECT_EQ(s.text(1, 5, 30), "Extra message to be displayed:");
  // The cursor may reach the field in a later frame than the text.
  EXPECT_TRUE(s.wait_until([&] { return s.cursor() == e2e::Pos{1, 43}; })) << s.dump();
  s.send("BACK SOON");
  s.send(kF1);
  // Page 1: the block letters, black on green; the visitor box at frame 50.
  ASSERT_TRUE(s.wait_until([&] { return s.text(5, 25, 1) == "\u256C"; })) << s.dump();
  EXPECT_EQ(s.pc_attr(5, 25), 0x20);
  EXPECT_FALSE(s.cursor_visible());
  ASSERT_TRUE(s.wait_for_text(22, 24, " Press F1 to leave me a message. ", 10s)) << s.dump();
  EXPECT_EQ(s.pc_attr(22, 30), 0x5C);

  s.send(kF1);
  ASSERT_TRUE(s.wait_for_text(3, 31, "WHILE YOU WERE OUT")) << s.dump();
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_EQ(s.cursor(), (e2e::Pos{17, 24}));
  s.send("Ann");
  s.send(kF1);  // CALL ME
  s.send("\r555-1234");
  ASSERT_TRUE(s.wait_for_text(19, 24, "555-1234")) << s.dump();
  EXPECT_EQ(s.text(8, 34, 1), "\u221A");
  s.send("\x1b");
  // The sign comes back where it was and goes on.
  ASSERT_TRUE(s.wait_until([&] { return s.text(3, 31, 18) != "WHILE YOU WERE OUT"; })) << s.dump();
  EXPECT_EQ(s.text(5, 25, 1), "\u256C");

  s.send("q");  // no password: any key ends the sign
  ASSERT_TRUE(s.wait_until([&] { return e2e::doorsign_menu_shown(s); }, 10s)) << s.dump();
  s.send(kF2);
  ASSERT_TRUE(s.wait_for_text(21, 21, "SCREEN")) << s.dump();
  s.send("\r");
  ASSERT_TRUE(s.wait_for_text(0, 0, "MESSAGES")) << s.dump();
  EXPECT_EQ(s.text(2, 2, 22), "CALL Ann  AT 555-1234 ");
  EXPECT_EQ(s.text(24, 0, 18), "PgUp,PgDn - SCROLL");
  EXPECT_EQ(s.pc_attr(2, 2), 0x70);

  s.send("\x1b");
  ASSERT_TRUE(s.wait_until([&] { return e2e::doorsign_menu_shown(s); })) << s.dump();
  s.send("\x1b");  // a message is pending: the program asks first
  ASSERT_TRUE(s.wait_for_text(19, 7, "Messages pending.  Press Esc to")) << s.dump();
  s.send("\x1b");
  EXPECT_EQ(s.wait_exit(10s), 0) << s.dump();
}

}  // namespace
