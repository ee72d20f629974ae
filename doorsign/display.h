// The display loop every sign runs: frames until a key that passes the
// password filter ends the sign, or the batch starts its next sign.
#pragma once
#include <functional>

#include "doorsign/state.h"

namespace doorsign {

struct DisplayLoop {
  bool accepting = true;  // F1 lets a visitor leave a message
  int save_slot = 2;      // the screen kept while a visitor writes
  int frame_delay = 0;    // DELAY after each frame
  // Tidies the screen before it is kept for a visitor (CALL ME AT takes its
  // diamond off).
  std::function<void()> before_visitor;
  // The next frame after f at which the timeline may change the screen; the
  // frames before it are slept through on the keyboard at the same pace.
  // Unset: every frame runs.
  std::function<int(int f)> next_change;
};

// The display starts: a sign the batch started moves it on to its next
// entry; the cursor is hidden and the frame counter starts again.
void begin_display(DoorSign& ds);

// The frame the screen stands for at monotonic time now_us: ds.frame, or
// during a sleep through idle frames the one whose time it is.
int frame_shown(const DoorSign& ds, std::int64_t now_us);

// The timeline acts on the frame counter and may set it back.
void run_frames(DoorSign& ds, const DisplayLoop& loop, const std::function<void(int&)>& timeline);

}  // namespace doorsign
