#include "tracker/grid/calculator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "console/boxchars.h"
#include "tracker/help.h"
#include "tracker/state.h"

namespace tracker {

namespace key = platform::key;
using console::Attr;
using platform::KeyCode;

namespace {

// A number text: an optional "-", digits with at most one ".", one digit at least.
struct Parts {
  bool negative = false;
  std::string whole, fraction;
};

bool all_digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool parse_number(std::string_view t, Parts& p) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  p = Parts{};
  if (!t.empty() && t.front() == '-') {
    p.negative = true;
    t.remove_prefix(1);
  }
  const std::size_t dot = t.find('.');
  p.whole = std::string(t.substr(0, dot));
  if (dot != std::string_view::npos) p.fraction = std::string(t.substr(dot + 1));
  return all_digits(p.whole) && all_digits(p.fraction) && !(p.whole.empty() && p.fraction.empty());
}

Parts number_or_zero(std::string_view t) {
  Parts p;
  if (!parse_number(t, p)) p = Parts{false, "0", ""};
  return p;
}

}  // namespace

std::string tidy_number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  const bool negative = !text.empty() && text.front() == '-';
  std::string body(negative ? text.substr(1) : text);
  while (body.size() > 1 && body.front() == '0') body.erase(0, 1);
  if (body.find('.') != std::string::npos) {
    while (!body.empty() && body.back() == '0') body.pop_back();
    if (!body.empty() && body.back() == '.') body.pop_back();
  }
  if (body.empty() || body == "0") return "0";
  return negative ? "-" + body : body;
}

std::string DECIMAL_ADD(std::string_view a_text, std::string_view b_text, int sign) {
  Parts a = number_or_zero(a_text), b = number_or_zero(b_text);
  // a + s*b with the signs taken out: -|a| + s*b = -(|a| - s*b).
  bool negative = false;
  if (b.negative) sign = -sign;
  if (a.negative) {
    sign = -sign;
    negative = true;
  }
  // Aligned: the same number of decimals, then the same length.
  const std::size_t decimals = std::max(a.fraction.size(), b.fraction.size());
  a.fraction.resize(decimals, '0');
  b.fraction.resize(decimals, '0');
  const std::size_t whole = std::max(a.whole.size(), b.whole.size());
  a.whole.insert(0, whole - a.whole.size(), '0');
  b.whole.insert(0, whole - b.whole.size(), '0');
  std::string x = a.whole + a.fraction, y = b.whole + b.fraction;
  // The smaller is always taken from the larger; aligned digit texts compare as numbers.
  if (sign < 0 && y > x) {
    std::swap(x, y);
    negative = !negative;
  }
  std::string digits(x.size(), '0');
  int carry = 0;
  for (std::size_t i = x.size(); i-- > 0;) {
    int d = sign > 0 ? (x[i] - '0') + (y[i] - '0') + carry : (x[i] - '0') - (y[i] - '0') - carry;
    carry = 0;
    if (d > 9) {
      d -= 10;
      carry = 1;
    } else if (d < 0) {
      d += 10;
      carry = 1;
    }
    digits[i] = static_cast<char>('0' + d);
  }
  if (carry && sign > 0) digits.insert(0, "1");
  const std::size_t point = digits.size() - decimals;
  std::string result = digits.substr(0, point);
  if (decimals > 0) result += "." + digits.substr(point);
  result = tidy_number(result);
  return negative && result != "0" ? "-" + result : result;
}

double number_value(std::string_view text) {
  Parts p;
  if (!parse_number(text, p)) return 0.0;
  const std::string t = (p.whole.empty() ? "0" : p.whole) + "." + (p.fraction.empty() ? "0" : p.fraction);
  const double v = std::strtod(t.c_str(), nullptr);
  return p.negative ? -v : v;
}

std::string format_real(double value) {
  if (!std::isfinite(value)) return std::string(OVERFLOW_TEXT);
  char buf[512];
  const int n = std::snprintf(buf, sizeof buf, "%12.5f", value);
  if (n < 0 || n > 22) return std::string(OVERFLOW_TEXT);
  return tidy_number(buf);
}

namespace {

constexpr Attr kBody = 0x0D;
constexpr Attr kDisplayFrame = 0x06;
constexpr Attr kDisplay = 0x0F;
constexpr Attr kCaps = 0x0E;
constexpr Attr kLit = 0x70;
constexpr Attr kTape = 0x70;
constexpr int kTapeTop = 2;
constexpr std::size_t kTapeKept = 23;  // more than any placement can show
// A lit cap goes out after this many polls without a key (about half a second).
constexpr int kLitPolls = 500;

constexpr std::string_view kCapRows[4] = {"7   8   9   -", "4   5   6   +", "1   2   3   /", "0   .   C   x"};

bool is_operator(char k) { return k == '+' || k == '-' || k == '*' || k == '/' || k == '='; }

// The text the display and the tape show for a number.
std::string shown(const std::string& text) {
  return text.size() > static_cast<std::size_t>(kCalculatorDisplay) ? std::string(OVERFLOW_TEXT) : text;
}

class Calculator {
 public:
  Calculator(Tracker& t, int row, int column) : t_(t), con_(t.con), r_(row), c_(column) {}

  void run() {
    draw();
    for (;;) {
      // 1: the entry on the display.
      if (entry_.size() > static_cast<std::size_t>(kCalculatorDisplay)) {
        entry_ = std::string(OVERFLOW_TEXT);
        clear_display_ = true;
      }
      if (clear_display_) con_.CLEAR_WINDOW(map(kDisplay), r_ + 2, c_ + 4, r_ + 2, c_ + 17);
      con_.WRITE_AT(r_ + 2, c_ + 17 - static_cast<int>(entry_.size()), entry_);
      con_.hide_cursor();
      // 2: a new number starts with the next digit; the display is cleared before it.
      if (new_entry_) {
        reset_entry();
        new_entry_ = false;
      } else if (entry_ == OVERFLOW_TEXT) {
        reset_entry();  // the word stays on the display until the next key
      } else {
        clear_display_ = false;
      }
      if (!handle(next_key())) return;
    }
  }

 private:
  Attr map(Attr a) const { return t_.map[a]; }

  void draw() {
    con_.CLEAR_WINDOW(map(kBody), r_, c_, r_ + 16, c_ + 21);
    con_.DRAW_BOX(r_, c_, r_ + 16, c_ + 21, 1);
    con_.FILL_WINDOW(map(kDisplayFrame), r_ + 1, c_ + 3, r_ + 1, c_ + 18, console::cp::kLowerHalf);
    con_.FILL_WINDOW(map(kDisplayFrame), r_ + 3, c_ + 3, r_ + 3, c_ + 18, console::cp::kUpperHalf);
    con_.FILL_WINDOW(map(kDisplayFrame), r_ + 2, c_ + 3, r_ + 2, c_ + 3, console::cp::kFullBlock);
    con_.FILL_WINDOW(map(kDisplayFrame), r_ + 2, c_ + 18, r_ + 2, c_ + 18, console::cp::kFullBlock);
    con_.CLEAR_WINDOW(map(kDisplay), r_ + 2, c_ + 4, r_ + 2, c_ + 17);
    for (int k = 1; k <= 4; ++k)
      for (int j = 1; j <= 4; ++j) con_.DRAW_BOX(r_ + 3 * k + 1, c_ + 4 * j - 1, r_ + 3 * k + 3, c_ + 4 * j + 2, 1);
    for (int k = 0; k < 4; ++k) {
      con_.WRITE_AT(r_ + 5 + 3 * k, c_ + 4, kCapRows[k]);
      con_.SET_ATTR(map(kCaps), r_ + 5 + 3 * k, c_ + 4, r_ + 5 + 3 * k, c_ + 16);
    }
    draw_tape();
    con_.hide_cursor();
  }

  // Newest on the frame's top row, older ones above it, as far as row 2.
  void draw_tape() {
    const auto& tape = tape_;
    int row = r_;
    for (auto it = tape.rbegin(); it != tape.rend() && row >= kTapeTop; ++it, --row) {
      con_.CLEAR_WINDOW(map(kTape), row, c_ + 4, row, c_ + 17);
      con_.WRITE_AT(row, c_ + 17 - static_cast<int>(it->size()), *it);
    }
  }

  void add_to_tape(const std::string& text) {
    auto& tape = tape_;
    tape.push_back(shown(text));
    if (tape.size() > kTapeKept) tape.pop_front();
    draw_tape();
  }

  // The cap of a calculator key: its row and column on the keys.
  void light(char k, Attr a) {
    static constexpr std::string_view kColumns[4] = {"0147", ".258", "369C", "*+-/"};
    static constexpr std::string_view kRows[4] = {"789-", "456+", "123/", "0.C*"};
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col)
        if (kRows[row].find(k) != std::string_view::npos && kColumns[col].find(k) != std::string_view::npos)
          con_.SET_ATTR(map(a), r_ + 5 + 3 * row, c_ + 4 + 4 * col, r_ + 5 + 3 * row, c_ + 4 + 4 * col);
  }

  // The next key as the calculator reads it: a digit, ".", an operator, "C",
  // 'Q' for F8 and Esc, or 0 for a key it does not use.
  char next_key() {
    con_.SET_NUM_LOCK(1);
    KeyCode k = 0;
    if (lit_) {
      for (int polls = 0; polls < kLitPolls && k == 0; ++polls) k = con_.POLL_KEY();
      light(lit_, kCaps);
      lit_ = 0;
    }
    if (k == 0) k = con_.WAIT_KEY();
    light(lit_, kCaps);
    lit_ = 0;
    if (k == key::Esc || k == key::F(8)) return 'Q';
    if (k == key::F(10)) {
      show_help_page(t_, kCalculatorHelpPage, 2);  // slot 1 holds the grid under the calculator
      return 0;
    }
    if (platform::is_extended(k) || k > 0xFF) return 0;
    char c = static_cast<char>(k);
    if (k == key::Enter) c = '=';
    else if (c == 'c') c = 'C';
    else if (c == 'x' || c == 'X') c = '*';
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'C' || is_operator(c))) return 0;
    if (c != '=') {
      lit_ = c;
      light(c, kLit);
    }
    return c;
  }

  void reset_entry() {
    entry_ = "0";
    decimal_ = false;
  }

  void all_clear() {
    reset_entry();
    accumulator_ = "0";
    pending_ = ' ';
    last_c_ = false;
    clear_display_ = true;
  }

  std::string apply() const {
    const bool arithmetic = pending_ == '+' || pending_ == '-' || pending_ == '*' || pending_ == '/';
    if (arithmetic && accumulator_ == OVERFLOW_TEXT) return accumulator_;  // stays until cleared
    std::string result;
    switch (pending_) {
      case '+': result = DECIMAL_ADD(accumulator_, entry_, 1); break;
      case '-': result = DECIMAL_ADD(accumulator_, entry_, -1); break;
      case '*': result = format_real(number_value(accumulator_) * number_value(entry_)); break;
      case '/': {
        const double divisor = number_value(entry_);
        result = divisor == 0.0 ? std::string(OVERFLOW_TEXT) : format_real(number_value(accumulator_) / divisor);
        break;
      }
      default: result = tidy_number(entry_); break;
    }
    return shown(result);
  }

  // False when the calculator closes.
  bool handle(char k) {
    // 4: one decimal point to a number.
    if (k == '.') {
      if (decimal_) return true;
      decimal_ = true;
    } else if (is_operator(k) || k == 'C') {
      decimal_ = false;
    }
    // 5: C twice clears everything.
    if (k == 'C' && last_c_) {
      all_clear();
      return true;
    }
    // 6: after "=", an operator goes on from the result, a number starts afresh.
    if (pending_ == '=' && k != 'C' && k != 0) {
      if (is_operator(k)) {
        pending_ = k;
        entry_ = accumulator_;
        clear_display_ = true;
        new_entry_ = true;
        last_c_ = false;
        return true;
      }
      pending_ = ' ';
      entry_ = "0";
      accumulator_ = "0";
      clear_display_ = true;
      decimal_ = k == '.';
    }
    // 7
    if (k == 'Q') {
      con_.SET_NUM_LOCK(0);
      return false;
    }
    // 8: typing a number.
    last_c_ = false;
    if ((k >= '0' && k <= '9') || k == '.') {
      entry_ += k;
      if (entry_.size() > 1 && entry_.front() == '0') entry_.erase(0, 1);
      return true;
    }
    if (k == 0) return true;
    // 9: C once shows the running result and drops the number being typed.
    if (k == 'C') {
      new_entry_ = true;
      clear_display_ = true;
      last_c_ = true;
      entry_ = accumulator_;
      return true;
    }
    // 10-12: an operator works the pending one out.
    accumulator_ = apply();
    entry_ = accumulator_;
    pending_ = k;
    clear_display_ = true;
    if (k == '=') add_to_tape(accumulator_);
    else new_entry_ = true;
    return true;
  }

  Tracker& t_;
  console::Console& con_;
  const int r_, c_;
  std::string entry_ = "0";
  std::string accumulator_ = "0";
  std::deque<std::string> tape_;  // the "=" results, oldest first
  char pending_ = ' ';
  bool last_c_ = false;
  bool new_entry_ = false;
  bool clear_display_ = false;
  bool decimal_ = false;
  char lit_ = 0;  // the key whose cap is lit
};

}  // namespace

void CALCULATOR(Tracker& t, int row, int column) { Calculator(t, row, column).run(); }

}  // namespace tracker
