// The block-letter font and the digit writers of the signs. Letters are
// drawn with the block character and attribute of ds.letters; digits use the
// fixed block characters.
#pragma once
#include <string_view>

#include "doorsign/state.h"

namespace doorsign {

// Letters are 5 rows high and 6 columns wide (M and W 7) on an 8-column
// pitch; letters after an M or W move one column right for each.
// Characters without a shape (F, J, Q, V, X, Z, blanks, ...) take their place
// and draw nothing. The top row comes from ds.letters.
void DRAW_WORD(DoorSign& ds, int left, std::string_view word);

// Digits are 4 by 4. Full blocks are filled in the letter attribute; the half
// blocks are written as text and keep the attribute on the screen.
void draw_digit(DoorSign& ds, int top, int left, char digit);

// The return time with its first ":" removed, on row 12 at columns 32, 38,
// 47 and 53, and a colon of two squares at column 44.
void DRAW_TIME(DoorSign& ds, std::string_view time);
// One digit at column 39, or two at 33 and 39, then "MINUTES".
void DRAW_MINUTES(DoorSign& ds, int top, std::string_view number);
// Digits 6 columns apart; a "-" sits one column left and pulls what follows
// two columns closer.
void DRAW_DIGITS(DoorSign& ds, int top, int left, std::string_view text);

// A frame of half blocks: upper halves on the top row, lower halves on the
// bottom row, full blocks down both sides.
void HALF_FRAME(DoorSign& ds, console::Attr attr, int top, int left, int bottom, int right);

}  // namespace doorsign
