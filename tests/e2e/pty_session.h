// Runs a program in a pseudo-terminal and reads its screen back through a
// terminal emulator (libvterm), as a person at the terminal would see it.
//
// The emulator's palette is the VGA one, so colours come back as PC colour
// numbers whether the program sends the 16 ANSI colours or 24-bit ones.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace e2e {

using std::chrono::milliseconds;
inline constexpr milliseconds kDefaultTimeout{5000};

// What xterm sends for the keys the programs read.
namespace keys {
inline constexpr const char* kF1 = "\x1bOP";
inline constexpr const char* kF2 = "\x1bOQ";
inline constexpr const char* kF3 = "\x1bOR";
inline constexpr const char* kF4 = "\x1bOS";
inline constexpr const char* kF5 = "\x1b[15~";
inline constexpr const char* kF7 = "\x1b[18~";
inline constexpr const char* kF8 = "\x1b[19~";
inline constexpr const char* kF9 = "\x1b[20~";
inline constexpr const char* kCtrlF1 = "\x1b[1;5P";
inline constexpr const char* kCtrlF2 = "\x1b[1;5Q";
inline constexpr const char* kUp = "\x1b[A";
inline constexpr const char* kDown = "\x1b[B";
inline constexpr const char* kRight = "\x1b[C";
inline constexpr const char* kEnd = "\x1b[F";
}  // namespace keys

struct PtyOptions {
  int rows = 25;
  int cols = 80;
  // The child gets this process's environment with TERM=xterm-256color,
  // LC_ALL=C.UTF-8 and
  // without NO_COLOR, COLORTERM, LINES and COLUMNS, so that runs are alike
  // everywhere; then `env` adds or replaces and `unset_env` removes.
  std::map<std::string, std::string> env;
  std::vector<std::string> unset_env;
  std::string cwd;  // empty: this process's directory
};

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct Cell {
  std::string text;  // UTF-8; a never-written cell reads as " "
  char32_t ch = U' ';
  int fg = -1, bg = -1;  // PC colour 0-15, or -1 for the default or any other colour
  bool fg_default = true, bg_default = true;
  Rgb fg_rgb, bg_rgb;  // as the emulator would paint them
  bool bold = false, underline = false, blink = false, reverse = false;
};

enum class CursorShape { Block, Underline, Bar };

struct Pos {
  int row = 0, col = 0;
  bool operator==(const Pos&) const = default;
};

class PtySession {
 public:
  // argv[0] is looked up on PATH. A program that cannot be started exits 127.
  explicit PtySession(std::vector<std::string> argv, PtyOptions options = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void send(std::string_view bytes);

  // Reads output for up to `wait` (returning early once something came);
  // whether anything arrived.
  bool pump(milliseconds wait = milliseconds{0});
  // Pump until the predicate holds; false on timeout.
  bool wait_until(const std::function<bool()>& done, milliseconds timeout = kDefaultTimeout);
  bool wait_for_text(int row, int col, std::string_view text, milliseconds timeout = kDefaultTimeout);

  // Screen contents, 0-based. text() reads `len` cells from (row, col).
  std::string text(int row, int col, int len) const;
  std::string row_text(int row) const;
  Cell cell(int row, int col) const;
  // bg * 16 + fg when both are PC colours and the background is 0-7, else -1.
  int pc_attr(int row, int col) const;
  Pos cursor() const;
  bool cursor_visible() const { return cursor_visible_; }
  bool cursor_blinking() const { return cursor_blink_; }
  CursorShape cursor_shape() const { return cursor_shape_; }
  bool alt_screen() const { return alt_screen_; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // Everything the program wrote, for checks on the raw bytes.
  const std::string& transcript() const { return transcript_; }
  // The screen as text with row numbers and the cursor, for failure messages.
  std::string dump() const;

  void resize(int rows, int cols);  // the program gets SIGWINCH
  void kill(int signal = SIGTERM);
  // Closes the terminal as a closed window or a dropped connection does: the
  // program's side sees a hang-up and end of input. Nothing is read after.
  void close_terminal();
  // The exit code, or 128 + the signal that ended it; nullopt on timeout.
  std::optional<int> wait_exit(milliseconds timeout = kDefaultTimeout);
  pid_t pid() const { return pid_; }

 private:
  friend struct PtyCallbacks;
  void feed(const char* data, std::size_t len);
  void write_all(std::string_view bytes);
  bool reap();

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<int> status_;
  bool eof_ = false;
  int rows_, cols_;
  bool cursor_visible_ = true, cursor_blink_ = true, alt_screen_ = false;
  CursorShape cursor_shape_ = CursorShape::Block;
  std::string transcript_;
  std::string replies_;
};

}  // namespace e2e
