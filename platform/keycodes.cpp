/*
 * Turns letters and digits into Alt key codes by their position in a keyboard row, and back by
 * trying each candidate through the same functions, so both directions agree.
 */
#include "platform/keycodes.h"

#include <cctype>
#include <string_view>

namespace platform::key {

KeyCode alt_letter(char letter) {
  // Scan codes of the letter keys on the PC keyboard, rows QWERTY, ASDF, ZXCV.
  static constexpr std::string_view kTopRow = "QWERTYUIOP";     // 0x10..0x19
  static constexpr std::string_view kMiddleRow = "ASDFGHJKL";   // 0x1E..0x26
  static constexpr std::string_view kBottomRow = "ZXCVBNM";     // 0x2C..0x32
  // toupper is undefined for a negative char, hence the cast.
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (auto i = kTopRow.find(c); i != std::string_view::npos) return scan_key(static_cast<std::uint8_t>(0x10 + i));
  if (auto i = kMiddleRow.find(c); i != std::string_view::npos) return scan_key(static_cast<std::uint8_t>(0x1E + i));
  // 'C' is at index 2, giving scan code 0x2E and key code 0x2E00.
  if (auto i = kBottomRow.find(c); i != std::string_view::npos) return scan_key(static_cast<std::uint8_t>(0x2C + i));
  return None;
}

KeyCode alt_digit(char digit) {
  // '9' gives 0x80; '0' comes after it, not before '1', so it is handled apart.
  if (digit >= '1' && digit <= '9') return scan_key(static_cast<std::uint8_t>(0x78 + (digit - '1')));
  if (digit == '0') return scan_key(0x81);
  return None;
}

char alt_key_character(KeyCode k) {
  if (!is_extended(k)) return 0;
  for (char c = 'A'; c <= 'Z'; ++c)
    if (alt_letter(c) == k) return c;
  for (char c = '0'; c <= '9'; ++c)
    if (alt_digit(c) == k) return c;
  return 0;
}

}  // namespace platform::key
