// Small routines every part of the door sign uses.
#pragma once
#include <string>

#include "console/common.h"
#include "doorsign/state.h"

namespace doorsign {

using console::TRIM;
using console::UPCASE;
// An animation pause of trunc(n * speed factor) delay counts, but never less
// than kDelayFloorMicroseconds (so that no loop spins at the fastest speed)
// nor more than a minute; n of 0 or less is no pause.
void DELAY(DoorSign& ds, int n);
// How long DELAY(ds, n) pauses, in microseconds (0 for no pause).
std::int64_t delay_microseconds(const DoorSign& ds, int n);
constexpr std::int64_t kDelayFloorMicroseconds = 2'000;

// The speed offset's range: the Up key goes down to about -1.1; Down goes up
// to +10, every animation eleven times slower than normal. A value read
// from the file is brought into it (a value that is not a number gives 0).
constexpr float kFastestSpeedOffset = -1.1f;
constexpr float kSlowestSpeedOffset = 10.0f;
float clamp_speed_offset(float offset);
// The calibrated factor for a count of clock polls in one clock step.
float calibrated_factor_for(int polls);
// The text padded with blanks (or cut) to exactly n characters.
std::string fixed_width(std::string s, size_t n);

}  // namespace doorsign
