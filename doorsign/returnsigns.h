// The return-time signs BACK LATER, BACK AT and BACK IN. They share one
// engine: a small diamond runs round the edge of the screen, one cell a tick,
// and a cycle of 900 ticks brings the visitor box with its colour-cycling
// prompt, a flash of the whole screen, a slide of the picture and, after
// every fourth cycle, a new page on another background character.
#pragma once
#include <cstdint>
#include <string>

#include "doorsign/state.h"
#include "platform/clock.h"

namespace doorsign {

void show_back_later(DoorSign& ds);
void show_back_at_in(DoorSign& ds, int mode);  // 1 BACK AT, 2 BACK IN

struct ScreenCell {
  int row = 0, col = 0;
  bool operator==(const ScreenCell&) const = default;
};

// The diamond's next cell: right along the bottom row, up the right edge,
// left along the top row and down the left edge. The rules apply one after
// the other, so the diamond turns three of the corners without stopping.
ScreenCell next_diamond_cell(ScreenCell at);

// BACK IN counts from the clock minute at the start, one more when the
// seconds are past 45; each later minute takes one off the count.
int countdown_start_minute(const platform::DateTime& t);
bool minute_moved_on(int last, int now);

// Passes of the display loop in one tick, and the time from one tick to the
// next: 10 steps a second. Between two ticks nothing changes on the screen,
// so the loop sleeps on the keyboard until the next tick is due (a key ends
// the sleep at once) and counts the passes it slept through as done.
constexpr int kPassesPerTick = 100;
constexpr std::int64_t kTickMicroseconds = 100'000;

// One showing of a return-time sign. The state is open so that tests can
// drive the ticks and read where the engine stands.
class ReturnSign {
 public:
  ReturnSign(DoorSign& ds, int sign);  // kBackLater, kBackAt or kBackIn

  // The display starts: the batch moves on, the first page is drawn.
  void start();
  // The display loop, from start() until a key that passes the password
  // filter ends the sign, or until the batch's next sign returns. The
  // passes since the last tick are the loop's frame counter.
  void run();
  // One step of the diamond with whatever the cycle brings at this tick.
  void tick();
  // BACK IN looks whether a minute has passed (once every 100 passes).
  void update_countdown();

  const bool accepting;
  std::uint8_t grid;           // background character, 0xC5 or 0xCE
  int ticks = 0;               // ticks since the cycle began, 0 to 900
  int cycle_ends = 0;          // 0 to 4
  int slide = 0;               // 0, or 6 while the picture stands lower
  bool page_change_armed = false;
  bool flash_toggle = true;    // a flash on every second cycle
  console::Attr prompt_attr = 0x5A;
  ScreenCell diamond{24, 40};
  int remaining_minutes = 0;   // BACK IN
  int last_minute = 0;         // BACK IN

 private:
  bool timed() const { return sign_ != kBackLater; }
  int box_top() const { return slide == 0 ? 20 : 1; }
  void put(int row, int col, std::uint8_t ch);
  void erase_diamond();
  void draw_page(bool first);
  void draw_back_later_page(bool first);
  void draw_time_page(bool first);
  void paint_time_inside(console::Attr a);
  void draw_visitor_box();
  void close_visitor_box();
  void flash();
  void change_page();
  void slide_down();
  void slide_up();
  std::string remaining_text() const;

  DoorSign& ds_;
  console::Console& con_;
  const int sign_;
};

}  // namespace doorsign
