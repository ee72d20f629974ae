#include "doorsign/signs.h"

#include <functional>

#include "console/boxchars.h"
#include "doorsign/batch.h"
#include "doorsign/common.h"
#include "doorsign/dialog.h"
#include "doorsign/display.h"
#include "doorsign/letters.h"
#include "doorsign/messages.h"
#include "doorsign/picturesigns.h"
#include "doorsign/returnsigns.h"
#include "doorsign/wipes.h"

namespace doorsign {

namespace key = platform::key;
using console::Attr;
using platform::KeyCode;

namespace {

// Where a word sign puts its frame and words.
struct WordSignLayout {
  // Columns on an 80-column screen; each pair adds up to 79 (20 and 59, 15 and 64), which keeps
  // the frame centred.
  int frame_left, frame_right;
  const char* first;
  int first_left, first_left_page2;
  const char* second;
  int second_left, second_left_page2;
  bool paints_rows;  // the row-by-row colour change after the wipes of frame 500
};

constexpr WordSignLayout kPageMeLayout{20, 59, "PAGE", 25, 24, "ME", 33, 32, false};
constexpr WordSignLayout kWaitHereLayout{15, 64, "WAIT", 26, 26, "HERE", 26, 26, true};
constexpr WordSignLayout kNotInTodayLayout{15, 64, "NOT IN", 17, 17, "TODAY", 21, 21, true};

// Sets only the attribute and top row, so ds.letters.block_char must already hold the sign's
// character.
void draw_words(DoorSign& ds, Attr attr, int first_left, int second_left, const WordSignLayout& layout) {
  ds.letters.attr = attr;
  ds.letters.top = 5;
  DRAW_WORD(ds, first_left, layout.first);
  ds.letters.top = 12;
  DRAW_WORD(ds, second_left, layout.second);
}

void show_word_sign(DoorSign& ds, int sign, const WordSignLayout& layout) {
  auto& con = ds.con;
  begin_display(ds);
  DisplayLoop loop;
  loop.accepting = sign_accepts(ds, sign);
  loop.frame_delay = 10000;
  const bool accepting = loop.accepting;

  // The extra message is shown with a blank after it, which wipes the
  // trailing cell as the text moves left.
  const std::string& bare = ds.answers.extra_message[static_cast<size_t>(sign - 1)];
  const bool has_extra = !bare.empty();
  const std::string extra = bare + " ";
  const int centre = has_extra ? 40 - static_cast<int>(bare.size()) / 2 : 0;
  const std::string& prompt = ds.visitor_prompt;
  const std::string slide = prompt.substr(0, prompt.size() - 1);
  const int slide_len = static_cast<int>(slide.size());
  ds.letters.block_char = ds.params.block_char[static_cast<size_t>(sign - 1)];

  // Page 1: only the letters show, black on green.
  con.FILL_WINDOW(0x00, 0, 0, 24, 79, console::cp::kLightShade);
  con.CLEAR_WINDOW(0x00, 3, layout.frame_left, 19, layout.frame_right);
  con.DRAW_BOX(3, layout.frame_left, 19, layout.frame_right, 1);
  draw_words(ds, 0x20, layout.first_left, layout.second_left, layout);
  con.SAVE_SCREEN(1);

  int m = 80;          // column of the moving extra message
  std::string moving;  // what of it is still on the screen
  // Between its steps the sign stands still; the slides run every frame.
  loop.next_change = [&](int f) {
    static constexpr int kSteps[] = {50, 100, 200, 450, 500, 510, 520, 540, 600, 701, 1001, 1200};
    if ((f >= 700 && f <= 805) || (f >= 1000 && has_extra && !moving.empty())) return f + 1;
    for (int step : kSteps)
      if (step > f) return step;
    return f + 1;
  };
  run_frames(ds, loop, [&](int& f) {
    if (f == 50 && accepting) {
      con.CLEAR_WINDOW(ds.color ? 0x5C : 0x70, 21, 22, 23, 57);
      con.DRAW_BOX(21, 22, 23, 57, 1);
      con.WRITE_AT(22, 24, prompt);
    }
    if (f == 100) {
      m = 80;
      WIPE_EXPAND(ds, 0x1F);
    }
    if (f == 200 && has_extra) {
      con.CLEAR_WINDOW(0x1E, 18, centre, 18, 58);
      con.WRITE_AT(18, centre, extra);
    }
    if (f == 450 && has_extra) con.CLEAR_WINDOW(0x1F, 18, centre, 18, 58);
    if (f == 500) {
      WIPE_CONTRACT(ds, 0x1F);
      WIPE_EXPAND(ds, ds.color ? 0x4E : 0x70);
      WIPE_CONTRACT(ds, 0x07);
      WIPE_EXPAND(ds, layout.paints_rows ? 0x1E : 0x00);
    }
    if (f == 510 && layout.paints_rows) {
      for (int r = 24; r >= 0; --r) {
        con.SET_ATTR(0x1F, r, 0, r, 79);
        DELAY(ds, 5000);
      }
      WIPE_CONTRACT(ds, 0x00);
    }
    if (f == 520 && accepting) FORM_DRAW(ds);
    if (f == 540 && accepting) {
      con.CLEAR_WINDOW(0x0F, 0, 23, 0, 57);
      con.WRITE_AT(0, 23, prompt);
    }
    if (f == (accepting ? 600 : 540)) {
      WIPE_CONTRACT(ds, 0x00);
      con.CLEAR_WINDOW(0x00, 0, 0, 24, 79);
      draw_words(ds, 0x00, layout.first_left_page2, layout.second_left_page2, layout);
      WIPE_CONTRACT(ds, 0x1F);
    }
    if (f >= 701 && f <= 779 && has_extra && centre < m) {
      --m;
      moving = extra.substr(0, static_cast<size_t>(80 - m));
      con.WRITE_AT(22, m, moving);
      DELAY(ds, 15000);
    }
    if (f >= 751 && f <= 805 && accepting) {
      const int s = f - 750;
      if (s <= slide_len) con.WRITE_AT(1, 0, slide.substr(static_cast<size_t>(slide_len - s)));
      else con.WRITE_AT(1, f - 782, slide);
      DELAY(ds, 5000);
    }
    if (f > 1000 && f % 2 == 1 && !moving.empty() && has_extra) {
      if (m > 0) --m;
      con.WRITE_AT(22, m, moving);
      if (m == 0) moving.erase(0, 1);  // it runs off the left edge
    }
    if (f == 1200) {
      WIPE_EXPAND(ds, 0x00);
      con.RESTORE_SCREEN(1);
      WIPE_EXPAND(ds, 0x07);
      WIPE_CONTRACT(ds, 0x70);
      WIPE_EXPAND_WIDE(ds, 0x00);
      f = 1;
    }
  });
}

}  // namespace

bool password_filter(std::string& typed, const std::string& password, KeyCode k) {
  if (password.empty() || k == key::F(1)) return true;
  if (k == key::Esc) {
    typed.clear();
  } else if (const char c = key::alt_key_character(k)) {
    // Esc and the password's first character in one burst read as Alt.
    typed.assign(1, c);
  } else if (k >= key::F(2) && k <= key::F(10)) {
    // ... and Esc with a digit as a function key (F1 lets visitors in).
    typed.assign(1, k == key::F(10) ? '0' : static_cast<char>('0' + (k - key::F(1)) / 256 + 1));
  } else if (k >= 32 && k <= 126) {
    typed += static_cast<char>(k);
  }
  typed = UPCASE(typed);
  const bool passes = typed == password;
  if (typed.size() > 8) typed.clear();
  return passes;
}

void show_page_me(DoorSign& ds) { show_word_sign(ds, kPageMe, kPageMeLayout); }
void show_wait_here(DoorSign& ds) { show_word_sign(ds, kWaitHere, kWaitHereLayout); }
void show_not_in_today(DoorSign& ds) { show_word_sign(ds, kNotInToday, kNotInTodayLayout); }


void SHOW_SIGN(DoorSign& ds, int sign) {
  if (sign < 1 || sign > kSignCount) return;
  // A batch start skips the dialog, so the sign uses the answers already held in ds.
  if (!ds.batch.running && !SIGN_DIALOG(ds, sign)) return;
  switch (sign) {
    case kBackLater: show_back_later(ds); break;
    case kBackAt: show_back_at_in(ds, 1); break;
    case kBackIn: show_back_at_in(ds, 2); break;
    case kOutToLunch: show_out_to_lunch(ds); break;
    case kCallMeAt: show_call_me_at(ds); break;
    case kPageMe: show_page_me(ds); break;
    case kWaitHere: show_wait_here(ds); break;
    case kDoNotUse: show_do_not_use(ds); break;
    case kNotInToday: show_not_in_today(ds); break;
  }
}

}  // namespace doorsign
