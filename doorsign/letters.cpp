/*
 * Draws the large letters, digits and frames of the signs from small shape tables. A letter is a
 * list of rectangles filled with the owner's block character; a digit is a 4 by 4 pattern of full
 * and half blocks. DRAW_WORD places letters, while DRAW_TIME, DRAW_MINUTES and DRAW_DIGITS work
 * out columns and leave each shape to draw_digit. Set ds.letters before drawing, as its attribute,
 * block character and top row are read at each call.
 */
#include "doorsign/letters.h"

#include <span>

#include "console/boxchars.h"

namespace doorsign {

namespace {

// A filled rectangle of a letter, inclusive offsets from its top-left cell.
struct Rect {
  // The order matters: the tables fill these fields by position.
  int top, left, bottom, right;
};

// C, E, G and O are drawn on one base.
constexpr Rect kBaseC[] = {{0, 0, 0, 5}, {0, 0, 4, 1}, {4, 0, 4, 5}};

constexpr Rect kA[] = {{0, 1, 0, 4}, {1, 0, 4, 1}, {1, 4, 4, 5}, {2, 2, 2, 3}};
constexpr Rect kB[] = {{0, 0, 0, 5}, {0, 0, 4, 1}, {2, 0, 2, 4}, {4, 0, 4, 5}, {1, 4, 1, 5}, {3, 4, 3, 5}};
constexpr Rect kD[] = {{0, 0, 0, 3}, {0, 0, 4, 1}, {4, 0, 4, 3}, {1, 3, 1, 4}, {3, 3, 3, 4}, {2, 4, 2, 5}};
// Only the middle bar; the rest of the E comes from kBaseC.
constexpr Rect kE[] = {{2, 2, 2, 3}};
constexpr Rect kG[] = {{2, 3, 2, 5}, {3, 4, 3, 5}};
constexpr Rect kH[] = {{0, 0, 4, 1}, {0, 4, 4, 5}, {2, 2, 2, 3}};
constexpr Rect kI[] = {{0, 1, 0, 4}, {4, 1, 4, 4}, {1, 2, 3, 3}};
constexpr Rect kK[] = {{0, 0, 4, 1}, {2, 2, 2, 3}, {1, 3, 1, 4}, {3, 3, 3, 4}, {0, 4, 0, 5}, {4, 4, 4, 5}};
constexpr Rect kL[] = {{0, 0, 4, 1}, {4, 0, 4, 5}};
constexpr Rect kM[] = {{0, 0, 4, 1}, {0, 5, 4, 6}, {0, 2, 0, 2}, {0, 4, 0, 4}, {1, 3, 1, 3}};
constexpr Rect kN[] = {{0, 0, 4, 1}, {0, 5, 4, 5}, {1, 2, 1, 2}, {2, 3, 2, 3}, {3, 4, 3, 4}};
// Closes the open right side of the base between its top and bottom bars.
constexpr Rect kO[] = {{1, 4, 3, 5}};
constexpr Rect kP[] = {{0, 0, 0, 5}, {2, 0, 2, 5}, {0, 0, 4, 1}, {1, 4, 1, 5}};
constexpr Rect kR[] = {{0, 0, 0, 5}, {0, 0, 4, 1}, {1, 4, 1, 5}, {2, 2, 2, 3}, {3, 3, 3, 4}, {4, 4, 4, 5}};
constexpr Rect kS[] = {{0, 0, 0, 5}, {2, 0, 2, 5}, {4, 0, 4, 5}, {1, 0, 1, 1}, {3, 4, 3, 5}};
constexpr Rect kT[] = {{0, 0, 0, 5}, {1, 2, 4, 3}};
constexpr Rect kU[] = {{0, 0, 4, 1}, {0, 4, 4, 5}, {4, 2, 4, 3}};
constexpr Rect kW[] = {{0, 0, 4, 1}, {0, 5, 4, 6}, {3, 3, 3, 3}, {4, 2, 4, 2}, {4, 4, 4, 4}};
constexpr Rect kY[] = {{0, 0, 1, 0}, {1, 1, 1, 1}, {0, 5, 1, 5}, {1, 4, 1, 4}, {2, 2, 4, 3}};

// A letter's own rectangles (on top of the base for C, E, G and O).
std::span<const Rect> letter_rects(char c) {
  // C has no case because the base alone is its shape. Other characters without a case give an
  // empty span, so nothing is filled for them.
  switch (c) {
    case 'A': return kA;
    case 'B': return kB;
    case 'D': return kD;
    case 'E': return kE;
    case 'G': return kG;
    case 'H': return kH;
    case 'I': return kI;
    case 'K': return kK;
    case 'L': return kL;
    case 'M': return kM;
    case 'N': return kN;
    case 'O': return kO;
    case 'P': return kP;
    case 'R': return kR;
    case 'S': return kS;
    case 'T': return kT;
    case 'U': return kU;
    case 'W': return kW;
    case 'Y': return kY;
    default: return {};
  }
}

bool on_base_c(char c) { return c == 'C' || c == 'E' || c == 'G' || c == 'O'; }

// Rectangles may overlap, as at the corners of L; the shared cells just get the same character and
// attribute twice.
void fill_rects(DoorSign& ds, int top, int left, std::span<const Rect> rects) {
  for (const Rect& r : rects)
    ds.con.FILL_WINDOW(ds.letters.attr, top + r.top, left + r.left, top + r.bottom, left + r.right,
                       static_cast<std::uint8_t>(ds.letters.block_char));
}

// Digit shapes: '#' a full block (filled in the letter attribute), 'u' and
// 'l' the upper and lower half blocks (written as text), '.' untouched.
const char* const* digit_rows(char d) {
  // Static, so the row pointers handed back stay valid after the return.
  static constexpr const char* kDigits[10][4] = {
      {"luul", "#..#", "#..#", "ullu"},  // 0
      {".u#.", "..#.", "..#.", ".l#l"},  // 1
      {"luul", "..l#", "l#u.", "#lll"},  // 2
      {"luul", ".llu", "...#", "ullu"},  // 3
      {"#.#.", "#l#l", "..#.", "..#."},  // 4
      {"#uuu", "#l..", "..ul", "ullu"},  // 5
      {"luul", "#...", "#uul", "ullu"},  // 6
      {"uuu#", "..lu", ".#..", ".#.."},  // 7
      {"luul", "ullu", "#..#", "ullu"},  // 8
      {"luul", "ull#", "...#", "ullu"},  // 9
  };
  static constexpr const char* kDash[4] = {"....", "....", "....", ".uu."};
  if (d >= '0' && d <= '9') return kDigits[d - '0'];
  if (d == '-') return kDash;
  return nullptr;
}

void put_char(console::Console& con, int row, int col, std::uint8_t ch) {
  if (row < 0 || row > 24 || col < 0 || col > 79) return;  // the cursor would be clamped onto the screen
  con.SET_CURSOR(row, col);
  con.ECHO_CHAR(ch);
}

}  // namespace

void DRAW_WORD(DoorSign& ds, int left, std::string_view word) {
  int shift = 0;
  for (size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    const int col = left + 8 * static_cast<int>(i) + shift;
    if (on_base_c(c)) fill_rects(ds, ds.letters.top, col, kBaseC);
    fill_rects(ds, ds.letters.top, col, letter_rects(c));
    if (c == 'M' || c == 'W') ++shift;
  }
}

void draw_digit(DoorSign& ds, int top, int left, char digit) {
  const char* const* rows = digit_rows(digit);
  if (!rows) return;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      switch (rows[r][c]) {
        case '#':
          ds.con.FILL_WINDOW(ds.letters.attr, top + r, left + c, top + r, left + c, console::cp::kFullBlock);
          break;
        case 'u': put_char(ds.con, top + r, left + c, console::cp::kUpperHalf); break;
        case 'l': put_char(ds.con, top + r, left + c, console::cp::kLowerHalf); break;
        default: break;
      }
    }
  }
}

// " 9:45" becomes " 945": the blank uses up column 32 without drawing, 9 goes to 38, 4 to 47 and 5
// to 53. The leading blank is thus what keeps a short time's minutes right of the colon.
void DRAW_TIME(DoorSign& ds, std::string_view time) {
  std::string digits(time);
  if (const size_t colon = digits.find(':'); colon != std::string::npos) digits.erase(colon, 1);
  static constexpr int kColumns[4] = {32, 38, 47, 53};
  for (size_t i = 0; i < digits.size() && i < 4; ++i)
    if (digits[i] >= '0' && digits[i] <= '9') draw_digit(ds, 12, kColumns[i], digits[i]);
  const char square = static_cast<char>(console::cp::kSquare);
  ds.con.WRITE_AT(13, 44, std::string_view(&square, 1));
  ds.con.WRITE_AT(14, 44, std::string_view(&square, 1));
}

// "5" goes to column 39; "45" puts 4 at 33 and 5 at 39, so the units stay in place. Empty text
// still gets the word.
void DRAW_MINUTES(DoorSign& ds, int top, std::string_view number) {
  if (number.size() == 1) {
    draw_digit(ds, top, 39, number[0]);
  } else if (!number.empty()) {
    draw_digit(ds, top, 33, number[0]);
    for (size_t i = 1; i < number.size(); ++i) draw_digit(ds, top, 39, number[i]);
  }
  ds.con.WRITE_AT(top + 2, 47, "MINUTES");
}

// For "555-1234" the first digits start at left + 0, 6 and 12, the dash at 17 and the rest at 22,
// 28, 34 and 40. The dash's ink begins one cell into its shape, at 18, leaving two free columns on
// either side. A blank draws nothing but takes six columns, so " 123" starts at left + 6.
void DRAW_DIGITS(DoorSign& ds, int top, int left, std::string_view text) {
  int dashes = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const int col = left + 6 * static_cast<int>(i) - 2 * dashes;
    if (text[i] == '-') {
      draw_digit(ds, top, col - 1, '-');
      ++dashes;
    } else if (text[i] >= '0' && text[i] <= '9') {
      draw_digit(ds, top, col, text[i]);
    }
  }
}

// The sides are filled last and run the full height, so the corners end up as full blocks.
void HALF_FRAME(DoorSign& ds, console::Attr attr, int top, int left, int bottom, int right) {
  ds.con.FILL_WINDOW(attr, top, left, top, right, console::cp::kUpperHalf);
  ds.con.FILL_WINDOW(attr, bottom, left, bottom, right, console::cp::kLowerHalf);
  ds.con.FILL_WINDOW(attr, top, left, bottom, left, console::cp::kFullBlock);
  ds.con.FILL_WINDOW(attr, top, right, bottom, right, console::cp::kFullBlock);
}

}  // namespace doorsign
