/*
 * Runs a sign frame by frame: the timeline draws, DELAY pauses, a key is polled. A key that passes
 * the filter acts at the top of the next pass, before another frame: F1 opens message entry if the
 * sign accepts messages, and other keys end both the sign and the batch run.
 */
#include "doorsign/display.h"

#include "doorsign/batch.h"
#include "doorsign/common.h"
#include "doorsign/messages.h"
#include "doorsign/signs.h"

namespace doorsign {

namespace key = platform::key;
using platform::KeyCode;

void begin_display(DoorSign& ds) {
  if (ds.batch.running && ds.batch.index < 5) ++ds.batch.index;
  ds.con.hide_cursor();
  ds.frame = 0;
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
    // The clock is checked only at multiples of 100 frames; index 5 means all four entries are
    // used up.
    if (f % 100 == 0 && ds.batch.active && ds.batch.index < 5 && BATCH_CHECK(ds)) {
      ds.batch.running = true;
      SHOW_SIGN(ds, batch_sign_number(ds));
      return;  // when the chain comes back, this sign is done too
    }
    timeline(f);
    ds.frame = f;
    DELAY(ds, loop.frame_delay);
    k = con.POLL_KEY();
    if (k != 0 && !password_filter(typed, ds.params.password, k)) k = 0;
  }
}

}  // namespace doorsign
