#include "platform/terminal_host.h"

#include "platform/cleanup.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <vector>
#include <unistd.h>

namespace platform {

namespace {

// The terminal state lives here, outside any object, because the signal
// handlers that restore it may run at any moment, even after a crash.
struct TerminalState {
  termios saved{};
  volatile sig_atomic_t active = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t continued = 0;
  volatile sig_atomic_t stop = 0;     // SIGTSTP from outside: suspend at the next wait
  volatile sig_atomic_t hang_up = 0;  // SIGHUP, SIGTERM, or the terminal's input ended
  volatile sig_atomic_t hang_up_at = 0;  // when, in seconds of the monotonic clock
  volatile sig_atomic_t keeping = 0;     // the program is keeping its work
  // A signal handler writes a byte here so that a wait on the keyboard wakes
  // even when the signal came just before the wait began.
  int wake[2] = {-1, -1};
};
TerminalState g_term;

constexpr char kEnterSequence[] =
    "\x1b[?1049h"  // alternate screen
    "\x1b[?7l"     // autowrap off: the bottom-right cell must not scroll
    "\x1b[?1l"     // cursor keys in normal mode
    "\x1b[20l"     // line feed only moves down (the renderer's short moves count on it)
    "\x1b[?1036s\x1b[?1036h"  // xterm: Alt sends ESC before the key (its old setting saved)
    "\x1b[H\x1b[2J";
constexpr char kLeaveSequence[] =
    "\x1b[0m"
    "\x1b[?1036r"
    "\x1b[0 q"     // the terminal's own cursor shape
    "\x1b[?25h"
    "\x1b[?7h"
    "\x1b[?1049l";

void write_raw(const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// The terminal's own "line-drawing set off", sent on the way out too.
char g_leave_extra[32] = "";
std::size_t g_leave_extra_size = 0;

void set_leave_extra(const std::string& s) {
  g_leave_extra_size = std::min(s.size(), sizeof g_leave_extra - 1);
  std::memcpy(g_leave_extra, s.data(), g_leave_extra_size);
  g_leave_extra[g_leave_extra_size] = 0;
}

// Async-signal-safe: only write() and tcsetattr().
void restore_terminal() {
  if (!g_term.active) return;
  g_term.active = 0;
  write_raw(g_leave_extra, g_leave_extra_size);
  write_raw(kLeaveSequence, sizeof kLeaveSequence - 1);
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_term.saved);
}

// `again` after a stop: keys typed since the terminal was restored (a stop
// request that could not stop, there being no shell to come back to) are
// kept for the program rather than flushed.
void enter_terminal(bool again = false) {
  termios raw = g_term.saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  // No ISIG: Ctrl-C and Ctrl-\ are keys, as on the PC; Ctrl-Z is read as a
  // key and suspends the program (TerminalHost::suspend).
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(STDIN_FILENO, again ? TCSADRAIN : TCSAFLUSH, &raw);
  write_raw(kEnterSequence, sizeof kEnterSequence - 1);
  g_term.active = 1;
}

void wake_waiter() {
  if (g_term.wake[1] < 0) return;
  const int saved = errno;
  const char b = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_term.wake[1], &b, 1);  // a full pipe already wakes
  errno = saved;
}

// Ends the process by the signal's default action, so that the parent sees
// how it ended. The first process of a PID namespace ignores that action:
// there the process exits as a shell reports a signal's end. Async-signal-safe.
[[noreturn]] void die_by(int sig) {
  std::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);  // a handler runs with its signal blocked
  ::raise(sig);
  ::_exit(128 + sig);
}

void on_fatal_signal(int sig) {
  remove_files_on_fatal_signal();  // a held lock file, a half-written temporary file
  restore_terminal();
  die_by(sig);
}

sig_atomic_t monotonic_seconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);  // async-signal-safe
  return static_cast<sig_atomic_t>(ts.tv_sec);
}

void note_hang_up(int sig) {
  if (g_term.hang_up) return;
  g_term.hang_up_at = monotonic_seconds();
  g_term.hang_up = sig;
}

// How long a program stuck outside any wait point (a printer command that
// does not read) may keep a repeated SIGTERM or SIGHUP waiting.
constexpr sig_atomic_t kStuckSeconds = 3;

// The work is kept by the program at its next wait point, outside the handler.
void on_hang_up_signal(int sig) {
  if (g_term.hang_up && !g_term.keeping && monotonic_seconds() - g_term.hang_up_at >= kStuckSeconds) {
    on_fatal_signal(sig);  // it never came to a wait point: end as before, locks removed
  }
  note_hang_up(sig);
  wake_waiter();
}

void on_stop_signal(int) {
  g_term.stop = 1;
  wake_waiter();
}

void on_continue(int) {
  g_term.continued = 1;
  wake_waiter();
}

void on_resize(int) {
  g_term.resized = 1;
  wake_waiter();
}

void install_handlers() {
  if (g_term.wake[0] < 0 && ::pipe2(g_term.wake, O_NONBLOCK | O_CLOEXEC) != 0) g_term.wake[0] = g_term.wake[1] = -1;
  for (int sig : {SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
    struct sigaction sa {};
    sa.sa_handler = on_fatal_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    ::sigaction(sig, &sa, nullptr);
  }
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = on_hang_up_signal;
  ::sigaction(SIGHUP, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
  sa.sa_handler = on_resize;
  ::sigaction(SIGWINCH, &sa, nullptr);
  sa.sa_handler = on_continue;
  ::sigaction(SIGCONT, &sa, nullptr);
  sa.sa_handler = on_stop_signal;
  ::sigaction(SIGTSTP, &sa, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  std::atexit(restore_terminal);
  std::set_terminate([] {
    restore_terminal();
    if (auto e = std::current_exception()) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& ex) {
        std::fprintf(stderr, "fatal: %s\n", ex.what());
      } catch (...) {
      }
    }
    std::abort();
  });
}

bool terminal_size(int& rows, int& cols) {
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0) return false;
  rows = ws.ws_row;
  cols = ws.ws_col;
  return true;
}

ColorDepth choose_depth(const Settings& s) {
  if (s.colors == ColorPreference::TrueColor) return ColorDepth::TrueColor;
  if (s.colors == ColorPreference::Ansi16) return ColorDepth::Ansi16;
  const char* ct = std::getenv("COLORTERM");
  if (ct && (std::strstr(ct, "truecolor") || std::strstr(ct, "24bit"))) return ColorDepth::TrueColor;
  return ColorDepth::Ansi16;
}

// Software blink: about twice a second, as the PC's text blink.
constexpr std::int64_t kBlinkHalfPeriodUs = 266'000;
// Animations are shown at most this often, so that every step of one whose
// steps are a few milliseconds apart reaches the terminal (the door sign's
// delays last at least as long); a wait for a key always shows.
constexpr std::int64_t kMinFrameIntervalUs = 2'000;

// The terminal's profile, or why the programs cannot run in it; nothing is
// sent to the terminal before both checks pass.
TerminalProfile open_profile() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    throw std::runtime_error("this program needs a terminal (standard input and output must be a terminal)");
  return terminal_profile(std::getenv("TERM"), locale_is_utf8());
}

// A terminal of fewer than 8 colours is a monochrome display to the programs.
Settings for_display(Settings s, const TerminalProfile& p) {
  if (p.caps.colors < 8) s.monochrome = true;
  return s;
}

}  // namespace

TerminalHost::TerminalHost(Settings settings) : TerminalHost(std::move(settings), open_profile()) {}

TerminalHost::TerminalHost(Settings settings, TerminalProfile profile)
    : Host(for_display(std::move(settings), profile)),
      renderer_(choose_depth(this->settings()),
                this->settings().terminal_blink ? BlinkMode::Terminal : BlinkMode::Software,
                this->settings().monochrome, profile.caps),
      decoder_(this->settings().esc_timeout_ms) {
  for (const auto& [bytes, k] : profile.keys) decoder_.add_sequence(bytes, k);
  const char* tmux = std::getenv("TMUX");
  in_tmux_ = tmux && *tmux;
  set_leave_extra(profile.caps.acs_off);
  ::tcgetattr(STDIN_FILENO, &g_term.saved);
  soft_blink_ = !this->settings().terminal_blink;
  if (const char* term = std::getenv("TERM"); term && std::strncmp(term, "linux", 5) == 0) linux_console_ = true;
  decoder_.set_linux_console(linux_console_);
  install_handlers();
  enter_terminal();
  int rows = 0, cols = 0;
  if (terminal_size(rows, cols) && (rows < kRows || cols < kCols)) {
    // Most terminals open at 80 x 24: ask for one more row (xterm's window-size request).
    char ask[40];
    std::snprintf(ask, sizeof ask, "\x1b[8;%d;%dt", std::max(rows, kRows), std::max(cols, kCols));
    write_raw(ask, std::strlen(ask));
    for (int i = 0; i < 20 && !g_term.resized; ++i) ::usleep(10'000);
  }
}

TerminalHost::~TerminalHost() {
  const bool was_active = g_term.active;
  restore_terminal();
  if (!was_active) return;
  // As on the PC, what the program left on the screen stays there after it
  // ends: its text is written to the normal screen.
  std::string text;
  int last = -1;
  std::vector<std::string> rows(kRows);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) rows[r] += renderer_.plain_text(video().ch(r, c));
    rows[r].erase(rows[r].find_last_not_of(' ') + 1);
    if (!rows[r].empty()) last = r;
  }
  for (int r = 0; r <= last; ++r) text += rows[r] + "\n";
  write_raw(text.data(), text.size());
}

DateTime TerminalHost::now() { return local_now(); }

std::int64_t TerminalHost::monotonic_us() { return monotonic_microseconds(); }

void TerminalHost::write_out(const std::string& bytes) { write_raw(bytes.data(), bytes.size()); }

int TerminalHost::hang_up_seen() const {
  if (const int sig = g_term.hang_up) {
    g_term.keeping = 1;  // the host runs the program's work now: no signal cuts it short
    return sig;
  }
  return Host::hang_up_seen();
}

void TerminalHost::end_after_hang_up(int signal) {
  remove_files_on_fatal_signal();  // anything the program's own work left registered
  restore_terminal();
  die_by(signal);
}

void TerminalHost::suspend() {
  g_term.stop = 0;
  restore_terminal();
  // Stops here until the shell continues it. An orphaned process group (no
  // shell to bring it back) and the first process of a PID namespace are
  // not stopped: they carry on at once.
  struct sigaction sa {}, old {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = SIG_DFL;
  ::sigaction(SIGTSTP, &sa, &old);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGTSTP);
  ::sigaction(SIGTSTP, &old, nullptr);
  g_term.continued = 1;  // the way back is the same as after any stop
}

bool TerminalHost::resume_after_stop() {
  if (g_term.stop && !g_term.hang_up) suspend();
  if (!g_term.continued) return false;
  g_term.continued = 0;
  if (g_term.hang_up) return false;  // no terminal to come back to
  enter_terminal(true);
  return true;
}

void TerminalHost::handle_signals_seen() {
  bool size_may_have_changed = !size_checked_;
  if (resume_after_stop()) {
    renderer_.invalidate();
    size_may_have_changed = true;
  }
  if (g_term.resized) {
    g_term.resized = 0;
    renderer_.invalidate();
    size_may_have_changed = true;
  }
  // The size is asked only when it may have changed: this runs at every poll.
  if (!size_may_have_changed) return;
  size_checked_ = true;
  int rows = 0, cols = 0;
  if (terminal_size(rows, cols) && (rows < kRows || cols < kCols)) wait_until_large_enough();
}

void TerminalHost::wait_until_large_enough() {
  int rows = 0, cols = 0;
  while (!g_term.hang_up && terminal_size(rows, cols) && (rows < kRows || cols < kCols)) {
    // Short lines: with autowrap off a long one would be cut at the edge.
    // Inside tmux the status line takes a row of the window.
    char msg[600];
    const int n = std::snprintf(msg, sizeof msg,
                                "%s\x1b[0m\x1b[?25l\x1b[H\x1b[2J"
                                "Needs 80 columns and 25 rows;\r\n"
                                "this window has %d x %d.\r\n"
                                "Please make it larger: keys\r\n"
                                "typed meanwhile wait for it.\r\n"
                                "If it cannot grow, Ctrl-C\r\n"
                                "leaves without saving.%s",
                                g_leave_extra, cols, rows,
                                in_tmux_ ? "\r\n\r\nIn tmux, the status line\r\n"
                                           "takes a row: to give it\r\n"
                                           "back, press the prefix key\r\n"
                                           "and type\r\n"
                                           ":set status off\r\n"
                                           "or run\r\n"
                                           "tmux set status off"
                                         : "");
    write_raw(msg, static_cast<size_t>(n));
    g_term.resized = 0;
    // Keys typed meanwhile are kept for the screen they were meant for.
    while (!g_term.resized && !g_term.continued && !g_term.stop && !g_term.hang_up) {
      read_input(-1);
      if (std::find(keys_.begin(), keys_.end(), KeyCode{3}) != keys_.end()) {
        keys_.clear();
        ::raise(SIGINT);  // ends the program as an interrupt does: locks removed, terminal restored
      }
    }
    resume_after_stop();
  }
  g_term.resized = 0;
  renderer_.invalidate();
}

void TerminalHost::present(bool urgent) {
  handle_signals_seen();
  const std::int64_t now = monotonic_us();
  const bool blink_on = !soft_blink_ || (now / kBlinkHalfPeriodUs) % 2 == 0;
  if (!urgent && now - last_present_us_ < kMinFrameIntervalUs && blink_on == last_blink_on_) return;
  const std::string out = renderer_.frame(video(), blink_on);
  last_blink_on_ = blink_on;
  if (!out.empty()) {
    write_out(out);
    last_present_us_ = now;
  }
}

void TerminalHost::read_input(int timeout_ms) {
  std::vector<KeyCode> decoded;
  const std::int64_t deadline = decoder_.deadline();
  if (deadline >= 0) {
    // An Esc on its own is told apart by its timeout: wake for it.
    const std::int64_t until = std::max<std::int64_t>(0, deadline - monotonic_us() / 1000);
    timeout_ms = timeout_ms < 0 ? static_cast<int>(std::min<std::int64_t>(until, 60'000))
                                : static_cast<int>(std::min<std::int64_t>(until, timeout_ms));
  }
  // Once the terminal is gone only the way out is left: no busy loop on it.
  if (g_term.hang_up) return;
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_term.wake[0], POLLIN, 0}};
  const int ready = ::poll(fds, g_term.wake[0] >= 0 ? 2 : 1, timeout_ms);
  if (ready > 0 && g_term.wake[0] >= 0 && (fds[1].revents & POLLIN)) {
    char drain[64];
    while (::read(g_term.wake[0], drain, sizeof drain) > 0) {
    }
  }
  const pollfd& pfd = fds[0];
  if (ready > 0 && (pfd.revents & POLLIN)) {
    char buf[512];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n > 0) {
      ModifierState mods;
      if (linux_console_) {
        char request = 6;  // TIOCLINUX: read the shift state
        if (::ioctl(STDIN_FILENO, TIOCLINUX, &request) == 0) {
          mods.shift = request & 1;
          mods.ctrl = request & 4;
          mods.alt = request & 8;
        }
      }
      decoder_.feed(std::string_view(buf, static_cast<size_t>(n)), monotonic_us() / 1000, decoded, mods);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The terminal is gone (end of input, EIO after a hang-up): a hang-up.
      note_hang_up(SIGHUP);
    }
  } else if (ready > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL))) {
    note_hang_up(SIGHUP);
  }
  decoder_.tick(monotonic_us() / 1000, decoded);
  for (KeyCode k : decoded) {
    if (k == key::CtrlL) {
      renderer_.invalidate();  // repaint the whole screen
      continue;
    }
    if (k == key::CtrlZ && suspend_allowed()) {
      g_term.stop = 1;  // raw mode leaves Ctrl-Z to us: suspend before the next key
      continue;
    }
    keys_.push_back(k);
  }
}

KeyCode TerminalHost::read_key(std::int64_t wait_us) {
  if (keys_.empty()) read_input(0);
  if (keys_.empty() && wait_us > 0) read_input(static_cast<int>(std::max<std::int64_t>(1, wait_us / 1000)));
  // A resize is dealt with before a key acts: a key typed while the window
  // is too small waits until the screen can be seen.
  if (g_term.resized || g_term.continued || g_term.stop) present(true);
  if (keys_.empty()) return key::None;
  const KeyCode k = keys_.front();
  keys_.pop_front();
  return k;
}

bool TerminalHost::await_key(std::int64_t deadline_us) {
  for (;;) {
    if (g_term.resized || g_term.continued || g_term.stop) present(true);
    if (!keys_.empty()) return true;
    if (g_term.hang_up) return false;
    const std::int64_t now = monotonic_us();
    if (deadline_us >= 0 && now >= deadline_us) return false;
    std::int64_t wait_us = deadline_us >= 0 ? deadline_us - now : -1;
    if (soft_blink_ && renderer_.has_blinking_cells(video())) {
      const std::int64_t phase_ends = (now / kBlinkHalfPeriodUs + 1) * kBlinkHalfPeriodUs;
      if (wait_us < 0 || phase_ends - now < wait_us) wait_us = phase_ends - now;
    }
    // Rounded up: a wait that ended a little early would only come round again.
    read_input(wait_us < 0 ? -1 : static_cast<int>(std::min<std::int64_t>((wait_us + 999) / 1000, 60'000)));
    if (keys_.empty()) present(true);  // a new blink phase, or a repaint after a resize
  }
}

void TerminalHost::sleep_us(std::int64_t us) {
  // Woken by a signal's byte on the pipe, so that a hang-up or a stop is not
  // kept waiting for a long pause.
  const std::int64_t until = monotonic_us() + us;
  for (;;) {
    if (g_term.hang_up || g_term.stop) return;
    const std::int64_t left = until - monotonic_us();
    if (left <= 0) return;
    if (g_term.wake[0] < 0) return sleep_microseconds(left);
    pollfd pfd{g_term.wake[0], POLLIN, 0};
    const timespec ts{static_cast<time_t>(left / 1'000'000), static_cast<long>((left % 1'000'000) * 1000)};
    ::ppoll(&pfd, 1, &ts, nullptr);
    if (g_term.hang_up || g_term.stop) return;
    // Other signals (a resize) are seen at the next present; keep sleeping.
    char drain[64];
    if (pfd.revents & POLLIN) {
      while (::read(g_term.wake[0], drain, sizeof drain) > 0) {
      }
    }
  }
}

}  // namespace platform
