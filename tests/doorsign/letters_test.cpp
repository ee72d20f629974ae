// The block letters and digits against their drawn shapes, cell by cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doorsign/letters.h"
#include "tests/doorsign/sign_fixture.h"

namespace {

using signs_test::SignFixture;

// Differs from the full block 0xDB that the digits use, so a letter drawn with a fixed character
// would show up.
constexpr std::uint8_t kBlock = 0xB2;
constexpr console::Attr kLetterAttr = 0x2E;
constexpr console::Attr kScreenAttr = 0x4F;

// An expected cell; '.' in a shape leaves the screen as it was.
struct Cell {
  std::uint8_t ch;
  console::Attr attr;
};

// A model of the 25 by 80 screen. It starts blank in the screen colour, just as SetUp leaves the
// real one, and takes the expected shapes before the two are compared cell by cell.
struct Expected {
  std::vector<std::vector<Cell>> screen{25, std::vector<Cell>(80, Cell{' ', kScreenAttr})};
  // Letter rows: '#' is the block character in the letter attribute.
  void letter(int top, int left, const std::vector<std::string>& rows) {
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        if (rows[r][c] == '#') screen[top + r][left + c] = {kBlock, kLetterAttr};
  }
  // Digit rows in the drawn glyphs: full blocks take the letter attribute,
  // half blocks keep the screen's.
  void digit(int top, int left, const std::vector<std::string>& rows) {
    for (size_t r = 0; r < rows.size(); ++r) {
      const std::string& s = rows[r];
      // The column and the byte index advance separately: a dot is one byte, a glyph three. ".▀█."
      // is eight bytes long but covers four columns.
      int col = left;
      for (size_t i = 0; i < s.size(); ++col) {
        if (s[i] == '.') {
          ++i;
          continue;
        }
        const std::string glyph = s.substr(i, 3);  // the three glyphs are three bytes in UTF-8
        i += 3;
        // The source glyphs are matched to their codes on the PC screen.
        if (glyph == "█") screen[top + r][col] = {0xDB, kLetterAttr};
        else if (glyph == "▀") screen[top + r][col] = {0xDF, kScreenAttr};
        else if (glyph == "▄") screen[top + r][col] = {0xDC, kScreenAttr};
        else ADD_FAILURE() << "unknown glyph in " << s;
      }
    }
  }
};

struct LetterDrawing : SignFixture {
  // Also called by the tests themselves between cases, to wipe the previous drawing and set the
  // letter style again.
  void SetUp() override {
    con.CLEAR_WINDOW(kScreenAttr, 0, 0, 24, 79);
    ds.letters.block_char = kBlock;
    ds.letters.attr = kLetterAttr;
  }
  void expect_screen(const Expected& e) {
    // Mismatches are counted so that a wrong shape gives one failure with a screen dump, not one
    // for each of up to 2000 cells.
    int wrong = 0;
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) {
        const Cell& x = e.screen[r][c];
        if (h().ch(r, c) != x.ch || h().attr(r, c) != x.attr) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << h().dump();
  }
};

struct LetterCase {
  char letter;
  std::vector<std::string> rows;
};

const std::vector<LetterCase> kLetters = {
    {'A', {".####.", "##..##", "######", "##..##", "##..##"}},
    {'B', {"######", "##..##", "#####.", "##..##", "######"}},
    {'C', {"######", "##....", "##....", "##....", "######"}},
    {'D', {"####..", "##.##.", "##..##", "##.##.", "####.."}},
    {'E', {"######", "##....", "####..", "##....", "######"}},
    {'G', {"######", "##....", "##.###", "##..##", "######"}},
    {'H', {"##..##", "##..##", "######", "##..##", "##..##"}},
    {'I', {".####", "..##.", "..##.", "..##.", ".####"}},
    {'K', {"##..##", "##.##.", "####..", "##.##.", "##..##"}},
    {'L', {"##....", "##....", "##....", "##....", "######"}},
    {'M', {"###.###", "##.#.##", "##...##", "##...##", "##...##"}},
    {'N', {"##...#", "###..#", "##.#.#", "##..##", "##...#"}},
    {'O', {"######", "##..##", "##..##", "##..##", "######"}},
    {'P', {"######", "##..##", "######", "##....", "##...."}},
    {'R', {"######", "##..##", "####..", "##.##.", "##..##"}},
    {'S', {"######", "##....", "######", "....##", "######"}},
    {'T', {"######", "..##..", "..##..", "..##..", "..##.."}},
    {'U', {"##..##", "##..##", "##..##", "##..##", "######"}},
    {'W', {"##...##", "##...##", "##...##", "##.#.##", "###.###"}},
    {'Y', {"#....#", "##..##", "..##..", "..##..", "..##.."}},
    // No shape: these take their place and draw nothing.
    {'F', {}}, {'J', {}}, {'Q', {}}, {'V', {}}, {'X', {}}, {'Z', {}}, {' ', {}}, {'a', {}}, {'7', {}},
};

TEST_F(LetterDrawing, EveryLetterHasItsShape) {
  for (const LetterCase& c : kLetters) {
    SCOPED_TRACE(std::string("letter ") + c.letter);
    // Clears the letter drawn in the round before.
    SetUp();
    ds.letters.top = 3;
    doorsign::DRAW_WORD(ds, 10, std::string(1, c.letter));
    Expected e;
    // An entry without rows adds nothing here, so the screen must still be blank.
    e.letter(3, 10, c.rows);
    expect_screen(e);
  }
}

TEST_F(LetterDrawing, LettersAfterMAndWMoveOneColumnRightForEach) {
  ds.letters.top = 12;
  // Letters stand eight columns apart, plus one for each M or W before them. H is at 2 + 8 + 1 =
  // 11, and S, five places on and after both wide letters, at 2 + 40 + 2 = 44.
  doorsign::DRAW_WORD(ds, 2, "WHAM S");
  auto rows = [](char ch) {
    for (const LetterCase& c : kLetters)
      if (c.letter == ch) return c.rows;
    return std::vector<std::string>{};
  };
  Expected e;
  e.letter(12, 2, rows('W'));
  e.letter(12, 11, rows('H'));
  e.letter(12, 19, rows('A'));
  e.letter(12, 27, rows('M'));
  e.letter(12, 44, rows('S'));  // the blank took its place too
  expect_screen(e);
}

// Four rows of four columns each. The dash has half blocks in its last row alone.
const std::vector<std::pair<char, std::vector<std::string>>> kDigits = {
    {'1', {".▀█.", "..█.", "..█.", ".▄█▄"}}, {'2', {"▄▀▀▄", "..▄█", "▄█▀.", "█▄▄▄"}},
    {'3', {"▄▀▀▄", ".▄▄▀", "...█", "▀▄▄▀"}}, {'4', {"█.█.", "█▄█▄", "..█.", "..█."}},
    {'5', {"█▀▀▀", "█▄..", "..▀▄", "▀▄▄▀"}}, {'6', {"▄▀▀▄", "█...", "█▀▀▄", "▀▄▄▀"}},
    {'7', {"▀▀▀█", "..▄▀", ".█..", ".█.."}}, {'8', {"▄▀▀▄", "▀▄▄▀", "█..█", "▀▄▄▀"}},
    {'9', {"▄▀▀▄", "▀▄▄█", "...█", "▀▄▄▀"}}, {'0', {"▄▀▀▄", "█..█", "█..█", "▀▄▄▀"}},
    {'-', {"....", "....", "....", ".▀▀."}},
};

std::vector<std::string> digit_rows(char d) {
  for (const auto& [ch, rows] : kDigits)
    if (ch == d) return rows;
  // A character without a shape gives no rows, and digit() then expects nothing drawn.
  return {};
}

TEST_F(LetterDrawing, EveryDigitHasItsShape) {
  for (const auto& [digit, rows] : kDigits) {
    SCOPED_TRACE(std::string("digit ") + digit);
    // Without this the strokes of the previous digit would be left on the screen.
    SetUp();
    doorsign::draw_digit(ds, 4, 20, digit);
    Expected e;
    e.digit(4, 20, rows);
    expect_screen(e);
  }
}

TEST_F(LetterDrawing, DigitWritersPlaceTheirDigits) {
  struct Case {
    const char* what;
    std::function<void()> draw;
    // These columns are worked out by hand from a step of six. In "5-12" the dash would be at 36
    // and moves to 35, and the 1 would be at 42 and moves to 40. In "4 x7" the blank and the x
    // keep their places, so the 7 lands at 10 + 18 = 28.
    std::vector<std::pair<int, char>> digits;  // left column and digit, top row as given
    int top;
  };
  const std::vector<Case> cases = {
      // A dash sits one column left and pulls what follows two columns closer.
      {"DRAW_DIGITS 5-12", [&] { doorsign::DRAW_DIGITS(ds, 17, 30, "5-12"); }, {{30, '5'}, {35, '-'}, {40, '1'}, {46, '2'}}, 17},
      {"DRAW_DIGITS skips other characters",
       [&] { doorsign::DRAW_DIGITS(ds, 2, 10, "4 x7"); }, {{10, '4'}, {28, '7'}}, 2},
      // The time " 9:45" leaves its first place empty.
      {"DRAW_TIME 9:45", [&] { doorsign::DRAW_TIME(ds, " 9:45"); }, {{38, '9'}, {47, '4'}, {53, '5'}}, 12},
      {"DRAW_TIME 10:30", [&] { doorsign::DRAW_TIME(ds, "10:30"); }, {{32, '1'}, {38, '0'}, {47, '3'}, {53, '0'}}, 12},
      {"DRAW_MINUTES 5", [&] { doorsign::DRAW_MINUTES(ds, 12, "5"); }, {{39, '5'}}, 12},
      {"DRAW_MINUTES 45", [&] { doorsign::DRAW_MINUTES(ds, 12, "45"); }, {{33, '4'}, {39, '5'}}, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts on a blank screen, since the writers draw at overlapping places.
    SetUp();
    c.draw();
    Expected e;
    for (const auto& [left, d] : c.digits) e.digit(c.top, left, digit_rows(d));
    const std::string what = c.what;
    // The time has a colon as well: two small squares in column 44, between the hour's last digit
    // at 38 and the first minute digit at 47. They keep the screen's colour.
    if (what.rfind("DRAW_TIME", 0) == 0) {
      e.screen[13][44] = {0xFE, kScreenAttr};
      e.screen[14][44] = {0xFE, kScreenAttr};
    }
    // The word is plain text, not block letters, and starts at column 47, right of the digits. A
    // single digit takes the second place at 39, so the word does not move.
    if (what.rfind("DRAW_MINUTES", 0) == 0)
      for (int i = 0; i < 7; ++i) e.screen[14][47 + i] = {static_cast<std::uint8_t>("MINUTES"[i]), kScreenAttr};
    expect_screen(e);
  }
}

TEST_F(LetterDrawing, HalfFrameHasHalfBlocksAboveAndBelowAndFullSides) {
  // The arguments after the attribute are top, left, bottom and right, both ends included.
  doorsign::HALF_FRAME(ds, 0xCF, 10, 29, 17, 59);
  Expected e;
  for (int c = 29; c <= 59; ++c) {
    e.screen[10][c] = {0xDF, 0xCF};
    e.screen[17][c] = {0xDC, 0xCF};
  }
  // Done after the top and bottom edges because the corners belong to the sides: these full blocks
  // replace the half blocks at both ends of rows 10 and 17.
  for (int r = 10; r <= 17; ++r) {
    e.screen[r][29] = {0xDB, 0xCF};
    e.screen[r][59] = {0xDB, 0xCF};
  }
  expect_screen(e);
}

}  // namespace
