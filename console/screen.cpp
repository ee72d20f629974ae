/*
 * Draws on the host's video memory, where a cell is a character byte followed by an attribute
 * byte, and reaches keys, clock and printers through the same host. Clearing, filling and
 * scrolling share scroll, which clips the window; text goes through WRITE_TEXT, which writes
 * characters only and advances the cursor. That cursor is part of the host's video state, so a
 * call that moves it decides where the next WRITE_TEXT lands. The teletype writer from open_output
 * keeps a reference to the Console and uses the same cursor, so the Console must outlive it.
 */
#include "console/screen.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace console {

using platform::kCols;
using platform::kRows;

BoxStyle box_style(int style) {
  switch (style) {
    case 1: return {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
    case 2: return {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3};
    case 3: return {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA};
    default: return {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
  }
}

Console::Console(platform::Host& host) : host_(host) {}

namespace {
bool on_screen(int row, int col) { return row >= 0 && row < kRows && col >= 0 && col < kCols; }

// Clips a window to the screen; false when nothing of it is left.
bool clip(int& top, int& left, int& bottom, int& right) {
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, kRows - 1);
  right = std::min(right, kCols - 1);
  return top <= bottom && left <= right;
}
}  // namespace

void Console::DRAW_BOX(int top, int left, int bottom, int right, int style) {
  const BoxStyle s = box_style(style);
  // Cells are checked one by one, so a box partly off the screen is drawn as far as it shows.
  // Attributes stay as they were.
  auto put = [&](int r, int c, std::uint8_t ch) {
    if (on_screen(r, c)) *cell(r, c) = ch;
  };
  put(top, left, s.tl);
  put(top, right, s.tr);
  put(bottom, left, s.bl);
  put(bottom, right, s.br);
  for (int c = left + 1; c <= right - 1; ++c) {
    put(top, c, s.h);
    put(bottom, c, s.h);
  }
  for (int r = top + 1; r <= bottom - 1; ++r) {
    put(r, left, s.v);
    put(r, right, s.v);
  }
}

void Console::scroll(Attr attr, int lines, int top, int left, int bottom, int right, bool up) {
  if (!clip(top, left, bottom, right)) return;
  const int height = bottom - top + 1;
  // CLEAR_WINDOW and FILL_WINDOW pass 0 to get this: with lines equal to height no row is copied
  // and all are blanked.
  if (lines <= 0 || lines > height) lines = height;  // the BIOS blanks the whole window
  for (int i = 0; i < height; ++i) {
    // Rows are visited from the edge the text moves towards, so a source row is read before it is
    // overwritten. Up by 1 in rows 5 to 8 copies 6 to 5, 7 to 6 and 8 to 7, then blanks 8.
    const int r = up ? top + i : bottom - i;
    const int from = up ? r + lines : r - lines;
    for (int c = left; c <= right; ++c) {
      std::uint8_t* dst = cell(r, c);
      if (i < height - lines) {
        const std::uint8_t* src = cell(from, c);
        dst[0] = src[0];
        dst[1] = src[1];
      } else {
        dst[0] = ' ';
        dst[1] = attr;
      }
    }
  }
}

void Console::CLEAR_WINDOW(Attr attr, int top, int left, int bottom, int right) {
  scroll(attr, 0, top, left, bottom, right, true);
  SET_CURSOR(top, left);
}

void Console::FILL_WINDOW(Attr attr, int top, int left, int bottom, int right, std::uint8_t ch) {
  scroll(attr, 0, top, left, bottom, right, true);
  // Clipping works on copies, because the cursor below goes by the corner the caller gave.
  int t = top, l = left, b = bottom, r = right;
  if (clip(t, l, b, r))
    for (int row = t; row <= b; ++row)
      for (int c = l; c <= r; ++c) *cell(row, c) = ch;
  SET_CURSOR(top, left);
}

void Console::SCROLL_UP(Attr attr, int lines, int top, int left, int bottom, int right) {
  scroll(attr, lines, top, left, bottom, right, true);
}

void Console::SCROLL_DOWN(Attr attr, int lines, int top, int left, int bottom, int right) {
  scroll(attr, lines, top, left, bottom, right, false);
}

void Console::SET_CURSOR(int row, int col) {
  host_.video().cursor_row = std::clamp(row, 0, kRows - 1);
  // The column may be kCols, one past the last cell: that is where a full row leaves the cursor,
  // and WRITE_TEXT then drops further characters instead of wrapping.
  host_.video().cursor_col = std::clamp(col, 0, kCols);
}

void Console::SET_CURSOR_SHAPE(std::uint8_t start, std::uint8_t end) { host_.video().shape = {start, end}; }

void Console::SET_VIDEO_MODE(int) {
  host_.video().clear(0x07);
  SET_CURSOR(0, 0);
  SET_CURSOR_SHAPE(6, 7);
}

void Console::WRITE_TEXT(std::string_view text) {
  auto& v = host_.video();
  for (unsigned char ch : text) {
    if (on_screen(v.cursor_row, v.cursor_col)) *cell(v.cursor_row, v.cursor_col) = ch;
    if (v.cursor_col < kCols) ++v.cursor_col;
  }
}

void Console::WRITE_AT(int row, int col, std::string_view text) {
  SET_CURSOR(row, col);
  WRITE_TEXT(text);
}

void Console::ECHO_CHAR(std::uint8_t ch) {
  const char c = static_cast<char>(ch);
  WRITE_TEXT(std::string_view(&c, 1));
}

void Console::SET_ATTR(Attr attr, int top, int left, int bottom, int right) {
  // A window that does not fit is ignored as a whole, not clipped as in scroll.
  if (!(bottom <= 24 && bottom - top + 1 <= 25 && right <= 79 && right - left + 1 <= 80)) return;
  // Beyond the adapter's own checks: never write outside the screen.
  if (top < 0 || left < 0) return;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) cell(r, c)[1] = attr;
}

void Console::SAVE_SCREEN(int slot) {
  // at() throws for a slot outside 0 to 2. The cursor position is kept with the screen, but not
  // its shape.
  Slot& s = slots_.at(static_cast<size_t>(slot));
  s.bytes = host_.video().bytes;
  s.row = host_.video().cursor_row;
  s.col = host_.video().cursor_col;
}

void Console::RESTORE_SCREEN(int slot) {
  const Slot& s = slots_.at(static_cast<size_t>(slot));
  host_.video().bytes = s.bytes;
  SET_CURSOR(s.row, s.col);
}

KeyCode Console::WAIT_KEY() { return host_.wait_key(); }

void Console::FLUSH_KEYS() { host_.discard_keys(); }

int Console::FKEY_NUMBER(KeyCode key) {
  // A nonzero low byte means the key is not a function key; the number comes from the high byte
  // alone.
  if ((key & 0xFF) != 0) return 0;
  const int s = key >> 8;
  // 0x3B to 0x44 give 1 to 10 here, and 0x54 to 0x71 give 11 to 40 below.
  if (s - 0x3A >= 1 && s - 0x3A <= 10) return s - 0x3A;
  if (s - 0x49 >= 11 && s - 0x49 <= 40) return s - 0x49;
  return 0;
}

int Console::SET_NUM_LOCK(int wanted) {
  const int previous = host_.num_lock ? 1 : 0;
  if (wanted == 1) host_.num_lock = true;
  else if (wanted == 0) host_.num_lock = false;
  return previous;
}

std::string add_seconds_to_time_text(std::string_view t, int n) {
  auto part = [&](size_t at) {
    int v = 0;
    // A non-digit counts as 0 and missing characters are skipped, so " 9" reads as 9 and a short
    // text does not fail.
    for (size_t i = at; i < at + 2 && i < t.size(); ++i) v = v * 10 + (t[i] >= '0' && t[i] <= '9' ? t[i] - '0' : 0);
    return v;
  };
  int h = part(0), m = part(3), s = part(6) + n;
  // One minute at most is carried, so n must lie between 0 and 60. 23:59:58 plus 5 makes 63
  // seconds, hence 3 and a carry; minute 60 becomes 0, hour 24 becomes 0, and the result is
  // 00:00:03.
  if (s > 59) {
    s -= 60;
    ++m;
  }
  if (m > 59) {
    m -= 60;
    ++h;
  }
  if (h > 23) h -= 24;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
  return buf;
}

void Console::WAIT_SECONDS(int n) {
  const std::string target = add_seconds_to_time_text(platform::dos_time_text(host_.now()), n);
  // Near midnight the target may lie before now; the wait then ends at once.
  // Each pause lasts to the next second of the clock, a little after it.
  for (platform::DateTime t = host_.now(); platform::dos_time_text(t) < target; t = host_.now())
    host_.delay(((100 - t.hundredths) * 10'000 + 2'000) / platform::kMicrosecondsPerDelayCount);
}

bool Console::PRINTER_READY(int printer, std::uint16_t& status) {
  const std::uint16_t expected = status;
  const std::uint8_t read = host_.printers().status(printer);
  // The expected code is overwritten here, so a caller that tries again must set status anew. With
  // 0 passed in, either of the two codes below counts as ready.
  status = static_cast<std::uint16_t>((status & 0xFF00) | read);
  if (expected == 0) return read == 0xD0 || read == 0x90;
  return status == expected;
}

namespace {
// The console device: characters at the cursor, CR, LF, BS and scrolling.
class TeletypeOutput : public platform::TextOutput {
 public:
  explicit TeletypeOutput(Console& con) : con_(con) {}
  bool write(std::string_view text) override {
    auto& v = con_.video();
    for (unsigned char ch : text) {
      switch (ch) {
        case '\r': v.cursor_col = 0; break;
        case '\n': line_feed(); break;
        case 8:
          // Backspace only moves the cursor; the character stays until something is written over
          // it.
          if (v.cursor_col > 0) --v.cursor_col;
          break;
        case 7: break;
        default:
          // The wrap waits for the next printable character, so a line that exactly fills the row
          // and ends in CR LF moves down one row, not two.
          if (v.cursor_col >= kCols) {
            v.cursor_col = 0;
            line_feed();
          }
          v.ch(v.cursor_row, v.cursor_col) = ch;
          ++v.cursor_col;
      }
    }
    return true;
  }
  int close() override { return 0; }

 private:
  // Moves down and keeps the column; only CR returns to column 0. On the last row the screen
  // scrolls instead, and the new row takes the attribute of the bottom right cell.
  void line_feed() {
    auto& v = con_.video();
    if (v.cursor_row < kRows - 1) {
      ++v.cursor_row;
    } else {
      const int col = v.cursor_col;
      con_.SCROLL_UP(v.attr(kRows - 1, kCols - 1), 1, 0, 0, kRows - 1, kCols - 1);
      v.cursor_col = col;
    }
  }
  Console& con_;
};
}  // namespace

std::unique_ptr<platform::TextOutput> Console::open_output(std::string_view name, int& error) {
  std::string upper(name);
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The comparison ignores case, but other names are passed on as the caller wrote them.
  if (upper == "CON" || upper == "CON:") {
    error = 0;
    return std::make_unique<TeletypeOutput>(*this);
  }
  return platform::open_text_output(host_.printers(), host_.fs(), name, error);
}

}  // namespace console
