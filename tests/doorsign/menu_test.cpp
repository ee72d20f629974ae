/*
 * Drives the sign program's menu from scripted keys on a headless host and compares the resulting
 * screen cells, settings file and delays with exact expectations. Keys, idle times and checks are
 * queued first; nothing is examined until the program runs and takes them in order, so each check
 * sees the screen as it stands at its place in the script. Tests that cover several starts share
 * one temporary directory, where DS.PRM carries the settings from one run to the next. The plain
 * tests of the speed offset and the calibration call their functions directly, without a host.
 */
#include <limits>
#include <gtest/gtest.h>

#include <cmath>

#include "doorsign/common.h"
#include "doorsign/menu.h"
#include "doorsign/paramfile.h"
#include "tests/harness/headless_host.h"

namespace {

using harness::HeadlessHost;
namespace key = platform::key;

// The members are initialised in declaration order and each needs the one before it: settings take
// the directory, the host takes both, the console takes the host. Reordering them would use a
// member before it exists.
struct DoorSignTest : ::testing::Test {
  harness::TempDir dir;
  platform::Settings settings = harness::headless_settings(dir.path());
  std::unique_ptr<HeadlessHost> host = std::make_unique<HeadlessHost>(dir.path(), settings);
  std::unique_ptr<console::Console> con = std::make_unique<console::Console>(*host);

  // Simulates a new start: host and console are replaced but the directory stays, so the next run
  // reads what the last one wrote. Script keys only after this call, because the old host goes
  // together with its script. Monochrome falls back to false unless it is asked for again.
  void restart(bool monochrome = false) {
    settings.monochrome = monochrome;
    host = std::make_unique<HeadlessHost>(dir.path(), settings);
    con = std::make_unique<console::Console>(*host);
  }
  HeadlessHost& h() { return *host; }
  // Runs the program with the keys scripted so far; it must end by itself.
  void run() {
    // Returns only when the scripted keys leave the menu, so a script has to finish with the Esc
    // that does so.
    doorsign::run_doorsign(*con);
    EXPECT_TRUE(h().script_done());
  }
  std::string file() { return dir.read("DS.PRM"); }
};

// Only the two base attributes differ between colour and monochrome; the title is expected at
// panel - 1 and the selection line at menu + 1. In colour 0x1F gives 0x1E and 0x4E gives 0x4F.
void expect_menu(const HeadlessHost& h, console::Attr panel, console::Attr menu) {
  SCOPED_TRACE(h.dump());
  // Key line.
  EXPECT_EQ(h.text(24, 0, 44), "F1 - PASSWORD    F2 - MESSAGES    F3 - BATCH");
  EXPECT_EQ(h.text(24, 50, 10), "\x18\x19 - SPEED");
  EXPECT_EQ(h.text(24, 70, 10), "Esc - EXIT");
  EXPECT_TRUE(h.attrs_are(24, 0, 80, 0x0C));
  // Thick frame.
  EXPECT_EQ(h.text(0, 0, 80), std::string(80, '\xDC'));
  EXPECT_EQ(h.text(23, 0, 80), std::string(80, '\xDF'));
  EXPECT_TRUE(h.attrs_are(0, 0, 80, 0x0E) && h.attrs_are(23, 0, 80, 0x0E));
  for (int r = 1; r <= 22; ++r) {
    EXPECT_EQ(h.ch(r, 0), 0xDB);
    EXPECT_EQ(h.ch(r, 79), 0xDB);
    EXPECT_EQ(h.attr(r, 79), 0x0E);
  }
  // Shaded background in the panel colour, shadows in 0x07 over the shade.
  EXPECT_EQ(h.ch(2, 2), 0xB0);
  EXPECT_EQ(h.attr(2, 2), panel);
  EXPECT_EQ(h.ch(15, 3), 0xB0);
  // Each shadow lies one row below its panel and two columns to the left. The title panel covers
  // columns 5 to 34 and ends on row 14, so its shadow fills columns 3 to 32 of row 15; the menu
  // panel's fills 46 to 70 of row 20.
  EXPECT_EQ(h.attr(15, 3), 0x07);
  EXPECT_EQ(h.attr(15, 32), 0x07);
  EXPECT_EQ(h.attr(15, 33), panel);
  EXPECT_EQ(h.attr(20, 46), 0x07);
  EXPECT_EQ(h.attr(20, 70), 0x07);
  EXPECT_EQ(h.attr(20, 71), panel);
  // Title panel.
  EXPECT_EQ(h.text(5, 5, 30), "\xDA" + std::string(28, '\xC4') + "\xBF");
  EXPECT_EQ(h.text(14, 5, 30), "\xC0" + std::string(28, '\xC4') + "\xD9");
  EXPECT_EQ(h.text(7, 12, 8), "DOORSIGN");
  EXPECT_TRUE(h.attrs_are(7, 12, 14, static_cast<console::Attr>(panel - 1)));
  EXPECT_EQ(h.attr(7, 11), panel);
  EXPECT_EQ(h.attr(7, 26), panel);
  EXPECT_EQ(h.text(8, 13, 12), " " + std::string(10, '\xCD') + " ");
  // The spinner may be in any of its four shapes when the check runs, so only membership is
  // tested; the next line requires both spinners to be in step.
  EXPECT_NE(std::string("\xB3/\xC4\\").find(static_cast<char>(h.ch(7, 9))), std::string::npos);
  EXPECT_EQ(h.ch(7, 9), h.ch(7, 28));
  // Menu panel.
  EXPECT_EQ(h.text(5, 48, 25), "\xDA" + std::string(23, '\xC4') + "\xBF");
  EXPECT_EQ(h.text(19, 48, 25), "\xC0" + std::string(23, '\xC4') + "\xD9");
  const char* items[] = {"BACK LATER      - 1", "BACK AT         - 2", "BACK IN         - 3",
                         "OUT TO LUNCH    - 4", "CALL ME AT      - 5", "PAGE ME         - 6",
                         "WAIT HERE       - 7", "DO NOT USE      - 8", "NOT IN TODAY    - 9"};
  // An item is 19 characters; two blanks on each side fill the 23 columns inside the frame, so the
  // whole row takes the menu attribute.
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(h.text(7 + i, 49, 23), "  " + std::string(items[i]) + "  ");
    EXPECT_TRUE(h.attrs_are(7 + i, 49, 23, menu));
  }
  EXPECT_EQ(h.text(17, 52, 15), "Your Selection?");
  EXPECT_TRUE(h.attrs_are(17, 52, 16, static_cast<console::Attr>(menu + 1)));
  EXPECT_EQ(h.ch(17, 68), '_');
  EXPECT_EQ(h.attr(17, 68), 0xCF);
  EXPECT_TRUE(h.attrs_are(17, 69, 2, static_cast<console::Attr>(menu + 1)));
  EXPECT_EQ(h.attr(17, 71), menu);
  // The hardware cursor stays hidden because the '_' cell above, with the blink bit set in 0xCF,
  // takes its place.
  EXPECT_TRUE(h.screen().shape.hidden());
}

TEST_F(DoorSignTest, FirstStartShowsTheMenuWithTheSpeedHintAndWritesDefaults) {
  h().idle_ms(30).check([&] {
    expect_menu(h(), 0x1F, 0x4E);
    EXPECT_EQ(h().text(19, 9, 28), "You may adjust the animation");
    EXPECT_EQ(h().text(20, 9, 23), "speed with the \x18\x19 keys.");
    EXPECT_TRUE(h().attrs_are(18, 7, 32, 0x0F));
    EXPECT_EQ(h().ch(18, 7), 0xDA);
  });
  h().key(key::Esc);
  run();
  EXPECT_EQ(file(), doorsign::format_sign_params(doorsign::SIGN_PARAMS{}));
  // The exit leaves a cleared screen with the normal cursor at row 20.
  EXPECT_EQ(h().video().cursor_row, 20);
  EXPECT_EQ(h().video().cursor_col, 0);
  EXPECT_EQ(h().video().shape, (platform::CursorShape{6, 7}));
  EXPECT_TRUE(h().attrs_are(20, 0, 80, 0x07));

  restart();
  // The second start finds the file written by the first, so plain shade stands where the hint
  // was.
  h().check([&] { EXPECT_EQ(h().text(19, 9, 28), std::string(28, '\xB0')); }).key(key::Esc);
  run();
}

// The hint goes before a screen opens over the menu: the batch screen's
// box stands on the plain menu, with no piece of the hint round it.
TEST_F(DoorSignTest, TheFirstStartHintIsGoneBeforeABoxOpens) {
  h().key(key::Up).check([&] { EXPECT_EQ(h().text(19, 9, 28), "You may adjust the animation"); });
  h().key(key::F(3)).check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(19, 33, 6), std::string(6, '\xB0'));
    EXPECT_EQ(h().text(21, 7, 32), std::string(32, '\xB0'));
  });
  // The first Esc closes the batch screen, the second leaves the menu.
  h().key(key::Esc).key(key::Esc);
  run();
}

TEST_F(DoorSignTest, MonochromeUsesTheSecondColourOfEachPair) {
  restart(true);
  h().idle_ms(30).check([&] { expect_menu(h(), 0x0F, 0x70); }).key(key::Esc);
  run();
}

TEST_F(DoorSignTest, PasswordIsStoredInUpperCaseAndBlanksClearIt) {
  h().key(key::F(1)).check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(16, 4, 10), "PASSWORD: ");
    EXPECT_EQ(h().text(18, 4, 36), "This is the password that is used to");
    EXPECT_EQ(h().text(23, 4, 30), "the message with any keypress.");
    EXPECT_TRUE(h().attrs_are(20, 3, 39, 0x4F));
    EXPECT_EQ(h().ch(15, 2), 0xDA);
    EXPECT_TRUE(h().attrs_are(24, 43, 37, 0x0C));
    EXPECT_EQ(h().text(24, 0, 2), "  ");  // key line cleared left of the box
    EXPECT_EQ(h().video().cursor_row, 16);
    EXPECT_EQ(h().video().cursor_col, 14);
    EXPECT_FALSE(h().video().shape.hidden());
  });
  // The field is full after " open ses"; the remaining "ame" is dropped.
  h().keys(" open sesame").key(key::Enter);
  h().idle_ms(30).check([&] { expect_menu(h(), 0x1F, 0x4E); }).key(key::Esc);
  run();
  doorsign::SIGN_PARAMS p;
  ASSERT_TRUE(doorsign::read_sign_params(h().fs(), p));
  EXPECT_EQ(p.password, "OPEN SES");  // nine characters typed, trimmed, upper case

  restart();
  h().key(key::F(1)).check([&] { EXPECT_EQ(h().text(16, 14, 9), "OPEN SES "); });
  // Nine blanks overwrite every position of the field. Esc stores the edit just as Enter does; the
  // second one leaves the menu.
  h().keys("         ").key(key::Esc).key(key::Esc);
  run();
  ASSERT_TRUE(doorsign::read_sign_params(h().fs(), p));
  EXPECT_EQ(p.password, "");
}

// Settings that are there but cannot be read are not replaced by the defaults.
TEST_F(DoorSignTest, AnUnreadableSettingsFileIsLeftAsItWas) {
  const std::string kept = "THIS IS THE PARAMETER FILE FOR DOORSIGN\r\nLPT2\r\nSECRET\r\n0.5\r\n";
  dir.write("DS.PRM", kept);
  platform::FileFaults faults;
  faults.read_fails_after = 0;
  h().fs().set_faults(faults);
  // Up changes the speed, so there is a new setting that could be saved, and still the file must
  // not be touched.
  h().key(key::Up).key(key::Esc);
  run();
  EXPECT_EQ(file(), kept);
}

TEST_F(DoorSignTest, SpeedKeysMoveTheOffsetAndItSurvivesARestart) {
  // Fifteen steps of 0.1 would reach -1.5, so the last ones have to be refused.
  for (int i = 0; i < 15; ++i) h().key(key::Up);
  h().key(key::Esc);
  run();
  doorsign::SIGN_PARAMS p;
  ASSERT_TRUE(doorsign::read_sign_params(h().fs(), p));
  EXPECT_NEAR(p.speed_offset, -1.1, 1e-4);  // refused only once below -1.0

  restart();
  // Counts on from the stored -1.1 and ends at 1.4, which shows that the saved offset was loaded.
  // The tolerance absorbs the rounding of repeated float steps.
  for (int i = 0; i < 25; ++i) h().key(key::Down);
  h().key(key::Esc);
  run();
  ASSERT_TRUE(doorsign::read_sign_params(h().fs(), p));
  EXPECT_NEAR(p.speed_offset, -1.1 + 2.5, 1e-4);

  // Down stops at +10, the slowest setting.
  restart();
  // From 1.4 the limit is 86 steps away; the rest press against it.
  for (int i = 0; i < 150; ++i) h().key(key::Down);
  h().key(key::Esc);
  run();
  ASSERT_TRUE(doorsign::read_sign_params(h().fs(), p));
  EXPECT_NEAR(p.speed_offset, 10.0, 0.01);

  restart();
  // Home sets zero outright instead of stepping there, hence the exact comparison.
  h().key(key::Home).key(key::Esc);
  run();
  ASSERT_TRUE(doorsign::read_sign_params(h().fs(), p));
  EXPECT_EQ(p.speed_offset, 0.0f);
}

// Below its floor, and whatever the factor (the fastest setting makes it
// negative), a delay still sleeps, so that no loop spins; a huge factor
// waits at most a minute, and no pause is asked for none at all.
TEST_F(DoorSignTest, DelaysFollowTheSpeedFactorBetweenAFloorAndACeiling) {
  doorsign::DoorSign ds(*con);
  constexpr std::int64_t kFloor = doorsign::kDelayFloorMicroseconds;
  // The factor is calibrated plus offset, and it multiplies n. 1.0 + 0.5 turns 10000 counts into
  // 15000; 3.0 + 10.0 gives 13 times 20000. Infinity ends at the ceiling, NaN at the floor, and n
  // = 0 stays 0 instead of being raised to the floor.
  const struct {
    float calibrated, offset;
    int n;
    std::int64_t us;
  } cases[] = {
      {1.0f, 0.5f, 10000, 15000 * platform::kMicrosecondsPerDelayCount},
      {1.0f, 0.0f, 2500, 10'000},
      {0.1f, -0.5f, 20000, kFloor},  // below one count
      {1.0f, -1.1f, 20000, kFloor},  // the fastest setting: a negative factor
      {3.0f, 10.0f, 20000, 13 * 20000 * platform::kMicrosecondsPerDelayCount},
      {1e30f, 0.0f, 20000, 60'000'000},
      {std::numeric_limits<float>::infinity(), 0.0f, 10, 60'000'000},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f, 10, kFloor},
      {1.0f, 0.0f, 0, 0},
  };
  for (const auto& c : cases) {
    ds.calibrated_factor = c.calibrated;
    ds.params.speed_offset = c.offset;
    // Derives the factor from the two fields just set; without it the delay would not follow this
    // case's values.
    ds.recompute_speed();
    const auto t0 = h().elapsed_us();
    doorsign::DELAY(ds, c.n);
    EXPECT_EQ(h().elapsed_us() - t0, c.us) << c.calibrated << " + " << c.offset << ", n " << c.n;
  }
}

// NaN compares false with both bounds, so it needs its own result, 0. The lower bound is -1.1 and
// not -1.0, since the keys can take that one step further.
TEST(SpeedOffset, ClampedToTheRangeTheKeysReach) {
  const struct {
    float in, out;
  } cases[] = {{0.0f, 0.0f},       {-1.1f, -1.1f}, {-1.2f, -1.1f},     {-1e30f, -1.1f},  {10.0f, 10.0f},
               {1000.0f, 10.0f},   {1e30f, 10.0f}, {3.3f, 3.3f},       {-0.7f, -0.7f},
               {std::numeric_limits<float>::quiet_NaN(), 0.0f},
               {std::numeric_limits<float>::infinity(), 10.0f}};
  for (const auto& c : cases) EXPECT_EQ(doorsign::clamp_speed_offset(c.in), c.out) << c.in;
}

// The pairs 199/200, 274/275, 330/331 and 499/500 sit on either side of a threshold, so moving one
// of these by a single poll fails here.
TEST(Calibration, PollCountsChooseTheFactor) {
  const struct {
    int polls;
    float factor;
  } cases[] = {{0, 0.1f},    {199, 0.1f},  {200, 0.25f}, {250, 0.5f},  {274, 0.5f}, {275, 0.75f}, {300, 1.0f},
               {330, 1.0f},  {331, 1.33f}, {351, 1.66f}, {400, 2.0f},  {450, 2.5f}, {499, 2.5f},  {500, 3.0f},
               {99999, 3.0f}};
  for (const auto& c : cases) EXPECT_EQ(doorsign::calibrated_factor_for(c.polls), c.factor) << c.polls;
  // Ties the platform's constant to the neutral factor: changing it must keep it in the band
  // around 300 to 330 polls.
  EXPECT_EQ(doorsign::calibrated_factor_for(platform::kCalibrationPollsPerClockStep), 1.0f);
}

TEST_F(DoorSignTest, PendingMessagesAskBeforeLeaving) {
  doorsign::DoorSign ds(*con);
  h().key(key::Esc);
  // Captured by reference and still empty while the script is written; it has to be filled before
  // run_menu plays the checks.
  platform::VideoMemory menu;
  h().check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(19, 7, 31), "Messages pending.  Press Esc to");
    EXPECT_EQ(h().text(20, 7, 34), "exit or any other key to continue.");
    EXPECT_TRUE(h().attrs_are(19, 6, 36, 0x5E));
    EXPECT_TRUE(h().attrs_are(24, 0, 5, 0x0C));
    EXPECT_EQ(h().text(24, 0, 5), "     ");
  });
  h().key('x');
  h().check([&] {
    // Back on the menu, intact (the spinner aside).
    auto now = h().video().bytes;
    auto saved = menu.bytes;
    // A cell takes two bytes, character then attribute. Zeroing the character at columns 9 and 28
    // of row 7 in both copies hides the spinners, while their attributes are still compared.
    for (int c : {9, 28}) now[(7 * 80 + c) * 2] = saved[(7 * 80 + c) * 2] = 0;
    EXPECT_TRUE(now == saved) << h().dump();
  });
  // With the message still pending the first Esc asks again and the second confirms.
  h().key(key::Esc).key(key::Esc);
  // Start-up and menu are called separately here, so that a message count can be set between them.
  doorsign::start_up(ds);
  menu = h().video();  // includes the first-start hint, which the first restore removes
  // Takes the hint off beforehand, so that the snapshot is the plain menu the program returns to
  // after the question.
  con->RESTORE_SCREEN(0);
  menu = h().video();
  ds.messages.count = 1;
  doorsign::run_menu(ds);
  EXPECT_TRUE(h().script_done());
}

}  // namespace
