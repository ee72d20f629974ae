#include "doorsign/returnsigns.h"

#include <cstdio>

#include "console/boxchars.h"
#include "doorsign/common.h"
#include "doorsign/dialog.h"
#include "doorsign/display.h"
#include "doorsign/letters.h"
#include "doorsign/signs.h"
#include "doorsign/wipes.h"

namespace doorsign {

using console::Attr;

namespace {

constexpr Attr kBackground = 0x1F;
constexpr Attr kShadow = 0x07;
constexpr Attr kPanel = 0x1E;
constexpr Attr kShadowWord = 0x10;
constexpr Attr kTimeFrame = 0x4F;
constexpr Attr kVisitorBox = 0x5E;

// The cycle's moments, in ticks.
constexpr int kBoxOpens = 150;
constexpr int kTimeFrameLit = 300;
constexpr int kPromptCycleFirst = 551;
constexpr int kPromptCycleLast = 649;
constexpr int kPageChange = 600;
constexpr int kFlash = 700;
constexpr int kBoxCloses = 850;
constexpr int kCycle = 900;

}  // namespace

ScreenCell next_diamond_cell(ScreenCell p) {
  if (p.col < 79 && p.row == 24) ++p.col;
  if (p.col == 79 && p.row > 0) --p.row;
  if (p.row == 0) --p.col;
  if (p.col == 0) ++p.row;
  return p;
}

int countdown_start_minute(const platform::DateTime& t) {
  const int m = t.second > 45 ? t.minute + 1 : t.minute;
  return m % 60;
}

// A larger minute, or 0 after 59. A count that starts at hh:59 past 45
// seconds takes minute 0, so it loses one while the clock still shows 59.
bool minute_moved_on(int last, int now) { return now > last || (now == 0 && last == 59); }

ReturnSign::ReturnSign(DoorSign& ds, int sign)
    : accepting(sign_accepts(ds, sign)), grid(console::cp::kSingleCross), ds_(ds), con_(ds.con), sign_(sign) {}

void ReturnSign::put(int row, int col, std::uint8_t ch) {
  const char c = static_cast<char>(ch);
  con_.WRITE_AT(row, col, std::string_view(&c, 1));
}

void ReturnSign::erase_diamond() { put(diamond.row, diamond.col, grid); }

std::string ReturnSign::remaining_text() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d", remaining_minutes);
  return buf;
}

void ReturnSign::start() {
  begin_display(ds_);
  flash_toggle = true;
  prompt_attr = 0x5A;
  if (sign_ == kBackIn) {
    remaining_minutes = static_cast<int>(read_integer(TRIM(ds_.answers.minutes)).value_or(0));
    last_minute = countdown_start_minute(con_.host().now());
  }
  draw_page(true);
}

void ReturnSign::draw_page(bool first) {
  con_.FILL_WINDOW(0x00, 0, 0, 24, 79, grid);
  if (timed()) draw_time_page(first);
  else draw_back_later_page(first);
  if (!first && accepting) draw_visitor_box();
  ds_.letters.attr = kTimeFrame;
  con_.hide_cursor();
}

void ReturnSign::draw_back_later_page(bool first) {
  auto& L = ds_.letters;
  const int block = ds_.params.block_char[kBackLater - 1];
  // The later pages stand one column narrower on each side, their shadow
  // words one column further left.
  const int in = first ? 0 : 1;
  if (first) WIPE_EXPAND_WIDE(ds_, kBackground);
  else WIPE_EXPAND(ds_, kBackground);
  con_.SET_ATTR(kShadow, 2, 13 + in, 17, 61 - in);
  con_.CLEAR_WINDOW(kPanel, 1, 15 + in, 16, 64 - in);
  con_.DRAW_BOX(1, 15 + in, 16, 64 - in, 1);
  con_.CLEAR_WINDOW(kPanel, 2, 16 + in, 15, 63 - in);
  // The first page has its shadow words on a colour display only.
  if (!first || ds_.color) {
    L.block_char = console::cp::kMediumShade;
    L.attr = kShadowWord;
    L.top = 4;
    DRAW_WORD(ds_, 23 - in, "BACK");
    L.top = 11;
    DRAW_WORD(ds_, 19 - in, "LATER");
  }
  L.block_char = block;
  L.attr = kPanel;
  L.top = 3;
  DRAW_WORD(ds_, 24, "BACK");
  L.top = 10;
  DRAW_WORD(ds_, 20, "LATER");
}

void ReturnSign::draw_time_page(bool first) {
  auto& L = ds_.letters;
  const char* word = sign_ == kBackAt ? "BACK AT" : "BACK IN";
  WIPE_EXPAND(ds_, kBackground);
  con_.SET_ATTR(kShadow, 2, 8, 12, 67);
  con_.CLEAR_WINDOW(kPanel, 1, 10, 11, 69);
  con_.DRAW_BOX(1, 10, 11, 69, 1);
  con_.CLEAR_WINDOW(kPanel, 2, 11, 10, 68);
  L.block_char = console::cp::kMediumShade;
  L.attr = kShadowWord;
  L.top = 5;
  DRAW_WORD(ds_, 11, word);
  L.block_char = ds_.params.block_char[static_cast<size_t>(sign_ - 1)];
  L.attr = kPanel;
  L.top = 4;
  DRAW_WORD(ds_, 13, word);

  // The time frame hangs over the panel's lower edge.
  con_.SET_ATTR(kShadow, 12, 26, 18, 56);
  con_.SET_ATTR(kShadow, 11, 27, 11, 28);
  con_.CLEAR_WINDOW(kTimeFrame, 10, 29, 16, 59);
  HALF_FRAME(ds_, 0xCF, 10, 29, 17, 59);
  L.attr = kTimeFrame;
  if (sign_ == kBackAt) DRAW_TIME(ds_, ds_.answers.return_time);
  else if (first) DRAW_MINUTES(ds_, 12, ds_.answers.minutes);
  else if (remaining_minutes > 1) DRAW_MINUTES(ds_, 12, remaining_text());
}

void ReturnSign::paint_time_inside(Attr a) { con_.SET_ATTR(a, 11 + slide, 30, 16 + slide, 58); }

void ReturnSign::draw_visitor_box() {
  const int T = box_top();
  con_.SET_ATTR(kShadow, T + 1, 22, T + 3, 54);
  con_.CLEAR_WINDOW(kVisitorBox, T, 24, T + 2, 56);
  if (timed()) con_.WRITE_AT(T + 1, 24, ds_.visitor_prompt);
  else con_.WRITE_AT(T + 1, 25, TRIM(ds_.visitor_prompt));
}

// The box folds in from both ends towards its middle, its shadow following
// the left edge, until only the background is left.
void ReturnSign::close_visitor_box() {
  const int T = box_top();
  for (int i = 1; i <= 16; ++i) {
    erase_diamond();
    con_.FILL_WINDOW(kBackground, T + 1, 21 + i, T + 3, 21 + i, grid);
    con_.FILL_WINDOW(kBackground, T, 23 + i, T, 23 + i, grid);
    con_.FILL_WINDOW(kShadow, T + 1, 22 + i, T + 3, 23 + i, grid);
    con_.FILL_WINDOW(kBackground, T, 57 - i, T + 3, 57 - i, grid);
    con_.FILL_WINDOW(kBackground, T + 3, 56 - i, T + 3, 56 - i, grid);
    DELAY(ds_, 10000);
  }
  con_.FILL_WINDOW(kBackground, T, 38, T + 3, 40, grid);
}

void ReturnSign::flash() {
  erase_diamond();
  con_.SAVE_SCREEN(1);
  for (int k = 1; k <= 39; ++k) {
    con_.SET_ATTR(0x70, 0, 40 - k, 24, 40 - k);
    con_.SET_ATTR(0x70, 0, 39 + k, 24, 39 + k);
    DELAY(ds_, 10000);
  }
  con_.SET_ATTR(0x70, 0, 0, 24, 79);
  con_.SAVE_SCREEN(2);
  for (int i = 0; i < 10; ++i) {
    con_.RESTORE_SCREEN(2);
    DELAY(ds_, 15000);
    con_.RESTORE_SCREEN(1);
    DELAY(ds_, 15000);
  }
}

void ReturnSign::change_page() {
  erase_diamond();
  for (int c = 69; c >= 8; --c) {
    con_.FILL_WINDOW(kBackground, 1, c, 18, c, grid);
    DELAY(ds_, 5000);
  }
  con_.WAIT_SECONDS(1);
  for (int c = 79; c >= 0; --c) {
    con_.SET_ATTR(0x00, 0, c, 24, c);
    DELAY(ds_, 5000);
  }
  con_.WAIT_SECONDS(2);
  grid = grid == console::cp::kSingleCross ? console::cp::kDoubleCross : console::cp::kSingleCross;
  draw_page(false);
}

void ReturnSign::slide_down() {
  for (int k = 1; k <= 6; ++k) {
    DELAY(ds_, 12000);
    con_.SCROLL_DOWN(kShadow, 1, k, 0, 24, 79);
    con_.FILL_WINDOW(kBackground, k, 0, k, 79, grid);
  }
  slide = 6;
}

void ReturnSign::slide_up() {
  for (int k = 6; k >= 1; --k) {
    DELAY(ds_, 12000);
    con_.SCROLL_UP(kShadow, 1, k, 0, 24, 79);
    con_.FILL_WINDOW(kBackground, 24, 0, 24, 79, grid);
  }
  slide = 0;
}

void ReturnSign::tick() {
  if (ticks == kFlash) {
    flash_toggle = !flash_toggle;
    if (flash_toggle) flash();
  }
  if (ticks >= kPromptCycleFirst && ticks <= kPromptCycleLast && accepting) {
    ++prompt_attr;
    if (prompt_attr == 0x5D) prompt_attr = 0x5E;  // magenta on magenta would not show
    if (prompt_attr > 0x5F) prompt_attr = 0x5A;
    con_.SET_ATTR(prompt_attr, box_top() + 1, 25, box_top() + 1, 55);
  }
  ++ticks;
  if (timed() && ticks == kTimeFrameLit) paint_time_inside(0x5F);
  if (ticks == kBoxOpens && accepting) draw_visitor_box();
  if (ticks == kBoxCloses && accepting) close_visitor_box();
  if (ticks == kPageChange) {
    if (page_change_armed) {
      change_page();
      page_change_armed = false;
    }
    if (timed()) paint_time_inside(kTimeFrame);
  }
  if (ticks == kCycle) {
    if (timed()) paint_time_inside(kPanel);
    erase_diamond();
    ++cycle_ends;
    if (cycle_ends == 2) slide_down();
    if (cycle_ends == 4) {
      page_change_armed = true;
      slide_up();
      cycle_ends = 0;
    }
    ticks = 0;
  }
  put(diamond.row, diamond.col, grid);
  diamond = next_diamond_cell(diamond);
  put(diamond.row, diamond.col, console::cp::kDiamond);
}

void ReturnSign::update_countdown() {
  if (sign_ != kBackIn || remaining_minutes <= 2) return;
  const int now = con_.host().now().minute;
  if (!minute_moved_on(last_minute, now)) return;
  last_minute = now;
  --remaining_minutes;
  if (remaining_minutes <= 1) return;
  // The frame stands six rows lower while the picture is slid down.
  const int top = cycle_ends == 2 || cycle_ends == 3 ? 17 : 11;
  con_.SET_ATTR(kTimeFrame, top, 30, top + 5, 58);
  con_.CLEAR_WINDOW(kTimeFrame, top + 1, 32, top + 4, 46);
  ds_.letters.attr = kTimeFrame;
  DRAW_MINUTES(ds_, top + 1, remaining_text());
}

void ReturnSign::run() {
  auto& host = con_.host();
  start();
  DisplayLoop loop;
  loop.accepting = accepting;
  loop.save_slot = 1;
  // The diamond moves on while the visitor writes; it must not come back
  // with the saved screen.
  loop.before_visitor = [this] { erase_diamond(); };
  std::int64_t next_tick = host.monotonic_us() + kTickMicroseconds;
  run_frames(ds_, loop, [&](int& f) {
    // The loop has just run the batch test of this hundredth pass.
    if (f == kPassesPerTick) {
      update_countdown();
      tick();
      f = 0;
      // A tick that ran long (a flash, a page change, a visitor) starts the
      // count again, so the next step still comes a whole tick later.
      next_tick += kTickMicroseconds;
      if (const std::int64_t now = host.monotonic_us(); next_tick <= now) next_tick = now + kTickMicroseconds;
      return;
    }
    // A key wakes the sleep; the loop then reads it. The passes slept through
    // count as done, so the next pass is the tick.
    if (!host.wait_for_key(next_tick)) f = kPassesPerTick - 1;
  });
}

void show_back_later(DoorSign& ds) { ReturnSign(ds, kBackLater).run(); }

void show_back_at_in(DoorSign& ds, int mode) { ReturnSign(ds, mode == 1 ? kBackAt : kBackIn).run(); }

}  // namespace doorsign
