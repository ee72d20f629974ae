// The pop-up desk calculator of the update screen's utilities: a pocket
// calculator picture, a tape of results above it, sums and differences exact
// on the decimal texts, products and quotients rounded to five decimals.
#pragma once
#include <deque>
#include <string>
#include <string_view>

namespace tracker {

struct Tracker;

// Opens the calculator with its frame's upper left corner at (row, column)
// and returns on F8 or Esc. The caller saves the screen before and restores
// it afterwards; the tape is drawn on the rows above the frame (never above
// row 2). Every opening starts afresh, with an empty tape.
void CALCULATOR(Tracker& t, int row, int column);
// The column the update utilities open it at: out of the way of the grid
// cursor's column.
inline int calculator_column(int cursor_column) { return cursor_column > 39 ? 4 : 53; }

// --- the arithmetic, pure ---

inline constexpr int kCalculatorDisplay = 12;
inline constexpr std::string_view OVERFLOW_TEXT = "OVERFLOW";

// a + b (sign +1) or a - b (sign -1), digit by digit on the decimal texts;
// the result tidied. A text that is not a number counts as 0.
std::string DECIMAL_ADD(std::string_view a, std::string_view b, int sign);
// Leading blanks and zeros off (one character stays), trailing decimal zeros
// and a trailing "." off, no zeros after a "-", "-0" and "" as "0".
std::string tidy_number(std::string_view text);
// A product or quotient as the calculator shows it: 12 columns with five
// decimals, tidied; OVERFLOW for a value that is not finite or too long.
std::string format_real(double value);
// The value of a typed or computed text ("5." is 5, "." is 0); 0 when it is
// not a number.
double number_value(std::string_view text);

}  // namespace tracker
