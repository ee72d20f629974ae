// OUT TO LUNCH, CALL ME AT and DO NOT USE on the headless host: their
// pictures, the frames their timelines act on, and their particular rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doorsign/batch.h"
#include "doorsign/common.h"
#include "doorsign/picturesigns.h"
#include "doorsign/signs.h"
#include "tests/doorsign/sign_fixture.h"

namespace {

using signs_test::SignFixture;
namespace key = platform::key;
using doorsign::kCallMeAt;
using doorsign::kDoNotUse;
using doorsign::kOutToLunch;

const std::string kPrompt = " Press F1 to leave me a message. ";
const std::string kBanner = "\xC3\xDC\xDC\xDD\xC4\xC4" + kPrompt;
constexpr std::uint8_t kBlock = 206;

struct PictureTest : SignFixture {
  void show(int sign) {
    doorsign::SHOW_SIGN(ds, sign);
    expect_script_used();
  }
  // A block-letter cell: the sign's block character in the attribute.
  void expect_letter(int row, int col, console::Attr a) {
    EXPECT_EQ(h().ch(row, col), kBlock) << row << "," << col;
    EXPECT_EQ(h().attr(row, col), a) << row << "," << col;
  }
  void expect_cell(int row, int col, std::uint8_t ch, console::Attr a) {
    EXPECT_EQ(h().ch(row, col), ch) << row << "," << col;
    EXPECT_EQ(h().attr(row, col), a) << row << "," << col;
  }
};

// ---------------------------------------------------------------- OUT TO LUNCH

struct AcceptCase {
  char flag;
  bool accepts;
};
void PrintTo(const AcceptCase& c, std::ostream* os) { *os << "flag '" << c.flag << "'"; }

class OutToLunchAccept : public PictureTest, public ::testing::WithParamInterface<AcceptCase> {};

// Only "Y" accepts: banner, prompt and form follow the flag, and so does the
// frame of the block words.
TEST_P(OutToLunchAccept, OnlyYTakesMessages) {
  const AcceptCase& c = GetParam();
  ds.params.accept[kOutToLunch - 1] = c.flag;
  h().key(key::F(1));
  until_frame(161).check([&] {
    EXPECT_EQ(h().text(5, 19, 39), c.accepts ? kBanner : std::string(39, ' ')) << h().dump();
  });
  until_frame(200).check([&] { EXPECT_EQ(h().ch(1, 17), c.accepts ? ' ' : kBlock) << h().dump(); });
  until_frame(550).check([&] {
    EXPECT_EQ(h().text(24, 23, 33) == kPrompt, c.accepts) << h().dump();
    EXPECT_EQ(h().attrs_are(24, 22, 34, 0x0A), c.accepts);
  });
  h().key(key::F(1)).check([&] { EXPECT_EQ(h().text(3, 31, 18) == "WHILE YOU WERE OUT", c.accepts) << h().dump(); });
  if (c.accepts) h().key(key::Esc);
  until_frame(560);
  h().key('x');
  show(kOutToLunch);
  EXPECT_EQ(ds.messages.count, c.accepts ? 1 : 0);
  EXPECT_EQ(ds.params.accept[kOutToLunch - 1], c.flag);
}

INSTANTIATE_TEST_SUITE_P(Flags, OutToLunchAccept,
                         ::testing::Values(AcceptCase{'Y', true}, AcceptCase{'N', false}, AcceptCase{'X', false}),
                         [](const auto& param_info) { return std::string(1, param_info.param.flag); });

TEST_F(PictureTest, OutToLunchRestaurantAndTimeline) {
  ds.params.lunch_place = doorsign::fixed_width("Joe's", 20);  // as read from the parameter file
  h().key(key::F(1));
  until_frame(30).check([&] {
    SCOPED_TRACE(h().dump());
    // Sky, roof and wall.
    expect_cell(0, 0, ' ', 0x1F);
    expect_cell(9, 40, 0xF0, 0x40);
    expect_cell(9, 21, ' ', 0x40);
    expect_cell(10, 0, 0xDC, 0x16);
    expect_cell(8, 20, 0xDB, 0x46);
    expect_cell(8, 30, 0xDF, 0x46);
    expect_cell(10, 30, 0xDC, 0x46);
    expect_cell(8, 19, 0xDF, 0x16);
    expect_cell(8, 61, 0xDF, 0x16);
    expect_cell(11, 0, 0xB0, 0x74);
    // The place's trimmed name, centred with a blank each side.
    EXPECT_EQ(h().text(13, 37, 7), " Joe's ");
    EXPECT_TRUE(h().attrs_are(13, 37, 7, 0x4E));
    EXPECT_EQ(h().attr(13, 36), 0x74);
    EXPECT_EQ(h().attr(13, 44), 0x74);
    // The awnings' folds; the door covers the last one of the left awning.
    EXPECT_EQ(h().text(21, 0, 7), "\xC4\xC2\xC1\xC4\xC2\xC1\xC4");
    EXPECT_EQ(h().text(22, 0, 7), "\xC4\xC1\xC2\xC4\xC1\xC2\xC4");
    EXPECT_EQ(h().text(21, 27, 5), "\xC4\xC2\xC1\xC4 ");
    EXPECT_EQ(h().text(21, 50, 4), "\xC4\xC2\xC1\xC4");
    EXPECT_EQ(h().text(22, 74, 6), "\xC4\xC1\xC2\xC4\xC1\xC4");
    EXPECT_TRUE(h().attrs_are(23, 0, 31, 0x47) && h().attrs_are(23, 50, 30, 0x47));
    // The door and the windows.
    expect_cell(15, 31, ' ', 0x4F);
    expect_cell(23, 40, 0xB3, 0x40);
    expect_cell(20, 39, 0x07, 0x64);
    expect_cell(20, 41, 0x07, 0x64);
    expect_cell(17, 35, 0x0F, 0x4F);
    expect_cell(15, 9, 0xDB, 0x04);
    expect_cell(15, 12, 0xDF, 0x04);
    expect_cell(18, 71, 0xDB, 0x04);
    EXPECT_EQ(h().text(16, 13, 4), "Good");
    EXPECT_EQ(h().text(16, 63, 4), "Food");
    EXPECT_EQ(h().attr(16, 13), 0x8E);
    // The marker has run 30 columns along the pavement.
    expect_cell(24, 30, 0x1E, 0x06);
    expect_cell(24, 29, 0xDF, 0x06);
  });
  // The banner flies in from the right and stops at column 19.
  until_frame(120).check([&] {
    EXPECT_EQ(h().text(5, 59, 21), " " + kBanner.substr(0, 20));
    EXPECT_EQ(h().attr(5, 60), 0x1F);
  });
  until_frame(161).check([&] { EXPECT_EQ(h().text(5, 18, 41), " " + kBanner + " "); });
  // Its flag waves; then it leaves to the left.
  until_frame(164).check([&] { EXPECT_EQ(h().ch(5, 19), 0xDA); });
  until_frame(165).check([&] { EXPECT_EQ(h().ch(5, 19), ' '); });
  until_frame(167).check([&] { EXPECT_EQ(h().ch(5, 19), 0xC0); });
  until_frame(430).check([&] { EXPECT_EQ(h().text(5, 0, 29), kBanner.substr(11) + " "); });
  until_frame(458).check([&] { EXPECT_EQ(h().row_text(5), std::string(80, ' ')); });
  until_frame(499).check([&] { EXPECT_EQ(h().ch(1, 17), ' '); });
  until_frame(500).check([&] {
    expect_letter(1, 17, 0x1F);  // O of OUT
    expect_letter(7, 21, 0x1F);  // L of LUNCH
  });
  // With the prompt on the pavement the marker passes under it, unseen.
  until_frame(600).check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(24, 22, 34), " " + kPrompt);
    EXPECT_EQ(h().attr(24, 21), 0x06);
  });
  until_frame(1500).check([&] {
    SCOPED_TRACE(h().dump());
    expect_letter(4, 17, 0x0E);
    expect_letter(10, 21, 0x0E);
    EXPECT_EQ(h().text(20, 24, 33), kPrompt);
    EXPECT_EQ(h().text(16, 13, 4), "    ");
    EXPECT_TRUE(h().attrs_are(0, 0, 80, 0x0E));
  });
  // At 1700 the count starts again over page 1.
  until_frame(1).check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(13, 37, 7), " Joe's ");
    EXPECT_EQ(h().ch(4, 17), ' ');
    EXPECT_EQ(h().text(24, 0, 30), std::string(30, '\xDF'));
  });
  h().key('x');
  show(kOutToLunch);
}

// ------------------------------------------------------------------ CALL ME AT

struct NumberCase {
  const char* number;
  int page1, page2;  // the first digit's column
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.number << '"'; }

class CallMeAtNumber : public PictureTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(CallMeAtNumber, StandsBesideThePhoneAndInItsBox) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(doorsign::phone_number_column(56, c.number), c.page1);
  EXPECT_EQ(doorsign::phone_number_column(40, c.number), c.page2);
  h().keys(c.number).key(key::F(1));
  until_frame(1).check([&] {
    SCOPED_TRACE(h().dump());
    expect_cell(17, c.page1, 0xDB, 0x0B);  // the top-left block of a 5
    EXPECT_EQ(h().ch(17, c.page1 - 1), ' ');
  });
  until_frame(900).check([&] {
    SCOPED_TRACE(h().dump());
    expect_cell(19, c.page2, 0xDB, 0x5E);
    expect_cell(19, c.page2 - 1, ' ', 0x5E);
    // The box reaches two columns left of the number and as far right.
    EXPECT_TRUE(h().attrs_are(18, c.page2 - 2, 84 - 2 * c.page2, 0x5E));
    EXPECT_EQ(h().attr(18, c.page2 - 3), 0x4F);
    EXPECT_EQ(h().attr(18, 82 - c.page2), 0x4F);
  });
  h().key('x');
  show(kCallMeAt);
  EXPECT_EQ(ds.answers.phone_number, c.number);
}

INSTANTIATE_TEST_SUITE_P(Numbers, CallMeAtNumber,
                         ::testing::Values(NumberCase{"55-1234", 36, 20}, NumberCase{"5551234", 35, 19},
                                           NumberCase{"555-1234", 33, 17}),
                         [](const auto& param_info) { return std::to_string(param_info.index); });

TEST_F(PictureTest, CallMeAtNeedsANumber) {
  // Enter, Down and F1 on an empty number all stay on it.
  for (auto k : {key::Enter, key::Down, key::F(1)}) {
    h().key(k).check([&] {
      EXPECT_EQ(h().text(24, 0, 24), "F1 - DISPLAY THE MESSAGE");
      EXPECT_EQ(h().video().cursor_row, 1);
      EXPECT_EQ(h().video().cursor_col, 40);
    });
  }
  h().key(key::Esc);  // Esc still leaves
  show(kCallMeAt);
  EXPECT_EQ(ds.frame, 0);

  // Three digits get a blank in front, which moves the digits right.
  h().keys("911").key(key::F(1));
  until_frame(1).check([&] { expect_cell(17, 56 - 12 + 6, 0xDC, 0x0B); });  // the 9 after the blank
  h().key('x');
  show(kCallMeAt);
  EXPECT_EQ(ds.answers.phone_number, " 911");
}

TEST_F(PictureTest, CallMeAtTimeline) {
  ds.answers.phone_number = "5551234";
  ds.answers.extra_message[kCallMeAt - 1] = "CALL ANY TIME";
  const int c = 40 - 13 / 2;
  h().key(key::F(1));
  until_frame(60).check([&] {
    SCOPED_TRACE(h().dump());
    // The telephone and its keypad, revealed in 0x0B.
    expect_cell(1, 1, 0xDA, 0x0B);
    expect_cell(23, 31, 0xD9, 0x0B);
    EXPECT_EQ(h().ch(3, 4), 0xC9);
    EXPECT_EQ(h().ch(20, 14), 0xBC);
    // The inner frame cuts through the handset's lower edge.
    EXPECT_EQ(h().text(8, 4, 11), "\xC8\xCD\xB3  \xB3  \xB3\xCD\xBC");
    EXPECT_EQ(h().ch(12, 9), 0xB3);
    EXPECT_EQ(h().ch(12, 8), 0xB3);
    EXPECT_EQ(h().ch(7, 17), 0xDA);
    EXPECT_EQ(h().ch(18, 28), 0xD9);
    EXPECT_EQ(h().text(8, 17, 12), "\xB3" "1 \xB3\xB3" "2 \xB3\xB3" "3 \xB3");
    EXPECT_EQ(h().text(17, 18, 9), "* \xB3\xB3" "0 \xB3\xB3#");
    expect_letter(3, 42, 0x0B);  // C of CALL
    expect_letter(10, 36, 0x0B);  // M of ME AT
    // The diamond has run along the bottom row writing the visitor prompt.
    expect_cell(24, 61, 0x04, 0x0B);
    EXPECT_EQ(h().text(24, 24, 37), " " + kPrompt.substr(0, 32) + "    ");
  });
  // Round the corner and along the top it writes the extra message.
  until_frame(180).check([&] {
    EXPECT_EQ(h().text(0, c - 1, 15), " CALL ANY TIME ");
    EXPECT_EQ(h().ch(2, 0), 0x04);
  });
  until_frame(200).check([&] {
    EXPECT_EQ(h().attr(17, 66), 0x0E);  // the yellow band has reached column 66
    EXPECT_EQ(h().attr(20, 78), 0x0E);
    EXPECT_EQ(h().attr(17, 65), 0x0B);
  });
  until_frame(370).check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().attr(12, 50), 0x10);
    EXPECT_TRUE(h().attrs_are(0, 0, 80, 0x1F) && h().attrs_are(24, 0, 80, 0x1F));
    EXPECT_EQ(h().attr(12, 0), 0x1F);
    EXPECT_EQ(h().attr(12, 79), 0x1F);
    expect_letter(3, 42, 0x1E);
    EXPECT_TRUE(h().attrs_are(22, 32, 48, 0x1F));
    EXPECT_EQ(h().attr(22, 31), 0x10);
  });
  // The extra message slides in on odd frames and stops at its centre.
  until_frame(401).check([&] { EXPECT_EQ(h().text(22, 68, 12), " CALL ANY TI"); });
  until_frame(442).check([&] {
    EXPECT_TRUE(h().attrs_are(23, 1, 31, 0x1F));  // the telephone has lit up
    EXPECT_EQ(h().attr(23, 32), 0x10);
  });
  until_frame(480).check([&] { EXPECT_EQ(h().text(22, c - 1, 15), " CALL ANY TIME "); });
  until_frame(539).check([&] {
    EXPECT_EQ(h().attr(17, 27), 0x1F);
    EXPECT_EQ(h().attr(20, 78), 0x1F);
  });
  until_frame(600).check([&] {
    EXPECT_EQ(h().attr(3, 36), 0x4E);
    EXPECT_EQ(h().attr(15, 77), 0x4E);
    EXPECT_EQ(h().attr(2, 36), 0x4F);
    EXPECT_EQ(h().attr(3, 78), 0x4F);
  });
  // From 701 it moves on left; the telephone's frame is put back behind it.
  until_frame(733).check([&] { EXPECT_EQ(h().text(22, 16, 17), " CALL ANY TIME \xB3 "); });
  until_frame(800).check([&] { EXPECT_EQ(h().text(22, 0, 33), " \xB3" + std::string(29, ' ') + "\xB3 "); });
  until_frame(880).check([&] { EXPECT_TRUE(h().attrs_are(12, 1, 31, 0x4E)); });
  until_frame(900).check([&] {
    SCOPED_TRACE(h().dump());
    // Page 2: the words on a half frame with a shadow, the number boxed.
    expect_cell(0, 0, 0xB0, 0x4F);
    expect_letter(3, 17, 0x4F);
    expect_letter(9, 13, 0x4F);
    expect_cell(1, 10, 0xDB, 0x4F);
    expect_cell(1, 30, 0xDF, 0x4F);
    expect_cell(15, 30, 0xDC, 0x4F);
    EXPECT_EQ(h().ch(2, 30), ' ');
    EXPECT_EQ(h().attr(3, 8), 0x07);
    EXPECT_EQ(h().attr(16, 9), 0x07);
    EXPECT_EQ(h().attr(16, 50), 0x07);
    EXPECT_EQ(h().attr(16, 51), 0x4F);
    EXPECT_EQ(h().attr(2, 8), 0x4F);
  });
  // Each time the diamond passes (0, 78) the extra message is written on
  // the bottom row.
  until_frame(913).check([&] { EXPECT_EQ(h().text(24, c - 1, 15), std::string(15, '\xB0')); });
  until_frame(914).check([&] { EXPECT_EQ(h().text(24, c - 1, 15), " CALL ANY TIME "); });
  until_frame(1000).check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_TRUE(h().attrs_are(10, 57, 21, 0x5E) && h().attrs_are(13, 57, 21, 0x5E));
    EXPECT_EQ(h().ch(10, 57), 0xDA);
    EXPECT_EQ(h().ch(13, 77), 0xD9);
    EXPECT_EQ(h().text(11, 59, 17), "Press F1 to leave");
    EXPECT_EQ(h().text(12, 59, 15), "  me a message.");
  });
  until_frame(1200).check([&] { expect_letter(3, 17, 0x4E); });
  until_frame(1500).check([&] {
    EXPECT_EQ(h().text(3, 31, 18), "WHILE YOU WERE OUT");
    EXPECT_EQ(h().attr(12, 5), 0x00);
  });
  until_frame(1520).check([&] {
    EXPECT_EQ(h().text(0, 23, 33), kPrompt);
    EXPECT_TRUE(h().attrs_are(0, 23, 35, 0x0F));
  });
  // At 1600 page 1 comes back and the diamond starts again at the bottom.
  until_frame(1).check([&] {
    SCOPED_TRACE(h().dump());
    expect_letter(3, 42, 0x0B);
    EXPECT_EQ(h().text(8, 18, 1), "1");
    EXPECT_EQ(h().ch(24, 3), 0x04);
  });
  h().key(key::F(1)).check([&] { EXPECT_EQ(h().text(3, 31, 18), "WHILE YOU WERE OUT"); }).key(key::Esc);
  until_frame(10);
  h().key('x');
  show(kCallMeAt);
  EXPECT_EQ(ds.messages.count, 1);
}

// ------------------------------------------------------------------ DO NOT USE

TEST_F(PictureTest, DoNotUseComputerCrossAndWords) {
  ds.params.password = "ABC";
  ds.answers.extra_message[kDoNotUse - 1] = "BACK AT 3";
  h().key(key::F(1));
  until_frame(99).check([&] {
    SCOPED_TRACE(h().dump());
    expect_cell(0, 0, ' ', 0x1F);
    expect_cell(0, 19, 0xDA, 0x70);
    expect_cell(14, 59, 0xD9, 0x70);
    expect_cell(1, 21, 0xDB, 0x0F);
    expect_cell(1, 30, 0xDF, 0x0F);
    expect_cell(12, 30, 0xDC, 0x0F);
    expect_cell(12, 53, 0xDB, 0x0F);
    expect_cell(2, 22, ' ', 0x07);
    expect_cell(11, 52, ' ', 0x07);
    expect_cell(9, 56, 0x07, 0x1C);
    expect_cell(15, 9, 0xDA, 0x70);
    expect_cell(24, 69, 0xD9, 0x70);
    expect_cell(16, 12, 0xF7, 0x4E);
    EXPECT_EQ(h().text(16, 14, 4), "PC \xF7");
    EXPECT_TRUE(h().attrs_are(16, 11, 8, 0x4E));
    EXPECT_EQ(h().attr(16, 19), 0x70);
    // The disk drive.
    EXPECT_EQ(h().text(18, 52, 17), "\xB3 \xCD\xCD\xCD\xCD\xD8\xCD\xCD\xCD\xD8\xCD\xCD\xCD\xCD \xB3");
    EXPECT_EQ(h().text(20, 52, 17), "\xB3" + std::string(15, '\xC4') + "\xB3");
    expect_cell(20, 10, 0xB0, 0x64);
    expect_cell(21, 51, 0xB0, 0x64);
    expect_cell(23, 11, 0xDD, 0x70);
    expect_cell(23, 51, 0xDD, 0x70);
    EXPECT_EQ(h().text(3, 29, 16), std::string(16, ' '));
  });
  // The words one after another.
  until_frame(100).check([&] { EXPECT_EQ(h().text(3, 29, 16), "Please          "); });
  until_frame(150).check([&] { EXPECT_EQ(h().text(3, 29, 16), "Please don't    "); });
  until_frame(200).check([&] { EXPECT_EQ(h().text(3, 29, 16), "Please don't use"); });
  until_frame(250).check([&] { EXPECT_EQ(h().text(5, 34, 7), "this   "); });
  until_frame(300).check([&] { EXPECT_EQ(h().text(5, 34, 7), "this PC"); });
  // Neither F1 nor a wrong key ends it, and F1 brings no form.
  h().key(key::F(1)).keys("x");
  until_frame(450).check([&] {
    EXPECT_EQ(h().text(9, 22, 11), " BACK AT 3 ");
    EXPECT_EQ(h().text(3, 31, 5), "ease ");
  });
  until_frame(1000).check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(9, 22, 8) + h().text(9, 33, 20), std::string(28, ' '));  // the cross passes 30 to 32
    for (const auto& [r, c] : {std::pair{0, 3}, std::pair{8, 27}, std::pair{24, 75}}) {
      EXPECT_EQ(h().text(r, c, 3), "\xDB\xDB\xDB") << r;
      EXPECT_TRUE(h().attrs_are(r, c, 3, 0x0C)) << r;
    }
    EXPECT_EQ(h().ch(0, 75), ' ');
  });
  until_frame(1050).check([&] {
    EXPECT_EQ(h().text(0, 75, 3), "\xDB\xDB\xDB");
    EXPECT_EQ(h().text(24, 3, 3), "\xDB\xDB\xDB");
  });
  // The cross goes (with the words, which page 1 did not have) and comes back.
  until_frame(1150).check([&] {
    EXPECT_EQ(h().ch(0, 3), ' ');
    EXPECT_EQ(h().text(3, 29, 6), "      ");
  });
  until_frame(1250).check([&] {
    EXPECT_EQ(h().ch(0, 3), 0xDB);
    EXPECT_EQ(h().text(3, 29, 6), "Please");
  });
  until_frame(1350).check([&] { EXPECT_EQ(h().ch(0, 3), ' '); });
  until_frame(1450).check([&] { EXPECT_EQ(h().ch(0, 75), 0xDB); });
  until_frame(1600).check([&] {
    for (int r = 0; r < 25; ++r) EXPECT_TRUE(h().attrs_are(r, 0, 80, 0x00)) << r;
  });
  until_frame(1700).check([&] {
    SCOPED_TRACE(h().dump());
    expect_letter(1, 17, 0x1E);  // D of DO
    expect_letter(7, 8, 0x1E);   // U of USE
    expect_letter(13, 34, 0x1E);  // P of PC
    EXPECT_EQ(h().ch(0, 19), ' ');
  });
  // The extra message slides in from the right to its centre.
  until_frame(1810).check([&] { EXPECT_EQ(h().text(22, 69, 11), " BACK AT 3 "); });
  until_frame(1900).check([&] { EXPECT_EQ(h().text(22, 35, 11), " BACK AT 3 "); });
  until_frame(2000).check([&] { EXPECT_TRUE(h().attrs_are(12, 0, 80, 0x1E)); });
  until_frame(1).check([&] { expect_cell(16, 12, 0xF7, 0x4E); });
  h().key(key::Esc).keys("abc");
  show(kDoNotUse);
  EXPECT_EQ(ds.messages.count, 0);
}

TEST_F(PictureTest, DoNotUseMessageIsTrimmedAndLongOnesStartOneColumnLeft) {
  struct Case {
    std::string held, shown;
    int col;
  };
  const std::vector<Case> cases = {
      {std::string(31, 'A'), std::string(31, 'A'), 22},
      {std::string(30, 'B'), std::string(30, 'B'), 23},
      {"  ROOM 12  " + std::string(20, ' '), "ROOM 12", 23},  // trimmed: 31 held, 7 shown
  };
  for (const Case& c : cases) {
    ds.answers.extra_message[kDoNotUse - 1] = c.held;
    h().key(key::F(1));
    // The monitor's screen spans columns 22 to 52.
    const std::string span = std::string(static_cast<size_t>(c.col - 22), ' ') + c.shown;
    until_frame(450).check([&] { EXPECT_EQ(h().text(9, 22, 31), doorsign::fixed_width(span, 31)) << h().dump(); });
    h().key('x');
    show(kDoNotUse);
    EXPECT_EQ(ds.answers.extra_message[kDoNotUse - 1], c.shown);
  }
}

// ----------------------------------------------------------- all three signs

class PictureSignMonochrome : public PictureTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PictureSignMonochrome, UsesItsOwnAttributes) {
  const bool color = GetParam();
  ds.color = color;
  ds.answers.phone_number = "5551234";
  h().key(key::F(1));
  until_frame(1000).check([&] { EXPECT_EQ(h().attr(11, 58), color ? 0x5E : 0x70) << h().dump(); });
  h().key('x');
  show(kCallMeAt);

  // The contraction of frame 2000, seen at the top-left cell.
  std::vector<console::Attr> seen;
  h().on_delay = [&](std::int64_t) {
    if (ds.frame == 2000 && (seen.empty() || seen.back() != h().attr(0, 0))) seen.push_back(h().attr(0, 0));
  };
  h().key(key::F(1));
  until_frame(2001);
  h().key('x');
  show(kDoNotUse);
  EXPECT_EQ(seen, (std::vector<console::Attr>{color ? console::Attr{0x11} : console::Attr{0x00}, 0x1E}));
}

INSTANTIATE_TEST_SUITE_P(Displays, PictureSignMonochrome, ::testing::Bool(),
                         [](const auto& param_info) { return param_info.param ? "Colour" : "Monochrome"; });

class PictureSignBatch : public PictureTest, public ::testing::WithParamInterface<int> {};

// A picture sign started by hand hands over to the first scheduled sign at
// frame 100; one key then ends both.
TEST_P(PictureSignBatch, HandsOverToTheScheduledSign) {
  const int sign = GetParam();
  h().set_time(2026, 12, 22, 9, 0, 0);
  ds.answers.phone_number = "5551234";
  ds.batch.entries[0] = {"9", "9:00"};
  ds.batch.active = true;
  h().key(key::F(1));
  until_frame(99);
  until_frame(1).check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_TRUE(ds.batch.running);
    EXPECT_EQ(ds.batch.index, 2);
    expect_letter(5, 17, 0x20);  // N of NOT IN TODAY, with no dialog before it
  });
  h().key('x');
  show(sign);  // the picture sign returns with the chain
  EXPECT_FALSE(ds.batch.running);
}

INSTANTIATE_TEST_SUITE_P(Signs, PictureSignBatch, ::testing::Values(kOutToLunch, kCallMeAt, kDoNotUse),
                         [](const auto& param_info) { return std::to_string(param_info.param); });

}  // namespace
