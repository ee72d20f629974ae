// Small routines every part of the door sign uses.
#pragma once
#include <string>

#include "doorsign/state.h"

namespace doorsign {

// Leading and trailing blanks, then leading and trailing NULs, removed.
std::string TRIM(std::string s);
std::string UPCASE(std::string s);
// An animation pause of trunc(n * speed factor) delay counts; below 1 none.
void DELAY(DoorSign& ds, int n);
// The calibrated factor for a count of clock polls in one clock step.
float calibrated_factor_for(int polls);
// The text padded with blanks (or cut) to exactly n characters.
std::string fixed_width(std::string s, size_t n);

}  // namespace doorsign
