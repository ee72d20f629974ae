// The PC text screen as the programs see it: 2000 cells of character and
// attribute (plus 96 spare bytes, as in the adapter's memory), the cursor and
// its shape.
#pragma once
#include <array>
#include <cstdint>

namespace platform {

constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr int kVideoBytes = 4096;

struct CursorShape {
  std::uint8_t start = 6;  // scan line; bit 0x20 hides the cursor
  std::uint8_t end = 7;
  bool hidden() const { return (start & 0x20) != 0; }
  bool operator==(const CursorShape&) const = default;
};

struct VideoMemory {
  std::array<std::uint8_t, kVideoBytes> bytes{};
  int cursor_row = 0;
  int cursor_col = 0;
  CursorShape shape;

  VideoMemory() { clear(); }
  void clear(std::uint8_t attr = 0x07) {
    bytes.fill(0);
    for (int i = 0; i < kRows * kCols; ++i) {
      bytes[2 * i] = ' ';
      bytes[2 * i + 1] = attr;
    }
  }
  std::uint8_t& ch(int row, int col) { return bytes[(row * kCols + col) * 2]; }
  std::uint8_t& attr(int row, int col) { return bytes[(row * kCols + col) * 2 + 1]; }
  std::uint8_t ch(int row, int col) const { return bytes[(row * kCols + col) * 2]; }
  std::uint8_t attr(int row, int col) const { return bytes[(row * kCols + col) * 2 + 1]; }
};

}  // namespace platform
