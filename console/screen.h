// The primitives every screen draws and reads keys through: windows are
// inclusive (top, left, bottom, right); fills leave the cursor at the
// window's top-left; text is written without touching attributes.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace console {

using platform::KeyCode;
using Attr = std::uint8_t;

// Frame characters: top-left, top-right, bottom-left, bottom-right, horizontal, vertical.
struct BoxStyle {
  std::uint8_t tl, tr, bl, br, h, v;
};
BoxStyle box_style(int style);

class Console {
 public:
  explicit Console(platform::Host& host);
  platform::Host& host() { return host_; }
  platform::VideoMemory& video() { return host_.video(); }

  // --- screen ---
  void DRAW_BOX(int top, int left, int bottom, int right, int style);
  void FILL_WINDOW(Attr attr, int top, int left, int bottom, int right, std::uint8_t ch);
  void CLEAR_WINDOW(Attr attr, int top, int left, int bottom, int right);
  void SCROLL_UP(Attr attr, int lines, int top, int left, int bottom, int right);
  void SCROLL_DOWN(Attr attr, int lines, int top, int left, int bottom, int right);
  void SET_CURSOR(int row, int col);
  void SET_CURSOR_SHAPE(std::uint8_t start, std::uint8_t end);
  void SET_VIDEO_MODE(int mode);
  void WRITE_TEXT(std::string_view text);
  void WRITE_AT(int row, int col, std::string_view text);
  void WRITE_HERE(std::string_view text) { WRITE_TEXT(text); }
  void ECHO_CHAR(std::uint8_t ch);
  bool IS_COLOR() const { return host_.is_color(); }
  void SET_ATTR(Attr attr, int top, int left, int bottom, int right);
  void SAVE_SCREEN(int slot);
  void RESTORE_SCREEN(int slot);

  void hide_cursor() { SET_CURSOR_SHAPE(0x27, 7); }
  void show_cursor() { SET_CURSOR_SHAPE(6, 7); }
  int cursor_row() const { return host_.video().cursor_row; }
  int cursor_col() const { return host_.video().cursor_col; }

  // --- keyboard ---
  KeyCode POLL_KEY() { return host_.poll_key(); }
  // Waits for a key, blocking on the keyboard (no CPU while the user reads).
  KeyCode WAIT_KEY();
  void FLUSH_KEYS();
  static int FKEY_NUMBER(KeyCode key);
  // Returns the previous state (1 set, 0 clear); wanted 1 sets, 0 clears, else leaves.
  int SET_NUM_LOCK(int wanted);
  void WAIT_SECONDS(int n);

  // --- printer ---
  // status: in, the expected ready code; out, its low byte holds the status read.
  bool PRINTER_READY(int printer, std::uint16_t& status);

  // Opens a DOS name for text output; "CON" writes on this screen like a teletype.
  std::unique_ptr<platform::TextOutput> open_output(std::string_view dos_name, int& error);

 private:
  void scroll(Attr attr, int lines, int top, int left, int bottom, int right, bool up);
  std::uint8_t* cell(int row, int col) { return &host_.video().bytes[static_cast<size_t>((row * 80 + col) * 2)]; }

  platform::Host& host_;
  struct Slot {
    std::array<std::uint8_t, platform::kVideoBytes> bytes{};
    int row = 0, col = 0;
  };
  std::array<Slot, 3> slots_;
};

// Time-of-day text HH:MM:SS plus n seconds, carried into minutes and hours,
// hours wrapping at 24; blank tens digits count as "0".
std::string add_seconds_to_time_text(std::string_view hhmmss, int n);

}  // namespace console
