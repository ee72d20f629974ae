// Small routines every part of the door sign uses.
#pragma once
#include <string>

#include "console/common.h"
#include "doorsign/state.h"

namespace doorsign {

using console::TRIM;
using console::UPCASE;
// An animation pause of trunc(n * speed factor) delay counts; below 1 none.
void DELAY(DoorSign& ds, int n);
// The calibrated factor for a count of clock polls in one clock step.
float calibrated_factor_for(int polls);
// The text padded with blanks (or cut) to exactly n characters.
std::string fixed_width(std::string s, size_t n);

}  // namespace doorsign
