/*
 * Runs a sign frame by frame: each pass handles the key left by the pass before, tests the batch,
 * calls the timeline, pauses and polls again. When a loop supplies next_change, quiet stretches
 * become one sleep, and the sleep fields in ds let frame_shown work out the current frame
 * meanwhile.
 */
#include "doorsign/display.h"

#include <algorithm>

#include "doorsign/batch.h"
#include "doorsign/common.h"
#include "doorsign/messages.h"
#include "doorsign/signs.h"

namespace doorsign {

namespace key = platform::key;
using platform::KeyCode;

void begin_display(DoorSign& ds) {
  // Moving on first makes the batch test inside this sign watch the following entry; index 5 means
  // none is left.
  if (ds.batch.running && ds.batch.index < 5) ++ds.batch.index;
  ds.con.hide_cursor();
  ds.frame = 0;
}

namespace {

// Frames that change nothing pass as one sleep on the keyboard: a key wakes
// it, and the frames slept through count as done. The batch test of every
// hundredth frame still runs.
bool skip_idle_frames(DoorSign& ds, const DisplayLoop& loop, int& f) {
  const int next_batch_test = (f / 100 + 1) * 100;
  const int target = std::min(loop.next_change(f), next_batch_test);
  // With f at 10 and the next change at 15, frames 11 to 14 are idle; f becomes 14 and the
  // caller's increment reaches 15.
  const int idle = target - f - 1;
  const std::int64_t frame_us = delay_microseconds(ds, loop.frame_delay);
  if (idle <= 0 || frame_us <= 0) return false;
  auto& host = ds.con.host();
  const std::int64_t start = host.monotonic_us();
  ds.frame_slept_to = target - 1;
  ds.sleep_started_us = start;
  ds.sleep_frame_us = frame_us;
  if (!host.wait_for_key(start + idle * frame_us)) {
    f = target - 1;
  } else {
    // A key cut the sleep short, so only the whole frames that have passed count.
    f += static_cast<int>(std::min<std::int64_t>((host.monotonic_us() - start) / frame_us, idle));
  }
  ds.frame = f;
  ds.frame_slept_to = 0;
  return true;
}

}  // namespace

int frame_shown(const DoorSign& ds, std::int64_t now_us) {
  if (ds.frame_slept_to == 0 || ds.sleep_frame_us <= 0) return ds.frame;
  const std::int64_t passed = (now_us - ds.sleep_started_us) / ds.sleep_frame_us;
  return static_cast<int>(std::min<std::int64_t>(ds.frame + passed, ds.frame_slept_to));
}

void run_frames(DoorSign& ds, const DisplayLoop& loop, const std::function<void(int&)>& timeline) {
  auto& con = ds.con;
  std::string typed;
  KeyCode k = 0;
  int f = 0;
  for (;;) {
    if (k != 0 && k != key::F(1)) {
      ds.batch.running = false;
      return;
    }
    if (k == key::F(1) && loop.accepting) {
      if (loop.before_visitor) loop.before_visitor();
      con.SAVE_SCREEN(loop.save_slot);
      MESSAGE_ENTRY(ds);
      con.hide_cursor();
      con.RESTORE_SCREEN(loop.save_slot);
    }
    k = 0;
    ds.frame = ++f;
    if (f % 100 == 0 && ds.batch.active && ds.batch.index < 5 && BATCH_CHECK(ds)) {
      ds.batch.running = true;
      SHOW_SIGN(ds, batch_sign_number(ds));
      return;  // when the chain comes back, this sign is done too
    }
    timeline(f);
    // The timeline may have changed f, and ds.frame must follow before the pause.
    ds.frame = f;
    DELAY(ds, loop.frame_delay);
    k = con.POLL_KEY();
    // The second poll picks up the key that ended the sleep.
    if (k == 0 && loop.next_change && skip_idle_frames(ds, loop, f)) k = con.POLL_KEY();
    if (k != 0 && !password_filter(typed, ds.params.password, k)) k = 0;
  }
}

}  // namespace doorsign
