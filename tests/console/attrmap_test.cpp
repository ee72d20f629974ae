/*
 * Checks the attribute table that maps colours for a monochrome screen: sampled entries and the
 * full set of results when colour is off, and the identity before any build and after colour is
 * turned on again.
 */
#include <gtest/gtest.h>

#include <set>

#include "console/attrmap.h"

namespace {

TEST(AttrMap, MonochromeTableByBackgroundAndForeground) {
  console::ATTR_MAP map;
  console::BUILD_ATTR_MAP(map, false);
  const struct {
    console::Attr colour, mono;
  } cases[] = {
      {0x00, 0x00}, {0x08, 0x00}, {0x5E, 0x70},                // the three single entries
      {0x10, 0x70}, {0x78, 0x70}, {0x0D, 0x0F}, {0x06, 0x07},  // backgrounds 0-7
      {0x70, 0x70}, {0x30, 0x70}, {0x0C, 0x0F}, {0x1F, 0x0F},
      {0x80, 0xF0}, {0xF8, 0xF0}, {0x8C, 0x8F}, {0x87, 0x87},  // blink set
      {0xC1, 0x87}, {0xFF, 0x8F}, {0x5D, 0x0F}, {0x5F, 0x0F},
  };
  for (const auto& c : cases) EXPECT_EQ(map[c.colour], c.mono) << std::hex << int(c.colour);

  // The samples cover few colours; this sweep makes sure that no other entry yields an attribute
  // outside these seven.
  const std::set<int> allowed = {0x00, 0x07, 0x0F, 0x70, 0x87, 0x8F, 0xF0};
  for (int a = 0; a < 256; ++a) EXPECT_TRUE(allowed.count(map.entries[static_cast<std::size_t>(a)])) << a;
}

TEST(AttrMap, ColourOnIsTheIdentityAgainAfterMonochrome) {
  console::ATTR_MAP map;
  for (int a = 0; a < 256; ++a) ASSERT_EQ(map[static_cast<console::Attr>(a)], a);  // before any build
  console::BUILD_ATTR_MAP(map, false);
  // Builds over the monochrome table, so an entry left unwritten would show.
  console::BUILD_ATTR_MAP(map, true);
  for (int a = 0; a < 256; ++a) EXPECT_EQ(map.entries[static_cast<std::size_t>(a)], a);
}

}  // namespace
