// The renderer judged by a real terminal emulator (libvterm): whatever the
// sequence of changes, the emulated screen must show what the video memory
// means. A few exact-output cases pin the bytes where they matter.
#include "platform/render.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <vterm.h>

#include <cstdio>
#include <functional>
#include <random>
#include <regex>
#include <string>

#include "platform/cp437.h"

namespace platform {
namespace {

// ---------------------------------------------------------------------------
// Code page 437

TEST(Cp437, EveryCodeRoundTripsThroughUnicode) {
  // Code 0 is left out because it shows as a space, and a space maps back to 32.
  for (int code = 1; code < 256; ++code) {
    const char32_t u = cp437_to_unicode(static_cast<std::uint8_t>(code));
    EXPECT_EQ(unicode_to_cp437(u), code) << "code " << code;
  }
  EXPECT_EQ(cp437_to_unicode(0), U' ');
}

// glibc's own table judges the printable range; 127 and the controls are
// glyphs on the PC and control codes to iconv, so they are checked by hand.
TEST(Cp437, AgreesWithIconvAndShowsTheControlGlyphs) {
  // Naming the byte order keeps iconv from putting a byte order mark before the character, which
  // would not fit the four-byte buffer.
  iconv_t cd = iconv_open("UTF-32LE", "CP437");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (int code = 32; code < 256; ++code) {
    if (code == 127) continue;
    char in = static_cast<char>(code);
    unsigned char outbuf[4] = {};
    char* ip = &in;
    char* op = reinterpret_cast<char*>(outbuf);
    std::size_t il = 1, ol = 4;
    ASSERT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<std::size_t>(-1)) << code;
    // Three bytes are enough, since the highest Unicode code point, 0x10FFFF, leaves the fourth
    // byte zero.
    const char32_t expected = outbuf[0] | outbuf[1] << 8 | outbuf[2] << 16;
    EXPECT_EQ(cp437_to_unicode(static_cast<std::uint8_t>(code)), expected) << "code " << code;
  }
  iconv_close(cd);

  // The index is the code itself. The space at index 0 is a filler that keeps ☺ at 1, and the loop
  // starts after it.
  const std::u32string controls = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
  for (int code = 1; code < 32; ++code)
    EXPECT_EQ(cp437_to_unicode(static_cast<std::uint8_t>(code)), controls[code]) << code;
  EXPECT_EQ(cp437_to_unicode(127), U'⌂');
}

// -1 means that the code page has no such character. Control characters get -1 although codes 9
// and 127 have glyphs: ⌂ gives 127, but U+007F does not. β is taken as 0xE1, the code whose own
// character is ß.
TEST(Cp437, ReverseMapping) {
  struct Case {
    char32_t ch;
    int code;
  } cases[] = {
      {U'A', 'A'},  {U' ', 32},     {U'~', 126},   {U'\0', -1},  {U'\t', -1},    {0x7F, -1},
      {U'☺', 1},    {U'⌂', 127},    {U'§', 21},    {U'╬', 0xCE}, {U'\u00A0', 0xFF},
      {U'β', 0xE1}, {U'μ', 0xE6},   {U'€', -1},    {U'日', -1},  {0x1F600, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(unicode_to_cp437(c.ch), c.code) << std::hex << static_cast<std::uint32_t>(c.ch);
}

// One case for each encoded length from one to four bytes. A lone surrogate such as 0xD800 has no
// valid UTF-8 form and becomes U+FFFD, the bytes EF BF BD.
TEST(Cp437, Utf8Encoding) {
  EXPECT_EQ(to_utf8(U'A'), "A");
  EXPECT_EQ(to_utf8(U'é'), "\xC3\xA9");
  EXPECT_EQ(to_utf8(U'╔'), "\xE2\x95\x94");
  EXPECT_EQ(to_utf8(0x1F600), "\xF0\x9F\x98\x80");
  EXPECT_EQ(to_utf8(0xD800), "\xEF\xBF\xBD");
}

// ---------------------------------------------------------------------------
// A libvterm screen as the judge.

class Terminal {
 public:
  // The callbacks go in before the reset, so that the cursor properties set by the reset already
  // reach on_prop.
  Terminal() : vt_(vterm_new(kRows, kCols)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    // Static because libvterm keeps the pointer to this table and does not copy it.
    static const VTermScreenCallbacks callbacks = [] {
      VTermScreenCallbacks cb{};
      cb.settermprop = &Terminal::on_prop;
      return cb;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_reset(screen_, 1);
    // Autowrap off, so that a glyph written in the last column neither wraps nor scrolls the
    // screen.
    feed("\x1b[?7l");
  }
  ~Terminal() { vterm_free(vt_); }
  // A copy would free the emulator twice, and the callbacks would go on reporting to the first
  // object.
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void feed(const std::string& s) { vterm_input_write(vt_, s.data(), s.size()); }
  VTermScreenCell cell(int row, int col) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
    return c;
  }
  // The position is asked of libvterm's state layer, while visibility and shape are known just
  // from the property callbacks.
  VTermPos cursor() const {
    VTermPos p{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return p;
  }
  bool cursor_visible = true;
  int cursor_shape = 0;

 private:
  // A static function, as a C library has to call it; the object comes back through the user
  // pointer given at registration. Returning 1 tells libvterm that the property was handled.
  static int on_prop(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<Terminal*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible = val->boolean;
    if (prop == VTERM_PROP_CURSORSHAPE) self->cursor_shape = val->number;
    return 1;
  }
  VTerm* vt_;
  VTermScreen* screen_;
};

struct Mode {
  const char* name;
  ColorDepth depth;
  BlinkMode blink;
  bool mono;
  bool narrow = false;  // a terminal outside a UTF-8 locale
};

// Only utf8 is set from the mode. The scroll tests change further capabilities on the returned
// copy.
TerminalCaps caps_of(const Mode& m) {
  TerminalCaps caps;
  caps.utf8 = !m.narrow;
  return caps;
}

// What the emulator shows for a code: its Unicode form, or on a narrow
// terminal the line-drawing character (as the emulator's DEC set draws it)
// or the ASCII stand-in.
char32_t expected_glyph(std::uint8_t ch, const Mode& m) {
  if (!m.narrow) return cp437_to_unicode(ch);
  const NarrowGlyph g = cp437_narrow(ch);
  static const std::u32string kDec = U"◆▒␉␌␍␊°±␤␋┘┐┌└┼⎺⎻─⎼⎽├┤┴┬│⩽⩾π≠£·";  // '`' to '~'
  // There are two ways to end with 0: the glyph has no line-drawing character, or the terminal's
  // map has no entry for it. Both fall back to ASCII.
  const char acs = g.acs ? TerminalCaps::default_acs_map()[static_cast<unsigned char>(g.acs)] : 0;
  // The table starts at '`' (0x60), so 'q' (0x71) is entry 17, the horizontal line.
  return acs ? kDec[static_cast<std::size_t>(acs - '`')] : static_cast<char32_t>(g.ascii);
}

// GoogleTest finds this by argument-dependent lookup and prints the mode's name instead of the raw
// bytes of the struct.
void PrintTo(const Mode& m, std::ostream* os) { *os << m.name; }

// The PC has blue in bit 0 and red in bit 2, ANSI the other way round, so the two bits change
// places: 1 becomes 4, 6 becomes 3, and 2, 5 and 7 stay.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// Indexed by PC colour as 0xRRGGBB. Entry 6 is brown, with half the green that a plain dark yellow
// would have.
constexpr std::uint32_t kVgaPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// What a monochrome adapter makes of an attribute.
struct MonoLook {
  bool visible, bold, underline, reverse;
};
MonoLook mono_look(std::uint8_t attr) {
  // Bits 0-3 are the foreground with its intensity bit, bits 4-6 the background. Bit 7 is blink
  // and is left to the caller, so 0x87 looks like 0x07 here.
  const int fg = attr & 0x0F, bg = (attr >> 4) & 7;
  // The intensity bit does not bring back black on black: 0x08 is as invisible as 0x00. Underline
  // needs foreground 1 on background 0, so 0x01 and 0x09 have it and 0x71 does not.
  if ((fg & 7) == 0 && bg == 0) return {false, false, false, false};
  // Black on any colour is inverse (the gun sights' 0x30 must not vanish), as is 0x5E.
  return {true, (fg & 8) != 0, (fg & 7) == 1 && bg == 0, (fg & 7) == 0 || (attr & 0x7F) == 0x5E};
}

std::string describe(const VTermColor& c) {
  char buf[48];
  // Asked first, because a default colour also carries an indexed or RGB type and would otherwise
  // be printed as a plain value.
  if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return "default";
  if (VTERM_COLOR_IS_INDEXED(&c)) std::snprintf(buf, sizeof buf, "index %d", c.indexed.idx);
  else std::snprintf(buf, sizeof buf, "rgb %02X%02X%02X", c.rgb.red, c.rgb.green, c.rgb.blue);
  return buf;
}

// Whether the terminal colour is PC colour `pc` (foreground: 0-15; background: 0-7).
bool colour_is(const VTermColor& c, int pc, ColorDepth depth) {
  // A default colour never passes, even if its value happens to match: in the colour modes the
  // renderer has to set both colours itself.
  if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return false;
  // The intensity bit is kept and the low three are translated. PC yellow 14 becomes 8 +
  // kPcToAnsi[6] = 11, the index that SGR 93 selects.
  if (depth == ColorDepth::Ansi16)
    return VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx == (pc & 8) + kPcToAnsi[pc & 7];
  const std::uint32_t rgb = kVgaPalette[pc];
  return VTERM_COLOR_IS_RGB(&c) && c.rgb.red == (rgb >> 16) && c.rgb.green == ((rgb >> 8) & 0xFF) &&
         c.rgb.blue == (rgb & 0xFF);
}

// Every mismatch of the first few cells, as text; empty when the terminal
// shows exactly what the video memory means.
std::string mismatches(const Terminal& term, const VideoMemory& vm, const Mode& mode, bool blink_on) {
  std::string out;
  int reported = 0;
  // Both loops stop after five bad cells, so that a wholly wrong screen still gives a readable
  // message.
  for (int row = 0; row < kRows && reported < 5; ++row) {
    for (int col = 0; col < kCols && reported < 5; ++col) {
      const std::uint8_t ch = vm.ch(row, col), attr = vm.attr(row, col);
      const VTermScreenCell cell = term.cell(row, col);
      const bool blinking = attr & 0x80;
      // When the terminal does the blinking, the cell must always hold its glyph and carry the
      // blink attribute. With software blinking the renderer blanks the cell in the off phase.
      const bool shown = mode.blink == BlinkMode::Terminal || !blinking || blink_on;
      bool visible = shown;
      std::string why;
      // A narrow terminal shows the full block as an inverse blank.
      const bool flipped = mode.narrow && shown && ch == 0xDB;
      if (mode.mono) {
        MonoLook look = mono_look(attr);
        // The flip works on top of the attribute: a full block in 0x07 comes out reversed, and in
        // 0x70 plain. An invisible cell is not flipped.
        if (flipped && look.visible) look.reverse = !look.reverse;
        visible = visible && look.visible;
        if (!VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) || !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg))
          why += " colours not default";
        // Reverse is checked in the off phase as well, since the background of a blinking cell
        // stays while its glyph goes. Bold shows on a glyph alone and is not compared then.
        if (look.visible && cell.attrs.reverse != look.reverse) why += " reverse";
        if (visible && cell.attrs.bold != look.bold) why += " bold";
        if (visible && (cell.attrs.underline != 0) != look.underline) why += " underline";
        // An underline would show even under a blank, so it has to go off together with the
        // character.
        if (!shown && cell.attrs.underline) why += " underline while blinked off";
      } else {
        // The background is visible in both blink phases, but the foreground matters just while
        // the glyph is shown.
        if (!colour_is(cell.bg, (attr >> 4) & 7, mode.depth)) why += " bg " + describe(cell.bg);
        if (visible && !colour_is(cell.fg, attr & 0x0F, mode.depth)) why += " fg " + describe(cell.fg);
        // In colour, reverse is allowed for one thing, the full block of a narrow terminal. The
        // emulator keeps the two colours unswapped beside the flag, so the checks above hold for
        // such a cell too.
        if (cell.attrs.reverse != flipped) why += " reverse";
      }
      if (mode.blink == BlinkMode::Terminal && visible && cell.attrs.blink != blinking)
        why += " blink";
      const char32_t glyph = visible && ch != 0 ? expected_glyph(ch, mode) : U' ';
      // libvterm reports a cell that was erased and not written since as character 0. It looks the
      // same as a written space.
      const char32_t seen = cell.chars[0] == 0 ? U' ' : cell.chars[0];
      if (seen != glyph) why += " glyph";
      if (!why.empty()) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "(%d,%d) ch %02X attr %02X shows U+%04X:", row, col, ch, attr,
                      static_cast<unsigned>(seen));
        out += buf + why + "\n";
        ++reported;
      }
    }
  }
  // A hidden cursor may stand anywhere.
  const VTermPos cur = term.cursor();
  if (!vm.shape.hidden() && (cur.row != vm.cursor_row || cur.col != vm.cursor_col))
    out += "cursor at " + std::to_string(cur.row) + "," + std::to_string(cur.col) + "\n";
  // The two flags have opposite senses, so equal values are the error.
  if (term.cursor_visible == vm.shape.hidden()) out += "cursor visibility\n";
  if (!vm.shape.hidden()) {
    // The low five bits are the scan lines. {6, 7} starts low enough for an underline, {4, 7} is a
    // block, and {6, 1}, whose start lies after its end, is expected as a block as well.
    const int start = vm.shape.start & 0x1F, end = vm.shape.end & 0x1F;
    const int want = start >= 6 && start <= end ? VTERM_PROP_CURSORSHAPE_UNDERLINE
                                                : VTERM_PROP_CURSORSHAPE_BLOCK;
    if (term.cursor_shape != want) out += "cursor shape " + std::to_string(term.cursor_shape) + "\n";
  }
  return out;
}

class RendererJudged : public ::testing::TestWithParam<Mode> {};

// Random screen changes of the kinds the programs make: single cells, filled
// windows, recoloured rows and windows, cursor moves and shapes, the blink
// clock, and now and then a terminal that lost its contents.
TEST_P(RendererJudged, TerminalShowsTheVideoMemoryAfterEveryFrame) {
  const Mode mode = GetParam();
  // Half of the attributes come from this list and half from all 256 values, so that the special
  // cases of blink, black and underline turn up often.
  static constexpr std::uint8_t kTypical[] = {0x00, 0x01, 0x07, 0x08, 0x09, 0x0F, 0x1E, 0x70,
                                              0x78, 0x87, 0x88, 0x8C, 0x8F, 0xF0, 0xCF, 0x4E};
  static constexpr CursorShape kShapes[] = {{6, 7}, {4, 7}, {0, 7}, {7, 7}, {6, 1}, {0x20, 0}, {0x26, 7}};
  // The fixed seed and the plain remainder below give the same sequence on each run, so the step
  // number in a failure can be reached again.
  std::mt19937 rng(20240611);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto attr = [&] { return pick(2) ? kTypical[pick(std::size(kTypical))] : static_cast<std::uint8_t>(pick(256)); };

  Terminal term;
  // The terminal starts with foreign colours, stray text and a hidden cursor, all of which the
  // first frame has to clear away.
  term.feed("\x1b[31;44mleft over\x1b[5;5Hjunk\x1b[?25l");
  Renderer r(mode.depth, mode.blink, mode.mono, caps_of(mode));
  VideoMemory vm;
  bool blink_on = true;
  std::uint64_t bytes = 0;

  for (int step = 0; step < 400; ++step) {
    // One to four changes go into a single frame, so later ones can overwrite or undo earlier ones
    // before the renderer sees them.
    for (int n = 1 + pick(4); n > 0; --n) {
      switch (pick(8)) {
        case 0:
        case 1: {  // a few cells
          int row = pick(kRows), col = pick(kCols);
          // k runs from pick(6) down to 0, which gives one to six cells, cut off at the right
          // edge.
          for (int k = pick(6); k >= 0 && col < kCols; --k, ++col) {
            vm.ch(row, col) = static_cast<std::uint8_t>(pick(256));
            vm.attr(row, col) = attr();
          }
          break;
        }
        case 2: {  // a window cleared to one attribute
          int top = pick(kRows), left = pick(kCols);
          // The ranges cannot be empty: with top at the last row, pick(1) gives 0 and the window
          // is one row high.
          int bottom = top + pick(kRows - top), right = left + pick(kCols - left);
          std::uint8_t a = attr(), c = pick(3) ? ' ' : static_cast<std::uint8_t>(pick(256));
          for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) vm.ch(y, x) = c, vm.attr(y, x) = a;
          break;
        }
        case 3: {  // rows or a window recoloured, characters kept
          int top = pick(kRows), left = pick(2) ? 0 : pick(kCols);
          // A left edge of 0 stands for whole rows. The bottom may lie up to two rows below the
          // screen, and the loop cuts it off.
          int bottom = top + pick(3), right = left == 0 ? kCols - 1 : left + pick(kCols - left);
          std::uint8_t a = attr();
          for (int y = top; y <= bottom && y < kRows; ++y)
            for (int x = left; x <= right; ++x) vm.attr(y, x) = a;
          break;
        }
        case 4:
          vm.cursor_row = pick(kRows), vm.cursor_col = pick(kCols);
          break;
        case 5:
          vm.shape = kShapes[pick(std::size(kShapes))];
          break;
        case 6:
          blink_on = !blink_on;
          break;
        case 7:
          // The terminal is cleared and written to behind the renderer's back. invalidate() has to
          // follow, because frame() sends differences from the screen it believes is there. The
          // reverse attribute is left on, so the redraw must reset that too.
          if (pick(8) == 0) {
            term.feed("\x1b[0m\x1b[2J\x1b[7mgarbage");
            r.invalidate();
          }
          break;
      }
    }
    const std::string out = r.frame(vm, blink_on);
    bytes += out.size();
    term.feed(out);
    const std::string bad = mismatches(term, vm, mode, blink_on);
    // Stops at the first bad frame: the later ones build on the wrong screen and would fail for
    // the same reason.
    ASSERT_EQ(bad, "") << "after step " << step;
  }
  // Frames that sent nothing count as frames too, so the number equals the steps.
  EXPECT_EQ(r.stats().bytes, bytes);
  EXPECT_EQ(r.stats().frames, 400u);
}

// The last argument turns the mode's name into part of the test name, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Modes, RendererJudged,
    ::testing::Values(Mode{"Ansi16Software", ColorDepth::Ansi16, BlinkMode::Software, false},
                      Mode{"TrueColorSoftware", ColorDepth::TrueColor, BlinkMode::Software, false},
                      Mode{"TrueColorTerminalBlink", ColorDepth::TrueColor, BlinkMode::Terminal, false},
                      Mode{"MonoSoftware", ColorDepth::TrueColor, BlinkMode::Software, true},
                      Mode{"MonoTerminalBlink", ColorDepth::Ansi16, BlinkMode::Terminal, true},
                      Mode{"Ansi16Narrow", ColorDepth::Ansi16, BlinkMode::Software, false, true},
                      Mode{"MonoNarrow", ColorDepth::Ansi16, BlinkMode::Terminal, true, true}),
    [](const auto& p) { return std::string(p.param.name); });

// A window scrolled by `lines` (down when negative) as SCROLL_UP and
// SCROLL_DOWN do it: the rows move, the freed ones blank in `attr`.
void scroll_window(VideoMemory& vm, int lines, int top, int left, int bottom, int right, std::uint8_t attr) {
  const int n = lines > 0 ? lines : -lines;
  // The walk starts at the edge the text moves towards, so each row is read before it is
  // overwritten. Scrolling up by one fills top from top + 1 and then goes down; scrolling down
  // starts at the bottom.
  for (int i = 0; i <= bottom - top; ++i) {
    const int r = lines > 0 ? top + i : bottom - i;
    const int from = lines > 0 ? r + n : r - n;
    for (int c = left; c <= right; ++c) {
      // A source row outside the window means a freed row. If n is the window's height or more,
      // that holds for all its rows and the window is cleared.
      const bool inside = from >= top && from <= bottom;
      vm.ch(r, c) = inside ? vm.ch(from, c) : ' ';
      vm.attr(r, c) = inside ? vm.attr(from, c) : attr;
    }
  }
}

// Random scrolls of whole-width and framed windows, between other changes:
// after every frame the terminal shows exactly what a full rewrite would,
// with the scroll region and without it.
TEST(RendererScroll, ScrolledScreenIsAFullRewriteCellForCell) {
  enum Way { kRegion, kInsertDelete, kNone };
  for (const Way way : {kRegion, kInsertDelete, kNone}) {
    for (const Mode& mode : {Mode{"colour", ColorDepth::Ansi16, BlinkMode::Software, false},
                             Mode{"mono narrow", ColorDepth::Ansi16, BlinkMode::Software, true, true}}) {
      SCOPED_TRACE(std::string(mode.name) + (way == kRegion ? ", scroll region" : way == kInsertDelete ? ", insert and delete line" : ", neither"));
      std::mt19937 rng(7 + way);
      auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
      TerminalCaps caps = caps_of(mode);
      // At most one of the two ways is offered at a time, and with kNone the renderer has to
      // rewrite the moved rows.
      caps.scroll_region = way == kRegion;
      caps.insert_delete_line = way == kInsertDelete;
      Renderer r(mode.depth, mode.blink, mode.mono, caps);
      Terminal term;
      VideoMemory vm;
      // Random contents make the rows differ from one another, so that a moved row can be told
      // from its neighbours.
      for (int k = 0; k < kRows * kCols; ++k)
        vm.bytes[2 * k] = static_cast<std::uint8_t>(pick(256)), vm.bytes[2 * k + 1] = static_cast<std::uint8_t>(pick(256));
      int scrolled = 0;
      for (int step = 0; step < 300; ++step) {
        // At least two rows high: top is at most kRows - 2, and the largest pick puts bottom on
        // the last row.
        const int top = pick(kRows - 1), bottom = top + 1 + pick(kRows - 1 - top);
        const bool framed = pick(3) == 0;
        // A framed window leaves one to ten columns free on each side, and these must not move
        // with it.
        const int left = framed ? 1 + pick(10) : 0, right = framed ? kCols - 2 - pick(10) : kCols - 1;
        // Three times in four the window moves by one line, otherwise by anything from one line to
        // its whole height, which empties it.
        const int lines = (pick(2) ? 1 : -1) * (pick(4) ? 1 : 1 + pick(bottom - top + 1));
        scroll_window(vm, lines, top, left, bottom, right, static_cast<std::uint8_t>(pick(2) ? 0x07 : pick(256)));
        for (int n = pick(3); n > 0; --n) {  // the new row's text, a cursor mark
          const int row = pick(kRows), col = pick(kCols - 10);
          for (int c = col; c < col + 10; ++c) vm.ch(row, c) = static_cast<std::uint8_t>(pick(256));
        }
        vm.cursor_row = pick(kRows), vm.cursor_col = pick(kCols);
        const std::string out = r.frame(vm, true);
        // The region's reset, or a line inserted.
        static const std::regex kMoved("\x1b\\[r|\x1b\\[[0-9]*L");
        // Adds one for a frame that moved lines, however many such sequences it has.
        scrolled += std::regex_search(out, kMoved);
        term.feed(out);
        ASSERT_EQ(mismatches(term, vm, mode, true), "") << "after step " << step;
      }
      // The comparison above would also pass for a renderer that rewrites everything. The count
      // shows that an offered way is really used, and that neither sequence is sent when none is
      // offered.
      EXPECT_TRUE(way == kNone ? scrolled == 0 : scrolled > 50) << scrolled << " frames scrolled";
    }
  }
}

// A report line scrolling onto the screen, and a framed table moving one
// row, cost about one line, not the window.
TEST(RendererScroll, OneLineScrollSendsOneLine) {
  std::mt19937 rng(3);
  // Random letters, so that a line that has moved is not taken for another one.
  auto line = [&](VideoMemory& vm, int row, int left, int right) {
    for (int c = left; c <= right; ++c) vm.ch(row, c) = static_cast<std::uint8_t>('A' + rng() % 26);
  };
  VideoMemory vm;
  for (int row = 1; row <= 23; ++row) line(vm, row, 0, 79);
  Renderer r(ColorDepth::Ansi16, BlinkMode::Software);
  r.frame(vm, true);
  scroll_window(vm, 1, 1, 0, 23, 79, 0x07);
  line(vm, 23, 0, 79);
  // The new line alone is 80 bytes, which leaves 50 for the scroll and the cursor moves. Rewriting
  // the 23 rows would take 1840 bytes of letters.
  EXPECT_LE(r.frame(vm, true).size(), 130u);
  // A grid in a frame: the border columns move along, being alike on every row.
  for (int row = 5; row <= 20; ++row) vm.ch(row, 0) = vm.ch(row, 79) = 0xB3;
  // Sends the border first, so that the frame measured below holds nothing but the scroll and the
  // new row.
  r.frame(vm, true);
  scroll_window(vm, -1, 5, 1, 20, 78, 0x1F);
  line(vm, 5, 1, 78);
  // 78 new letters, their colours and any border cells to be redrawn have to fit. The 16 rows of
  // the window rewritten would be 1248 letters.
  EXPECT_LE(r.frame(vm, true).size(), 160u);
}

// The monochrome rules on their own, attribute by attribute.
TEST(RendererMono, AttributesLookAsOnAMonochromeAdapter) {
  struct Case {
    std::uint8_t attr;
    bool visible, bold, underline, reverse;
  } cases[] = {
      {0x07, true, false, false, false}, {0x0F, true, true, false, false},
      {0x70, true, false, false, true},  {0x78, true, true, false, true},
      {0x01, true, false, true, false},  {0x09, true, true, true, false},
      {0x00, false, false, false, false}, {0x08, false, false, false, false},
      {0x88, false, false, false, false}, {0x1E, true, true, false, false},
      {0x71, true, false, false, false},  {0x30, true, false, false, true},
      {0x40, true, false, false, true},   {0x5E, true, true, false, true},
      {0x1F, true, true, false, false},
  };
  for (const Case& c : cases) {
    // The helper is first held against the values written out above, and then the renderer against
    // the helper. A mistake in mono_look thus cannot hide the same mistake in the renderer.
    const MonoLook look = mono_look(c.attr);
    EXPECT_TRUE(look.visible == c.visible && look.bold == c.bold && look.underline == c.underline &&
                look.reverse == c.reverse)
        << std::hex << int{c.attr};
    VideoMemory vm;
    vm.ch(3, 3) = 'M';
    vm.attr(3, 3) = c.attr;
    Terminal term;
    Renderer r(ColorDepth::TrueColor, BlinkMode::Software, true);
    term.feed(r.frame(vm, true));
    EXPECT_EQ(mismatches(term, vm, {"mono", ColorDepth::TrueColor, BlinkMode::Software, true}, true), "")
        << std::hex << int{c.attr};
  }
}

// ---------------------------------------------------------------------------
// Exact output: after a first frame of the default screen (0x07 blanks,
// cursor home, underline cursor), one change and the bytes it must cost.

TEST(RendererOutput, ChangesCostOnlyTheirOwnBytes) {
  struct Case {
    const char* name;
    std::function<void(VideoMemory&)> change;
    std::string ansi16;
  } cases[] = {
      {"nothing changed", [](VideoMemory&) {}, ""},
      {"one cell: CUP, both colours, the glyph; cursor left after it",
       [](VideoMemory& vm) {
         // CUP counts from 1, so row 10, column 40 is sent as 11;41. Attribute 0x1E is yellow (93)
         // on blue (44). The glyph leaves the cursor in column 41, where it is wanted, so no move
         // follows.
         vm.ch(10, 40) = 0xC9, vm.attr(10, 40) = 0x1E, vm.cursor_row = 10, vm.cursor_col = 41;
       },
       "\x1b[11;41H\x1b[93;44m\xE2\x95\x94"},
      {"one cell at the cursor, foreground only", [](VideoMemory& vm) { vm.ch(0, 0) = 'B', vm.attr(0, 0) = 0x0F; },
       "\x1b[97mB\r"},
      {"adjacent cells need no CUP",
       [](VideoMemory& vm) {
         // Writing Z in column 12 leaves the cursor in column 13, so nothing has to be sent for
         // it.
         vm.ch(5, 10) = 'X', vm.ch(5, 11) = 'Y', vm.ch(5, 12) = 'Z', vm.cursor_row = 5, vm.cursor_col = 13;
       },
       "\x1b[6;11HXYZ"},
      {"a short unchanged gap is rewritten, a long one skipped; line feeds go down two rows",
       [](VideoMemory& vm) {
         // The two blanks between a and b are cheaper to send than a move. From column 4 to 20 it
         // would take 16 blanks, against five bytes for the jump to column 21, counted from 1.
         vm.ch(2, 0) = 'a', vm.ch(2, 3) = 'b', vm.ch(2, 20) = 'c', vm.cursor_row = 2, vm.cursor_col = 21;
       },
       "\n\na  b\x1b[21Gc"},
      {"bottom-right cell", [](VideoMemory& vm) { vm.ch(24, 79) = 'Q', vm.cursor_row = 24, vm.cursor_col = 79; },
       "\x1b[25;80HQ\x1b[80G"},  // the column after the last one is not known
      {"the cursor alone", [](VideoMemory& vm) { vm.cursor_row = 12, vm.cursor_col = 5; }, "\x1b[13;6H"},
      {"block cursor", [](VideoMemory& vm) { vm.shape = {4, 7}; }, "\x1b[1 q"},
      {"hidden cursor", [](VideoMemory& vm) { vm.shape = {0x20, 7}; }, "\x1b[?25l"},
      {"blink attribute, blink phase on", [](VideoMemory& vm) { vm.ch(0, 0) = 'E', vm.attr(0, 0) = 0x87; },
       "E\r"},

  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VideoMemory vm;
    Renderer r(ColorDepth::Ansi16, BlinkMode::Software);
    const std::string first = r.frame(vm, true);
    // rfind() from position 0 tests for a prefix. Attributes are reset before the screen is
    // cleared, since many terminals erase with the current background colour.
    ASSERT_EQ(first.rfind("\x1b[0m\x1b[?7l\x1b[2J", 0), 0u);
    c.change(vm);
    EXPECT_EQ(r.frame(vm, true), c.ansi16);
  }
}

// Edits as the screens make them, after a first frame of `before`.
TEST(RendererOutput, ShortMovesTakeTheCheapestForm) {
  struct Case {
    const char* name;
    // `before` sets up the memory ahead of the first frame, and `change` is what the second frame
    // must send.
    std::function<void(VideoMemory&)> before, change;
    std::string ansi16;
  } cases[] = {
      {"Backspace in a field: the last character blanked, the cursor one back",
       [](VideoMemory& vm) {
         // HELLO fills columns 20 to 24 with the cursor in 25. One step back, a blank that moves
         // on to 25 again, and another step back leave the cursor in 24, in three bytes.
         for (int c = 0; c < 5; ++c) vm.ch(10, 20 + c) = static_cast<std::uint8_t>("HELLO"[c]);
         vm.cursor_row = 10, vm.cursor_col = 25;
       },
       [](VideoMemory& vm) { vm.ch(10, 24) = ' ', vm.cursor_col = 24; }, "\b \b"},
      {"a hidden cursor is not moved back after the change",
       [](VideoMemory& vm) { vm.shape = {0x27, 7}; },
       [](VideoMemory& vm) { vm.ch(12, 40) = 'x', vm.attr(12, 40) = 0x1F; }, "\x1b[13;41H\x1b[97;44mx"},
      {"the start of the next row", [](VideoMemory& vm) { vm.cursor_row = 3, vm.cursor_col = 30; },
       [](VideoMemory& vm) { vm.ch(4, 0) = 'n', vm.cursor_row = 4, vm.cursor_col = 1; }, "\n\rn"},
      {"three columns back", [](VideoMemory& vm) { vm.cursor_row = 7, vm.cursor_col = 60; },
       [](VideoMemory& vm) { vm.cursor_col = 57; }, "\b\b\b"},
      {"far back in the row", [](VideoMemory& vm) { vm.cursor_row = 7, vm.cursor_col = 60; },
       [](VideoMemory& vm) { vm.cursor_col = 2; }, "\x1b[3G"},
      {"rows up, same column", [](VideoMemory& vm) { vm.cursor_row = 20, vm.cursor_col = 60; },
       [](VideoMemory& vm) { vm.cursor_row = 15; }, "\x1b[5A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VideoMemory vm;
    c.before(vm);
    Renderer r(ColorDepth::Ansi16, BlinkMode::Software);
    r.frame(vm, true);
    c.change(vm);
    EXPECT_EQ(r.frame(vm, true), c.ansi16);
  }
}

TEST(RendererOutput, CursorShownAgainKeepsItsShape) {
  VideoMemory vm;
  Renderer r(ColorDepth::Ansi16, BlinkMode::Software);
  r.frame(vm, true);
  // Bit 0x20 hides the cursor while the scan lines stay 6 to 7. The terminal still holds the
  // underline shape, so showing the cursor again needs no shape sequence.
  vm.shape = {0x26, 7};
  EXPECT_EQ(r.frame(vm, true), "\x1b[?25l");
  vm.shape = {6, 7};
  EXPECT_EQ(r.frame(vm, true), "\x1b[?25h");
}

TEST(RendererOutput, TrueColorUsesTheVgaPalette) {
  VideoMemory vm;
  Renderer r(ColorDepth::TrueColor, BlinkMode::Software);
  r.frame(vm, true);
  // Colour 6 is AA5500, sent as 170;85;0, and colour 1 is 0000AA, sent as 0;0;170. The cursor is
  // put after the glyph to keep a move out of the expected bytes.
  vm.ch(0, 0) = 'b', vm.attr(0, 0) = 0x16, vm.cursor_col = 1;  // brown on blue
  EXPECT_EQ(r.frame(vm, true), "\x1b[38;2;170;85;0;48;2;0;0;170mb");
}

TEST(RendererOutput, InvalidateRedrawsEverything) {
  VideoMemory vm;
  Renderer r(ColorDepth::Ansi16, BlinkMode::Software);
  r.frame(vm, true);
  // 25 rows of 80 cells. The unchanged frame adds none, and the redraw after invalidate() adds
  // another 2000.
  EXPECT_EQ(r.stats().cells, 2000u);
  EXPECT_EQ(r.frame(vm, true), "");
  r.invalidate();
  EXPECT_EQ(r.frame(vm, true).rfind("\x1b[0m\x1b[?7l\x1b[2J", 0), 0u);
  EXPECT_EQ(r.stats().cells, 4000u);
}

// The phase matters when the renderer itself does the blinking and the cell has something to hide.
// A blank has nothing, unless it is underlined on a monochrome screen (0x81), and 0x88 is
// invisible there in both phases.
TEST(RendererBlink, BlinkClockMattersOnlyWhereItShows) {
  struct Case {
    const char* name;
    std::uint8_t ch, attr;
    BlinkMode blink;
    bool mono, expected;
  } cases[] = {
      {"no blink bit", 'A', 0x0C, BlinkMode::Software, false, false},
      {"blinking letter", 'A', 0x8C, BlinkMode::Software, false, true},
      {"terminal blinks it", 'A', 0x8C, BlinkMode::Terminal, false, false},
      {"blinking blank", ' ', 0x8C, BlinkMode::Software, false, false},
      {"blinking underlined blank", ' ', 0x81, BlinkMode::Software, true, true},
      {"blinking invisible", 'A', 0x88, BlinkMode::Software, true, false},
  };
  for (const Case& c : cases) {
    VideoMemory vm;
    vm.ch(7, 7) = c.ch, vm.attr(7, 7) = c.attr;
    Renderer r(ColorDepth::Ansi16, c.blink, c.mono);
    // Asked before any frame is sent, so the answer rests on the video memory and the renderer's
    // modes and not on what the terminal shows.
    EXPECT_EQ(r.has_blinking_cells(vm), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace platform
