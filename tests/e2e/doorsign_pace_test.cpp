// The built door sign's pace in a real pseudo-terminal: every step of the
// menu's spinner reaches the terminal, and keys typed while the window is
// too small wait for the screen.
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "tests/e2e/doorsign_session.h"

namespace {

using namespace std::chrono_literals;

// The spinner's glyphs in their order, as the terminal receives them.
const std::vector<std::string> kSpinner = {"\u2502", "/", "\u2500", "\\"};

// The spinner glyphs in these bytes, in order, a repeat (its second cell) taken once.
std::vector<int> spinner_steps(const std::string& bytes) {
  std::vector<int> steps;
  for (std::size_t at = 0; at < bytes.size();) {
    int found = -1;
    for (int g = 0; g < 4 && found < 0; ++g)
      if (bytes.compare(at, kSpinner[static_cast<size_t>(g)].size(), kSpinner[static_cast<size_t>(g)]) == 0)
        found = g;
    if (found < 0) {
      ++at;
      continue;
    }
    if (steps.empty() || steps.back() != found) steps.push_back(found);
    at += kSpinner[static_cast<size_t>(found)].size();
  }
  return steps;
}

TEST(DoorSignPaceE2E, TheMenuSpinnerShowsEachOfItsGlyphsInTurn) {
  harness::TempDir home;
  e2e::PtySession s({DOORSIGN_PATH}, e2e::doorsign_options(home));
  ASSERT_TRUE(s.wait_until([&] { return e2e::doorsign_menu_shown(s); }, 10s)) << s.dump();
  s.pump(200ms);  // the menu is drawn; from now on only the spinner moves
  const std::size_t mark = s.transcript().size();
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < 100ms) s.pump(5ms);
  const std::vector<int> steps = spinner_steps(s.transcript().substr(mark));
  // All four within 100 ms (a step every 10 ms), none left out.
  int distinct = 0;
  for (int g = 0; g < 4; ++g) distinct += std::count(steps.begin(), steps.end(), g) > 0;
  EXPECT_EQ(distinct, 4);
  for (std::size_t i = 1; i < steps.size(); ++i)
    EXPECT_EQ(steps[i], (steps[i - 1] + 1) % 4) << "step " << i << " skipped a glyph";
  s.send("\x1b");
  EXPECT_EQ(s.wait_exit(10s), 0);
}

TEST(DoorSignPaceE2E, KeysTypedWhileTheWindowIsTooSmallWaitForTheScreen) {
  harness::TempDir home;
  e2e::PtySession s({DOORSIGN_PATH}, e2e::doorsign_options(home));
  ASSERT_TRUE(s.wait_until([&] { return e2e::doorsign_menu_shown(s); }, 10s)) << s.dump();
  s.resize(20, 70);
  ASSERT_TRUE(s.wait_for_text(0, 0, "Needs 80 columns and 25 rows;")) << s.dump();
  EXPECT_EQ(s.text(1, 0, 24), "this window has 70 x 20.");
  EXPECT_EQ(s.text(4, 0, 25), "If it cannot grow, Ctrl-C");
  // The sign dialog's key, then Esc: neither may act on the screen no one sees.
  s.send("6");
  s.pump(500ms);
  EXPECT_EQ(s.text(0, 0, 29), "Needs 80 columns and 25 rows;") << s.dump();
  s.resize(25, 80);
  // Now the key acts: the dialog of PAGE ME opens on the screen as it comes back.
  ASSERT_TRUE(s.wait_for_text(24, 0, "F1 - DISPLAY THE MESSAGE")) << s.dump();
  s.send("\x1b");
  ASSERT_TRUE(s.wait_until([&] { return e2e::doorsign_menu_shown(s); }, 10s)) << s.dump();

  // A window that cannot grow: Ctrl-C leaves, and the terminal is itself again.
  s.resize(24, 80);
  ASSERT_TRUE(s.wait_for_text(0, 0, "Needs 80 columns and 25 rows;")) << s.dump();
  s.send("\x03");
  EXPECT_EQ(s.wait_exit(10s), 128 + SIGINT);
  EXPECT_FALSE(s.alt_screen());
}

}  // namespace
