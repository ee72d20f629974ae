// Starting the built door sign in a pseudo-terminal for the end-to-end tests:
// its home (drive C:, where \DS.PRM lives) is a fresh temporary folder.
#pragma once
#include "tests/e2e/pty_session.h"
#include "tests/harness/headless_host.h"

namespace e2e {

inline PtyOptions doorsign_options(const harness::TempDir& home, int rows = 25) {
  PtyOptions o;
  o.rows = rows;
  o.env["HOME"] = home.path().string();
  o.env["COLORTERM"] = "truecolor";
  o.cwd = home.path().string();
  return o;
}

// The menu is on the screen: its key line and its first item.
inline bool doorsign_menu_shown(const PtySession& s) {
  return s.text(24, 70, 10) == "Esc - EXIT" && s.text(7, 51, 19) == "BACK LATER      - 1";
}

}  // namespace e2e
