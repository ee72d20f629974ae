#include "doorsign/wipes.h"

#include <algorithm>

#include "doorsign/common.h"

namespace doorsign {

namespace {
// The edges of a rectangle: full top and bottom rows, two-column sides.
void paint_ring(console::Console& con, console::Attr a, int top, int bottom, int left, int right) {
  con.SET_ATTR(a, top, left, top, right);
  con.SET_ATTR(a, bottom, left, bottom, right);
  con.SET_ATTR(a, top, left, bottom, left + 1);
  con.SET_ATTR(a, top, right - 1, bottom, right);
}

void paint_columns(console::Console& con, console::Attr a, int c) {
  con.SET_ATTR(a, 0, 79 - c, 24, 79 - c);
  con.SET_ATTR(a, 0, c, 24, c);
}
}  // namespace

void WIPE_EXPAND(DoorSign& ds, console::Attr a) {
  ds.con.SET_ATTR(a, 12, 40, 12, 40);
  for (int k = 1; k <= 12; ++k) {
    paint_ring(ds.con, a, 12 - k, 12 + k, 40 - 2 * k, 40 + 2 * k);
    DELAY(ds, 15000);
  }
  for (int c = 64; c <= 79; ++c) {
    paint_columns(ds.con, a, c);
    DELAY(ds, 8000);
  }
}

void WIPE_EXPAND_WIDE(DoorSign& ds, console::Attr a) {
  ds.con.SET_ATTR(a, 12, 40, 12, 40);
  int v = 0;
  for (int k = 1; k <= 40; ++k) {
    if (k % 3 == 0) v = std::min(v + 1, 12);
    // At k = 40 the right side would reach column 80 and is refused by the
    // console; column 79 was painted the step before.
    paint_ring(ds.con, a, 12 - v, 12 + v, 40 - k, 40 + k);
    DELAY(ds, 4000);
  }
}

void WIPE_CONTRACT(DoorSign& ds, console::Attr a) {
  for (int c = 79; c >= 56; --c) {
    paint_columns(ds.con, a, c);
    DELAY(ds, 8000);
  }
  for (int k = 12; k >= 1; --k) {
    paint_ring(ds.con, a, 12 - k, 12 + k, 42 - 2 * k, 38 + 2 * k);
    DELAY(ds, 20000);
  }
  ds.con.SET_ATTR(a, 12, 40, 12, 40);
}

}  // namespace doorsign
