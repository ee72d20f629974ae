#include "doorsign/picturesigns.h"

#include <functional>
#include <optional>
#include <string>

#include "console/boxchars.h"
#include "doorsign/batch.h"
#include "doorsign/common.h"
#include "doorsign/dialog.h"
#include "doorsign/display.h"
#include "doorsign/letters.h"
#include "doorsign/messages.h"
#include "doorsign/signs.h"
#include "doorsign/wipes.h"

namespace doorsign {

namespace key = platform::key;
using console::Attr;
using platform::KeyCode;

namespace {

constexpr std::uint8_t kUpperTee = 0xC1;  // ┴
constexpr std::uint8_t kLowerTee = 0xC2;  // ┬

// A character written without touching the cell's attribute.
void put(console::Console& con, int row, int col, std::uint8_t ch) {
  const char c = static_cast<char>(ch);
  con.WRITE_AT(row, col, std::string_view(&c, 1));
}

// A single cell cleared to an attribute and given a character.
void put_cell(console::Console& con, Attr attr, int row, int col, std::uint8_t ch) {
  con.FILL_WINDOW(attr, row, col, row, col, ch);
}

void draw_words(DoorSign& ds, Attr attr, int top1, int left1, std::string_view word1, int top2, int left2,
                std::string_view word2) {
  ds.letters.attr = attr;
  ds.letters.top = top1;
  DRAW_WORD(ds, left1, word1);
  ds.letters.top = top2;
  DRAW_WORD(ds, left2, word2);
}

// The text of a message that falls in one column when the message is
// written from column `from`; nothing when the column is outside it.
std::optional<char> char_at_column(std::string_view text, int from, int col) {
  const int i = col - from;
  if (i < 0 || i >= static_cast<int>(text.size())) return std::nullopt;
  return text[static_cast<size_t>(i)];
}

// ---------------------------------------------------------------- OUT TO LUNCH

// The awning's folds: one pattern of tees every three columns from v.
void awning_folds(console::Console& con, int v) {
  put(con, 21, v + 1, kUpperTee);
  put(con, 21, v + 3, kLowerTee);
  put(con, 22, v, kUpperTee);
  put(con, 22, v + 1, kLowerTee);
  put(con, 23, v + 1, kUpperTee);
  put(con, 23, v + 3, kLowerTee);
}

void draw_restaurant(DoorSign& ds) {
  auto& con = ds.con;
  namespace cp = console::cp;
  // The sky and the roof.
  con.CLEAR_WINDOW(0x1F, 0, 0, 10, 79);
  con.CLEAR_WINDOW(0x40, 9, 21, 9, 59);
  put(con, 9, 40, 0xF0);
  con.FILL_WINDOW(0x16, 10, 0, 10, 19, cp::kLowerHalf);
  con.FILL_WINDOW(0x16, 10, 61, 10, 79, cp::kLowerHalf);
  HALF_FRAME(ds, 0x46, 8, 20, 10, 60);
  put_cell(con, 0x16, 8, 19, cp::kUpperHalf);
  put_cell(con, 0x16, 8, 61, cp::kUpperHalf);
  // The wall and the pavement.
  con.FILL_WINDOW(0x74, 11, 0, 23, 79, cp::kLightShade);
  con.FILL_WINDOW(0x06, 24, 0, 24, 79, cp::kUpperHalf);
  // The awnings. The last fold of the left one reaches column 31, which the
  // door then covers.
  for (const auto& [left, right] : {std::pair{0, 30}, std::pair{50, 79}}) {
    con.CLEAR_WINDOW(0x4F, 21, left, 23, right);
    con.FILL_WINDOW(0x47, 21, left, 23, right, cp::kSingleHorizontal);
  }
  put(con, 21, 1, kLowerTee);
  put(con, 23, 1, kLowerTee);
  for (int v = 1; v <= 28; v += 3) awning_folds(con, v);
  put(con, 21, 51, kLowerTee);
  put(con, 23, 51, kLowerTee);
  put(con, 22, 78, kUpperTee);
  for (int v = 51; v <= 75; v += 3) awning_folds(con, v);
  // The name over the door, centred on its trimmed length, a blank each side.
  const std::string place = TRIM(ds.params.lunch_place);
  const int len = static_cast<int>(place.size());
  const int c = 40 - len / 2;
  con.CLEAR_WINDOW(0x4E, 13, c - 1, 13, c + len);
  con.WRITE_AT(13, c - 1, " " + place);
  // The door with its handles and hinges.
  con.CLEAR_WINDOW(0x4F, 15, 31, 23, 49);
  con.FILL_WINDOW(0x40, 15, 40, 23, 40, cp::kSingleVertical);
  put_cell(con, 0x64, 20, 39, 0x07);
  put_cell(con, 0x64, 20, 41, 0x07);
  put(con, 17, 35, 0x0F);
  put(con, 17, 45, 0x0F);
  // The windows, blinking.
  for (const auto& [left, right] : {std::pair{9, 21}, std::pair{59, 71}}) {
    con.CLEAR_WINDOW(0x8E, 15, left, 18, right);
    HALF_FRAME(ds, 0x04, 15, left, 18, right);
  }
  con.WRITE_AT(16, 13, "Good");
  con.WRITE_AT(16, 63, "Food");
}

// ------------------------------------------------------------------ CALL ME AT

// The diamond's next place on its way round the edge: right along the bottom
// row, up the right edge, left along the top and down the left edge. Each
// rule sees what the ones before it did.
void edge_step(int& row, int& col) {
  if (col < 79 && row == 24) ++col;
  if (col == 79 && row > 0) --row;
  if (row == 0) --col;
  if (col == 0) ++row;
}

void draw_telephone(DoorSign& ds, const std::string& number) {
  auto& con = ds.con;
  con.CLEAR_WINDOW(0x00, 0, 0, 24, 79);
  con.DRAW_BOX(1, 1, 23, 31, 1);
  con.DRAW_BOX(3, 4, 8, 14, 4);
  con.DRAW_BOX(15, 4, 20, 14, 4);
  con.CLEAR_WINDOW(0x00, 5, 6, 18, 12);
  con.DRAW_BOX(5, 6, 18, 12, 1);
  con.FILL_WINDOW(0x00, 7, 9, 16, 9, console::cp::kSingleVertical);
  con.FILL_WINDOW(0x00, 9, 8, 14, 8, console::cp::kSingleVertical);
  static constexpr char kKeys[] = "123456789*0#";
  for (int i = 0; i < 12; ++i) {
    const int top = 7 + 3 * (i / 3), left = 17 + 4 * (i % 3);
    con.DRAW_BOX(top, left, top + 2, left + 3, 1);
    put(con, top + 1, left + 1, static_cast<std::uint8_t>(kKeys[i]));
  }
  draw_words(ds, 0x00, 3, 42, "CALL", 10, 36, "ME AT");
  DRAW_DIGITS(ds, 17, phone_number_column(56, number), number);
}

// Page 2: the words on a half frame, and the number in its own box.
void draw_number_box(DoorSign& ds, const std::string& number) {
  auto& con = ds.con;
  con.FILL_WINDOW(0x00, 0, 0, 24, 79, console::cp::kLightShade);
  con.CLEAR_WINDOW(0x00, 1, 10, 15, 53);
  HALF_FRAME(ds, 0x00, 1, 10, 15, 53);
  draw_words(ds, 0x00, 3, 17, "CALL", 9, 13, "ME AT");
  const int n = phone_number_column(40, number);
  DRAW_DIGITS(ds, 19, n, number);
  WIPE_EXPAND(ds, 0x4F);
  con.SET_ATTR(0x07, 3, 8, 16, 9);
  con.SET_ATTR(0x07, 16, 10, 16, 50);
  con.CLEAR_WINDOW(0x5E, 18, n - 2, 23, 81 - n);
  ds.letters.attr = 0x5E;
  DRAW_DIGITS(ds, 19, n, number);
}

// ------------------------------------------------------------------ DO NOT USE

void draw_computer(DoorSign& ds) {
  auto& con = ds.con;
  namespace cp = console::cp;
  con.CLEAR_WINDOW(0x00, 0, 0, 24, 79);
  con.DRAW_BOX(0, 19, 14, 59, 1);   // the monitor
  con.DRAW_BOX(15, 9, 24, 69, 1);   // the system unit
  con.DRAW_BOX(16, 52, 23, 68, 1);  // the disk drive
  con.DRAW_BOX(17, 58, 19, 62, 1);
  con.FILL_WINDOW(0x00, 18, 54, 18, 66, cp::kDoubleHorizontal);
  put(con, 18, 58, 0xD8);
  put(con, 18, 62, 0xD8);
  con.FILL_WINDOW(0x00, 20, 53, 20, 67, cp::kSingleHorizontal);
  WIPE_EXPAND(ds, 0x1F);
  con.SET_ATTR(0x70, 0, 19, 14, 59);
  HALF_FRAME(ds, 0x0F, 1, 21, 12, 53);
  con.CLEAR_WINDOW(0x07, 2, 22, 11, 52);
  con.SET_ATTR(0x70, 15, 9, 24, 69);
  con.SET_ATTR(0x4E, 16, 11, 16, 18);
  put(con, 16, 12, 0xF7);
  con.WRITE_AT(16, 14, "PC \xF7");
  con.SET_ATTR(0x1C, 9, 56, 9, 56);
  put(con, 9, 56, 0x07);
  con.FILL_WINDOW(0x64, 20, 10, 21, 51, cp::kLightShade);
  con.FILL_WINDOW(0x70, 23, 11, 23, 51, 0xDD);
}

// One arm of the red cross: three cells a row, `start(r)` the first.
void cross_arm(console::Console& con, int (*start)(int)) {
  for (int r = 0; r <= 24; ++r) con.FILL_WINDOW(0x0C, r, start(r), r, start(r) + 2, console::cp::kFullBlock);
}

}  // namespace

int phone_number_column(int base, std::string_view number) {
  const bool dash = number.find('-') != std::string_view::npos;
  return base - 3 * static_cast<int>(number.size()) + (dash ? 1 : 0);
}

void show_out_to_lunch(DoorSign& ds) {
  auto& con = ds.con;
  begin_display(ds);
  DisplayLoop loop;
  loop.accepting = sign_accepts(ds, kOutToLunch);
  loop.frame_delay = 6000;
  const bool accepting = loop.accepting;
  const std::string& prompt = ds.visitor_prompt;

  draw_restaurant(ds);
  con.SAVE_SCREEN(1);
  ds.letters.block_char = ds.params.block_char[kOutToLunch - 1];

  // Built once: after it has left the screen it stays empty, so later
  // rounds show only the flag.
  std::string banner = "\xC3\xDC\xDC\xDD\xC4\xC4" + prompt;
  int b = 80;           // the banner's column
  int x = 0, step = 1;  // the marker on the pavement and its way
  // The marker keeps off the visitor prompt on the pavement while it shows.
  auto marker_shows = [&](int f, int col) { return !(accepting && f >= 550 && f <= 1500 && col >= 22 && col <= 55); };

  run_frames(ds, loop, [&](int& f) {
    if (f == 100) b = 80;
    if (f >= 101 && f <= 161 && accepting) {
      --b;
      con.WRITE_AT(5, b, b > 41 ? banner.substr(0, static_cast<size_t>(80 - b)) : banner);
    }
    if (f >= 163 && f <= 399 && accepting) put(con, 5, 19, f % 3 == 0 ? ' ' : f % 2 == 1 ? 0xC0 : 0xDA);
    if (f == (accepting ? 500 : 200)) draw_words(ds, 0x1F, 1, 17, "OUT TO", 7, 21, "LUNCH");
    if (f >= 401 && f <= 458 && accepting) {
      if (b > 0) --b;
      else if (!banner.empty()) banner.erase(0, 1);
      con.WRITE_AT(5, b, banner);
    }
    if (f == 550 && accepting) {
      con.CLEAR_WINDOW(0x0A, 24, 22, 24, 55);
      con.WRITE_AT(24, 23, prompt);
    }
    if (f == 1500) {
      WIPE_CONTRACT(ds, 0x00);
      con.WAIT_SECONDS(1);
      con.CLEAR_WINDOW(0x00, 0, 0, 24, 79);
      draw_words(ds, 0x00, 4, 17, "OUT TO", 10, 21, "LUNCH");
      if (accepting) con.WRITE_AT(20, 24, prompt);
      WIPE_EXPAND(ds, 0x0E);
    }
    if (f == 1700) {
      f = 0;
      con.RESTORE_SCREEN(1);
    }
    if (marker_shows(f, x)) put(con, 24, x, console::cp::kUpperHalf);
    if (x + step > 79 || x + step < 0) step = -step;
    x += step;
    if (marker_shows(f, x)) put(con, 24, x, 0x1E);
  });
}

void show_call_me_at(DoorSign& ds) {
  auto& con = ds.con;
  begin_display(ds);
  DisplayLoop loop;
  loop.accepting = sign_accepts(ds, kCallMeAt);
  loop.frame_delay = 15000;
  const bool accepting = loop.accepting;
  const std::string& prompt = ds.visitor_prompt;
  const std::string& number = ds.answers.phone_number;
  const std::string& bare = ds.answers.extra_message[kCallMeAt - 1];
  const bool has_extra = !bare.empty();
  const std::string extra = has_extra ? bare + " " : std::string();
  const int c = has_extra ? 40 - static_cast<int>(bare.size()) / 2 : 0;
  ds.letters.block_char = ds.params.block_char[kCallMeAt - 1];

  draw_telephone(ds, number);
  WIPE_EXPAND(ds, 0x0B);
  con.SAVE_SCREEN(1);

  int row = 24, col = 1;  // the diamond
  int m = 80;             // the moving extra message's column
  std::string moving;     // what of it is on row 22
  // What the screen shows where the diamond stands, once it has gone.
  auto background = [&](int f) { return f >= 900 && f < 1500 ? console::cp::kLightShade : ' '; };
  auto erase_diamond = [&](std::uint8_t ch) { put(con, row, col, ch); };
  // A visitor's F1 comes after the frame ds.frame.
  loop.before_visitor = [&] { erase_diamond(background(ds.frame)); };

  run_frames(ds, loop, [&](int& f) {
    if (f >= 188 && f <= 234) con.SET_ATTR(0x0E, 17, 266 - f, 20, 266 - f);
    if (f == 370) {
      erase_diamond(' ');
      m = 80;
      WIPE_EXPAND(ds, 0x10);
      con.SET_ATTR(0x1F, 0, 0, 0, 79);
      con.SET_ATTR(0x1F, 24, 0, 24, 79);
      con.SET_ATTR(0x1F, 0, 0, 24, 0);
      con.SET_ATTR(0x1F, 0, 79, 24, 79);
      draw_words(ds, 0x1E, 3, 42, "CALL", 10, 36, "ME AT");
      con.SET_ATTR(0x1F, 22, 32, 22, 79);
    }
    if (f >= 381 && f % 2 == 1 && c < m) {
      --m;
      moving = extra.substr(0, static_cast<size_t>(80 - m));
      con.WRITE_AT(22, m, moving);
    }
    if (f >= 420 && f <= 442) con.SET_ATTR(0x1F, f - 419, 1, f - 419, 31);
    if (f >= 488 && f <= 539) con.SET_ATTR(0x1F, 17, 566 - f, 20, 566 - f);
    if (f == 600) {
      erase_diamond(' ');
      WIPE_EXPAND(ds, 0x4F);
      con.SET_ATTR(0x4E, 3, 36, 15, 77);
    }
    if (f >= 701 && f % 2 == 1 && !moving.empty()) {
      if (m > 0) --m;
      else moving.erase(0, 1);
      con.WRITE_AT(22, m, moving);
      // The trailing blank would wipe the telephone's frame as it passes.
      const int right_end = m + static_cast<int>(moving.size()) - 1;
      if (!moving.empty() && (right_end == 31 || right_end == 1)) put(con, 22, right_end, console::cp::kSingleVertical);
    }
    if (f >= 850 && f <= 880) con.SET_ATTR(0x4E, 1, f - 849, 23, f - 849);
    if (f == 900) {
      erase_diamond(' ');
      WIPE_EXPAND(ds, 0x00);
      con.WAIT_SECONDS(1);
      draw_number_box(ds, number);
    }
    if (f >= 901 && f <= 1499 && row == 0 && col == 78 && has_extra) con.WRITE_AT(24, c - 1, " " + extra);
    if (f == 1000 && accepting) {
      con.CLEAR_WINDOW(ds.color ? 0x5E : 0x70, 10, 57, 13, 77);
      con.DRAW_BOX(10, 57, 13, 77, 1);
      con.WRITE_AT(11, 59, "Press F1 to leave");
      con.WRITE_AT(12, 59, "  me a message.");
    }
    if (f == 1200) {
      ds.letters.attr = 0x4E;
      ds.letters.top = 3;
      DRAW_WORD(ds, 17, "CALL");
    }
    if (f == 1500 && accepting) {
      WIPE_CONTRACT(ds, 0x00);
      con.CLEAR_WINDOW(0x00, 0, 0, 24, 79);
      FORM_DRAW(ds);
    }
    if (f == 1520 && accepting) {
      con.CLEAR_WINDOW(0x0F, 0, 23, 0, 57);
      con.WRITE_AT(0, 23, prompt);
    }
    if (f == 1600) {
      erase_diamond(' ');
      WIPE_EXPAND(ds, 0x00);
      con.WAIT_SECONDS(1);
      con.RESTORE_SCREEN(1);
      row = 24;
      col = 1;
      f = 0;
    }
    // The diamond moves on, leaving behind the extra message on the top row
    // and the visitor prompt on the bottom row as it passes.
    std::uint8_t trail = f >= 900 ? console::cp::kLightShade : ' ';
    if (f < 200 && row == 0)
      if (const auto ch = char_at_column(extra, c, col)) trail = static_cast<std::uint8_t>(*ch);
    if (accepting && row == 24 && col >= 25 && col <= 56 && (f < 200 || (f >= 301 && f <= 499)))
      if (const auto ch = char_at_column(prompt, 25, col)) trail = static_cast<std::uint8_t>(*ch);
    put(con, row, col, trail);
    edge_step(row, col);
    put(con, row, col, console::cp::kDiamond);
  });
}

void show_do_not_use(DoorSign& ds) {
  auto& con = ds.con;
  begin_display(ds);
  DisplayLoop loop;
  loop.accepting = false;
  loop.frame_delay = 7000;
  // Held trimmed, without the trailing blank of the other signs.
  std::string& message = ds.answers.extra_message[kDoNotUse - 1];
  message = TRIM(message);
  const bool has_extra = !message.empty();
  const int c = 40 - static_cast<int>(message.size()) / 2;
  const std::string moving = message + " ";
  ds.letters.block_char = ds.params.block_char[kDoNotUse - 1];

  draw_computer(ds);
  con.SAVE_SCREEN(1);

  int m = 80;
  // The picture changes at these frames only, and while the message slides in.
  loop.next_change = [&](int f) {
    static constexpr int kSteps[] = {100, 150, 200, 250, 300, 450, 1000, 1050, 1150,
                                     1250, 1350, 1450, 1600, 1700, 1801, 2000, 2200};
    if (f >= 1800 && has_extra && m > c) return f + 1;
    for (int step : kSteps)
      if (step > f) return step;
    return f + 1;
  };
  run_frames(ds, loop, [&](int& f) {
    if (f == 100) con.WRITE_AT(3, 29, "Please ");
    if (f == 150) con.WRITE_AT(3, 36, "don't ");
    if (f == 200) con.WRITE_AT(3, 42, "use");
    if (f == 250) con.WRITE_AT(5, 34, "this ");
    if (f == 300) con.WRITE_AT(5, 39, "PC");
    if (f == 450) con.WRITE_AT(9, message.size() >= 31 ? 22 : 23, message);
    if (f == 1000) {
      con.CLEAR_WINDOW(0x07, 9, 22, 9, 52);
      cross_arm(con, [](int r) { return 3 + 3 * r; });
    }
    if (f == 1050) {
      cross_arm(con, [](int r) { return 75 - 3 * r; });
      con.SAVE_SCREEN(2);
    }
    // The cross goes and comes back.
    if (f == 1150 || f == 1350) con.RESTORE_SCREEN(1);
    if (f == 1250 || f == 1450) con.RESTORE_SCREEN(2);
    if (f == 1600) WIPE_CONTRACT(ds, 0x00);
    if (f == 1700) {
      con.CLEAR_WINDOW(0x00, 0, 0, 24, 79);
      ds.letters.attr = 0x00;
      ds.letters.top = 1;
      DRAW_WORD(ds, 17, "DO NOT");
      ds.letters.top = 7;
      DRAW_WORD(ds, 8, "USE THIS");
      ds.letters.top = 13;
      DRAW_WORD(ds, 34, "PC");
      WIPE_EXPAND(ds, 0x1E);
    }
    if (f >= 1801 && has_extra && m > c) {
      --m;
      con.WRITE_AT(22, m, moving.substr(0, static_cast<size_t>(80 - m)));
    }
    if (f == 2000) {
      WIPE_CONTRACT(ds, ds.color ? 0x11 : 0x00);
      WIPE_EXPAND_WIDE(ds, 0x1E);
    }
    if (f == 2200) {
      WIPE_CONTRACT(ds, 0x00);
      con.WAIT_SECONDS(1);
      con.RESTORE_SCREEN(1);
      f = 0;
      m = 80;
    }
  });
}

}  // namespace doorsign
