// The machine the programs run on: video memory, keyboard, clock, drives and
// printers. TerminalHost shows it in a real terminal; the test harness has a
// headless one. Nothing above this layer knows which it is.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/dosfs.h"
#include "platform/keycodes.h"
#include "platform/settings.h"
#include "platform/video.h"

namespace platform {

class Host {
 public:
  explicit Host(Settings settings);
  virtual ~Host() = default;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  VideoMemory& video() { return video_; }
  const Settings& settings() const { return settings_; }
  DosFs& fs() { return fs_; }
  Printers& printers() { return printers_; }

  // Never blocks for long: returns the next key or 0. An empty poll right
  // after another empty poll, with nothing drawn in between, first shows the
  // screen and then waits on the keyboard for about a millisecond, so idle
  // screens cost no CPU while a key still arrives at once.
  KeyCode poll_key();

  // Empties the keyboard buffer without showing the screen, so that a key
  // typed once the screen is seen is never among those thrown away.
  void discard_keys();

  // Blocks until a key arrives and returns it; shows the screen first. It
  // wakes only for a key, a resize, a signal, or the next blink phase while
  // blinking cells are on the screen: a screen that waits costs no CPU.
  KeyCode wait_key();
  // Waits until a key is there, leaving it for the next poll_key, or until the
  // monotonic clock reaches deadline_us; shows the screen first. True when a
  // key is waiting. For animations that sleep to their next step.
  bool wait_for_key(std::int64_t deadline_us);

  // An animation pause of `counts` delay counts (see kMicrosecondsPerDelayCount):
  // shows the screen, then sleeps.
  void delay(std::int64_t counts);

  // Shows the screen now (before exit, before a long computation).
  void flush();

  virtual DateTime now() = 0;
  // Microseconds on a monotonic clock.
  virtual std::int64_t monotonic_us() = 0;

  bool is_color() const { return !settings_.monochrome; }
  bool num_lock = true;  // kept for the programs; it has no effect on the terminal

  // What the program does when it must end with nobody at the keyboard: its
  // terminal closed or its connection dropped (SIGHUP), or it was told to end
  // (SIGTERM). It runs at the next wait point (a key read, a delay), keeps
  // the work without asking anything, and the process ends after it.
  void on_hang_up(std::function<void()> keep_work) { keep_work_ = std::move(keep_work); }
  // Ends the program so at its next wait point, as if the terminal had gone.
  void hang_up(int signal) { hang_up_signal_ = signal; }
  // Whether Ctrl-Z suspends the program (it does unless a screen that must
  // not be left that way, a sign guarded by a password, says otherwise).
  void allow_suspend(bool on) { suspend_allowed_ = on; }
  bool suspend_allowed() const { return suspend_allowed_; }

 protected:
  // Returns a key, waiting up to wait_us for one (0: just look).
  virtual KeyCode read_key(std::int64_t wait_us) = 0;
  // Blocks until a key is queued (true) or the monotonic clock reaches
  // deadline_us (false; -1: no deadline). The default polls read_key every
  // millisecond and keeps the key it finds for the next read.
  virtual bool await_key(std::int64_t deadline_us);
  // Shows the video memory; `urgent` when the program is about to wait.
  virtual void present(bool urgent) = 0;
  virtual void sleep_us(std::int64_t us) = 0;
  // The signal of a hang-up seen (SIGHUP, SIGTERM), 0 when none.
  virtual int hang_up_seen() const { return hang_up_signal_; }
  // Ends the process after the program kept its work. This one throws
  // HangUp, for hosts that are not a process of their own.
  virtual void end_after_hang_up(int signal);
  // Runs the program's hang-up work and ends, when a hang-up was seen.
  void check_hang_up();

 private:
  VideoMemory video_;
  Settings settings_;
  DosFs fs_;
  Printers printers_;
  KeyCode take_key(std::int64_t wait_us);
  KeyCode held_ = 0;  // found by the default await_key
  bool last_poll_empty_ = false;
  VideoMemory at_last_poll_;
  std::function<void()> keep_work_;
  int hang_up_signal_ = 0;
  bool hanging_up_ = false;
  bool suspend_allowed_ = true;
};

// Thrown by Host::end_after_hang_up when the host cannot end the process.
struct HangUp {
  int signal = 0;
};

}  // namespace platform
