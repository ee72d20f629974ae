/*
 * Turns a sign's nominal pause into microseconds and holds the limits and steps of the speed
 * setting. DELAY sleeps for what delay_microseconds reports, so code that works out frame times
 * from the latter stays in step with the pauses.
 */
#include "doorsign/common.h"

#include <algorithm>
#include <cmath>

namespace doorsign {

void DELAY(DoorSign& ds, int n) {
  if (const std::int64_t us = delay_microseconds(ds, n); us > 0)
    ds.con.host().delay(us / platform::kMicrosecondsPerDelayCount);
}

std::int64_t delay_microseconds(const DoorSign& ds, int n) {
  if (n <= 0) return 0;
  constexpr double kLeast = static_cast<double>(kDelayFloorMicroseconds / platform::kMicrosecondsPerDelayCount);
  constexpr double kMost = 60e6 / static_cast<double>(platform::kMicrosecondsPerDelayCount);
  double counts = std::trunc(static_cast<double>(n) * static_cast<double>(ds.speed_factor));
  // Compared so that a factor that is not a number takes the floor too; the
  // conversion below only ever sees a number in range.
  if (!(counts >= kLeast)) counts = kLeast;
  // An infinite product is above the limit too, so it ends as one minute.
  if (counts > kMost) counts = kMost;
  return static_cast<std::int64_t>(counts) * platform::kMicrosecondsPerDelayCount;
}

float clamp_speed_offset(float offset) {
  // std::clamp would hand a NaN straight back, since both its comparisons are false.
  if (std::isnan(offset)) return 0.0f;
  return std::clamp(offset, kFastestSpeedOffset, kSlowestSpeedOffset);
}

float calibrated_factor_for(int polls) {
  // Each bound is inclusive: 330 polls give 1.0, 331 give 1.33.
  if (polls <= 199) return 0.1f;
  if (polls <= 249) return 0.25f;
  if (polls <= 274) return 0.5f;
  if (polls <= 299) return 0.75f;
  if (polls <= 330) return 1.0f;
  if (polls <= 350) return 1.33f;
  if (polls <= 399) return 1.66f;
  if (polls <= 449) return 2.0f;
  if (polls <= 499) return 2.5f;
  return 3.0f;
}

std::string fixed_width(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

}  // namespace doorsign
