// BACK LATER, BACK AT and BACK IN on the headless host: the diamond's path,
// the events of the 900-tick cycle, the pages, the visitor box, and the
// BACK IN countdown on the fake clock.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "doorsign/letters.h"
#include "doorsign/returnsigns.h"
#include "doorsign/signs.h"
#include "tests/doorsign/sign_fixture.h"

namespace {

using doorsign::kBackAt;
using doorsign::kBackIn;
using doorsign::kBackLater;
using doorsign::ReturnSign;
using doorsign::ScreenCell;
using signs_test::SignFixture;
namespace key = platform::key;

constexpr std::uint8_t kDiamond = 0x04;
// It is 31 characters long, the width box_row reads and the colour checks from column 25 cover, so
// a new wording needs those numbers changed too.
const std::string kLaterPrompt = "Press F1 to leave me a message.";

// The table checks single steps in the middle of each side and at the corners; the loop then
// follows a full round. Three corners are cut by a diagonal step, as from (24, 78) to (23, 79),
// while the bottom left corner is a stop of its own between (23, 0) and (24, 1).
TEST(DiamondPath, RunsRoundTheEdgeTurningThreeCornersWithoutStopping) {
  const struct {
    ScreenCell from, to;
  } cases[] = {
      {{24, 40}, {24, 41}}, {{24, 78}, {23, 79}}, {{12, 79}, {11, 79}}, {{1, 79}, {0, 78}},
      {{0, 40}, {0, 39}},   {{0, 1}, {1, 0}},     {{12, 0}, {13, 0}},   {{23, 0}, {24, 0}},
      {{24, 0}, {24, 1}},
  };
  for (const auto& c : cases) {
    const ScreenCell got = doorsign::next_diamond_cell(c.from);
    EXPECT_EQ(got, c.to) << c.from.row << "," << c.from.col << " went to " << got.row << "," << got.col;
  }
  // One round: 79 cells of the bottom row, 23 up, 78 along the top, 23 down.
  ScreenCell at{24, 40};
  // The loop tests at its end because the round starts on the cell where it finishes. The limit of
  // 1000 steps turns a path that misses (24, 40) into a failed count instead of an endless run.
  int steps = 0;
  do {
    at = doorsign::next_diamond_cell(at);
    ++steps;
    const bool on_edge = at.row == 0 || at.row == 24 || at.col == 0 || at.col == 79;
    ASSERT_TRUE(on_edge) << at.row << "," << at.col;
    ASSERT_FALSE(at == (ScreenCell{24, 79}) || at == (ScreenCell{0, 79}) || at == (ScreenCell{0, 0}));
  } while (!(at == ScreenCell{24, 40}) && steps < 1000);
  EXPECT_EQ(steps, 203);
}

// Up to second 45 the current minute is the start, from 46 on the next one, and the next one after
// 59 is 0: 0:45 gives 0, 0:46 gives 1 and 59:50 gives 0.
TEST(BackInCountdown, StartMinuteAndTheMinutesThatCount) {
  const struct {
    int minute, second, start;
  } starts[] = {{0, 0, 0}, {0, 45, 0}, {0, 46, 1}, {30, 59, 31}, {59, 10, 59}, {59, 50, 0}};
  for (const auto& c : starts) {
    platform::DateTime t;
    t.hour = 10;
    t.minute = c.minute;
    t.second = c.second;
    EXPECT_EQ(doorsign::countdown_start_minute(t), c.start) << c.minute << ":" << c.second;
  }
  // The start minute can lie ahead of the clock: at 10:00:50 it is 1 while the clock still says 0,
  // so 1 to 0 must not count as a minute gone. A smaller minute counts just for the turn of the
  // hour from 59 to 0; 58 to 0 does not.
  const struct {
    int last, now;
    bool moved;
  } moves[] = {{1, 1, false}, {1, 2, true}, {1, 0, false}, {59, 0, true}, {58, 0, false}, {0, 59, true}};
  for (const auto& c : moves) EXPECT_EQ(doorsign::minute_moved_on(c.last, c.now), c.moved) << c.last << "->" << c.now;
}

struct ReturnSignTest : SignFixture {
  // Characters of each digit's 4 by 4 cells, row by row: index 6 is row 1, column 2.
  std::uint8_t digit_cells[10][16];
  ReturnSignTest() {
    // The digit shapes as the font draws them, to read digits back.
    harness::TempDir scratch_dir;
    // The shapes are drawn on a host of their own, which goes away with the constructor, so the
    // screen under test stays untouched.
    harness::HeadlessHost scratch(scratch_dir.path());
    console::Console scratch_con(scratch);
    doorsign::DoorSign scratch_ds(scratch_con);
    for (int d = 0; d < 10; ++d) {
      // Clearing first keeps cells of the previous digit out of the next shape.
      scratch_con.CLEAR_WINDOW(0x07, 0, 0, 3, 3);
      doorsign::draw_digit(scratch_ds, 0, 0, static_cast<char>('0' + d));
      for (int i = 0; i < 16; ++i) digit_cells[d][i] = scratch.ch(i / 4, i % 4);
    }
  }
  // Compares characters and not colours. An empty place reads as a space, as before the 5 of " 5",
  // and a shape that matches no digit reads as '?', so a half-drawn digit shows up in the failed
  // comparison.
  char digit_at(int top, int left) const {
    bool blank = true;
    for (int i = 0; i < 16; ++i) blank = blank && host.ch(top + i / 4, left + i % 4) == ' ';
    if (blank) return ' ';
    for (int d = 0; d < 10; ++d) {
      bool same = true;
      for (int i = 0; i < 16; ++i) same = same && host.ch(top + i / 4, left + i % 4) == digit_cells[d][i];
      if (same) return static_cast<char>('0' + d);
    }
    return '?';
  }
  // BACK IN's two places of minutes in the time frame, which stands six
  // rows lower while the picture is slid down.
  std::string minutes_shown() const {
    // A place counts when both the frame's top edge and the word MINUTES four rows below it are
    // there. With the top at row 10 the digits start at row 12, with the top at 16 at row 18.
    for (int frame_top : {10, 16})
      if (host.ch(frame_top, 30) == 0xDF && host.text(frame_top + 4, 47, 7) == "MINUTES")
        return {digit_at(frame_top + 2, 33), digit_at(frame_top + 2, 39)};
    return "no frame";
  }
  void expect_cell(int row, int col, int ch, console::Attr a) const {
    if (ch >= 0) {
      EXPECT_EQ(host.ch(row, col), ch) << row << "," << col;
    }
    EXPECT_EQ(host.attr(row, col), a) << row << "," << col;
  }
  // The diamond runs on the edge; BACK AT builds its letters of the same
  // character.
  int diamonds_on_screen() const {
    int n = 0;
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) n += (r == 0 || r == 24 || c == 0 || c == 79) && host.ch(r, c) == kDiamond;
    return n;
  }
  // Gives idle_until a condition to poll. It compares seconds since midnight with "at or after",
  // so a clock that steps over the exact second still meets it; a wait across midnight would not
  // work.
  auto clock_reached(int hour, int minute, int second) {
    return [this, hour, minute, second] {
      const platform::DateTime t = host.now();
      return t.hour * 3600 + t.minute * 60 + t.second >= hour * 3600 + minute * 60 + second;
    };
  }
};

TEST_F(ReturnSignTest, DiamondStepsOverTheCellsWithoutTouchingTheirColours) {
  ReturnSign r(ds, kBackLater);
  r.start();
  // From column 40 of the bottom row, 38 ticks of one column each lead to column 78, the last stop
  // before the corner.
  for (int i = 0; i < 38; ++i) r.tick();
  EXPECT_EQ(r.diamond, (ScreenCell{24, 78}));
  expect_cell(24, 78, kDiamond, 0x1F);
  expect_cell(24, 77, 0xC5, 0x1F);
  r.tick();  // round the corner in one step
  expect_cell(23, 79, kDiamond, 0x1F);
  expect_cell(24, 78, 0xC5, 0x1F);
  expect_cell(24, 79, 0xC5, 0x1F);
  EXPECT_EQ(diamonds_on_screen(), 1) << host.dump();
}

// Ten steps a second, and between two steps the sign sleeps on the keyboard
// instead of passing a hundred times through its loop; a key still ends it.
TEST_F(ReturnSignTest, StepsTenTimesASecondSleepingBetweenThem) {
  ReturnSign r(ds, kBackLater);
  // The ten seconds pass on the fake clock, and the key then makes run() return.
  host.idle_ms(10'000).key('q');
  r.run();
  EXPECT_TRUE(host.script_done());
  // Ten seconds at ten steps each make 100; one either way allows for where the last step falls.
  EXPECT_NEAR(r.ticks, 100, 1);
  // This allows four calls to the host per step, 400 in all; a hundred passes per step would come
  // to about 10,000.
  EXPECT_LT(host.polls() + host.waits(), 4 * 100) << host.polls() << " polls, " << host.waits() << " waits";
}

// What a whole period of four cycles and the start of the next show, as a
// passer-by would notice it: labelled with the cycle (from 1) and the tick.
struct CycleCase {
  char accept;
  std::vector<std::string> events;
};

// GoogleTest finds this by the argument's namespace and uses it to name the case in a failure.
void PrintTo(const CycleCase& c, std::ostream* os) { *os << "accept " << c.accept; }

class ReturnSignCycle : public ReturnSignTest, public ::testing::WithParamInterface<CycleCase> {};

// The test runs the sign tick by tick, compares a few telltale cells with their state before the
// tick and writes each difference down as text. Comparing the whole list at the end catches an
// event that is missing, extra, early or out of order.
TEST_P(ReturnSignCycle, BoxFlashSlidesAndPageChangeComeOnTheirTicks) {
  // Sign numbers start at 1, the array at 0.
  ds.params.accept[kBackLater - 1] = GetParam().accept;
  ReturnSign r(ds, kBackLater);
  std::vector<std::string> events;
  int cycle = 1;
  // Set at the first white pause and cleared before each tick, so a flash that lasts over several
  // pauses is written down once.
  bool flashing = false;
  // The hook runs at the pauses inside tick(), where a flash can be seen; the checks after tick()
  // look at the finished screen. Both opposite corners and the middle must be white, so a partly
  // painted screen does not count.
  host.on_delay = [&](std::int64_t) {
    const bool all_white = host.attr(0, 0) == 0x70 && host.attr(24, 79) == 0x70 && host.attr(12, 40) == 0x70;
    if (all_white && !flashing) events.push_back("cycle " + std::to_string(cycle) + " tick " + std::to_string(r.ticks) + ": flash");
    flashing = flashing || all_white;
  };
  r.start();
  auto box_row = [&]() {
    for (int row : {21, 2})
      if (host.text(row, 25, 31) == kLaterPrompt) return row;
    return -1;
  };
  // The panel's top left corner stands in column 15 on the first page and in column 16 after a
  // page change, so both are tried; otherwise the page change would look like a slide.
  auto panel_row = [&]() {
    for (int row : {1, 7})
      if (host.ch(row, 15) == 0xDA || host.ch(row, 16) == 0xDA) return row;
    return -1;
  };
  int box = box_row(), panel = panel_row();
  std::uint8_t grid = host.ch(12, 5);
  ASSERT_EQ(box, -1);
  ASSERT_EQ(panel, 1);
  ASSERT_EQ(grid, 0xC5);
  // Four whole cycles of 900 ticks pass, then the loop goes one tick beyond the page change at
  // tick 600 of the fifth.
  while (!(cycle == 5 && r.ticks == 601)) {
    const int old_box = box;
    flashing = false;
    r.tick();
    // The last tick of a cycle sets ticks back to 0. The cycle number goes up at the bottom of the
    // loop, after the events are labelled, so a slide on that tick still belongs to the cycle that
    // ended.
    const std::string at = r.ticks == 0 ? "end of cycle " + std::to_string(cycle)
                                        : "cycle " + std::to_string(cycle) + " tick " + std::to_string(r.ticks);
    if (const int b = box_row(); b != box) {
      events.push_back(at + (b == 21 ? ": box at the bottom" : b == 2 ? ": box at the top" : ": box gone"));
      box = b;
      if (b == -1) {
        // Nothing of the box or its shadow is left.
        const int top = old_box - 1;
        // A prompt on row 21 means rows 20 to 23, one on row 2 means rows 1 to 4: three rows of
        // box and one of shadow. The grid is still 0xC5 at each removal, because the run stops
        // before the box of cycle 5 goes.
        for (int row = top; row <= top + 3; ++row)
          for (int col = 21; col <= 57; ++col) {
            ASSERT_EQ(host.ch(row, col), 0xC5) << row << "," << col << "\n" << host.dump();
            ASSERT_EQ(host.attr(row, col), 0x1F) << row << "," << col << "\n" << host.dump();
          }
      }
    }
    if (const int p = panel_row(); p != panel) {
      events.push_back(at + (p == 7 ? ": slid down" : ": slid up"));
      panel = p;
    }
    if (host.ch(12, 5) != grid) {
      grid = host.ch(12, 5);
      events.push_back(at + ": page on " + (grid == 0xCE ? "CE" : "C5"));
    }
    if (r.ticks == 0) ++cycle;
  }
  EXPECT_EQ(events, GetParam().events);
  EXPECT_EQ(r.grid, 0xCE);
  EXPECT_EQ(diamonds_on_screen(), 1) << host.dump();
}

// The two cases differ just in the box; flash, slides and page change come either way. The slid
// panel covers rows 7 to 22, where a box at the bottom would overlap it, so in cycles 3 and 4 the
// box is at the top.
INSTANTIATE_TEST_SUITE_P(
    BackLater, ReturnSignCycle,
    ::testing::Values(CycleCase{'Y',
                                {"cycle 1 tick 150: box at the bottom", "cycle 1 tick 850: box gone",
                                 "cycle 2 tick 150: box at the bottom", "cycle 2 tick 700: flash",
                                 "cycle 2 tick 850: box gone", "end of cycle 2: slid down",
                                 "cycle 3 tick 150: box at the top", "cycle 3 tick 850: box gone",
                                 "cycle 4 tick 150: box at the top", "cycle 4 tick 700: flash",
                                 "cycle 4 tick 850: box gone", "end of cycle 4: slid up",
                                 "cycle 5 tick 150: box at the bottom", "cycle 5 tick 600: page on CE"}},
                      CycleCase{'N',
                                {"cycle 2 tick 700: flash", "end of cycle 2: slid down", "cycle 4 tick 700: flash",
                                 "end of cycle 4: slid up", "cycle 5 tick 600: page on CE"}}),
    [](const auto& param_info) { return std::string(param_info.param.accept == 'Y' ? "Accepting" : "NotAccepting"); });

TEST_F(ReturnSignTest, PromptColoursCycleSkippingMagentaOnMagenta) {
  ReturnSign r(ds, kBackAt);
  r.start();
  // Setting ticks by hand skips the wait, but tick 150 must really run: it puts up the box whose
  // prompt is recoloured later.
  r.ticks = 149;
  r.tick();
  r.ticks = 551;
  std::vector<int> seen;
  for (int i = 0; i < 7; ++i) {
    r.tick();
    seen.push_back(host.attr(21, 25));
    EXPECT_TRUE(host.attrs_are(21, 25, 31, static_cast<console::Attr>(seen.back())));
  }
  // The low digit goes through A, B, C, E and F and starts again; D would be light magenta on the
  // magenta background.
  EXPECT_EQ(seen, (std::vector<int>{0x5B, 0x5C, 0x5E, 0x5F, 0x5A, 0x5B, 0x5C}));
  // The blanks on either side of the prompt keep 0x5E, so the recolouring stays within its 31
  // characters.
  EXPECT_EQ(host.attr(21, 24), 0x5E);
  EXPECT_EQ(host.attr(21, 56), 0x5E);
  EXPECT_EQ(host.text(21, 24, 33), " Press F1 to leave me a message. ");
}

// Cells of a page: character (-1 for any) and attribute.
struct PageCell {
  int row, col, ch;
  console::Attr attr;
};
struct PageCase {
  // It becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  int sign;
  bool color;
  bool later;  // after a page change
  std::vector<PageCell> cells;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class ReturnSignPage : public ReturnSignTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(ReturnSignPage, StandsCellForCell) {
  const PageCase& c = GetParam();
  ds.color = c.color;
  ds.answers.return_time = " 9:45";
  ds.answers.minutes = "15";
  ReturnSign r(ds, c.sign);
  r.start();
  if (c.later) {
    // Differs from the 15 minutes answered, so the new page shows whether it is drawn from what
    // remains: 12 and not 15.
    if (c.sign == kBackIn) r.remaining_minutes = 12;
    // Tick 600 passes without a page change in the first four cycles, so the change has to be
    // armed before ticks is set just short of it.
    r.page_change_armed = true;
    r.ticks = 599;
    r.tick();
  }
  SCOPED_TRACE(host.dump());
  for (const PageCell& p : c.cells) expect_cell(p.row, p.col, p.ch, p.attr);
  EXPECT_EQ(ds.letters.attr, 0x4F);
  EXPECT_TRUE(host.screen().shape.hidden());
}

// BACK LATER's panel runs from column 15 to 64 at first and from 16 to 63 after the change.
// Without colour its first page leaves the shadow words out, so (4, 23) is a plain space in the
// panel's colour, but the later page has them in monochrome too, at (4, 22).
INSTANTIATE_TEST_SUITE_P(
    Pages, ReturnSignPage,
    ::testing::Values(
        PageCase{"BackLaterFirstColour", kBackLater, true, false,
                 {{0, 0, 0xC5, 0x1F}, {24, 79, 0xC5, 0x1F}, {2, 13, 0xC5, 0x07}, {17, 61, 0xC5, 0x07},
                  {1, 15, 0xDA, 0x1E}, {16, 64, 0xD9, 0x1E}, {2, 16, ' ', 0x1E},
                  {4, 23, 0xB1, 0x10}, {15, 19, 0xB1, 0x10},  // shadow words B and L
                  {3, 24, 219, 0x1E}, {10, 20, 219, 0x1E}, {14, 25, 219, 0x1E},
                  {21, 25, 0xC5, 0x1F}}},  // no visitor box yet
        PageCase{"BackLaterFirstMonochrome", kBackLater, false, false,
                 {{4, 23, ' ', 0x1E}, {15, 19, ' ', 0x1E}, {3, 24, 219, 0x1E}, {1, 15, 0xDA, 0x1E}}},
        PageCase{"BackLaterLaterMonochrome", kBackLater, false, true,
                 {{0, 0, 0xCE, 0x1F}, {1, 15, 0xCE, 0x1F}, {1, 16, 0xDA, 0x1E}, {16, 63, 0xD9, 0x1E},
                  {2, 14, 0xCE, 0x07}, {17, 60, 0xCE, 0x07}, {17, 61, 0xCE, 0x1F},
                  {4, 22, 0xB1, 0x10}, {15, 18, 0xB1, 0x10}, {3, 24, 219, 0x1E},
                  {21, 25, 'P', 0x5E}, {20, 24, ' ', 0x5E}, {22, 56, ' ', 0x5E}, {23, 22, 0xCE, 0x07}}},
        PageCase{"BackAtFirst", kBackAt, true, false,
                 {{1, 10, 0xDA, 0x1E}, {2, 8, 0xC5, 0x07}, {5, 11, 0xB1, 0x10}, {4, 13, 4, 0x1E},
                  {11, 27, 0xC4, 0x07}, {18, 26, 0xC5, 0x07}, {18, 56, 0xC5, 0x07},
                  {10, 29, 0xDB, 0xCF}, {10, 30, 0xDF, 0xCF}, {17, 30, 0xDC, 0xCF}, {17, 59, 0xDB, 0xCF},
                  {12, 32, ' ', 0x4F},                        // 9:45 leaves the first place empty
                  {12, 38, 0xDC, 0x4F}, {13, 41, 0xDB, 0x4F},  // 9
                  {12, 47, 0xDB, 0x4F}, {12, 53, 0xDB, 0x4F},  // 4 and 5
                  {13, 44, 0xFE, 0x4F}, {14, 44, 0xFE, 0x4F}}},
        PageCase{"BackInFirst", kBackIn, true, false,
                 {{4, 13, 219, 0x1E}, {12, 34, 0xDF, 0x4F}, {12, 35, 0xDB, 0x4F},  // 1
                  {12, 39, 0xDB, 0x4F}, {12, 40, 0xDF, 0x4F},                      // 5
                  {14, 47, 'M', 0x4F}, {14, 53, 'S', 0x4F}}},
        PageCase{"BackInLater", kBackIn, true, true,
                 {{0, 0, 0xCE, 0x1F}, {1, 10, 0xDA, 0x1E}, {12, 34, 0xDF, 0x4F},  // 1 of 12
                  {12, 39, 0xDC, 0x4F}, {13, 42, 0xDB, 0x4F}, {14, 47, 'M', 0x4F},  // 2
                  {21, 24, ' ', 0x5E}, {21, 25, 'P', 0x5E}}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The looks come at half past each minute, well away from the change. Counting from minute 1,
// 10:01:30 still shows 5, 10:02:30 shows 4 and 10:04:30 shows 2, where it stays. By 10:09:30 the
// page has changed: four cycles of 90 seconds and 60 more end at about 10:07:50.
TEST_F(ReturnSignTest, BackInCountsDownToTwoAndStays) {
  host.set_time(2026, 12, 22, 10, 0, 50);  // past 45 seconds: minute 1 is the start
  h().keys("5").key(key::F(1));
  // Filled while SHOW_SIGN plays the script; the lines before that call just queue keys, waits and
  // checks.
  std::vector<std::string> seen;
  for (const auto& [minute, second] : std::vector<std::pair<int, int>>{{1, 30}, {2, 30}, {3, 30}, {4, 30}, {6, 30}})
    h().idle_until(clock_reached(10, minute, second)).check([&] { seen.push_back(minutes_shown()); });
  // Past the page change the new page shows what is left.
  h().idle_until(clock_reached(10, 9, 30)).check([&] {
    seen.push_back(minutes_shown());
    EXPECT_EQ(host.ch(20, 2), 0xCE) << host.dump();
  });
  // Without a last key the sign would go on and SHOW_SIGN would not return.
  h().key('x');
  doorsign::SHOW_SIGN(ds, kBackIn);
  expect_script_used();
  EXPECT_EQ(seen, (std::vector<std::string>{" 5", " 4", " 3", " 2", " 2", " 2"}));
}

class ReturnSignVisitor : public ReturnSignTest, public ::testing::WithParamInterface<char> {};

TEST_P(ReturnSignVisitor, FormOpensOnlyWhenAcceptingAndTakesTheDiamondOff) {
  const bool accepting = GetParam() == 'Y';
  ds.params.accept[kBackAt - 1] = GetParam();
  h().keys("945").key(key::F(1));
  h().idle_ms(6000).check([&] {
    EXPECT_EQ(diamonds_on_screen(), 1) << host.dump();
    EXPECT_EQ(host.ch(12, 53), 0xDB);  // the 5 of 9:45
  });
  h().key(key::F(1)).check([&] {
    SCOPED_TRACE(host.dump());
    // Compared with accepting, one line covers both cases: the form must be there for 'Y' and
    // absent for 'N'.
    EXPECT_EQ(host.text(3, 31, 18) == "WHILE YOU WERE OUT", accepting);
    EXPECT_EQ(diamonds_on_screen(), accepting ? 0 : 1);
  });
  // Esc is sent just when there is a form to close. With none open it would reach the sign and end
  // it, leaving the rest of the script unused.
  if (accepting) h().key(key::Esc);
  h().check([&] {
    EXPECT_EQ(host.ch(1, 10), 0xDA) << host.dump();
    EXPECT_NE(host.text(3, 31, 18), "WHILE YOU WERE OUT");
  });
  h().key('x');
  doorsign::SHOW_SIGN(ds, kBackAt);
  expect_script_used();
  // Leaving the form with Esc still counts as a message.
  EXPECT_EQ(ds.messages.count, accepting ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(BackAt, ReturnSignVisitor, ::testing::Values('Y', 'N'),
                         [](const auto& param_info) { return std::string(param_info.param == 'Y' ? "Accepting" : "NotAccepting"); });

}  // namespace
