// Code page 437 characters the screens draw with.
#pragma once
#include <cstdint>

namespace console::cp {
// Each value is the byte stored in one character cell. Values from 0x80 up turn negative in a
// signed char, so compare and index with them as std::uint8_t.
constexpr std::uint8_t kLightShade = 0xB0;
constexpr std::uint8_t kMediumShade = 0xB1;
constexpr std::uint8_t kDarkShade = 0xB2;
constexpr std::uint8_t kFullBlock = 0xDB;
constexpr std::uint8_t kLowerHalf = 0xDC;
constexpr std::uint8_t kUpperHalf = 0xDF;
constexpr std::uint8_t kSingleVertical = 0xB3;
constexpr std::uint8_t kSingleHorizontal = 0xC4;
constexpr std::uint8_t kDoubleHorizontal = 0xCD;
constexpr std::uint8_t kDoubleVertical = 0xBA;
constexpr std::uint8_t kDoubleCross = 0xCE;
constexpr std::uint8_t kSingleCross = 0xC5;
// WRITE_TEXT stores even these control-range codes as plain characters.
constexpr std::uint8_t kArrowUp = 0x18;
constexpr std::uint8_t kArrowDown = 0x19;
constexpr std::uint8_t kDiamond = 0x04;
constexpr std::uint8_t kSquare = 0xFE;
constexpr std::uint8_t kCheckMark = 0xFB;
}  // namespace console::cp
