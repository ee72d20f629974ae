#include <gtest/gtest.h>

#include <random>

#include "tests/harness/headless_host.h"
#include "tracker/grid/calculator.h"
#include "tracker/state.h"

namespace {

using harness::HeadlessHost;
namespace key = platform::key;
using tracker::DECIMAL_ADD;

// --- the exact oracle: numbers as integers scaled by 10^11 -------------------

using Scaled = __int128;
constexpr int kScale = 11;  // a text of 12 characters has at most 11 decimals

Scaled pow10(int n) {
  Scaled p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// The value of a number text; nullopt-free: a text that is not a number is 0.
Scaled scaled(const std::string& text) {
  std::string t = text;
  bool negative = !t.empty() && t[0] == '-';
  if (negative) t.erase(0, 1);
  const auto dot = t.find('.');
  const std::string whole = t.substr(0, dot), fraction = dot == std::string::npos ? "" : t.substr(dot + 1);
  if (whole.empty() && fraction.empty()) return 0;
  Scaled v = 0;
  for (char c : whole) v = v * 10 + (c - '0');
  v *= pow10(kScale);
  for (std::size_t i = 0; i < fraction.size(); ++i) v += (fraction[i] - '0') * pow10(kScale - 1 - static_cast<int>(i));
  return negative ? -v : v;
}

// As the calculator writes a number: no leading zeros, ".5" for a half,
// no trailing decimal zeros, "0" for zero.
std::string written(Scaled v) {
  if (v == 0) return "0";
  const bool negative = v < 0;
  if (negative) v = -v;
  const Scaled unit = pow10(kScale);
  Scaled whole = v / unit, fraction = v % unit;
  std::string w;
  for (; whole > 0; whole /= 10) w.insert(w.begin(), static_cast<char>('0' + static_cast<int>(whole % 10)));
  std::string f;
  for (int i = 0; i < kScale; ++i, fraction /= 10) f.insert(f.begin(), static_cast<char>('0' + static_cast<int>(fraction % 10)));
  while (!f.empty() && f.back() == '0') f.pop_back();
  std::string s = w + (f.empty() ? "" : "." + f);
  return negative ? "-" + s : s;
}

// A number text of up to 12 characters as a user or a result could make it:
// leading zeros, "5.", ".5", a sign.
std::string random_number(std::mt19937& rng, bool allow_sign) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::string s;
  if (allow_sign && pick(0, 3) == 0) s += '-';
  const int room = 12 - static_cast<int>(s.size());
  const bool point = pick(0, 2) != 0;
  const int digits = pick(1, point ? room - 1 : room);
  const int before = point ? pick(0, digits) : digits;
  for (int i = 0; i < digits; ++i) {
    if (point && i == before) s += '.';
    s += static_cast<char>('0' + (pick(0, 4) == 0 ? 0 : pick(0, 9)));
  }
  if (point && before == digits) s += '.';
  return s;
}

TEST(DecimalAdd, AgreesWithScaledIntegersOnRandomTexts) {
  std::mt19937 rng(20261223);
  for (int i = 0; i < 200000; ++i) {
    const std::string a = random_number(rng, true), b = random_number(rng, i % 2 == 0);
    const int sign = rng() % 2 ? 1 : -1;
    const Scaled expected = scaled(a) + sign * scaled(b);
    ASSERT_EQ(DECIMAL_ADD(a, b, sign), written(expected)) << a << (sign > 0 ? " + " : " - ") << b;
  }
}

TEST(DecimalAdd, Cases) {
  const struct {
    std::string a, b;
    int sign;
    std::string sum;
  } cases[] = {
      {"0.1", ".2", 1, ".3"},
      {"123456789", "123456790", -1, "-1"},  // equal as single-precision reals
      {"1.00000001", "1.00000002", -1, "-.00000001"},
      {"100", "105", -1, "-5"},
      {"-3", "3", 1, "0"},
      {"-3", "5", 1, "2"},
      {"5", "8", -1, "-3"},
      {"-5", "8", -1, "-13"},
      {"999999999999", "1", 1, "1000000000000"},
      {"5.", "1", 1, "6"},
      {"0", ".", 1, "0"},
      {"OVERFLOW", "5", 1, "5"},
      {"0.50", "0.25", -1, ".25"},
  };
  for (const auto& c : cases) EXPECT_EQ(DECIMAL_ADD(c.a, c.b, c.sign), c.sum) << c.a << " " << c.sign << " " << c.b;
}

TEST(CalculatorNumbers, TidyFormatAndRead) {
  const struct {
    std::string in, out;
  } tidy[] = {{"  0.30000", ".3"}, {"-05", "-5"}, {"-0", "0"}, {"-", "0"}, {"", "0"}, {"000", "0"},
              {"0.", "0"},         {"100", "100"}, {"-0.500", "-.5"}, {"10.0", "10"}};
  for (const auto& c : tidy) EXPECT_EQ(tracker::tidy_number(c.in), c.out) << "'" << c.in << "'";

  EXPECT_EQ(tracker::format_real(1.0 / 3.0), ".33333");
  EXPECT_EQ(tracker::format_real(6.0), "6");
  EXPECT_EQ(tracker::format_real(2.5), "2.5");
  EXPECT_EQ(tracker::format_real(1234.567 * 1.0), "1234.567");
  EXPECT_EQ(tracker::format_real(-0.0), "0");
  EXPECT_EQ(tracker::format_real(-2.0 / 3.0), "-.66667");
  EXPECT_EQ(tracker::format_real(1e30), "OVERFLOW");
  EXPECT_EQ(tracker::format_real(std::numeric_limits<double>::infinity()), "OVERFLOW");
  EXPECT_EQ(tracker::format_real(std::nan("")), "OVERFLOW");

  EXPECT_EQ(tracker::number_value("5."), 5.0);
  EXPECT_EQ(tracker::number_value("."), 0.0);
  EXPECT_EQ(tracker::number_value("-.5"), -0.5);
  EXPECT_EQ(tracker::number_value("OVERFLOW"), 0.0);
  EXPECT_EQ(tracker::calculator_column(40), 4);
  EXPECT_EQ(tracker::calculator_column(39), 53);
}

// --- the screen ---------------------------------------------------------------

std::string trimmed(const std::string& s) {
  const auto from = s.find_first_not_of(' ');
  return from == std::string::npos ? "" : s.substr(from, s.find_last_not_of(' ') - from + 1);
}

struct CalculatorScreen : ::testing::Test {
  harness::TempDir dir;
  HeadlessHost host{dir.path(), harness::headless_settings(dir.path())};
  console::Console con{host};
  tracker::Tracker t{con};
  int r = 4, c = 53;

  CalculatorScreen() { host.typing_pause(5); }
  void run() {
    try {
      tracker::CALCULATOR(t, r, c);
    } catch (const harness::ScriptEnded&) {
      ADD_FAILURE() << "the calculator did not close\n" << host.dump();
    }
    EXPECT_TRUE(host.script_done());
  }
  std::string display() const {
    std::string s = host.text(r + 2, c + 4, 14);
    EXPECT_EQ(s.back(), ' ') << "nothing past column c + 16";
    return trimmed(s);
  }
  // Tape rows from row 2 down to the frame's top row, as texts.
  std::vector<std::string> tape() const {
    std::vector<std::string> lines;
    for (int row = 2; row <= r; ++row) {
      std::string s = host.text(row, c + 4, 14);
      if (!host.attrs_are(row, c + 4, 14, 0x70)) continue;
      EXPECT_EQ(s.back(), ' ');
      lines.push_back(trimmed(s));
    }
    return lines;
  }
  // Types the keys and checks the display.
  void shows(std::string_view keys, std::string expected) {
    host.keys(keys).check([this, keys, expected] { EXPECT_EQ(display(), expected) << keys << "\n" << host.dump(); });
  }
};

TEST_F(CalculatorScreen, PictureKeysTapeAndOverflow) {
  host.check([&] {
    SCOPED_TRACE(host.dump());
    EXPECT_EQ(host.ch(4, 53), 0xDA);
    EXPECT_EQ(host.ch(20, 74), 0xD9);
    EXPECT_EQ(host.text(5, 56, 16), std::string(16, '\xDC'));
    EXPECT_EQ(host.text(7, 56, 16), std::string(16, '\xDF'));
    EXPECT_EQ(host.ch(6, 56), 0xDB);
    EXPECT_EQ(host.ch(6, 71), 0xDB);
    EXPECT_EQ(host.attr(5, 60), 0x06);
    EXPECT_TRUE(host.attrs_are(6, 57, 14, 0x0F));
    EXPECT_EQ(host.text(6, 57, 14), std::string(12, ' ') + "0 ");
    EXPECT_EQ(host.text(9, 57, 13), "7   8   9   -");
    EXPECT_EQ(host.text(18, 57, 13), "0   .   C   x");
    EXPECT_TRUE(host.attrs_are(12, 57, 13, 0x0E));
    EXPECT_EQ(host.ch(8, 56), 0xDA);  // the first key's box
    EXPECT_EQ(host.ch(10, 59), 0xD9);
    EXPECT_EQ(host.attr(11, 60), 0x0D);
    EXPECT_EQ(host.screen().shape.start & 0x20, 0x20);  // no cursor
    EXPECT_TRUE(host.num_lock);
    EXPECT_TRUE(tape().empty());
  });
  shows("0.1+0.2=", ".3");
  host.check([&] { EXPECT_EQ(tape(), (std::vector<std::string>{".3"})); });
  shows("1/3=", ".33333");
  shows("2*3=", "6");
  host.check([&] { EXPECT_EQ(tape(), (std::vector<std::string>{".3", ".33333", "6"})); });
  shows("10/4=", "2.5");
  shows("=", "2.5");  // a second "=" adds no line
  host.check([&] {
    EXPECT_EQ(tape(), (std::vector<std::string>{".33333", "6", "2.5"}));
    EXPECT_EQ(host.text(4, 57, 14), std::string(10, ' ') + "2.5 ");  // over the frame's top border
  });

  shows("5-8=", "-3");
  shows("+5=", "2");  // an operator goes on from the result
  shows("4", "4");    // a digit starts anew
  shows("+1=", "5");
  shows("q", "5");  // a key the calculator does not use changes nothing
  host.key(key::F(3)).key(key::Left);
  shows("+1=", "6");
  shows("9/0=", "OVERFLOW");
  shows("CC", "0");
  shows("1234567890123", "OVERFLOW");
  shows("7", "7");  // the next digit starts a number of its own
  shows("CC123456789.1", "123456789.1");
  shows("23", "OVERFLOW");
  shows(".5=", ".5");  // the lost number's point does not stay
  shows("12+34", "34");
  shows("C", "12");  // the running result; the 34 is gone
  shows("5=", "17");
  shows("CC", "0");
  shows("1.2.3=", "1.23");  // a second point is ignored
  shows("5.+1=", "6");
  shows("123456789-123456790=", "-1");
  shows("100-105=", "-5");
  shows("1234.567x1=", "1234.567");
  shows("999999999999+1=", "OVERFLOW");
  host.check([&] { EXPECT_EQ(tape().back(), "OVERFLOW"); });
  shows("+5=", "OVERFLOW");  // stays until cleared
  shows("CC0.5", ".5");      // typing 0 . 5 shows .5
  shows("\r", ".5");         // Enter is "="
  shows("X2", "2");
  shows("c", ".5");
  shows("c", "0");

  // A pressed key's cap is lit until the next key or about half a second.
  host.keys("8").check([&] { EXPECT_EQ(host.attr(9, 61), 0x70); EXPECT_EQ(host.attr(9, 57), 0x0E); });
  host.keys("-").check([&] { EXPECT_EQ(host.attr(9, 61), 0x0E); EXPECT_EQ(host.attr(9, 69), 0x70); });
  host.keys("*").check([&] { EXPECT_EQ(host.attr(18, 69), 0x70); });
  host.keys(".").check([&] { EXPECT_EQ(host.attr(18, 61), 0x70); });
  host.keys("=").check([&] { EXPECT_TRUE(host.attrs_are(18, 57, 13, 0x0E)); });  // "=" has no cap
  host.keys("3").idle_ms(600).check([&] { EXPECT_EQ(host.attr(15, 65), 0x0E); });
  host.key(key::Esc);
  run();
  EXPECT_FALSE(host.num_lock);

  // Opened again, elsewhere: everything starts afresh, the tape too.
  c = 4;
  host.check([&] {
    SCOPED_TRACE(host.dump());
    EXPECT_EQ(display(), "0");
    EXPECT_TRUE(tape().empty());
  });
  shows("2+2=", "4");
  host.check([&] { EXPECT_EQ(tape(), std::vector<std::string>{"4"}); });
  host.key(key::F(8));
  run();
}

}  // namespace
