// What the terminal in use can do, from the terminal database and the locale.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/keycodes.h"
#include "platform/render.h"

namespace platform {

// Whether the locale's character set (LC_CTYPE from the environment) is UTF-8.
bool locale_is_utf8();

struct TerminalProfile {
  TerminalCaps caps;
  // Function-key strings of the entry, for the key decoder.
  std::vector<std::pair<std::string, KeyCode>> keys;
  bool known = false;  // the database has the terminal; otherwise xterm's form
};

// The profile of terminal `term` (TERM). Throws std::runtime_error, before
// anything is sent to the terminal, when it cannot address the cursor
// (TERM unset, empty or dumb, or an entry without cursor addressing).
TerminalProfile terminal_profile(const char* term, bool utf8);

}  // namespace platform
