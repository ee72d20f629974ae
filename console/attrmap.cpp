#include "console/attrmap.h"

namespace console {

void BUILD_ATTR_MAP(ATTR_MAP& map, bool colour_on) {
  map.entries = ATTR_MAP::identity();
  if (colour_on) return;
  for (int b = 0; b < 16; ++b) {
    const bool blink = b >= 8;
    for (int f = 0; f < 16; ++f) {
      std::uint16_t mono;
      if (f == 0 || f == 8) mono = blink ? 0xF0 : 0x70;  // black text: inverse
      else if (f < 8) mono = blink ? 0x87 : 0x07;
      else mono = blink ? 0x8F : 0x0F;
      map.entries[static_cast<std::size_t>(b * 16 + f)] = mono;
    }
  }
  // Black and dark grey on black stay blank; the yellow-on-magenta boxes read as inverse.
  map.entries[0x00] = 0x00;
  map.entries[0x08] = 0x00;
  map.entries[0x5E] = 0x70;
}

}  // namespace console
