#include "doorsign/common.h"

#include <cmath>

namespace doorsign {

void DELAY(DoorSign& ds, int n) {
  const double counts = std::trunc(static_cast<double>(n) * static_cast<double>(ds.speed_factor));
  if (counts >= 1) ds.con.host().delay(static_cast<std::int64_t>(counts));
}

float calibrated_factor_for(int polls) {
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
