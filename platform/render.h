// Turns the video memory into terminal output, writing only what changed
// since the previous frame.
//
// Colours: PC attribute low nibble = foreground, bits 4-6 = background,
// bit 7 = blink. PC colour order differs from ANSI order (red and blue swap);
// TrueColor uses the VGA palette exactly (brown is AA5500), Ansi16 the 16
// standard colours with 90-97 for the bright foregrounds.
//
// Monochrome shows the attributes as an MDA did, in the terminal's default
// colours:
//   foreground 0 on background 0 (0x00, 0x08, 0x80, 0x88)   invisible: a blank
//   foreground 0 on background 7 (0x70, 0x78, 0xF0, 0xF8)   inverse
//   foreground 1 on background 0 (0x01, 0x09, 0x81, 0x89)   underline
//   anything else                                           normal
// and foreground bit 3 adds bold (bright), blink as in colour.
//
// Blink: Software shows a blinking cell in its "off" phase as a blank in its
// background (no underline); Terminal uses SGR 5 and ignores the phase.
//
// The terminal is assumed to have autowrap off, so the bottom-right cell can
// be written; the renderer never relies on wrapping. It keeps track of the
// terminal's cursor and pen between frames: whoever writes anything else to
// the terminal must call invalidate().
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/video.h"

namespace platform {

enum class ColorDepth { Ansi16, TrueColor };
enum class BlinkMode { Software, Terminal };

struct RenderStats {
  std::uint64_t bytes = 0;   // output bytes of all frames
  std::uint64_t cells = 0;   // cells sent, including unchanged ones rewritten
                             // because that was shorter than a cursor move
  std::uint64_t frames = 0;  // calls of frame()
};

class Renderer {
 public:
  Renderer(ColorDepth depth, BlinkMode blink, bool monochrome = false);

  // Output that brings the terminal from what it shows now to `vm`.
  // blink_on: the software blink phase.
  std::string frame(const VideoMemory& vm, bool blink_on);
  // The terminal's contents are lost: the next frame clears and redraws all.
  void invalidate();
  const RenderStats& stats() const { return stats_; }
  // Whether the blink phase changes anything on this screen.
  bool has_blinking_cells(const VideoMemory& vm) const;

 private:
  // A cell as the terminal shows it: glyph plus packed style.
  struct Cell {
    char32_t glyph = 0;
    std::uint32_t style = 0;
    bool operator==(const Cell&) const = default;
  };
  Cell render(std::uint8_t ch, std::uint8_t attr, bool blink_on) const;
  std::uint32_t style_of(std::uint8_t attr, bool blink_visible) const;
  void move_to(std::string& out, int row, int col);
  void set_style(std::string& out, std::uint32_t style);
  void put(std::string& out, const Cell& cell, int row, int col);

  ColorDepth depth_;
  BlinkMode blink_;
  bool mono_;
  bool valid_ = false;  // the terminal shows shown_
  std::array<Cell, kRows * kCols> shown_{};
  std::array<std::uint8_t, 2 * kRows * kCols> last_bytes_{};  // the cells of the last frame
  bool last_blink_on_ = true;
  std::optional<std::uint32_t> pen_;  // current SGR state, if known
  int cur_row_ = -1, cur_col_ = -1;  // terminal cursor, -1 when unknown
  std::optional<bool> cursor_hidden_;
  std::optional<int> cursor_style_;  // DECSCUSR value last sent
  RenderStats stats_;
};

}  // namespace platform
