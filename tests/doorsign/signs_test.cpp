// The sign dialog, the display loop and the timelines of the word signs, on
// the headless host with its fake clock.
#include <gtest/gtest.h>

#include <vector>

#include "doorsign/dialog.h"
#include "doorsign/paramfile.h"
#include "doorsign/signs.h"
#include "tests/doorsign/sign_fixture.h"

namespace {

using signs_test::SignFixture;
namespace key = platform::key;
using doorsign::kPageMe;
using platform::KeyCode;

constexpr std::uint8_t kBlock = 206;

struct SignTest : SignFixture {
  // Shows the sign with the keys scripted so far: the dialog's answers, F1,
  // then whatever the test does on the sign, ending with a key.
  void show(int sign) {
    doorsign::SHOW_SIGN(ds, sign);
    expect_script_used();
  }
  // A filled row of the block letter P, drawn from (row, col): "######".
  void expect_letter_row(int row, int col, console::Attr a) {
    for (int c = col; c < col + 6; ++c) {
      EXPECT_EQ(h().ch(row, c), kBlock) << row << "," << c;
      EXPECT_EQ(h().attr(row, c), a) << row << "," << c;
    }
  }
};

TEST_F(SignTest, PageMeTimelineWithExtraMessageAndVisitors) {
  h().keys("GONE FISHING").key(key::F(1));  // the dialog's first field, then show
  const int centre = 40 - 12 / 2;
  until_frame(1).check([&] {
    SCOPED_TRACE(h().dump());
    // Page 1: an invisible shaded screen and frame; only the letters show.
    EXPECT_EQ(h().ch(0, 0), 0xB0);
    EXPECT_EQ(h().attr(0, 0), 0x00);
    EXPECT_EQ(h().ch(3, 20), 0xDA);
    EXPECT_EQ(h().ch(19, 59), 0xD9);
    EXPECT_EQ(h().attr(3, 20), 0x00);
    expect_letter_row(5, 25, 0x20);   // P of PAGE
    EXPECT_EQ(h().ch(12, 33), kBlock);  // M of ME
    EXPECT_EQ(h().attr(12, 36), 0x00);  // the gap in M's top row
    EXPECT_EQ(h().ch(12, 42), kBlock);  // E comes one column later
    EXPECT_TRUE(h().screen().shape.hidden());
  });
  until_frame(50).check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(22, 24, 33), " Press F1 to leave me a message. ");
    EXPECT_TRUE(h().attrs_are(21, 22, 36, 0x5C) && h().attrs_are(23, 22, 36, 0x5C));
    EXPECT_EQ(h().ch(21, 22), 0xDA);
    EXPECT_EQ(h().ch(23, 57), 0xD9);
    EXPECT_EQ(h().attr(21, 21), 0x00);
  });
  until_frame(200).check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(18, centre, 13), "GONE FISHING ");
    EXPECT_TRUE(h().attrs_are(18, centre, 58 - centre + 1, 0x1E));
    EXPECT_EQ(h().attr(18, centre - 1), 0x1F);  // the first wipe painted the rest
    EXPECT_EQ(h().attr(18, 59), 0x1F);
  });
  until_frame(450).check([&] {
    EXPECT_EQ(h().text(18, centre, 13), std::string(13, ' '));
    EXPECT_TRUE(h().attrs_are(18, centre, 58 - centre + 1, 0x1F));
  });
  until_frame(520).check([&] {
    EXPECT_EQ(h().text(3, 31, 18), "WHILE YOU WERE OUT");
    EXPECT_EQ(h().attr(3, 31), 0x60);
  });
  until_frame(540).check([&] {
    EXPECT_EQ(h().text(0, 23, 33), " Press F1 to leave me a message. ");
    EXPECT_TRUE(h().attrs_are(0, 23, 35, 0x0F));
    EXPECT_EQ(h().attr(0, 22), 0x00);
  });
  until_frame(600).check([&] {
    SCOPED_TRACE(h().dump());
    // Page 2: the words one column further left, revealed in 0x1F.
    expect_letter_row(5, 24, 0x1F);
    EXPECT_EQ(h().ch(12, 32), kBlock);
    EXPECT_EQ(h().ch(3, 20), ' ');
    EXPECT_TRUE(h().attrs_are(0, 0, 80, 0x1F) && h().attrs_are(24, 0, 80, 0x1F));
  });
  // The extra message slides in from the right, one column a frame.
  until_frame(710).check([&] { EXPECT_EQ(h().row_text(22).substr(68), "  GONE FISHI"); });
  // The visitor prompt slides in on row 1 from the left edge...
  until_frame(760).check([&] { EXPECT_EQ(h().text(1, 0, 11), "a message. "); });
  // ... and moves on to the right.
  until_frame(790).check([&] { EXPECT_EQ(h().text(1, 0, 41), std::string(9, ' ') + "Press F1 to leave me a message. "); });
  until_frame(800).check([&] { EXPECT_EQ(h().text(22, centre - 1, 14), " GONE FISHING "); });
  // From frame 1001 it moves on left on odd frames and runs off the edge.
  until_frame(1021).check([&] { EXPECT_EQ(h().text(22, centre - 11, 14), "GONE FISHING  "); });
  until_frame(1089).check([&] { EXPECT_EQ(h().text(22, 0, 14), "G" + std::string(13, ' ')); });
  until_frame(1100).check([&] { EXPECT_EQ(h().text(22, 0, 14), std::string(14, ' ')); });
  // Frame 1200 restarts at frame 1 over the restored page 1.
  until_frame(1199);
  until_frame(50).check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().ch(5, 25), kBlock);
    EXPECT_EQ(h().attr(5, 25), 0x00);
    EXPECT_EQ(h().text(22, 24, 33), " Press F1 to leave me a message. ");
    EXPECT_EQ(h().text(18, centre, 13), std::string(13, ' '));
  });
  h().key('x');
  show(kPageMe);
  EXPECT_EQ(ds.messages.count, 0);
}

TEST_F(SignTest, PageMeWithoutMessagesOrExtraShowsPageTwoAt540) {
  h().key(key::Enter).key('n').key(key::F(1));  // no extra message, accept N
  until_frame(50).check([&] { EXPECT_EQ(h().attr(22, 24), 0x00) << h().dump(); });
  until_frame(539).check([&] { EXPECT_EQ(h().attr(5, 25), 0x00) << h().dump(); });
  until_frame(530).check([&] { EXPECT_EQ(h().ch(3, 31), 0xC4) << h().dump(); });  // no form preview
  until_frame(540).check([&] {
    SCOPED_TRACE(h().dump());
    expect_letter_row(5, 24, 0x1F);
  });
  until_frame(760).check([&] {
    EXPECT_EQ(h().row_text(1), std::string(80, ' '));
    EXPECT_EQ(h().row_text(22), std::string(80, ' '));
  });
  // F1 does nothing on a sign that takes no messages.
  h().key(key::F(1));
  until_frame(770).check([&] { EXPECT_EQ(h().text(3, 31, 5), "     "); });
  h().key('x');
  show(kPageMe);
  EXPECT_EQ(ds.params.accept[kPageMe - 1], 'N');
  EXPECT_EQ(ds.messages.count, 0);
}

// The wipes of frame 500 as the top-left cell goes through them.
struct WipeCase {
  int sign;
  bool color;
  std::vector<console::Attr> seen;
};

void PrintTo(const WipeCase& c, std::ostream* os) { *os << "sign " << c.sign << (c.color ? " in colour" : " in monochrome"); }

class FrameFiveHundred : public SignTest, public ::testing::WithParamInterface<WipeCase> {};

TEST_P(FrameFiveHundred, WipesPassInTheirColours) {
  const WipeCase& c = GetParam();
  ds.color = c.color;
  std::vector<console::Attr> seen;
  h().on_delay = [&](std::int64_t) {
    if (ds.frame == 500 && (seen.empty() || seen.back() != h().attr(0, 0))) seen.push_back(h().attr(0, 0));
  };
  h().key(key::F(1));
  until_frame(501);
  h().key('x');
  show(c.sign);
  EXPECT_EQ(seen, c.seen);
}

INSTANTIATE_TEST_SUITE_P(Signs, FrameFiveHundred,
                         ::testing::Values(WipeCase{kPageMe, true, {0x1F, 0x4E, 0x07, 0x00}},
                                           WipeCase{kPageMe, false, {0x1F, 0x70, 0x07, 0x00}},
                                           WipeCase{doorsign::kWaitHere, true, {0x1F, 0x4E, 0x07, 0x1E}}),
                         [](const auto& param_info) {
                           return std::string(param_info.param.sign == kPageMe ? "PageMe" : "WaitHere") +
                                  (param_info.param.color ? "Colour" : "Monochrome");
                         });

TEST_F(SignTest, WaitHerePaintsTheRowsFromTheBottomAt510) {
  int step = 0, wrong = 0;
  h().on_delay = [&](std::int64_t counts) {
    if (ds.frame != 510 || counts != 5000) return;
    ++step;
    const int painted = 25 - step;  // the row painted just now
    for (int r = 0; r < 25; ++r)
      if (!h().attrs_are(r, 0, 80, r >= painted ? 0x1F : 0x1E)) ++wrong;
  };
  h().key(key::F(1));
  until_frame(510).check([&] {
    EXPECT_EQ(step, 25);
    EXPECT_EQ(wrong, 0);
    // Then the screen contracts to nothing before the form preview.
    for (int r = 0; r < 25; ++r) EXPECT_TRUE(h().attrs_are(r, 0, 80, 0x00)) << r;
  });
  h().key('x');
  show(doorsign::kWaitHere);
}

struct LayoutCase {
  int sign;
  int frame_left, frame_right;
  std::vector<std::pair<int, int>> letter_starts;  // (row, column) of a letter's top-left filled cell
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << "sign " << c.sign; }

class WordSignPageOne : public SignTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(WordSignPageOne, FrameAndWordsStandInPlace) {
  const LayoutCase& c = GetParam();
  h().key(key::F(1));
  until_frame(1).check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().ch(3, c.frame_left), 0xDA);
    EXPECT_EQ(h().ch(19, c.frame_right), 0xD9);
    EXPECT_EQ(h().ch(3, c.frame_left - 1), 0xB0);
    for (const auto& [row, col] : c.letter_starts) {
      EXPECT_NE(h().ch(row, col), 0xB0) << row << "," << col;
      EXPECT_EQ(h().attr(row, col), 0x20) << row << "," << col;
      EXPECT_EQ(h().attr(row, col - 1), 0x00) << row << "," << col;
    }
  });
  h().key('x');
  show(c.sign);
}

INSTANTIATE_TEST_SUITE_P(
    Signs, WordSignPageOne,
    ::testing::Values(
        // WAIT: W, A (after the W's extra column), I (one in), T; HERE: H, E, R, E.
        LayoutCase{doorsign::kWaitHere, 15, 64, {{5, 26}, {6, 35}, {5, 44}, {5, 51}, {12, 26}, {12, 34}, {12, 42}}},
        // NOT IN: N, O, T, (blank), I (one in), N; TODAY: T, O, D, A (one in), Y.
        LayoutCase{doorsign::kNotInToday, 15, 64, {{5, 17}, {5, 25}, {5, 33}, {5, 50}, {5, 57}, {12, 21}, {12, 29}, {13, 45}, {12, 53}}}),
    [](const auto& param_info) { return std::string(param_info.param.sign == doorsign::kWaitHere ? "WaitHere" : "NotInToday"); });

// The password filter: which key of a sequence gets through, if any.
struct FilterCase {
  const char* what;
  std::string password;
  std::vector<KeyCode> keys;
  int passes_at;  // index of the key that gets through, -1 when none does
};

std::vector<KeyCode> typed(std::string_view s) { return {s.begin(), s.end()}; }
std::vector<KeyCode> operator+(std::vector<KeyCode> a, const std::vector<KeyCode>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(PasswordFilter, PassesOnlyThePassword) {
  const std::vector<FilterCase> cases = {
      {"no password: any key", "", typed("x"), 0},
      {"typed in lower case", "ABC", typed("abc"), 2},
      {"typed in upper case", "ABC", typed("ABC"), 2},
      {"after another character", "ABC", typed("xabc"), -1},
      {"Esc first, then the password", "ABC", typed("xab") + std::vector<KeyCode>{key::Esc} + typed("abc"), 6},
      {"Esc alone", "ABC", {key::Esc}, -1},
      {"a long buffer empties itself", "ABC", typed("123456789abc"), 11},
      {"F1 always passes for visitors", "ABC", typed("x") + std::vector<KeyCode>{key::F(1)}, 1},
      {"other keys are dropped", "ABC", {key::F(2), key::Enter, key::Up}, -1},
      // A terminal's burst of Esc and the first letter reads as Alt and the letter.
      {"Esc and the password in one burst", "ABC", typed("xab") + std::vector<KeyCode>{key::alt_letter('a')} + typed("bc"),
       5},
      {"a one-letter password as an Alt key", "Q", typed("zz") + std::vector<KeyCode>{key::alt_letter('Q')}, 2},
      {"a digit after Esc", "7UP", typed("x") + std::vector<KeyCode>{key::alt_digit('7')} + typed("up"), 3},
      {"a digit after Esc as a function key", "7UP", typed("x") + std::vector<KeyCode>{key::F(7)} + typed("up"), 3},
      {"Esc and 0 as F10", "0K", std::vector<KeyCode>{key::F(10)} + typed("k"), 1},
      {"an Alt key of another letter starts afresh", "ABC", std::vector<KeyCode>{key::alt_letter('x')} + typed("abc"),
       -1},
  };
  for (const FilterCase& c : cases) {
    std::string buffer;
    int passed = -1;
    for (size_t i = 0; i < c.keys.size() && passed < 0; ++i)
      if (doorsign::password_filter(buffer, c.password, c.keys[i])) passed = static_cast<int>(i);
    EXPECT_EQ(passed, c.passes_at) << c.what;
  }
}

TEST_F(SignTest, WithAPasswordOnlyEscAndThePasswordEndTheSign) {
  ds.params.password = "ABC";
  h().check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(18, 5, 24), "Current password is: ABC");
    EXPECT_EQ(h().ch(17, 3), 0xC9);
    EXPECT_EQ(h().attr(17, 3), 0x8B);
    EXPECT_EQ(h().attr(18, 26), 0x0B);
    EXPECT_EQ(h().attr(18, 25), 0x07);
    EXPECT_EQ(h().text(21, 5, 59), "you must first press the Esc key followed by this password.");
  });
  h().key(key::F(1));
  until_frame(10);
  h().keys("qabc");  // something else first: the password alone no longer helps
  until_frame(30);
  h().key(key::F(1)).check([&] { EXPECT_EQ(h().text(3, 31, 18), "WHILE YOU WERE OUT"); }).key(key::Esc);
  until_frame(40);
  h().key(key::Esc).keys("aBc");
  show(kPageMe);
  EXPECT_GE(ds.frame, 40);
  EXPECT_EQ(ds.messages.count, 1);
}

// A password written in lower case into DS.PRM ends a sign like a typed one.
TEST_F(SignTest, APasswordFromTheFileInLowerCaseEndsTheSign) {
  dir.write("DS.PRM", "THIS IS THE PARAMETER FILE FOR DOORSIGN\r\nLPT1\r\nopen up  \r\n0\r\n");
  ASSERT_TRUE(doorsign::read_sign_params(h().fs(), ds.params));
  EXPECT_EQ(ds.params.password, "OPEN UP");
  h().key(key::F(1));
  until_frame(10);
  h().key(key::Esc).keys("open up");
  show(kPageMe);
  EXPECT_GE(ds.frame, 10);
}

TEST_F(SignTest, DialogAsksEachQuestionInTurn) {
  h().check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(1, 5, 30), "Extra message to be displayed:");
    EXPECT_EQ(h().text(3, 5, 31), "Do you want to accept messages?");
    EXPECT_EQ(h().text(3, 43, 1), "Y");
    EXPECT_EQ(h().text(5, 5, 37), "Decimal value to build block letters:");
    EXPECT_EQ(h().text(5, 43, 3), "206");
    EXPECT_EQ(h().text(24, 0, 24), "F1 - DISPLAY THE MESSAGE");
    EXPECT_TRUE(h().attrs_are(24, 0, 70, 0x0C));
    EXPECT_EQ(h().video().cursor_row, 1);
    EXPECT_EQ(h().video().cursor_col, 43);
  });
  h().keys("HI").key(key::Enter);
  // Another key than Y or N becomes Y and is asked again.
  h().key('x').check([&] {
    EXPECT_EQ(h().text(3, 43, 1), "Y");
    EXPECT_EQ(h().video().cursor_row, 3);
  });
  h().key('n');
  // The block character: its chart, both pages.
  h().check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(5, 69, 9), "PgUp,PgDn");
    EXPECT_EQ(h().text(7, 2, 5), "  1=\x01");
    EXPECT_EQ(h().text(7, 10, 5), "  2=\x02");
    EXPECT_EQ(h().text(22, 66, 5), "144=\x90");
    EXPECT_TRUE(h().attrs_are(7, 1, 78, 0x1F));
    EXPECT_EQ(h().ch(6, 0), 0xDA);
    EXPECT_EQ(h().video().cursor_row, 5);
  });
  h().key(key::PgDn).check([&] {
    EXPECT_EQ(h().text(7, 2, 5), "118=v");
    EXPECT_EQ(h().text(22, 10, 5), "254=\xFE");
    EXPECT_EQ(h().text(22, 18, 5), "     ");
  });
  h().key(key::PgUp).check([&] { EXPECT_EQ(h().text(7, 2, 5), "  1=\x01"); });
  // An empty answer is refused and replaced; the replacement is taken.
  h().key(key::Del).key(key::Del).key(key::Del).key(key::Enter).check([&] {
    EXPECT_EQ(h().text(5, 43, 3), "4  ");
    EXPECT_EQ(h().text(7, 2, 5), "  1=\x01");  // still asking
  });
  h().key(key::Enter).check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(5, 43, 3), "4  ");
    EXPECT_EQ(h().text(7, 2, 5), "     ");  // the chart has gone
    EXPECT_EQ(h().video().cursor_row, 1);  // back to the first question
  });
  h().key(key::Esc);
  doorsign::SHOW_SIGN(ds, kPageMe);
  expect_script_used();
  EXPECT_EQ(ds.answers.extra_message[kPageMe - 1], "HI");
  EXPECT_EQ(ds.params.accept[kPageMe - 1], 'N');
  EXPECT_EQ(ds.params.block_char[kPageMe - 1], 4);
  EXPECT_EQ(ds.frame, 0);  // Esc: the sign was not shown
}

TEST_F(SignTest, ReturnTimeAndMinutesAreNormalisedWhenTheFieldIsLeft) {
  h().keys("945").key(key::Enter).check([&] { EXPECT_EQ(h().text(1, 43, 5), "9:45 ") << h().dump(); });
  h().key(key::Esc);
  doorsign::SHOW_SIGN(ds, doorsign::kBackAt);
  EXPECT_EQ(ds.answers.return_time, " 9:45");

  // More than an hour is refused and asked again.
  h().keys("75").key(key::Enter).check([&] {
    EXPECT_EQ(h().text(1, 45, 2), "  ");
    EXPECT_EQ(h().video().cursor_row, 1);
  });
  h().keys("5").key(key::Enter).key(key::Esc);
  doorsign::SHOW_SIGN(ds, doorsign::kBackIn);
  expect_script_used();
  EXPECT_EQ(ds.answers.minutes, "5");
  EXPECT_EQ(ds.answers.minutes_value, 5);
}

TEST(SignAnswers, ReturnTimes) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"945", " 9:45"}, {"10", "10:00"}, {"9", " 9:00"}, {"1045", "10:45"},
      {"10:45", "10:45"}, {" 9:45", " 9:45"}, {"", " :00"},
  };
  for (const auto& [typed_time, stored] : cases)
    EXPECT_EQ(doorsign::normalise_return_time(typed_time), stored) << '"' << typed_time << '"';
}

TEST(SignAnswers, BlockCharacters) {
  struct Case {
    int sign;
    const char* typed;
    int expected;  // the value taken, or the replacement when refused
    bool taken;
  };
  const std::vector<Case> cases = {
      {kPageMe, "65", 65, true},    {kPageMe, " 254 ", 254, true}, {kPageMe, "32", 219, true},
      {kPageMe, "", 4, false},      {kPageMe, "0", 4, false},      {kPageMe, "255", 4, false},
      {kPageMe, "-5", 4, false},    {kPageMe, "1.5", 4, false},
      {doorsign::kBackIn, "", 219, false},       {doorsign::kBackIn, "300", 4, false},
      {doorsign::kOutToLunch, "0", 206, false},  {doorsign::kOutToLunch, "-", 4, false},
      {doorsign::kDoNotUse, "", 206, false},     {doorsign::kDoNotUse, "999", 206, false},
  };
  for (const Case& c : cases) {
    int replacement = -1;
    const auto value = doorsign::block_char_answer(c.sign, c.typed, replacement);
    EXPECT_EQ(value.has_value(), c.taken) << c.sign << " '" << c.typed << "'";
    EXPECT_EQ(value ? *value : replacement, c.expected) << c.sign << " '" << c.typed << "'";
  }
}

}  // namespace
