// Everything the door sign keeps for its whole run, created in main and
// passed by reference.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "console/screen.h"

namespace doorsign {

constexpr int kSignCount = 9;
enum Sign : int {
  kBackLater = 1,
  kBackAt,
  kBackIn,
  kOutToLunch,
  kCallMeAt,
  kPageMe,
  kWaitHere,
  kDoNotUse,
  kNotInToday,
};

// The settings saved in \DS.PRM.
struct SIGN_PARAMS {
  std::string printer_port = "LPT1";  // 4 characters
  std::string password;               // at most 9, trimmed, upper case
  float speed_offset = 0.0f;
  // Accept flags "Y"/"N" of signs 1-6 and 9 (index = sign - 1; 7 and 8 unused).
  std::array<char, kSignCount> accept{'Y', 'Y', 'Y', 'Y', 'Y', 'Y', ' ', ' ', 'Y'};
  std::array<std::int16_t, kSignCount> block_char{219, 4, 219, 206, 206, 206, 4, 206, 206};
  std::string lunch_place = "Corner  Cafeteria";  // 20 characters

  bool operator==(const SIGN_PARAMS&) const = default;
};

// Visitor messages taken and not yet printed or filed.
struct MESSAGE_STORE {
  int count = 0;
};

// The batch schedule: up to four signs that take over at set times.
struct BATCH_ENTRY {
  std::string sign;  // at most 8 characters; the screen lets one digit be typed
  std::string time;  // at most 8; normalised on the screen, e.g. "9:45"
};

struct BatchState {
  std::array<BATCH_ENTRY, 4> entries;
  bool active = false;              // some entry has both a sign and a time
  int entry_index = 1;              // the entry watched next, 1-4; 5 when all ran
  bool running_from_batch = false;  // the running sign was started by the schedule
};

struct DoorSign {
  explicit DoorSign(console::Console& c) : con(c) {}
  console::Console& con;

  SIGN_PARAMS params;
  float calibrated_factor = 1.0f;
  float speed_factor = 1.0f;  // always calibrated_factor + params.speed_offset

  bool password_set = false;
  MESSAGE_STORE messages;
  BatchState batch;

  // The colour pair chosen at start.
  console::Attr panel_attr = 0x1F;
  console::Attr menu_attr = 0x4E;
  bool color = true;

  std::string visitor_prompt;

  void recompute_speed() { speed_factor = calibrated_factor + params.speed_offset; }
};

}  // namespace doorsign
