// The pseudo-terminal driver, checked with the shell as the program.
#include "tests/e2e/pty_session.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace e2e {
namespace {

PtySession shell(const std::string& script, PtyOptions options = {}) {
  return PtySession({"sh", "-c", script}, std::move(options));
}

TEST(PtySession, ReadsTextColoursAndCursorBack) {
  PtySession s = shell(
      "printf '\\033[2;5H\\033[31;44mred\\033[0m \\033[93mbright\\033[0m "
      "\\033[38;2;170;85;0;48;2;0;170;170mbrown\\033[0m \\033[1;4;5;7mx\\033[0m"
      "\\342\\225\\224\\033[6;10H\\033[?25l\\033[3 q'; read x");
  ASSERT_TRUE(s.wait_for_text(1, 4, "red bright brown x╔")) << s.dump();
  // Text can show before the escapes behind it are handled. The cursor is hidden after its move to
  // 6;10, so this wait covers the position checked below too.
  ASSERT_TRUE(s.wait_until([&] { return !s.cursor_visible(); })) << s.dump();

  // Colours are expected in PC order, blue 1 and red 4, where ANSI has them the other way round:
  // codes 31 and 44 become 4 and 1.
  struct Expect {
    int col, fg, bg;
  } cells[] = {
      {4, 4, 1},     // ANSI red on blue: PC red on blue
      {8, 14, -1},   // bright yellow foreground, default background
      {15, 6, 3},    // 24-bit VGA brown on cyan
      {21, -1, -1},  // defaults
  };
  for (const Expect& e : cells) {
    const Cell c = s.cell(1, e.col);
    EXPECT_EQ(c.fg, e.fg) << "col " << e.col;
    EXPECT_EQ(c.bg, e.bg) << "col " << e.col;
  }
  // Background in the high four bits, foreground in the low: 1 * 16 + 4 = 0x14.
  EXPECT_EQ(s.pc_attr(1, 4), 0x14);
  EXPECT_EQ(s.pc_attr(1, 8), -1);
  EXPECT_EQ(s.cell(1, 15).fg_rgb, (Rgb{0xAA, 0x55, 0x00}));
  EXPECT_EQ(s.cell(1, 4).fg_rgb, (Rgb{0xAA, 0x00, 0x00}));  // the palette is VGA's

  const Cell x = s.cell(1, 21);
  EXPECT_TRUE(x.bold && x.underline && x.blink && x.reverse);
  EXPECT_EQ(s.cell(1, 22).ch, U'╔');
  EXPECT_EQ(s.row_text(1).size(), 80u + 2);  // one three-byte glyph among 80 cells
  EXPECT_EQ(s.cursor(), (Pos{5, 9}));
  EXPECT_EQ(s.cursor_shape(), CursorShape::Underline);
  EXPECT_NE(s.transcript().find("\033[31;44m"), std::string::npos);
}

TEST(PtySession, WindowSizeIsSetAndChanges) {
  PtySession s = shell("stty size; read x; stty size; read y", {.rows = 24, .cols = 80});
  // Without this wait the resize could overtake the first stty, which would then print the new
  // size.
  ASSERT_TRUE(s.wait_for_text(0, 0, "24 80")) << s.dump();
  s.resize(30, 100);
  s.send("\r");
  ASSERT_TRUE(s.wait_for_text(2, 0, "30 100")) << s.dump();
  EXPECT_EQ(s.rows(), 30);
  EXPECT_EQ(s.row_text(29).size(), 100u);
}

TEST(PtySession, EnvironmentIsTheTestsWithOverrides) {
  setenv("NO_COLOR", "1", 1);
  setenv("SUITE_PTY_GONE", "1", 1);
  PtySession s = shell("printf '[%s|%s|%s|%s]' \"$TERM\" \"$NO_COLOR\" \"$SUITE_PTY_X\" \"$SUITE_PTY_GONE\"; read x",
                       {.env = {{"SUITE_PTY_X", "hello"}}, .unset_env = {"SUITE_PTY_GONE"}});
  // Cleared before the assertion, which returns from the test on failure and would leave both set
  // for later tests.
  unsetenv("NO_COLOR");
  unsetenv("SUITE_PTY_GONE");
  ASSERT_TRUE(s.wait_for_text(0, 0, "[xterm-256color||hello|]")) << s.dump();
}

// A program that asks the terminal where the cursor is gets an answer.
TEST(PtySession, AnswersTerminalQueries) {
  // Raw mode delivers the reply although it has no line end. dd takes exactly its six bytes, ESC [
  // 3 ; 7 R, and tr makes the ESC a visible E.
  PtySession s = shell("stty raw -echo; printf '\\033[3;7H\\033[6n'; r=$(dd bs=6 count=1 2>/dev/null); "
                       "printf '\\033[10;1H<%s>' \"$(printf '%s' \"$r\" | tr '\\033' E)\"; read x");
  ASSERT_TRUE(s.wait_for_text(9, 0, "<E[3;7R>")) << s.dump();
}

TEST(PtySession, ExitStatus) {
  // A death by signal is expected as 128 plus its number, so SIGTERM (15) gives 143.
  struct Case {
    std::vector<std::string> argv;
    int signal;
    int status;
  } cases[] = {
      {{"sh", "-c", "exit 3"}, 0, 3},
      {{"sleep", "30"}, SIGTERM, 128 + SIGTERM},
      {{"/nonexistent/program"}, 0, 127},
  };
  for (const Case& c : cases) {
    PtySession s(c.argv);
    if (c.signal) s.kill(c.signal);
    EXPECT_EQ(s.wait_exit(), std::optional<int>(c.status)) << c.argv[0] << "\n" << s.dump();
  }
}

TEST(PtySession, OutputWrittenJustBeforeExitIsRead) {
  PtySession s = shell("printf 'last words'");
  // The script does not pause and text() is not preceded by a screen wait, so wait_exit must have
  // taken in the last output.
  ASSERT_EQ(s.wait_exit(), std::optional<int>(0));
  EXPECT_EQ(s.text(0, 0, 10), "last words") << s.dump();
}

}  // namespace
}  // namespace e2e
