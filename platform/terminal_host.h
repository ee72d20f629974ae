// The host that shows the PC screen in a real terminal (xterm, VTE, rxvt,
// kitty, tmux, screen, the Linux console) and reads its keys.
#pragma once
#include <deque>
#include <string>

#include "platform/host.h"
#include "platform/keydecode.h"
#include "platform/render.h"
#include "platform/terminfo.h"

namespace platform {

class TerminalHost : public Host {
 public:
  // Puts the terminal into raw mode on the alternate screen. Everything is
  // put back on every way out: destruction, exit, an uncaught exception,
  // SIGINT/SIGTERM/SIGHUP, the crash signals and a suspend (Ctrl-Z).
  explicit TerminalHost(Settings settings);
  // Refuses, by std::runtime_error and with the terminal untouched, standard
  // input or output that is not a terminal and a terminal that cannot place
  // the cursor.
  ~TerminalHost() override;

  DateTime now() override;
  std::int64_t monotonic_us() override;
  const RenderStats& render_stats() const { return renderer_.stats(); }

 protected:
  KeyCode read_key(std::int64_t wait_us) override;
  void present(bool urgent) override;
  void sleep_us(std::int64_t us) override;
  bool await_key(std::int64_t deadline_us) override;
  int hang_up_seen() const override;
  // Restores the terminal and ends the process by the signal.
  void end_after_hang_up(int signal) override;

 private:
  // Ctrl-Z or SIGTSTP: the terminal restored, the process stopped until the
  // shell's fg; the screen is then redrawn in the program's modes.
  void suspend();
  // Suspends when a stop was asked for, and takes the terminal back after
  // any stop; true when it did (the screen must then be drawn again).
  bool resume_after_stop();
  void handle_signals_seen();
  void read_input(int timeout_ms);
  void wait_until_large_enough();
  void write_out(const std::string& bytes);

  TerminalHost(Settings settings, TerminalProfile profile);

  Renderer renderer_;
  KeyDecoder decoder_;
  std::deque<KeyCode> keys_;
  bool linux_console_ = false;
  bool soft_blink_ = true;
  std::int64_t last_present_us_ = 0;
  bool last_blink_on_ = true;
  bool size_checked_ = false;  // the size was looked at since the last resize or stop
  bool in_tmux_ = false;
};

}  // namespace platform
