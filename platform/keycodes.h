// PC key codes: an ordinary key is its character code (1-255); an extended key
// (function, cursor, Alt) is its keyboard scan code * 256, so its low byte is 0.
#pragma once
#include <cstdint>

namespace platform {

using KeyCode = std::uint16_t;

constexpr KeyCode scan_key(std::uint8_t scan) { return static_cast<KeyCode>(scan << 8); }
constexpr std::uint8_t scan_of(KeyCode k) { return static_cast<std::uint8_t>(k >> 8); }
constexpr bool is_extended(KeyCode k) { return k != 0 && (k & 0xFF) == 0; }

namespace key {
constexpr KeyCode None = 0;
constexpr KeyCode CtrlD = 4;
constexpr KeyCode Backspace = 8;
constexpr KeyCode Tab = 9;
constexpr KeyCode CtrlL = 12;
constexpr KeyCode CtrlZ = 26;
constexpr KeyCode Enter = 13;
constexpr KeyCode Esc = 27;

constexpr KeyCode ShiftTab = scan_key(0x0F);
constexpr KeyCode Home = scan_key(0x47);
constexpr KeyCode Up = scan_key(0x48);
constexpr KeyCode PgUp = scan_key(0x49);
constexpr KeyCode Left = scan_key(0x4B);
constexpr KeyCode Right = scan_key(0x4D);
constexpr KeyCode End = scan_key(0x4F);
constexpr KeyCode Down = scan_key(0x50);
constexpr KeyCode PgDn = scan_key(0x51);
constexpr KeyCode Ins = scan_key(0x52);
constexpr KeyCode Del = scan_key(0x53);
constexpr KeyCode CtrlLeft = scan_key(0x73);
constexpr KeyCode CtrlRight = scan_key(0x74);
constexpr KeyCode CtrlEnd = scan_key(0x75);
constexpr KeyCode CtrlPgDn = scan_key(0x76);
constexpr KeyCode CtrlHome = scan_key(0x77);
constexpr KeyCode CtrlPgUp = scan_key(0x84);

// F1..F10: n = 1..10.
constexpr KeyCode F(int n) { return scan_key(static_cast<std::uint8_t>(0x3A + n)); }
constexpr KeyCode ShiftF(int n) { return scan_key(static_cast<std::uint8_t>(0x53 + n)); }
constexpr KeyCode CtrlF(int n) { return scan_key(static_cast<std::uint8_t>(0x5D + n)); }
constexpr KeyCode AltF(int n) { return scan_key(static_cast<std::uint8_t>(0x67 + n)); }
constexpr KeyCode F11 = scan_key(0x85);
constexpr KeyCode F12 = scan_key(0x86);
constexpr KeyCode ShiftF11 = scan_key(0x87);
constexpr KeyCode ShiftF12 = scan_key(0x88);
constexpr KeyCode CtrlF11 = scan_key(0x89);
constexpr KeyCode CtrlF12 = scan_key(0x8A);
constexpr KeyCode AltF11 = scan_key(0x8B);
constexpr KeyCode AltF12 = scan_key(0x8C);

// Alt + letter, by the letter's scan code on the PC keyboard (Alt-D is 0x20).
KeyCode alt_letter(char letter);
// Alt + digit 0-9 (scan codes 0x78-0x81 for 1..9, 0).
KeyCode alt_digit(char digit);
// The letter (upper case) or digit of an Alt key; 0 for any other key. A
// terminal sends Alt-X as Esc followed by X, so an Esc typed just before a
// letter can arrive as that letter's Alt key.
char alt_key_character(KeyCode k);
}  // namespace key

}  // namespace platform
