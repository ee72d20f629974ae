#include "platform/host.h"

namespace platform {

Host::Host(Settings settings)
    : settings_(std::move(settings)), fs_(settings_), printers_(settings_) {}

KeyCode Host::poll_key() {
  const bool unchanged = video_.bytes == at_last_poll_.bytes && video_.cursor_row == at_last_poll_.cursor_row &&
                         video_.cursor_col == at_last_poll_.cursor_col && video_.shape == at_last_poll_.shape;
  KeyCode k;
  if (last_poll_empty_ && unchanged) {
    present(true);
    k = read_key(1000);
  } else {
    present(false);
    k = read_key(0);
  }
  last_poll_empty_ = (k == 0);
  if (!unchanged) at_last_poll_ = video_;
  return k;
}

void Host::delay(std::int64_t counts) {
  if (counts < 1) return;
  // The time to show the screen is part of the pause, so the pace holds.
  const std::int64_t until = monotonic_us() + counts * kMicrosecondsPerDelayCount;
  present(false);
  const std::int64_t left = until - monotonic_us();
  if (left > 0) sleep_us(left);
}

void Host::flush() { present(true); }

}  // namespace platform
