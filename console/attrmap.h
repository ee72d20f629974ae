// The tracker's colour table: screens name colour attributes and draw with
// the table's entry for them, so that switching colour off turns every screen
// monochrome without any screen knowing.
#pragma once
#include <array>
#include <cstdint>

#include "console/screen.h"

namespace console {

struct ATTR_MAP {
  // 16-bit entries, as the table has always been kept; only the low byte is drawn.
  std::array<std::uint16_t, 256> entries = identity();

  Attr operator[](Attr colour) const { return static_cast<Attr>(entries[colour]); }

  static constexpr std::array<std::uint16_t, 256> identity() {
    std::array<std::uint16_t, 256> a{};
    for (int i = 0; i < 256; ++i) a[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i);
    return a;
  }
};

// Colour on: the identity. Colour off: every attribute becomes one a
// monochrome adapter shows (normal, bright, inverse, each with or without blink).
void BUILD_ATTR_MAP(ATTR_MAP& map, bool colour_on);

}  // namespace console
