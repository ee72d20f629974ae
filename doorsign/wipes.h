// Colour wipes: they change attributes only, so whatever characters are on
// the screen appear, vanish or change colour as the wipe passes.
#pragma once
#include "doorsign/state.h"

namespace doorsign {

void WIPE_EXPAND(DoorSign& ds, console::Attr attr);       // from the centre out
void WIPE_EXPAND_WIDE(DoorSign& ds, console::Attr attr);  // wider than high
void WIPE_CONTRACT(DoorSign& ds, console::Attr attr);     // from the edges in

}  // namespace doorsign
