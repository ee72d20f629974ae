#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {
namespace {

// Filled in four ranges that together cover all 256 codes: pictures for 0 to 31, ASCII as itself
// for 32 to 126, the house sign at 127, and the upper half from 128. Being a compile-time
// constant, it can be used even while other static objects are still being initialised.
constexpr std::array<char32_t, 256> kGlyphs = [] {
  std::array<char32_t, 256> t{};
  // The pictures a PC screen shows for the control codes. Code 0 has none and becomes a blank, the
  // same character as code 32.
  constexpr char32_t low[32] = {
      U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
      U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
      U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
      U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};
  constexpr char32_t high[128] = {
      // 0x80
      U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
      U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
      // 0x90
      U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
      U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
      // 0xA0
      U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
      U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
      // 0xB0
      U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
      U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
      // 0xC0
      U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
      U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
      // 0xD0
      U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
      U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
      // 0xE0
      U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
      U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
      // 0xF0
      U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
      U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0'};
  for (int i = 0; i < 32; ++i) t[i] = low[i];
  for (int i = 32; i < 127; ++i) t[i] = static_cast<char32_t>(i);
  t[127] = U'\u2302';
  // The upper list starts at code 0x80, so high[0x5B], the full block U+2588, lands at code 0xDB.
  for (int i = 0; i < 128; ++i) t[128 + i] = high[i];
  return t;
}();

// Characters that look like a glyph of the code page and are what other
// systems use for it.
constexpr std::pair<char32_t, std::uint8_t> kLookAlikes[] = {
    {U'\u03B2', 0xE1},  // beta for sharp s
    {U'\u03BC', 0xE6},  // mu for micro sign
    {U'\u2126', 0xEA},  // ohm for omega
    {U'\u2211', 0xE4},  // n-ary sum for sigma
    {U'\u03D5', 0xED},  // phi symbol
    {U'\u2205', 0xED},  // empty set
    {U'\u2208', 0xEE},  // element of, for epsilon
};

// One row of the reverse table: `ch` is the sort and search key, `code` the byte it turns into.
struct Entry {
  char32_t ch;
  std::uint8_t code;
};

// Sorted by character for binary search: glyphs of 1-255 plus the look-alikes.
const std::array<Entry, 255 + std::size(kLookAlikes)>& reverse_table() {
  // Built once, by the first call; C++ guarantees that this is done only once even when threads
  // arrive together.
  static const auto table = [] {
    std::array<Entry, 255 + std::size(kLookAlikes)> t{};
    std::size_t n = 0;
    // Starts at 1 because code 0 shares the blank with code 32. With both in the table, a search
    // for the blank could find either one.
    for (int i = 1; i < 256; ++i) t[n++] = {kGlyphs[i], static_cast<std::uint8_t>(i)};
    // These work in one direction only: U+03B2 turns into 0xE1, but 0xE1 turns back into U+00DF. A
    // new pair must use a character not yet in the table, as the sort does not settle which of two
    // equal keys comes first.
    for (auto [ch, code] : kLookAlikes) t[n++] = {ch, code};
    std::sort(t.begin(), t.end(), [](const Entry& a, const Entry& b) { return a.ch < b.ch; });
    return t;
  }();
  return table;
}


// Stand-ins for a terminal without Unicode. Double lines become single ones
// (the VT100 set has only those) or '=' and '|' in ASCII; shades become the
// checkerboard; letters lose their accents.
constexpr NarrowGlyph kNarrow[256] = {
    {0, ' '}, {0, 'o'}, {0, 'o'}, {0, 'v'}, {'`', '*'}, {0, '*'}, {0, '*'}, {'~', '*'},  // 00
    {0, '#'}, {0, 'o'}, {0, '#'}, {0, 'o'}, {0, '+'}, {0, 'd'}, {0, 'd'}, {0, '*'},  // 08
    {'+', '>'}, {',', '<'}, {0, '|'}, {0, '!'}, {0, 'P'}, {0, 'S'}, {0, '_'}, {0, '|'},  // 10
    {'-', '^'}, {'.', 'v'}, {'+', '>'}, {',', '<'}, {0, 'L'}, {0, '-'}, {'-', '^'}, {'.', 'v'},  // 18
    {0, ' '}, {0, '!'}, {0, '"'}, {0, '#'}, {0, '$'}, {0, '%'}, {0, '&'}, {0, '\''},  // 20
    {0, '('}, {0, ')'}, {0, '*'}, {0, '+'}, {0, ','}, {0, '-'}, {0, '.'}, {0, '/'},  // 28
    {0, '0'}, {0, '1'}, {0, '2'}, {0, '3'}, {0, '4'}, {0, '5'}, {0, '6'}, {0, '7'},  // 30
    {0, '8'}, {0, '9'}, {0, ':'}, {0, ';'}, {0, '<'}, {0, '='}, {0, '>'}, {0, '?'},  // 38
    {0, '@'}, {0, 'A'}, {0, 'B'}, {0, 'C'}, {0, 'D'}, {0, 'E'}, {0, 'F'}, {0, 'G'},  // 40
    {0, 'H'}, {0, 'I'}, {0, 'J'}, {0, 'K'}, {0, 'L'}, {0, 'M'}, {0, 'N'}, {0, 'O'},  // 48
    {0, 'P'}, {0, 'Q'}, {0, 'R'}, {0, 'S'}, {0, 'T'}, {0, 'U'}, {0, 'V'}, {0, 'W'},  // 50
    {0, 'X'}, {0, 'Y'}, {0, 'Z'}, {0, '['}, {0, '\\'}, {0, ']'}, {0, '^'}, {0, '_'},  // 58
    {0, '`'}, {0, 'a'}, {0, 'b'}, {0, 'c'}, {0, 'd'}, {0, 'e'}, {0, 'f'}, {0, 'g'},  // 60
    {0, 'h'}, {0, 'i'}, {0, 'j'}, {0, 'k'}, {0, 'l'}, {0, 'm'}, {0, 'n'}, {0, 'o'},  // 68
    {0, 'p'}, {0, 'q'}, {0, 'r'}, {0, 's'}, {0, 't'}, {0, 'u'}, {0, 'v'}, {0, 'w'},  // 70
    {0, 'x'}, {0, 'y'}, {0, 'z'}, {0, '{'}, {0, '|'}, {0, '}'}, {0, '~'}, {0, '^'},  // 78
    {0, 'C'}, {0, 'u'}, {0, 'e'}, {0, 'a'}, {0, 'a'}, {0, 'a'}, {0, 'a'}, {0, 'c'},  // 80
    {0, 'e'}, {0, 'e'}, {0, 'e'}, {0, 'i'}, {0, 'i'}, {0, 'i'}, {0, 'A'}, {0, 'A'},  // 88
    {0, 'E'}, {0, 'a'}, {0, 'A'}, {0, 'o'}, {0, 'o'}, {0, 'o'}, {0, 'u'}, {0, 'u'},  // 90
    {0, 'y'}, {0, 'O'}, {0, 'U'}, {0, 'c'}, {'}', 'L'}, {0, 'Y'}, {0, 'P'}, {0, 'f'},  // 98
    {0, 'a'}, {0, 'i'}, {0, 'o'}, {0, 'u'}, {0, 'n'}, {0, 'N'}, {0, 'a'}, {0, 'o'},  // A0
    {0, '?'}, {0, '-'}, {0, '-'}, {0, '%'}, {0, '%'}, {0, '!'}, {0, '<'}, {0, '>'},  // A8
    {'a', '.'}, {'a', ':'}, {'a', '#'}, {'x', '|'}, {'u', '+'}, {'u', '+'}, {'u', '+'}, {'k', '+'},  // B0
    {'k', '+'}, {'u', '+'}, {'x', '|'}, {'k', '+'}, {'j', '+'}, {'j', '+'}, {'j', '+'}, {'k', '+'},  // B8
    {'m', '+'}, {'v', '+'}, {'w', '+'}, {'t', '+'}, {'q', '-'}, {'n', '+'}, {'t', '+'}, {'t', '+'},  // C0
    {'m', '+'}, {'l', '+'}, {'v', '+'}, {'w', '+'}, {'t', '+'}, {'q', '='}, {'n', '+'}, {'v', '+'},  // C8
    {'v', '+'}, {'w', '+'}, {'w', '+'}, {'m', '+'}, {'m', '+'}, {'l', '+'}, {'l', '+'}, {'n', '+'},  // D0
    {'n', '+'}, {'j', '+'}, {'l', '+'}, {0, ' ', true}, {0, '_'}, {0, '['}, {0, ']'}, {0, '"'},  // D8
    {0, 'a'}, {0, 'B'}, {0, 'G'}, {'{', 'n'}, {0, 'E'}, {0, 'o'}, {0, 'u'}, {0, 't'},  // E0
    {0, 'O'}, {0, 'O'}, {0, 'O'}, {0, 'd'}, {0, '8'}, {0, 'o'}, {0, 'e'}, {0, 'n'},  // E8
    {0, '='}, {'g', '+'}, {'z', '>'}, {'y', '<'}, {0, '('}, {0, ')'}, {0, '/'}, {0, '~'},  // F0
    {'f', 'o'}, {'~', '.'}, {'~', '.'}, {0, 'v'}, {0, 'n'}, {0, '2'}, {0, '#'}, {0, ' '},  // F8
};

}  // namespace

NarrowGlyph cp437_narrow(std::uint8_t code) { return kNarrow[code]; }

char32_t cp437_to_unicode(std::uint8_t code) { return kGlyphs[code]; }

// Returns the code, or -1 when the page has no such character. The result is never 0, since the
// blank comes back as 32.
int unicode_to_cp437(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<int>(ch);
  // Control characters are refused although codes 1 to 31 and 127 have glyphs. Those codes are
  // reached through their pictures: U+263A gives 1 and U+2302 gives 127.
  if (ch < 0x20 || ch == 0x7F) return -1;
  const auto& t = reverse_table();
  auto it = std::lower_bound(t.begin(), t.end(), ch,
                             [](const Entry& e, char32_t c) { return e.ch < c; });
  // lower_bound stops at the first entry not below `ch`, which may be a different character:
  // U+00B4 is not in the table and lands on U+00B5. Only an exact match counts.
  if (it == t.end() || it->ch != ch) return -1;
  return it->code;
}

// Adds one to four bytes to the end of `out` and keeps what is already there.
void append_utf8(std::string& out, char32_t ch) {
  // Surrogates and values above U+10FFFF have no valid UTF-8 form, so the replacement character
  // goes out instead, as EF BF BD.
  if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) ch = 0xFFFD;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    // The first byte carries the top five bits and the second the low six: U+00E9 becomes C3 A9.
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    // Four, six and six bits: the full block U+2588 becomes E2 96 88.
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    // No glyph of the code page is this high; the branch serves other characters, from U+10000 up.
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

std::string to_utf8(char32_t ch) {
  std::string s;
  append_utf8(s, ch);
  return s;
}

}  // namespace platform
