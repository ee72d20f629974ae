/*
 * Puts a sign's questions on the screen, lets the owner move between them, and turns typed text
 * into the values the signs use. SIGN_DIALOG builds a Dialog for one sign; its run() draws the
 * list from questions_of, then ask() hands each question to the editor for its kind. The key that
 * left a field decides where run() goes next. Answers go straight into the DoorSign, so Esc does
 * not take back those already stored.
 */
#include "doorsign/dialog.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "console/fldedit.h"
#include "doorsign/common.h"

namespace doorsign {

namespace key = platform::key;
using platform::KeyCode;

namespace {

enum class Ask { Extra, Time, Minutes, Lunch, Number, Accept, Block };

struct Question {
  Ask ask;
  int row;
  int col;    // where the answer stands
  int width;  // of the answer field
};

// The questions of each sign, in the order they are asked.
std::vector<Question> questions_of(int sign) {
  // No list may be empty, since run() starts at index 0 and divides by the size. DO NOT USE has no
  // Accept question because sign_accepts answers false for it.
  switch (sign) {
    case kBackLater: return {{Ask::Accept, 3, 43, 1}, {Ask::Block, 5, 43, 3}};
    case kBackAt: return {{Ask::Time, 1, 43, 5}, {Ask::Accept, 3, 43, 1}, {Ask::Block, 5, 43, 3}};
    case kBackIn: return {{Ask::Minutes, 1, 45, 2}, {Ask::Accept, 3, 43, 1}, {Ask::Block, 5, 43, 3}};
    case kOutToLunch: return {{Ask::Lunch, 1, 43, 20}, {Ask::Accept, 3, 43, 1}, {Ask::Block, 5, 43, 3}};
    case kCallMeAt:
      return {{Ask::Number, 1, 40, 8}, {Ask::Extra, 3, 40, 40}, {Ask::Accept, 5, 40, 1}, {Ask::Block, 7, 43, 3}};
    case kDoNotUse: return {{Ask::Extra, 3, 40, 31}, {Ask::Block, 5, 43, 3}};
    default:  // PAGE ME, WAIT HERE, NOT IN TODAY
      return {{Ask::Extra, 1, 43, 37}, {Ask::Accept, 3, 43, 1}, {Ask::Block, 5, 43, 3}};
  }
}

const char* question_text(Ask ask) {
  switch (ask) {
    case Ask::Extra: return "Extra message to be displayed:";
    case Ask::Time: return "What time will you return?";
    case Ask::Minutes: return "How long will you be gone (in minutes)?";
    case Ask::Lunch: return "Where will you be eating?";
    case Ask::Number: return "At what number can you be reached?";
    case Ask::Accept: return "Do you want to accept messages?";
    case Ask::Block: return "Decimal value to build block letters:";
  }
  return "";
}

constexpr int kExtraCapacity = 41;
constexpr int kLongestMinutes = 60;

// Lives for one call of SIGN_DIALOG. Signs count from 1 and the answer arrays from 0, hence the
// sign_ - 1 in the accessors.
class Dialog {
 public:
  Dialog(DoorSign& ds, int sign) : ds_(ds), con_(ds.con), sign_(sign) {}

  bool run() {
    const std::vector<Question> questions = questions_of(sign_);
    draw(questions);
    size_t i = 0;
    for (;;) {
      const KeyCode k = ask(questions[i]);
      if (k == key::Esc) return false;
      if (k == key::F(1)) return true;
      // Enter and Down wrap from the last question to the first, while Up stops at the first, so
      // only F1 or Esc ends the dialog.
      if (k == key::Up) {
        if (i > 0) --i;
      } else {
        i = (i + 1) % questions.size();
      }
    }
  }

 private:
  // A reference, so that an answer is written where sign_accepts reads it: in answers for WAIT
  // HERE, otherwise in params, which exit_sequence passes to write_sign_params.
  char& accept_answer() {
    return sign_ == kWaitHere ? ds_.answers.wait_here_accept : ds_.params.accept[static_cast<size_t>(sign_ - 1)];
  }
  std::string& extra() { return ds_.answers.extra_message[static_cast<size_t>(sign_ - 1)]; }
  std::int16_t& block() { return ds_.params.block_char[static_cast<size_t>(sign_ - 1)]; }

  std::string answer_text(Ask a) {
    switch (a) {
      case Ask::Extra: return extra();
      case Ask::Time: return ds_.answers.return_time;
      case Ask::Minutes: return ds_.answers.minutes;
      case Ask::Lunch: return ds_.params.lunch_place;
      case Ask::Number: return ds_.answers.phone_number;
      case Ask::Accept: return std::string(1, accept_answer());
      case Ask::Block: return std::to_string(block());
    }
    return {};
  }

  void draw(const std::vector<Question>& questions) {
    con_.CLEAR_WINDOW(0x07, 0, 0, 23, 79);
    con_.CLEAR_WINDOW(0x0C, 24, 0, 24, 69);
    con_.WRITE_AT(24, 0, "F1 - DISPLAY THE MESSAGE");
    con_.show_cursor();
    for (const Question& q : questions) {
      con_.WRITE_AT(q.row, 5, question_text(q.ask));
      con_.WRITE_AT(q.row, q.col, answer_text(q.ask));
    }
    if (!ds_.params.password.empty()) draw_password_reminder();
  }

  void draw_password_reminder() {
    con_.CLEAR_WINDOW(0x8B, 17, 3, 22, 65);
    con_.DRAW_BOX(17, 3, 22, 65, 4);
    con_.CLEAR_WINDOW(0x07, 18, 5, 21, 64);
    con_.SET_ATTR(0x0B, 18, 26, 18, 46);
    con_.WRITE_AT(18, 5, "Current password is: " + ds_.params.password);
    con_.WRITE_AT(20, 5, "To terminate the message that you are about to display,");
    con_.WRITE_AT(21, 5, "you must first press the Esc key followed by this password.");
  }

  static bool leaves_field(KeyCode k) {
    return k == key::Enter || k == key::Esc || k == key::F(1) || k == key::Down || k == key::Up;
  }

  // Edits until a key that leaves the field; PgUp and PgDn also come back
  // when `pages` is set.
  KeyCode edit(std::string& text, const Question& q, int capacity, char kind, std::string_view stops,
               bool pages = false) {
    int cursor = q.col;
    KeyCode k = 0;
    for (;;) {
      console::EDIT_FIELD(con_, capacity, text, q.row, q.col, q.width, cursor, k, kind, stops);
      if (leaves_field(k)) return k;
      if (pages && (k == key::PgUp || k == key::PgDn)) return k;
    }
  }

  KeyCode ask(const Question& q) {
    switch (q.ask) {
      case Ask::Accept: return ask_accept(q);
      case Ask::Block: return ask_block(q);
      default: return ask_text(q);
    }
  }

  KeyCode ask_text(const Question& q) {
    // Drawn again as it is held, since leaving a field may show it otherwise.
    con_.WRITE_AT(q.row, q.col, answer_text(q.ask));
    switch (q.ask) {
      case Ask::Extra: return edit(extra(), q, kExtraCapacity, 'C', "");
      case Ask::Lunch: return edit(ds_.params.lunch_place, q, 20, 'C', "");
      case Ask::Time: {
        std::string& t = ds_.answers.return_time;
        const KeyCode k = edit(t, q, 5, 'C', "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz,.<>/?;'\"-_=+ ");
        t = normalise_return_time(t);
        // The whole field is cleared (not only four cells), so a shorter time
        // leaves nothing of a longer one behind.
        con_.WRITE_AT(q.row, q.col, std::string(5, ' '));
        con_.WRITE_AT(q.row, q.col, TRIM(t));
        return k;
      }
      case Ask::Minutes:
        for (;;) {
          std::string& m = ds_.answers.minutes;
          const KeyCode k = edit(m, q, 4, 'N', "");
          m = TRIM(m);
          ds_.answers.minutes_value = static_cast<int>(read_integer(m).value_or(0));
          // Text that is no number counts as 0 and passes. With 61 or more, F1, Enter and the
          // arrows bring the question back with an empty field; Esc gets out regardless.
          if (k == key::Esc || ds_.answers.minutes_value <= kLongestMinutes) return k;
          m.clear();
          ds_.answers.minutes_value = 0;
          con_.WRITE_AT(q.row, 45, "  ");
        }
      case Ask::Number:
        for (;;) {
          std::string& n = ds_.answers.phone_number;
          const KeyCode k = edit(n, q, 8, 'N', ". ");
          // Tested before the check for an empty number, so Esc is the one key that leaves without
          // a number; F1 and Up ask again.
          if (k == key::Esc) return k;
          n = TRIM(n);
          if (n.empty()) continue;  // the sign needs a number
          // "123" becomes " 123". The trim above takes the blank off again on a later visit, so
          // blanks do not pile up.
          if (n.size() == 3) n.insert(0, 1, ' ');
          return k;
        }
      default: return key::Enter;
    }
  }

  // Esc, F1, Up, Enter and Down leave the stored answer alone. Y or N, in either case, is stored
  // and moves on; another key sets the answer to Y and waits again.
  KeyCode ask_accept(const Question& q) {
    for (;;) {
      con_.SET_CURSOR(q.row, q.col);
      const KeyCode k = con_.WAIT_KEY();
      if (k == key::Esc || k == key::F(1) || k == key::Up) return k;
      if (k == key::Enter || k == key::Down) return key::Enter;
      char c = platform::is_extended(k) ? '\0' : static_cast<char>(k & 0xFF);
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      con_.WRITE_AT(q.row, q.col, std::string_view(&c, 1));
      if (c != 'Y' && c != 'N') {
        accept_answer() = 'Y';
        con_.WRITE_AT(q.row, q.col, "Y");
        continue;
      }
      accept_answer() = c;
      return key::Enter;
    }
  }

  void draw_chart(int page) {
    const console::Attr inside = ds_.color ? 0x1F : 0x70;
    con_.DRAW_BOX(4, 67, 6, 79, 2);
    con_.WRITE_AT(5, 69, "PgUp,PgDn");
    con_.DRAW_BOX(6, 0, 23, 79, 1);
    con_.CLEAR_WINDOW(inside, 7, 1, 22, 78);
    // Sixteen rows of nine hold 144 codes: page 1 shows 1 to 144 and page 2 shows 118 to 254, so
    // 118 to 144 stand on both. The limit on the code leaves just two entries in the last row of
    // page 2.
    int code = page == 1 ? 1 : 118;
    for (int row = 7; row <= 22 && code <= 254; ++row) {
      for (int col = 2; col <= 66 && code <= 254; col += 8, ++code) {
        char entry[16];
        std::snprintf(entry, sizeof entry, "%3d=", code);
        con_.WRITE_AT(row, col, std::string(entry) + static_cast<char>(code));
      }
    }
  }

  // Edits a copy, so block() changes only when block_char_answer accepts the text; Esc keeps the
  // old code. The chart is drawn over the dialog, so both ways out restore the screen saved in
  // slot 1.
  KeyCode ask_block(const Question& q) {
    con_.SAVE_SCREEN(1);
    int page = 1;
    draw_chart(page);
    std::string text = std::to_string(block());
    con_.WRITE_AT(q.row, q.col, fixed_width(text, 3));
    for (;;) {
      const KeyCode k = edit(text, q, 3, 'N', "", true);
      if (k == key::PgUp || k == key::PgDn) {
        page = 3 - page;
        draw_chart(page);
        continue;
      }
      if (k == key::Esc) {
        con_.RESTORE_SCREEN(1);
        return k;
      }
      int replacement = 0;
      if (const auto value = block_char_answer(sign_, text, replacement)) {
        block() = static_cast<std::int16_t>(*value);
        con_.RESTORE_SCREEN(1);
        // The saved screen still shows the old answer.
        con_.WRITE_AT(q.row, q.col, fixed_width(std::to_string(*value), 3));
        return k;
      }
      text = std::to_string(replacement);
      con_.WRITE_AT(q.row, q.col, fixed_width(text, 3));
    }
  }

  DoorSign& ds_;
  console::Console& con_;
  int sign_;
};

}  // namespace

std::optional<long> read_integer(std::string_view t) {
  if (t.empty()) return std::nullopt;
  size_t start = (t[0] == '+' || t[0] == '-') ? 1 : 0;
  if (start == t.size()) return std::nullopt;
  long value = 0;
  // from_chars takes no plus sign, so a leading sign is stepped over here and a minus is applied
  // at the end.
  const auto [end, ec] = std::from_chars(t.data() + start, t.data() + t.size(), value);
  // Characters left over, as in "12x", or a value too large for a long give nothing instead of
  // part of a number.
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return t[0] == '-' ? -value : value;
}

// "945" becomes "9:45" and then " 9:45"; "10" becomes "1000" and then "10:00"; an empty answer
// ends as " :00". The zeros must come first, because the colon goes two characters from the end. A
// stored time comes out unchanged, which ask_text needs as it runs this after each visit.
std::string normalise_return_time(std::string t) {
  t = TRIM(std::move(t));
  if (t.size() < 3) t += "00";
  if (t.find(':') == std::string::npos) t.insert(t.end() - 2, ':');  // t holds two characters at least
  if (t.size() < 5) t.insert(0, 1, ' ');
  return t;
}

// For OUT TO LUNCH, "300" is refused with 206 and "x" with 4. The replacement is only a proposal:
// ask_block shows it in the field and waits for it to be entered. An accepted answer leaves
// `replacement` untouched.
std::optional<int> block_char_answer(int sign, std::string_view typed, int& replacement) {
  const std::optional<long> value = read_integer(TRIM(std::string(typed)));
  if (value && *value == 32) return 219;  // blank letters would not show
  if (value && *value >= 1 && *value <= 254) return static_cast<int>(*value);
  const bool number = value.has_value();
  switch (sign) {
    case kBackIn: replacement = number ? 4 : 219; break;
    case kOutToLunch: replacement = number ? 206 : 4; break;
    case kDoNotUse: replacement = 206; break;
    default: replacement = 4;
  }
  return std::nullopt;
}

// An answer that is neither Y nor N counts as yes, except for OUT TO LUNCH, which needs a Y. DO
// NOT USE refuses messages whatever is stored.
bool sign_accepts(const DoorSign& ds, int sign) {
  switch (sign) {
    case kDoNotUse: return false;
    case kWaitHere: return ds.answers.wait_here_accept != 'N';
    case kOutToLunch: return ds.params.accept[kOutToLunch - 1] == 'Y';
    default: return ds.params.accept[static_cast<size_t>(sign - 1)] != 'N';
  }
}

bool SIGN_DIALOG(DoorSign& ds, int sign) { return Dialog(ds, sign).run(); }

}  // namespace doorsign
