#include "platform/render.h"

#include <algorithm>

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
// Marks a glyph of the line-drawing set (beyond every Unicode code point).
constexpr char32_t kAcsGlyph = 0x200000;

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

std::size_t glyph_size(char32_t ch) {
  return ch < 0x80 || (ch & kAcsGlyph) ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
}

}  // namespace

std::array<char, 128> TerminalCaps::default_acs_map() {
  // xterm's set: the VT100 characters as themselves.
  return acs_map_from("``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~");
}

std::array<char, 128> TerminalCaps::acs_map_from(const std::string& acsc) {
  std::array<char, 128> map{};
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
    const auto from = static_cast<unsigned char>(acsc[i]);
    if (from < 128) map[from] = acsc[i + 1];
  }
  return map;
}

Renderer::Renderer(ColorDepth depth, BlinkMode blink, bool monochrome, TerminalCaps caps)
    : depth_(depth), blink_(blink), mono_(monochrome || caps.colors < 8), caps_(std::move(caps)) {}

void Renderer::invalidate() {
  valid_ = false;
  shown_.pen.reset();
  shown_.acs.reset();
  shown_.row = shown_.col = -1;
  cursor_hidden_.reset();
  cursor_style_.reset();
}

std::uint32_t Renderer::style_of(std::uint8_t attr, bool blink_visible) const {
  std::uint8_t fg = attr & 0x0F;
  const std::uint8_t bg = (attr >> 4) & 0x07;
  std::uint32_t flags = 0;
  if (blink_ == BlinkMode::Terminal && (attr & 0x80)) flags |= kBlink;
  if (!mono_) {
    // 24-bit colour is asked for by the terminal itself (COLORTERM), whatever its entry says.
    if (caps_.colors < 16 && depth_ == ColorDepth::Ansi16 && (fg & 0x08)) {
      fg &= 7;
      flags |= kBold;
    }
    return pack(fg, bg, flags);
  }
  if (fg & 0x08) flags |= kBold;
  if ((bg != 0 && (fg & 7) == 0) || (attr & 0x7F) == 0x5E) flags |= kInverse;
  if (bg == 0 && (fg & 7) == 1 && blink_visible) flags |= kUnderline;
  return pack(kDefaultColour, kDefaultColour, flags);
}

Renderer::Cell Renderer::render(std::uint8_t ch, std::uint8_t attr, bool blink_on) const {
  // Foreground 0 on background 0 shows nothing on a monochrome adapter.
  if (mono_ && (attr & 0x77) == 0) return {U' ', kPlain};
  const bool visible = blink_ != BlinkMode::Software || !(attr & 0x80) || blink_on;
  Cell cell{U' ', style_of(attr, visible)};
  if (!visible || ch == 0) return cell;
  if (caps_.utf8) {
    cell.glyph = cp437_to_unicode(ch);
    return cell;
  }
  const NarrowGlyph g = cp437_narrow(ch);
  const char acs = g.acs && !caps_.acs_on.empty() ? caps_.acs_map[static_cast<unsigned char>(g.acs)] : 0;
  cell.glyph = acs ? (kAcsGlyph | static_cast<unsigned char>(acs)) : static_cast<char32_t>(g.ascii);
  if (g.inverse) cell.style ^= kInverse << 16;
  return cell;
}

std::string Renderer::plain_text(std::uint8_t ch) const {
  if (caps_.utf8) return to_utf8(cp437_to_unicode(ch));
  const NarrowGlyph g = cp437_narrow(ch);
  return std::string(1, g.inverse ? '#' : g.ascii);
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
// relative move, an absolute column (where the terminal has one).
std::string horizontal(int from, int col, bool absolute) {
  if (from == col) return {};
  std::string best = absolute ? csi_count(col + 1, 'G') : std::string(64, ' ');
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
std::string vertical(int from, int row, bool absolute) {
  if (from == row) return {};
  std::string best = absolute ? csi_count(row + 1, 'd') : std::string(64, ' ');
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
  int& cur_row = shown_.row;
  int& cur_col = shown_.col;
  if (cur_row == row && cur_col == col) return;
  std::string best;
  append_cup(best, row, col);
  if (cur_row >= 0) {
    std::string relative = vertical(cur_row, row, caps_.column_row_moves) +
                           horizontal(cur_col, col, caps_.column_row_moves);
    if (relative.size() < best.size()) best = std::move(relative);
  }
  if (cur_row == row && cur_col >= 0 && col > cur_col && shown_.pen && shown_.acs) {
    // Rewriting a short run of unchanged cells in the current colours is
    // cheaper than most cursor movements.
    std::size_t size = 0;
    bool cheaper = true;
    for (int c = cur_col; c < col && cheaper; ++c) {
      const Cell& cell = shown_.cells[row * kCols + c];
      size += glyph_size(cell.glyph);
      cheaper = cell.style == *shown_.pen && (cell.glyph == U' ' || ((cell.glyph & kAcsGlyph) != 0) == *shown_.acs) &&
                size < best.size();
    }
    if (cheaper) {
      for (int c = cur_col; c < col; ++c) emit_glyph(out, shown_.cells[row * kCols + c].glyph);
      stats_.cells += static_cast<std::uint64_t>(col - cur_col);
      cur_col = col;
      return;
    }
  }
  out += best;
  cur_row = row;
  cur_col = col;
}

void Renderer::emit_glyph(std::string& out, char32_t glyph) {
  const bool acs = (glyph & kAcsGlyph) != 0;
  // A blank is a blank in either set: no switch for the gaps between lines.
  if (glyph != U' ' && shown_.acs != acs) {
    out += acs ? caps_.acs_on : caps_.acs_off;
    shown_.acs = acs;
  }
  if (acs) {
    out += static_cast<char>(glyph & 0xFF);
  } else {
    append_utf8(out, glyph);
  }
}

void Renderer::set_style(std::string& out, std::uint32_t style) {
  std::optional<std::uint32_t>& pen_ = shown_.pen;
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
  emit_glyph(out, cell.glyph);
  shown_.cells[row * kCols + col] = cell;
  ++stats_.cells;
  // With autowrap off the cursor stays in the last column; where exactly
  // depends on the terminal, so forget the column.
  shown_.col = col + 1 < kCols ? col + 1 : -1;
}

void Renderer::draw_changes(std::string& out, const Cells& want, const bool* rows) {
  for (int r = 0; r < kRows; ++r) {
    if (rows && !rows[r]) continue;
    for (int k = r * kCols; k < (r + 1) * kCols; ++k)
      if (!(want[k] == shown_.cells[k])) put(out, want[k], r, k % kCols);
  }
}

// Moves rows top..bottom up by `lines` (down when negative) with the scroll
// region, or by deleting and inserting lines (the rows below the window go
// and come back); the rows that come free are blank in the default colours,
// as the pen is then plain whether or not the terminal fills with the
// background.
void Renderer::scroll(std::string& out, int top, int bottom, int lines) {
  set_style(out, kPlain);
  const int n = lines > 0 ? lines : -lines;
  if (caps_.scroll_region) {
    out += "\x1b[";
    append_int(out, top + 1);
    out += ';';
    append_int(out, bottom + 1);
    out += 'r';
    shown_.row = shown_.col = 0;  // setting the region homes the cursor
    move_to(out, lines > 0 ? bottom : top, 0);
    for (int i = 0; i < n; ++i) out += lines > 0 ? caps_.index : caps_.reverse_index;
    out += "\x1b[r";
    shown_.row = shown_.col = 0;
  } else {
    // Up: delete at the top, insert under the window; down: the other way.
    move_to(out, lines > 0 ? top : bottom - n + 1, 0);
    out += csi_count(n, 'M');
    move_to(out, lines > 0 ? bottom - n + 1 : top, 0);
    out += csi_count(n, 'L');
  }
  Cells& c = shown_.cells;
  const Cell blank{U' ', kPlain};
  if (lines > 0) {
    for (int r = top; r <= bottom; ++r)
      for (int x = 0; x < kCols; ++x) c[r * kCols + x] = r + n <= bottom ? c[(r + n) * kCols + x] : blank;
  } else {
    for (int r = bottom; r >= top; --r)
      for (int x = 0; x < kCols; ++x) c[r * kCols + x] = r - n >= top ? c[(r - n) * kCols + x] : blank;
  }
}

namespace {

// The best scroll for a frame: the shift and run of rows that would show
// their new contents after moving, with the most rows that changed.
struct ScrollPlan {
  int top = 0, bottom = 0, lines = 0, gain = 0;
};

template <class Cells>
ScrollPlan plan_scroll(const Cells& shown, const Cells& want, const bool (&changed)[kRows]) {
  // Most frames change one row or none, and hashing every row would cost
  // them more than the rest of the frame.
  ScrollPlan best;
  if (std::count(changed, changed + kRows, true) < 2) return best;
  // Rows compared by a hash first; equal hashes are checked cell by cell.
  auto row_hash = [](const Cells& c, int r) {
    std::uint64_t h = 1469598103934665603ull;
    for (int x = 0; x < kCols; ++x) {
      const auto& cell = c[r * kCols + x];
      h = (h ^ cell.glyph) * 1099511628211ull;
      h = (h ^ cell.style) * 1099511628211ull;
    }
    return h;
  };
  std::uint64_t hs[kRows], hw[kRows];
  for (int r = 0; r < kRows; ++r) hs[r] = row_hash(shown, r), hw[r] = row_hash(want, r);
  auto row_equal = [&](int rw, int rs) {
    if (hw[rw] != hs[rs]) return false;
    for (int x = 0; x < kCols; ++x)
      if (!(want[rw * kCols + x] == shown[rs * kCols + x])) return false;
    return true;
  };
  for (int d = -(kRows - 2); d <= kRows - 2; ++d) {
    if (d == 0) continue;
    // Rows r of the new frame that are rows r + d of the old one.
    int run_start = -1, gain = 0;
    for (int r = 0; r <= kRows; ++r) {
      const bool inside = r < kRows && r + d >= 0 && r + d < kRows;
      const bool match = inside && row_equal(r, r + d);
      if (match) {
        if (run_start < 0) run_start = r, gain = 0;
        gain += changed[r];
        continue;
      }
      if (run_start >= 0 && gain > best.gain) {
        const int run_end = r - 1;
        best = d > 0 ? ScrollPlan{run_start, run_end + d, d, gain} : ScrollPlan{run_start + d, run_end, d, gain};
      }
      run_start = -1;
    }
  }
  return best;
}

}  // namespace

std::string Renderer::frame(const VideoMemory& vm, bool blink_on) {
  std::string out;
  const bool full = !valid_;
  if (full) {
    out += "\x1b[0m\x1b[?7l\x1b[2J";
    out += caps_.acs_enable;
    out += caps_.acs_off;
    shown_.pen = kPlain;
    shown_.acs = false;
    shown_.row = shown_.col = -1;
    valid_ = true;
  }
  // A cursor that is to be hidden goes first, so that it is not seen running
  // over the screen as the cells are drawn.
  const bool hidden = vm.shape.hidden();
  if (hidden && cursor_hidden_ != true && !caps_.cursor_hide.empty()) {
    out += caps_.cursor_hide;
    cursor_hidden_ = true;
  }
  // Blocks of cells whose bytes are as last time cannot have changed, unless
  // the blink phase did.
  constexpr int kBlock = 8;
  static_assert(kCols % kBlock == 0);
  const bool same_phase = !full && (blink_ == BlinkMode::Terminal || blink_on == last_blink_on_);
  bool any_change = full;
  bool changed[kRows] = {};  // rows that differ from what the terminal shows
  for (int i = 0; i < kRows * kCols; i += kBlock) {
    if (same_phase && std::memcmp(&vm.bytes[2 * i], &last_bytes_[2 * i], 2 * kBlock) == 0) continue;
    for (int k = i; k < i + kBlock; ++k) {
      want_[k] = render(vm.bytes[2 * k], vm.bytes[2 * k + 1], blink_on);
      if (!(want_[k] == shown_.cells[k])) any_change = changed[k / kCols] = true;
    }
  }
  std::memcpy(last_bytes_.data(), vm.bytes.data(), last_bytes_.size());
  last_blink_on_ = blink_on;

  if (full) {
    for (int k = 0; k < kRows * kCols; ++k) put(out, want_[k], k / kCols, k % kCols);
  } else if (any_change) {
    const bool can_scroll = caps_.scroll_region || caps_.insert_delete_line;
    const ScrollPlan plan = can_scroll ? plan_scroll(shown_.cells, want_, changed) : ScrollPlan{};
    if (plan.gain == 0) {
      draw_changes(out, want_, changed);
    } else if (plan.gain >= 4 + 2 * (plan.lines > 0 ? plan.lines : -plan.lines)) {
      // Many moved rows for few freed ones: moving them is far shorter.
      scroll(out, plan.top, plan.bottom, plan.lines);
      draw_changes(out, want_);
    } else {
      // Both ways, and the shorter goes out.
      const Shown before = shown_;
      const RenderStats stats_before = stats_;
      std::string plain;
      draw_changes(plain, want_, changed);
      const Shown after_plain = shown_;
      const RenderStats stats_plain = stats_;
      shown_ = before;
      stats_ = stats_before;
      std::string scrolled;
      scroll(scrolled, plan.top, plan.bottom, plan.lines);
      draw_changes(scrolled, want_);
      if (plain.size() <= scrolled.size()) {
        shown_ = after_plain;
        stats_ = stats_plain;
        out += plain;
      } else {
        out += scrolled;
      }
    }
  }

  // A hidden cursor stays wherever the drawing left it.
  if (!hidden) {
    const int row = vm.cursor_row < 0 ? 0 : vm.cursor_row >= kRows ? kRows - 1 : vm.cursor_row;
    const int col = vm.cursor_col < 0 ? 0 : vm.cursor_col >= kCols ? kCols - 1 : vm.cursor_col;
    move_to(out, row, col);
    // Underline for a cursor in the bottom scan lines; a taller one, or one
    // that wraps round from the bottom to the top (start after end), as a block.
    const int start = vm.shape.start & 0x1F, end = vm.shape.end & 0x1F;
    const int style = (start >= 6 && start <= end) ? 3 : 1;
    if (caps_.cursor_shape && cursor_style_ != style) {
      out += "\x1b[";
      append_int(out, style);
      out += " q";
      cursor_style_ = style;
    }
    if (cursor_hidden_ != false && !caps_.cursor_show.empty()) {
      out += caps_.cursor_show;
      cursor_hidden_ = false;
    }
  }

  stats_.bytes += out.size();
  ++stats_.frames;
  return out;
}

}  // namespace platform
