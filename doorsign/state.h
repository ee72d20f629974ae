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

// One "WHILE YOU WERE OUT" note.
struct VisitorMessage {
  enum Flag { kCallMe, kComeSeeMe, kUrgent, kWillCallYou, kWillComeBack, kNoRush, kFlagCount };
  std::string date;  // MM-DD-YY, when the form was opened
  std::string time;  // "hh:mm am", hour right-aligned in two places
  std::array<bool, kFlagCount> flags{};
  std::string name, phone, message;  // 40 characters each at most
};

// Visitor messages taken and not yet printed or filed; count is the
// messages-pending count the exit check looks at.
struct MESSAGE_STORE {
  static constexpr int kCapacity = 49;
  int count = 0;
  std::array<VisitorMessage, kCapacity> items;
};

// What DRAW_WORD and the digit writers draw with; the caller sets it before
// each word.
struct LetterState {
  int block_char = 219;
  console::Attr attr = 0x07;
  int top = 0;
  int left = 0;
};

// The answers of the sign dialogs that live only while the program runs.
struct SignAnswers {
  std::array<std::string, kSignCount> extra_message;  // by sign - 1, without the display blank
  std::string return_time;  // BACK AT, right-aligned in 5 characters
  std::string minutes;      // BACK IN, as typed
  int minutes_value = 0;
  std::string phone_number;  // CALL ME AT
  char wait_here_accept = ' ';  // empty counts as accepting
};

// The timed batch of signs (see batch.h).
struct BatchEntry {
  std::string sign;  // at most 8 characters; the screen lets one digit be typed
  std::string time;  // at most 8; normalised on the screen, e.g. "9:45"
};
struct BatchState {
  std::array<BatchEntry, 4> entries;
  bool active = false;
  bool running = false;  // the running sign was started by the schedule
  int index = 1;         // the entry watched next, 1 to 5
};

struct DoorSign {
  explicit DoorSign(console::Console& c) : con(c) {}
  console::Console& con;

  SIGN_PARAMS params;
  float calibrated_factor = 1.0f;
  float speed_factor = 1.0f;  // always calibrated_factor + params.speed_offset

  bool password_set = false;
  bool settings_unreadable = false;  // \DS.PRM is there but could not be read: left alone
  bool speed_hint_shown = false;  // the first start's hint is over the menu
  MESSAGE_STORE messages;

  // The colour pair chosen at start.
  console::Attr panel_attr = 0x1F;
  console::Attr menu_attr = 0x4E;
  bool color = true;

  std::string visitor_prompt = " Press F1 to leave me a message. ";

  LetterState letters;
  SignAnswers answers;
  BatchState batch;
  int frame = 0;  // the frame counter of the sign on the screen
  // While the display sleeps through frames that change nothing: the last of
  // them, when the sleep began and how long a frame lasts (see frame_shown).
  int frame_slept_to = 0;
  std::int64_t sleep_started_us = 0, sleep_frame_us = 0;

  void recompute_speed() { speed_factor = calibrated_factor + params.speed_offset; }
};

}  // namespace doorsign
