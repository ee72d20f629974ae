/*
 * Polls, waits and pauses look for a hang-up, then reach the device through the virtual read_key,
 * present and sleep_us. A key found while waiting is parked in held_, which take_key hands out
 * before reading another, so keys keep their order. A hang-up runs the kept callback, then ends
 * through end_after_hang_up.
 */
#include "platform/host.h"

#include <algorithm>

namespace platform {

// fs_ keeps a reference to settings_, so settings_ must stay declared before it.
Host::Host(Settings settings)
    : settings_(std::move(settings)), fs_(settings_), printers_(settings_) {}

KeyCode Host::poll_key() {
  check_hang_up();
  const bool unchanged = video_.bytes == at_last_poll_.bytes && video_.cursor_row == at_last_poll_.cursor_row &&
                         video_.cursor_col == at_last_poll_.cursor_col && video_.shape == at_last_poll_.shape;
  KeyCode k;
  if (last_poll_empty_ && unchanged) {
    present(true);
    k = take_key(1000);
  } else {
    present(false);
    k = take_key(0);
  }
  last_poll_empty_ = (k == 0);
  if (!unchanged) at_last_poll_ = video_;
  return k;
}

void Host::discard_keys() {
  check_hang_up();
  while (take_key(0) != 0) {
  }
}

KeyCode Host::wait_key() {
  for (;;) {
    check_hang_up();
    present(true);
    if (await_key(-1)) {
      if (const KeyCode k = take_key(0)) {
        last_poll_empty_ = false;
        return k;
      }
    }
  }
}

bool Host::wait_for_key(std::int64_t deadline_us) {
  check_hang_up();
  present(true);
  // Makes the next poll_key look without its idle wait.
  last_poll_empty_ = false;
  const bool key = await_key(deadline_us);
  check_hang_up();
  return key;
}

KeyCode Host::take_key(std::int64_t wait_us) {
  if (const KeyCode k = held_) {
    held_ = 0;
    return k;
  }
  return read_key(wait_us);
}

bool Host::await_key(std::int64_t deadline_us) {
  for (;;) {
    // Tested before the deadline, so a key found by the last read still counts.
    if (held_) return true;
    const std::int64_t now = monotonic_us();
    if (deadline_us >= 0 && now >= deadline_us) return false;
    // With 300 us left it waits 300, not 1000, so the deadline is not overslept.
    held_ = read_key(deadline_us < 0 ? 1000 : std::min<std::int64_t>(1000, deadline_us - now));
  }
}

void Host::delay(std::int64_t counts) {
  if (counts < 1) return;
  // The time to show the screen is part of the pause, so the pace holds.
  const std::int64_t until = monotonic_us() + counts * kMicrosecondsPerDelayCount;
  present(false);
  const std::int64_t left = until - monotonic_us();
  if (left > 0) sleep_us(left);
  check_hang_up();
}

void Host::check_hang_up() {
  // The program's own work may pass wait points: it runs once.
  if (hanging_up_) return;
  const int signal = hang_up_seen();
  if (signal == 0) return;
  // Set before the callback, whose own waits would otherwise start it again.
  hanging_up_ = true;
  if (keep_work_) keep_work_();
  end_after_hang_up(signal);
}

void Host::end_after_hang_up(int signal) { throw HangUp{signal}; }

void Host::flush() { present(true); }

}  // namespace platform
