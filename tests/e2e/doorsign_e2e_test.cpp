// The built door sign in a real pseudo-terminal, read back as a person sees it.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "tests/e2e/doorsign_session.h"

namespace {

using namespace std::chrono_literals;

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct DoorSignE2E : ::testing::Test {
  harness::TempDir home;
  e2e::PtyOptions options(int rows = 25) { return e2e::doorsign_options(home, rows); }
  // The key line alone: it is drawn before the opening wipe, so signals can
  // arrive while the menu is still being drawn.
  static bool menu_shown(const e2e::PtySession& s) { return s.text(24, 70, 10) == "Esc - EXIT"; }
};

TEST_F(DoorSignE2E, MenuInColourThenPasswordThenEscWritesTheSettings) {
  e2e::PtySession s({DOORSIGN_PATH}, options());
  ASSERT_TRUE(s.wait_until([&] { return menu_shown(s) && s.text(7, 51, 19) == "BACK LATER      - 1"; })) << s.dump();
  ASSERT_TRUE(s.wait_for_text(19, 9, "You may adjust the animation")) << s.dump();
  // A frame may be read half-way: wait for the key line's colour too.
  ASSERT_TRUE(s.wait_until([&] { return s.pc_attr(24, 0) == 0x0C; })) << s.dump();
  EXPECT_EQ(s.text(24, 0, 13), "F1 - PASSWORD");
  EXPECT_EQ(s.pc_attr(7, 51), 0x4E);  // yellow on red
  EXPECT_EQ(s.cell(7, 51).fg_rgb, (e2e::Rgb{0xFF, 0xFF, 0x55}));
  EXPECT_EQ(s.pc_attr(7, 12), 0x1E);
  EXPECT_EQ(s.pc_attr(2, 2), 0x1F);
  EXPECT_EQ(s.text(2, 2, 1), "\u2591");      // the shade, shown as Unicode
  EXPECT_EQ(s.text(0, 0, 1), "\u2584");
  EXPECT_FALSE(s.cursor_visible());
  EXPECT_TRUE(s.alt_screen());

  s.send("\x1bOP");  // F1
  ASSERT_TRUE(s.wait_for_text(16, 4, "PASSWORD: ")) << s.dump();
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_EQ(s.cursor(), (e2e::Pos{16, 14}));
  s.send("lunch\r");
  ASSERT_TRUE(s.wait_until([&] { return s.text(16, 4, 10) != "PASSWORD: "; })) << s.dump();
  s.send("\x1b[B");  // Down: one step slower
  s.send("\x1b");
  ASSERT_EQ(s.wait_exit(10s), 0) << s.dump();
  EXPECT_FALSE(s.alt_screen());
  const std::string prm = slurp(home.path() / "DS.PRM");
  EXPECT_EQ(prm.substr(0, 67),
            "THIS IS THE PARAMETER FILE FOR DOORSIGN\r\nLPT1\r\nLUNCH    \r\n0.1\r\nY219");
}

TEST_F(DoorSignE2E, SmallTerminalIsToldTheSizeAndTheMenuComesWhenItGrows) {
  e2e::PtySession s({DOORSIGN_PATH}, options(24));
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(0).find("80 columns and 25 rows") != std::string::npos; }))
      << s.dump();
  s.resize(25, 80);
  ASSERT_TRUE(s.wait_until([&] { return menu_shown(s); }, 10s)) << s.dump();
  s.send("\x1b");
  EXPECT_EQ(s.wait_exit(10s), 0);
}

// Here the door sign leads its own session: no shell could bring it back, so
// a stop request leaves it running on its screen (the stop with a shell's job
// control is in signals_e2e_test).
TEST_F(DoorSignE2E, StoppedAndContinuedItSetsTheTerminalUpAgainAndRepaints) {
  e2e::PtySession s({DOORSIGN_PATH}, options());
  ASSERT_TRUE(s.wait_until([&] { return menu_shown(s) && s.text(7, 51, 10) == "BACK LATER"; }, 10s)) << s.dump();
  ::kill(s.pid(), SIGTSTP);
  ::kill(s.pid(), SIGCONT);
  ASSERT_TRUE(s.wait_until([&] { return s.alt_screen() && s.text(7, 51, 10) == "BACK LATER"; })) << s.dump();
  s.send("\x0c");  // Ctrl-L repaints and is no key
  s.send("\x1b");
  EXPECT_EQ(s.wait_exit(10s), 0);
}

// The terminal settings and the normal screen come back on every way out.
// Run under sh -c: an interactive bash would repair the terminal itself.
class TerminalRestored : public DoorSignE2E, public ::testing::WithParamInterface<int> {};

TEST_P(TerminalRestored, AfterExitOrSignal) {
  const int sig = GetParam();
  const std::string script = "stty -g > before; '" + std::string(DOORSIGN_PATH) +
                             "'; echo $? > status; stty -g > after; echo FINISHED; sleep 5";
  e2e::PtySession s({"/bin/sh", "-c", script}, options());
  ASSERT_TRUE(s.wait_until([&] { return menu_shown(s); }, 10s)) << s.dump();
  if (sig == 0) {
    s.send("\x1b");
  } else {
    // The door sign is the shell's child.
    std::ifstream children("/proc/" + std::to_string(s.pid()) + "/task/" + std::to_string(s.pid()) + "/children");
    pid_t child = 0;
    children >> child;
    ASSERT_GT(child, 0);
    ::kill(child, sig);
  }
  ASSERT_TRUE(s.wait_until([&] { return s.transcript().find("FINISHED") != std::string::npos; }, 10s))
      << s.dump();
  EXPECT_FALSE(s.alt_screen());
  EXPECT_TRUE(s.cursor_visible());
  const std::string before = slurp(home.path() / "before"), after = slurp(home.path() / "after");
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before, after);
  const int status = std::stoi(slurp(home.path() / "status"));
  EXPECT_EQ(status, sig == 0 ? 0 : 128 + sig);
  s.kill(SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, TerminalRestored, ::testing::Values(0, SIGTERM, SIGHUP, SIGINT, SIGSEGV, SIGABRT),
                         [](const ::testing::TestParamInfo<int>& param_info) {
                           return param_info.param == 0 ? std::string("Esc")
                                                        : std::string(sigabbrev_np(param_info.param));
                         });

}  // namespace
