// Code page 437, the character set of the PC text screen, and its Unicode
// forms as a terminal shows them.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// The glyph the PC shows for a byte: the graphic forms for 1-31 and 127
// (smileys, card suits, arrows, the house), and a blank for 0.
char32_t cp437_to_unicode(std::uint8_t code);

// The byte for a Unicode character, or -1 when the code page lacks it.
// 32-126 are ASCII; the graphic forms of 1-31 and 127 map back to their codes,
// and a few look-alikes (Greek beta for sharp s, ohm for omega...) to theirs.
// Control characters map to -1: they are keys, not text.
int unicode_to_cp437(char32_t ch);

// How a code is shown on a terminal that cannot show Unicode: a character of
// the VT100 line-drawing set (0 when none fits, or the terminal lacks it, use
// the ASCII one), an ASCII stand-in, and whether the cell is shown in inverse
// (the full block as an inverse blank).
struct NarrowGlyph {
  char acs;
  char ascii;
  bool inverse = false;
};
NarrowGlyph cp437_narrow(std::uint8_t code);

// Appends ch as UTF-8 (code points beyond U+10FFFF and surrogates as U+FFFD).
void append_utf8(std::string& out, char32_t ch);
std::string to_utf8(char32_t ch);

}  // namespace platform
