// Turns the video memory into terminal output, writing only what changed
// since the previous frame.
//
// Colours: PC attribute low nibble = foreground, bits 4-6 = background,
// bit 7 = blink. PC colour order differs from ANSI order (red and blue swap);
// TrueColor uses the VGA palette exactly (brown is AA5500), Ansi16 the 16
// standard colours with 90-97 for the bright foregrounds.
//
// Monochrome shows the attributes as the tracker's colour-off table does, in
// the terminal's default colours, so that nothing told apart by colour alone
// vanishes:
//   foreground 0 on background 0 (0x00, 0x08, 0x80, 0x88)   invisible: a blank
//   foreground 0 or 8 on any other background, and 0x5E     inverse
//   foreground 1 on background 0 (0x01, 0x09, 0x81, 0x89)   underline (as an MDA)
//   anything else                                           normal
// and foreground bit 3 adds bold (bright), blink as in colour. With fewer
// than 16 colours (and no 24-bit colour) the bright foregrounds are the dark
// ones in bold.
//
// Glyphs: UTF-8, or else (a terminal in a locale that is not UTF-8) the
// terminal's line-drawing set for frames and lines and an ASCII stand-in for
// the rest; the full block is an inverse blank, so block letters stay solid.
//
// Rows that moved since the last frame (a scrolled window) are moved by the
// terminal's scroll region and index / reverse index (or by deleting and
// inserting lines), when that is shorter than writing them again.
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

// What the terminal can do, as its terminfo entry says; the defaults are
// xterm's. Sequences with parameters (cursor moves, colours, the scroll
// region) keep the ANSI form every supported terminal shares; their
// presence is what varies.
struct TerminalCaps {
  bool utf8 = true;                 // the locale's character set is UTF-8
  int colors = 256;                 // below 8: the monochrome attributes
  bool column_row_moves = true;     // hpa / vpa (CSI n G, CSI n d)
  bool cursor_shape = true;         // Ss (DECSCUSR)
  std::string cursor_hide = "\x1b[?25l", cursor_show = "\x1b[?25h";  // civis / cnorm; empty: none
  bool scroll_region = true;        // csr with ind and ri
  std::string index = "\n", reverse_index = "\x1bM";
  bool insert_delete_line = true;   // il1 / dl1 (CSI n L, CSI n M), where there is no scroll region
  std::string acs_enable;           // enacs, once before the set is used
  std::string acs_on = "\x1b(0", acs_off = "\x1b(B";  // smacs / rmacs; empty: no line drawing
  // acsc: for each VT100 line-drawing character, what this terminal wants
  // sent for it (0: it lacks it).
  std::array<char, 128> acs_map = default_acs_map();

  static std::array<char, 128> default_acs_map();
  // The map from a terminfo acsc string (pairs of VT100 and terminal character).
  static std::array<char, 128> acs_map_from(const std::string& acsc);
};

struct RenderStats {
  std::uint64_t bytes = 0;   // output bytes of all frames
  std::uint64_t cells = 0;   // cells sent, including unchanged ones rewritten
                             // because that was shorter than a cursor move
  std::uint64_t frames = 0;  // calls of frame()
};

class Renderer {
 public:
  Renderer(ColorDepth depth, BlinkMode blink, bool monochrome = false, TerminalCaps caps = {});

  // Output that brings the terminal from what it shows now to `vm`.
  // blink_on: the software blink phase.
  std::string frame(const VideoMemory& vm, bool blink_on);
  // The terminal's contents are lost: the next frame clears and redraws all.
  void invalidate();
  const RenderStats& stats() const { return stats_; }
  // Whether the blink phase changes anything on this screen.
  bool has_blinking_cells(const VideoMemory& vm) const;
  // The text of a cell as this terminal shows it outside any drawing (the
  // screen left behind at exit): UTF-8, or ASCII stand-ins.
  std::string plain_text(std::uint8_t ch) const;

 private:
  // A cell as the terminal shows it: glyph plus packed style. A glyph with
  // kAcsGlyph set is a character of the line-drawing set.
  struct Cell {
    char32_t glyph = 0;
    std::uint32_t style = 0;
    bool operator==(const Cell&) const = default;
  };
  using Cells = std::array<Cell, kRows * kCols>;
  // What the terminal shows and where its cursor and pen are.
  struct Shown {
    Cells cells{};
    std::optional<std::uint32_t> pen;  // current SGR state, if known
    std::optional<bool> acs;           // the line-drawing set is on, if known
    int row = -1, col = -1;            // terminal cursor, -1 when unknown
  };
  Cell render(std::uint8_t ch, std::uint8_t attr, bool blink_on) const;
  std::uint32_t style_of(std::uint8_t attr, bool blink_visible) const;
  void move_to(std::string& out, int row, int col);
  void set_style(std::string& out, std::uint32_t style);
  void emit_glyph(std::string& out, char32_t glyph);
  void put(std::string& out, const Cell& cell, int row, int col);
  // The cells of `want` the terminal does not show, in the rows marked in
  // `rows` (every row when null).
  void draw_changes(std::string& out, const Cells& want, const bool* rows = nullptr);
  void scroll(std::string& out, int top, int bottom, int lines);

  ColorDepth depth_;
  BlinkMode blink_;
  bool mono_;
  TerminalCaps caps_;
  bool valid_ = false;  // the terminal shows shown_
  Shown shown_;
  // What the last frame's cells look like on this terminal: the blocks whose
  // bytes did not change keep theirs.
  Cells want_{};
  std::array<std::uint8_t, 2 * kRows * kCols> last_bytes_{};  // the cells of the last frame
  bool last_blink_on_ = true;
  std::optional<bool> cursor_hidden_;
  std::optional<int> cursor_style_;  // DECSCUSR value last sent
  RenderStats stats_;
};

}  // namespace platform
