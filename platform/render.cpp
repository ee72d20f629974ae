#include "platform/render.h"

#include <cstring>

#include "platform/cp437.h"

namespace platform {
namespace {

constexpr std::uint8_t kDefaultColour = 0xFF;
constexpr std::uint32_t kBold = 1, kUnderline = 2, kBlink = 4, kInverse = 8;

constexpr std::uint32_t pack(std::uint8_t fg, std::uint8_t bg, std::uint32_t flags) {
  return fg | (std::uint32_t{bg} << 8) | (flags << 16);
}
constexpr std::uint8_t fg_of(std::uint32_t s) { return s & 0xFF; }
constexpr std::uint8_t bg_of(std::uint32_t s) { return (s >> 8) & 0xFF; }
constexpr std::uint32_t flags_of(std::uint32_t s) { return s >> 16; }
constexpr std::uint32_t kPlain = pack(kDefaultColour, kDefaultColour, 0);

// PC colour 0-7 to ANSI colour 0-7: red and blue swap places.
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::uint32_t kVga[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

void append_int(std::string& out, int v) {
  char buf[12];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0);
  while (n > 0) out += buf[--n];
}

void param(std::string& p, int v) {
  if (!p.empty()) p += ';';
  append_int(p, v);
}

void colour_param(std::string& p, std::uint8_t colour, bool background, ColorDepth depth) {
  if (colour == kDefaultColour) {
    param(p, background ? 49 : 39);
  } else if (depth == ColorDepth::TrueColor) {
    std::uint32_t rgb = kVga[colour];
    param(p, background ? 48 : 38);
    param(p, 2);
    param(p, static_cast<int>(rgb >> 16));
    param(p, static_cast<int>((rgb >> 8) & 0xFF));
    param(p, static_cast<int>(rgb & 0xFF));
  } else if (colour < 8) {
    param(p, (background ? 40 : 30) + kAnsiOf[colour]);
  } else {
    param(p, 90 + kAnsiOf[colour - 8]);  // bright colours are foregrounds only
  }
}

void flag_params(std::string& p, std::uint32_t from, std::uint32_t to) {
  struct Flag {
    std::uint32_t bit;
    int on, off;
  };
  static constexpr Flag kFlags[] = {
      {kBold, 1, 22}, {kUnderline, 4, 24}, {kBlink, 5, 25}, {kInverse, 7, 27}};
  for (const Flag& f : kFlags) {
    if ((from & f.bit) == (to & f.bit)) continue;
    param(p, (to & f.bit) ? f.on : f.off);
  }
}

void append_cup(std::string& out, int row, int col) {
  out += "\x1b[";
  if (row != 0 || col != 0) append_int(out, row + 1);
  if (col != 0) {
    out += ';';
    append_int(out, col + 1);
  }
  out += 'H';
}

std::size_t utf8_size(char32_t ch) { return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4; }

}  // namespace

Renderer::Renderer(ColorDepth depth, BlinkMode blink, bool monochrome)
    : depth_(depth), blink_(blink), mono_(monochrome) {}

void Renderer::invalidate() {
  valid_ = false;
  pen_.reset();
  cur_row_ = cur_col_ = -1;
  cursor_hidden_.reset();
  cursor_style_.reset();
}

std::uint32_t Renderer::style_of(std::uint8_t attr, bool blink_visible) const {
  const std::uint8_t fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  std::uint32_t flags = 0;
  if (blink_ == BlinkMode::Terminal && (attr & 0x80)) flags |= kBlink;
  if (!mono_) return pack(fg, bg, flags);
  if (fg & 0x08) flags |= kBold;
  if (bg == 7 && (fg & 7) == 0) flags |= kInverse;
  if (bg == 0 && (fg & 7) == 1 && blink_visible) flags |= kUnderline;
  return pack(kDefaultColour, kDefaultColour, flags);
}

Renderer::Cell Renderer::render(std::uint8_t ch, std::uint8_t attr, bool blink_on) const {
  // Foreground 0 on background 0 shows nothing on a monochrome adapter.
  if (mono_ && (attr & 0x77) == 0) return {U' ', kPlain};
  const bool visible = blink_ != BlinkMode::Software || !(attr & 0x80) || blink_on;
  return {visible && ch != 0 ? cp437_to_unicode(ch) : U' ', style_of(attr, visible)};
}

bool Renderer::has_blinking_cells(const VideoMemory& vm) const {
  if (blink_ != BlinkMode::Software) return false;
  for (int i = 0; i < kRows * kCols; ++i) {
    const std::uint8_t ch = vm.bytes[2 * i], attr = vm.bytes[2 * i + 1];
    if ((attr & 0x80) && !(render(ch, attr, true) == render(ch, attr, false))) return true;
  }
  return false;
}

namespace {

// ESC [ n letter, with n left out when it is 1.
std::string csi_count(int n, char letter) {
  std::string s = "\x1b[";
  if (n != 1) append_int(s, n);
  s += letter;
  return s;
}

// Moves within the row to `col` from a known column, or from an unknown one
// (from < 0), by the shortest of: backspaces, a relative move, CR and a
// relative move, an absolute column.
std::string horizontal(int from, int col) {
  if (from == col) return {};
  std::string best = csi_count(col + 1, 'G');
  auto consider = [&](std::string s) {
    if (s.size() < best.size()) best = std::move(s);
  };
  consider(col == 0 ? std::string("\r") : "\r" + csi_count(col, 'C'));
  if (from >= 0 && col > from) consider(csi_count(col - from, 'C'));
  if (from >= 0 && col < from) {
    consider(csi_count(from - col, 'D'));
    if (from - col <= 3) consider(std::string(static_cast<size_t>(from - col), '\b'));
  }
  return best;
}

// Moves to `row` keeping the column: line feeds (no output processing, so
// LF only moves down), a relative move or an absolute row.
std::string vertical(int from, int row) {
  if (from == row) return {};
  std::string best = csi_count(row + 1, 'd');
  auto consider = [&](std::string s) {
    if (s.size() < best.size()) best = std::move(s);
  };
  if (row > from) {
    consider(csi_count(row - from, 'B'));
    if (row - from <= 2) consider(std::string(static_cast<size_t>(row - from), '\n'));
  } else {
    consider(csi_count(from - row, 'A'));
  }
  return best;
}

}  // namespace

void Renderer::move_to(std::string& out, int row, int col) {
  if (cur_row_ == row && cur_col_ == col) return;
  std::string best;
  append_cup(best, row, col);
  if (cur_row_ >= 0) {
    std::string relative = vertical(cur_row_, row) + horizontal(cur_col_, col);
    if (relative.size() < best.size()) best = std::move(relative);
  }
  if (cur_row_ == row && cur_col_ >= 0 && col > cur_col_ && pen_) {
    // Rewriting a short run of unchanged cells in the current colours is
    // cheaper than most cursor movements.
    std::size_t size = 0;
    bool cheaper = true;
    for (int c = cur_col_; c < col && cheaper; ++c) {
      const Cell& cell = shown_[row * kCols + c];
      size += utf8_size(cell.glyph);
      cheaper = cell.style == *pen_ && size < best.size();
    }
    if (cheaper) {
      for (int c = cur_col_; c < col; ++c) append_utf8(out, shown_[row * kCols + c].glyph);
      stats_.cells += static_cast<std::uint64_t>(col - cur_col_);
      cur_col_ = col;
      return;
    }
  }
  out += best;
  cur_row_ = row;
  cur_col_ = col;
}

void Renderer::set_style(std::string& out, std::uint32_t style) {
  if (pen_ == style) return;
  std::string full = "0";
  flag_params(full, 0, flags_of(style));
  if (fg_of(style) != kDefaultColour) colour_param(full, fg_of(style), false, depth_);
  if (bg_of(style) != kDefaultColour) colour_param(full, bg_of(style), true, depth_);
  std::string params = std::move(full);
  if (pen_) {
    std::string delta;
    flag_params(delta, flags_of(*pen_), flags_of(style));
    if (fg_of(style) != fg_of(*pen_)) colour_param(delta, fg_of(style), false, depth_);
    if (bg_of(style) != bg_of(*pen_)) colour_param(delta, bg_of(style), true, depth_);
    if (delta.size() <= params.size()) params = std::move(delta);
  }
  out += "\x1b[";
  out += params;
  out += 'm';
  pen_ = style;
}

void Renderer::put(std::string& out, const Cell& cell, int row, int col) {
  move_to(out, row, col);
  set_style(out, cell.style);
  append_utf8(out, cell.glyph);
  shown_[row * kCols + col] = cell;
  ++stats_.cells;
  // With autowrap off the cursor stays in the last column; where exactly
  // depends on the terminal, so forget the column.
  cur_col_ = col + 1 < kCols ? col + 1 : -1;
}

std::string Renderer::frame(const VideoMemory& vm, bool blink_on) {
  std::string out;
  const bool full = !valid_;
  if (full) {
    out += "\x1b[0m\x1b[?7l\x1b[2J";
    pen_ = kPlain;
    cur_row_ = cur_col_ = -1;
    valid_ = true;
  }
  // A cursor that is to be hidden goes first, so that it is not seen running
  // over the screen as the cells are drawn.
  const bool hidden = vm.shape.hidden();
  if (hidden && cursor_hidden_ != true) {
    out += "\x1b[?25l";
    cursor_hidden_ = true;
  }
  // Blocks of cells whose bytes are as last time cannot have changed, unless
  // the blink phase did.
  constexpr int kBlock = 8;
  static_assert(kCols % kBlock == 0);
  const bool same_phase = !full && (blink_ == BlinkMode::Terminal || blink_on == last_blink_on_);
  for (int i = 0; i < kRows * kCols; i += kBlock) {
    if (same_phase && std::memcmp(&vm.bytes[2 * i], &last_bytes_[2 * i], 2 * kBlock) == 0) continue;
    for (int k = i; k < i + kBlock; ++k) {
      const Cell cell = render(vm.bytes[2 * k], vm.bytes[2 * k + 1], blink_on);
      if (full || !(cell == shown_[k])) put(out, cell, k / kCols, k % kCols);
    }
  }
  std::memcpy(last_bytes_.data(), vm.bytes.data(), last_bytes_.size());
  last_blink_on_ = blink_on;

  // A hidden cursor stays wherever the drawing left it.
  if (!hidden) {
    const int row = vm.cursor_row < 0 ? 0 : vm.cursor_row >= kRows ? kRows - 1 : vm.cursor_row;
    const int col = vm.cursor_col < 0 ? 0 : vm.cursor_col >= kCols ? kCols - 1 : vm.cursor_col;
    move_to(out, row, col);
    // Underline for a cursor in the bottom scan lines; a taller one, or one
    // that wraps round from the bottom to the top (start after end), as a block.
    const int start = vm.shape.start & 0x1F, end = vm.shape.end & 0x1F;
    const int style = (start >= 6 && start <= end) ? 3 : 1;
    if (cursor_style_ != style) {
      out += "\x1b[";
      append_int(out, style);
      out += " q";
      cursor_style_ = style;
    }
    if (cursor_hidden_ != false) {
      out += "\x1b[?25h";
      cursor_hidden_ = false;
    }
  }

  stats_.bytes += out.size();
  ++stats_.frames;
  return out;
}

}  // namespace platform
