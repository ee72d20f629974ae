// The signs: each asks its questions, then fills the screen and plays its
// timeline until its owner ends it.
#pragma once
#include <string>

#include "doorsign/state.h"

namespace doorsign {

// Runs sign 1 to 9 (other numbers show nothing): its dialog, unless the
// batch started it, then its display. Returns when the sign is ended or the
// dialog left with Esc.
void SHOW_SIGN(DoorSign& ds, int sign);

// Whether a key typed at a running sign gets through to end it. With a
// password set, only the password does (typed after Esc, or before anything
// else), and F1 so that visitors can leave messages; `typed` is what was
// typed so far.
bool password_filter(std::string& typed, const std::string& password, platform::KeyCode key);

// The word signs: PAGE ME, WAIT HERE and NOT IN TODAY.
void show_page_me(DoorSign& ds);
void show_wait_here(DoorSign& ds);
void show_not_in_today(DoorSign& ds);

}  // namespace doorsign
