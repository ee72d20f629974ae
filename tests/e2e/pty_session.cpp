/*
 * Starts a program on a pseudo-terminal and keeps an emulated screen of what it writes. Output
 * travels from the master descriptor through pump() to feed(), which records it and hands it to
 * libvterm; callbacks note cursor and screen modes and collect replies for the program. New output
 * appears on the screen only when something pumps, so the waiting functions pump repeatedly
 * between checks, while the reading functions just query the current state. Once the exit status
 * is stored, the process id is no longer used for signals or waiting.
 */
#include "tests/e2e/pty_session.h"

#include "platform/cp437.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// The VGA palette, indexed by PC colour.
constexpr Rgb kVga[16] = {{0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
                          {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
                          {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
                          {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
// ANSI colour 0-7 to PC colour: red and blue swap places.
constexpr int kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Gives the PC colour number, or -1 if there is none. Direct colours must equal a palette entry
// exactly; near matches do not count.
int pc_colour(const VTermColor& c) {
  if (VTERM_COLOR_IS_INDEXED(&c)) {
    const int i = c.indexed.idx;
    // The brightness bit stays and the lower three bits are swapped: ANSI 9, bright red, gives 8 +
    // 4 = 12.
    return i < 16 ? (i & 8) + kPcOfAnsi[i & 7] : -1;
  }
  for (int i = 0; i < 16; ++i)
    if (kVga[i] == Rgb{c.rgb.red, c.rgb.green, c.rgb.blue}) return i;
  return -1;
}

// Counts the bytes that do not continue a UTF-8 sequence, so a two-byte letter counts once.
std::size_t code_points(std::string_view utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

// A friend of PtySession, so that these plain functions can reach its private state through the
// user pointer, which is the session itself.
struct PtyCallbacks {
  static int settermprop(VTermProp prop, VTermValue* val, void* user) {
    auto* s = static_cast<PtySession*>(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE: s->cursor_visible_ = val->boolean; break;
      case VTERM_PROP_CURSORBLINK: s->cursor_blink_ = val->boolean; break;
      case VTERM_PROP_ALTSCREEN: s->alt_screen_ = val->boolean; break;
      case VTERM_PROP_CURSORSHAPE:
        s->cursor_shape_ = val->number == VTERM_PROP_CURSORSHAPE_UNDERLINE ? CursorShape::Underline
                           : val->number == VTERM_PROP_CURSORSHAPE_BAR_LEFT ? CursorShape::Bar
                                                                            : CursorShape::Block;
        break;
      default: break;
    }
    return 1;
  }
  // Answers to the program's queries (cursor position, device attributes);
  // sent once libvterm has finished with the input, as it is not reentrant.
  static void output(const char* bytes, std::size_t len, void* user) {
    static_cast<PtySession*>(user)->replies_.append(bytes, len);
  }
};

PtySession::PtySession(std::vector<std::string> argv, PtyOptions options)
    : rows_(options.rows), cols_(options.cols) {
  // Checked before anything is allocated, because the destructor does not run when a constructor
  // throws. The forkpty failure below frees the emulator by hand for the same reason.
  if (argv.empty()) throw std::invalid_argument("PtySession: empty argv");

  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  VTermState* state = vterm_obtain_state(vt_);
  for (int ansi = 0; ansi < 16; ++ansi) {
    const Rgb& rgb = kVga[(ansi & 8) + kPcOfAnsi[ansi & 7]];
    VTermColor c;
    vterm_color_rgb(&c, rgb.r, rgb.g, rgb.b);
    vterm_state_set_palette_color(state, ansi, &c);
  }
  VTermColor fg, bg;
  vterm_color_rgb(&fg, 0xAA, 0xAA, 0xAA);
  vterm_color_rgb(&bg, 0, 0, 0);
  vterm_state_set_default_colors(state, &fg, &bg);
  screen_ = vterm_obtain_screen(vt_);
  // Static because libvterm keeps the pointer and not a copy; the table has to outlive every
  // session.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks cb{};
    cb.settermprop = &PtyCallbacks::settermprop;
    return cb;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
  vterm_output_set_callback(vt_, &PtyCallbacks::output, this);

  // Everything the child needs is prepared before the fork.
  std::map<std::string, std::string> env;
  // The order settles conflicts: inherited values first, then the fixed ones, then the caller's,
  // and removals last, so a name in both env and unset_env ends up unset.
  for (char** e = environ; *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq) env[std::string(*e, static_cast<std::size_t>(eq - *e))] = eq + 1;
  }
  for (const char* name : {"NO_COLOR", "COLORTERM", "LINES", "COLUMNS"}) env.erase(name);
  env["TERM"] = "xterm-256color";
  env["LC_ALL"] = "C.UTF-8";
  for (const auto& [k, v] : options.env) env[k] = v;
  for (const auto& k : options.unset_env) env.erase(k);
  std::vector<std::string> env_strings;
  for (const auto& [k, v] : env) env_strings.push_back(k + "=" + v);
  // These pointers lead into env_strings and argv, so neither may grow or change once they are
  // taken.
  std::vector<char*> envp, args;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  for (auto& s : argv) args.push_back(s.data());
  args.push_back(nullptr);

  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ < 0) {
    vterm_free(vt_);
    throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  }
  // In the child, standard error is already the new terminal, so a failure message appears on the
  // emulated screen. _exit leaves without running the parent's exit handlers or flushing its
  // copied buffers.
  if (pid_ == 0) {
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) {
      std::fprintf(stderr, "cannot enter %s: %s\r\n", options.cwd.c_str(), std::strerror(errno));
      _exit(127);
    }
    // The search uses this process's own PATH, not one set in options.env. A relative path with a
    // slash is resolved after the change of folder above.
    execvpe(args[0], args.data(), envp.data());
    std::fprintf(stderr, "cannot run %s: %s\r\n", args[0], std::strerror(errno));
    _exit(127);
  }
  // Reads and writes must not block, since pump() and write_all() do their own timed waiting.
  // Close-on-exec keeps programs started later from holding this master open, which would delay
  // the hang-up when it is closed.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  fcntl(master_, F_SETFD, FD_CLOEXEC);
}

PtySession::~PtySession() {
  // A program that is still running is killed and then waited for, so no zombie stays behind. With
  // a stored status the process id is already released and may belong to another process.
  if (!status_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int st = 0;
    while (waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
    }
  }
  if (master_ >= 0) close(master_);
  vterm_free(vt_);
}

// Returns when all bytes are written or the terminal is gone; after close_terminal() the
// descriptor is -1, so the write fails and the bytes are dropped.
void PtySession::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      // The program is not reading; keep its output flowing so that it can.
      pollfd p{master_, POLLOUT, 0};
      poll(&p, 1, 10);
      if (!(p.revents & POLLOUT)) pump();
    } else {
      return;  // the program is gone
    }
  }
}

void PtySession::send(std::string_view bytes) { write_all(bytes); }

void PtySession::feed(const char* data, std::size_t len) {
  transcript_.append(data, len);
  vterm_input_write(vt_, data, len);
  if (!replies_.empty()) {
    // Taken out and cleared before writing, because write_all() may pump, which enters feed()
    // again and collects new replies. Otherwise the old ones could be sent twice.
    const std::string replies = std::move(replies_);
    replies_.clear();
    write_all(replies);
  }
}

bool PtySession::pump(milliseconds wait) {
  if (eof_) return false;
  bool got = false;
  const auto deadline = Clock::now() + wait;
  char buf[16384];
  for (;;) {
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
      feed(buf, static_cast<std::size_t>(n));
      got = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (n < 0 && errno != EAGAIN)) {  // EIO: the last writer closed the terminal
      eof_ = true;
      return got;
    }
    // Everything available has been read by now, so a burst is taken whole and the call ends
    // without using up the wait. With a wait of zero it never polls.
    if (got) return true;
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p{master_, POLLIN, 0};
    poll(&p, 1, static_cast<int>(left.count()));
  }
}

bool PtySession::wait_until(const std::function<bool()>& done, milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // The first pump and check come before the deadline is looked at, so even a timeout of zero
    // gets one try.
    pump();
    if (done()) return true;
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    if (eof_) {
      // Nothing more will come from the program; the predicate may still
      // depend on something else (its exit, say).
      std::this_thread::sleep_for(std::min(left, milliseconds{5}));
    } else {
      // Short slices let a condition that does not depend on output, such as the program's exit,
      // be checked again while the terminal is silent.
      pump(std::min(left, milliseconds{50}));
    }
  }
}

bool PtySession::wait_for_text(int row, int col, std::string_view want, milliseconds timeout) {
  const int len = static_cast<int>(code_points(want));
  return wait_until([&] { return text(row, col, len) == want; }, timeout);
}

Cell PtySession::cell(int row, int col) const {
  Cell out;
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) {
    // Empty text instead of a space makes text() come out shorter past the edge, so it cannot
    // match blanks that are not there.
    out.text = "";
    return out;
  }
  VTermScreenCell c{};
  vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
  // libvterm marks the second cell of a wide character with all bits set. It reads as empty, so
  // the character is not followed by a false space.
  if (c.chars[0] == 0 || c.chars[0] == 0xFFFFFFFFu) {
    out.text = c.chars[0] == 0 ? " " : "";
  } else {
    out.ch = c.chars[0];
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i]; ++i) platform::append_utf8(out.text, static_cast<char32_t>(c.chars[i]));
  }
  out.fg_default = VTERM_COLOR_IS_DEFAULT_FG(&c.fg);
  out.bg_default = VTERM_COLOR_IS_DEFAULT_BG(&c.bg);
  out.fg = out.fg_default ? -1 : pc_colour(c.fg);
  out.bg = out.bg_default ? -1 : pc_colour(c.bg);
  // Copies, because the conversion overwrites the colour in place.
  VTermColor fg = c.fg, bg = c.bg;
  vterm_screen_convert_color_to_rgb(screen_, &fg);
  vterm_screen_convert_color_to_rgb(screen_, &bg);
  out.fg_rgb = {fg.rgb.red, fg.rgb.green, fg.rgb.blue};
  out.bg_rgb = {bg.rgb.red, bg.rgb.green, bg.rgb.blue};
  out.bold = c.attrs.bold;
  out.underline = c.attrs.underline != 0;
  out.blink = c.attrs.blink;
  out.reverse = c.attrs.reverse;
  return out;
}

int PtySession::pc_attr(int row, int col) const {
  const Cell c = cell(row, col);
  // The attribute keeps three bits for the background colour, so 8 to 15 do not fit. Bright white
  // on blue gives 1 * 16 + 15 = 31.
  if (c.fg < 0 || c.bg < 0 || c.bg > 7) return -1;
  return c.bg * 16 + c.fg;
}

std::string PtySession::text(int row, int col, int len) const {
  std::string out;
  for (int i = 0; i < len; ++i) out += cell(row, col + i).text;
  return out;
}

std::string PtySession::row_text(int row) const { return text(row, 0, cols_); }

Pos PtySession::cursor() const {
  VTermPos p{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
  return {p.row, p.col};
}

std::string PtySession::dump() const {
  const Pos cur = cursor();
  std::string out = "screen " + std::to_string(rows_) + "x" + std::to_string(cols_) + ", cursor " +
                    std::to_string(cur.row) + "," + std::to_string(cur.col) +
                    (cursor_visible_ ? "" : " (hidden)") + (status_ ? ", exited" : "") + "\n";
  for (int r = 0; r < rows_; ++r) {
    std::string line = row_text(r);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    char num[16];
    std::snprintf(num, sizeof num, "%2d|", r);
    out += num + line + "\n";
  }
  return out;
}

void PtySession::resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  // The emulator changes size first, so that what the program redraws after the signal from
  // TIOCSWINSZ lands on a screen of the new size.
  vterm_set_size(vt_, rows, cols);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  ioctl(master_, TIOCSWINSZ, &ws);
}

void PtySession::kill(int signal) {
  if (!status_ && pid_ > 0) ::kill(pid_, signal);
}

void PtySession::close_terminal() {
  if (master_ >= 0) close(master_);
  master_ = -1;
  // Marks the end of output so that pump() no longer touches the descriptor. The program itself
  // may still be running, and wait_exit() can still collect it.
  eof_ = true;
}

bool PtySession::reap() {
  if (status_) return true;
  int st = 0;
  const pid_t r = waitpid(pid_, &st, WNOHANG);
  if (r != pid_) return false;
  // A child can be collected only once, so the result is stored for later calls. Death by SIGKILL,
  // signal 9, gives 137.
  status_ = WIFEXITED(st) ? WEXITSTATUS(st) : WIFSIGNALED(st) ? 128 + WTERMSIG(st) : -1;
  return true;
}

std::optional<int> PtySession::wait_exit(milliseconds timeout) {
  // Waiting through wait_until() keeps reading output, without which a program blocked on a full
  // terminal buffer could never exit.
  if (!wait_until([&] { return reap(); }, timeout)) return std::nullopt;
  // Whatever it wrote last may still be in the terminal's buffer.
  const auto drain_end = Clock::now() + milliseconds{1000};
  // Stops after 20 ms of silence. The one-second limit is for a descendant that still holds the
  // terminal and keeps writing.
  while (pump(milliseconds{20}) && Clock::now() < drain_end) {
  }
  return status_;
}

}  // namespace e2e
