/*
 * Checks that KeyDecoder turns the byte sequences of terminals into PC key codes. Tables pair
 * bytes with the expected code, and expect_keys runs each pair through decode whole, split in two
 * at every point and byte by byte, so a result may not depend on how the reads happen to fall. Two
 * tests take their input from iconv and libvterm instead of a table. The timing tests drive a
 * decoder by hand with feed and tick at invented times, so nothing here waits on a real clock.
 */
#include "platform/keydecode.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <vterm.h>

#include <cstdio>
#include <string>
#include <vector>

namespace platform {
namespace {

using Keys = std::vector<KeyCode>;
// Time of the first piece in milliseconds. The tests reason only in offsets from it.
constexpr std::int64_t kT0 = 5000;

// Spells bytes out for failure messages: "\x1b[1~" becomes "ESC [ 1 ~ ". A space prints as 20,
// since it would vanish among the separators.
std::string show_bytes(std::string_view bytes) {
  std::string s;
  // Unsigned, because where char is signed 0xC3 would be negative and print with leading Fs
  // instead of as C3.
  for (unsigned char c : bytes) {
    char buf[8];
    if (c == 0x1B) {
      s += "ESC ";
    } else if (c > 0x20 && c < 0x7F) {
      s += static_cast<char>(c);
      s += ' ';
    } else {
      std::snprintf(buf, sizeof buf, "%02X ", c);
      s += buf;
    }
  }
  return s;
}

// Keys are compared as this text, so a mismatch prints readable hex: 3 and 'a' give "{ 0003 0061
// }", and no keys give "{ }".
std::string show(const Keys& keys) {
  std::string s = "{";
  for (KeyCode k : keys) {
    char buf[12];
    std::snprintf(buf, sizeof buf, " %04X", k);
    s += buf;
  }
  return s + " }";
}

// Filled by position in the tests, console flag first, so the order of the fields matters. The
// defaults suit every case that depends on the bytes alone.
struct Setup {
  bool linux_console = false;
  ModifierState mods{};
};

// Feeds the pieces gap_ms apart and returns every key, checking that nothing is left pending.
Keys decode(const std::vector<std::string_view>& pieces, std::int64_t gap_ms, Setup setup = {}) {
  // A new decoder for each run, so nothing half read in one case can leak into the next.
  KeyDecoder d;
  d.set_linux_console(setup.linux_console);
  Keys out;
  std::int64_t t = kT0;
  for (auto piece : pieces) {
    // Every piece gets the same modifiers. A change in the middle of a sequence has a test of its
    // own below.
    d.feed(piece, t, out, setup.mods);
    // Time moves on only between feeds and tick is never called, so a timeout that runs out here
    // is noticed by the next feed.
    t += gap_ms;
  }
  // A deadline of -1 means no bytes are waiting. The check is not fatal, so the caller still
  // compares the keys.
  EXPECT_EQ(d.deadline(), -1) << "still pending after " << show(out);
  return out;
}

// The bytes decode to `want` when they arrive at once, split in two at every
// point, and one at a time 10 ms apart (longer in total than the timeout).
void expect_keys(std::string_view bytes, const Keys& want, const std::string& label, Setup setup = {}) {
  // Puts the label and the bytes on each failure below, including those raised inside decode.
  SCOPED_TRACE(label + ": " + show_bytes(bytes));
  EXPECT_EQ(show(decode({bytes}, 0, setup)), show(want)) << "whole";
  // Both halves are non-empty, so a single byte has no split to try. The 1 ms gap is far inside
  // the timeout and tests only that state survives between feeds.
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    EXPECT_EQ(show(decode({bytes.substr(0, i), bytes.substr(i)}, 1, setup)), show(want)) << "split at " << i;
  }
  std::vector<std::string_view> singles;
  // "\x1b[1;5H" has six bytes, so its last arrives 50 ms after its first, later than the default
  // 35 ms. It still decodes because each byte starts the timeout afresh. The pieces are views into
  // bytes, which outlives the call.
  for (std::size_t i = 0; i < bytes.size(); ++i) singles.push_back(bytes.substr(i, 1));
  EXPECT_EQ(show(decode(singles, 10, setup)), show(want)) << "byte by byte";
}

struct Case {
  std::string terminals;  // who sends these bytes
  std::string bytes;
  KeyCode key;
};

// Function keys F1-F10 in the three families of encodings.
constexpr const char* kXtermF[10] = {"P", "Q", "R", "S", "15", "17", "18", "19", "20", "21"};
// Tables rather than arithmetic, because the numbers have gaps: F5 is 15 but F6 is 17.
constexpr int kVt220F[10] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21};       // rxvt, old xterm
// The gaps here are at 27 and 30. The first two entries are also the numbers of F11 and F12, which
// is why the loop below starts using this table at F3.
constexpr int kShiftedF[10] = {23, 24, 25, 26, 28, 29, 31, 32, 33, 34};     // Linux, rxvt: F11-F20

// SS3 P / CSI 1;m P for F1-F4, CSI n;m ~ for the rest; m = 1 means no modifier.
std::string xterm_f(int n, int m) {
  // n counts from 1. The code is a final letter for F1-F4 and a number for the others, hence the
  // two shapes below.
  const std::string code = kXtermF[n - 1];
  const std::string mod = std::to_string(m);
  // F1 alone is ESC O P. With Ctrl, m = 5, it becomes ESC [ 1 ; 5 P, as the modifier needs a
  // parameter and the 1 only holds the first place. F5 with Shift is ESC [ 15 ; 2 ~.
  if (n <= 4) return m == 1 ? "\x1bO" + code : "\x1b[1;" + mod + code;
  return "\x1b[" + code + (m == 1 ? "" : ";" + mod) + "~";
}
// csi_num(11, '~') is ESC [ 1 1 ~. In rxvt's encoding the final byte carries the modifier: ~ for
// none, ^ for Ctrl, $ for Shift.
std::string csi_num(int n, char final) { return "\x1b[" + std::to_string(n) + final; }

// The loop covers what follows a pattern across F1-F10; the list after it holds F11, F12 and the
// spellings that fit no pattern.
std::vector<Case> function_key_cases() {
  std::vector<Case> cases;
  const std::string xterm_like = "xterm vte kitty tmux screen";
  for (int n = 1; n <= 10; ++n) {
    cases.push_back({xterm_like, xterm_f(n, 1), key::F(n)});
    // The modifier parameter is 1 plus a sum of bits, Shift 1, Alt 2 and Ctrl 4. So 2 is Shift, 3
    // is Alt and 5 is Ctrl.
    cases.push_back({xterm_like, xterm_f(n, 2), key::ShiftF(n)});
    cases.push_back({xterm_like, xterm_f(n, 5), key::CtrlF(n)});
    cases.push_back({xterm_like, xterm_f(n, 3), key::AltF(n)});
    // 6 is 1 + 1 + 4, Shift and Ctrl together. There is one code to give, and Ctrl wins.
    cases.push_back({"xterm Ctrl-Shift", xterm_f(n, 6), key::CtrlF(n)});
    cases.push_back({"rxvt, xterm vt220 keys", csi_num(kVt220F[n - 1], '~'), key::F(n)});
    cases.push_back({"rxvt", csi_num(kVt220F[n - 1], '^'), key::CtrlF(n)});
    // rxvt marks Alt with an extra ESC in front of the whole sequence, so two ESC in a row must
    // not be taken at once for an Esc key.
    cases.push_back({"rxvt", "\x1b" + csi_num(kVt220F[n - 1], '~'), key::AltF(n)});
    // Starts at 3 because rxvt's Shift-F1 and Shift-F2 send 23~ and 24~, the very bytes of F11 and
    // F12. Nothing in the bytes tells them apart, and F11 and F12 are the answer expected.
    if (n >= 3) cases.push_back({"rxvt, linux", csi_num(kShiftedF[n - 1], '~'), key::ShiftF(n)});
    // The Linux console sends ESC [ [ and a letter, A for F1 up to E for F5. The second bracket
    // must not be taken for the final byte of a sequence.
    if (n <= 5) cases.push_back({"linux", std::string("\x1b[[") + char('A' + n - 1), key::F(n)});
  }
  const Case more[] = {
      {"xterm vte kitty tmux screen rxvt", "\x1b[23~", key::F11},
      {"xterm vte kitty tmux screen rxvt", "\x1b[24~", key::F12},
      {"rxvt: Shift-F1 sends F11", "\x1b[23~", key::F11},
      {"xterm vte kitty tmux", "\x1b[23;2~", key::ShiftF11},
      {"xterm vte kitty tmux", "\x1b[24;5~", key::CtrlF12},
      {"xterm vte kitty tmux", "\x1b[24;3~", key::AltF12},
      {"rxvt", "\x1b[23$", key::ShiftF11},
      {"rxvt", "\x1b[24^", key::CtrlF12},
      {"old xterm", "\x1bO2P", key::ShiftF(1)},
      {"old xterm", "\x1bO5S", key::CtrlF(4)},
      {"old xterm", "\x1bO3Q", key::AltF(2)},
      {"old vte", "\x1bO1;5P", key::CtrlF(1)},
      {"kitty", "\x1b[13;2~", key::ShiftF(3)},
      {"tmux, screen (Alt as ESC)", "\x1b\x1bOP", key::AltF(1)},
      {"tmux, screen (Alt as ESC)", "\x1b\x1b[21~", key::AltF(10)},
  };
  cases.insert(cases.end(), std::begin(more), std::end(more));
  return cases;
}

const std::string kAll = "xterm vte rxvt kitty linux tmux screen";

// Two things are easy to break here. After ESC O a small letter is rxvt's Ctrl, so ESC O d is
// Ctrl-Left, but after ESC [ it is Shift, so ESC [ d is plain Left. And literals such as "\x1b"
// "d" are cut in two because a hex escape takes in every hex digit after it; "\x1bq" needs no cut.
std::vector<Case> named_key_cases() {
  // The spelt-out forms hold their parts in different orders: 27;3;100~ has the modifier before
  // the character, 100;3u after it. Both are Alt-d. Ctrl keeps the low five bits, so 97 gives 1
  // and 92 gives 28. Alt with 3 spelt out as 51;3u is a real Alt-3, whereas ESC 3 is F3.
  return {
      // Cursor keys, normal and application mode.
      {kAll, "\x1b[A", key::Up},
      {kAll, "\x1b[B", key::Down},
      {kAll, "\x1b[C", key::Right},
      {kAll, "\x1b[D", key::Left},
      {kAll + " (application)", "\x1bOA", key::Up},
      {kAll + " (application)", "\x1bOB", key::Down},
      {kAll + " (application)", "\x1bOC", key::Right},
      {kAll + " (application)", "\x1bOD", key::Left},
      {"xterm vte kitty", "\x1b[H", key::Home},
      {"xterm vte kitty (application)", "\x1bOH", key::Home},
      {"linux tmux screen", "\x1b[1~", key::Home},
      {"rxvt", "\x1b[7~", key::Home},
      {"xterm vte kitty", "\x1b[F", key::End},
      {"xterm vte kitty (application)", "\x1bOF", key::End},
      {"linux tmux screen", "\x1b[4~", key::End},
      {"rxvt", "\x1b[8~", key::End},
      {kAll, "\x1b[5~", key::PgUp},
      {kAll, "\x1b[6~", key::PgDn},
      {kAll, "\x1b[2~", key::Ins},
      {kAll, "\x1b[3~", key::Del},
      // Ctrl with cursor keys.
      {"xterm vte kitty tmux", "\x1b[1;5H", key::CtrlHome},
      {"xterm vte kitty tmux", "\x1b[1;5F", key::CtrlEnd},
      {"xterm vte kitty tmux", "\x1b[1;5D", key::CtrlLeft},
      {"xterm vte kitty tmux", "\x1b[1;5C", key::CtrlRight},
      {"xterm vte kitty tmux", "\x1b[5;5~", key::CtrlPgUp},
      {"xterm vte kitty tmux", "\x1b[6;5~", key::CtrlPgDn},
      {"rxvt", "\x1b[7^", key::CtrlHome},
      {"rxvt", "\x1b[8^", key::CtrlEnd},
      {"rxvt", "\x1bOd", key::CtrlLeft},
      {"rxvt", "\x1bOc", key::CtrlRight},
      {"rxvt", "\x1b[5^", key::CtrlPgUp},
      {"rxvt", "\x1b[6^", key::CtrlPgDn},
      {"old xterm", "\x1bO5H", key::CtrlHome},
      {"old xterm", "\x1bO5D", key::CtrlLeft},
      {"xterm modifyCursorKeys=3", "\x1b[>1;5F", key::CtrlEnd},
      {"screen, tmux", "\x1b[1;5~", key::CtrlHome},
      // Modifiers the PC has no code for leave the key itself.
      {"xterm vte kitty tmux", "\x1b[1;2A", key::Up},
      {"xterm vte kitty tmux", "\x1b[1;3D", key::Left},
      {"xterm vte kitty tmux", "\x1b[1;5B", key::Down},
      {"xterm vte kitty tmux", "\x1b[3;5~", key::Del},
      {"rxvt", "\x1b[a", key::Up},
      {"rxvt", "\x1b[d", key::Left},
      {"rxvt", "\x1b\x1b[D", key::Left},
      {"rxvt", "\x1b[7$", key::Home},
      {"rxvt", "\x1b[3$", key::Del},
      {"rxvt", "\x1b[2@", key::Ins},
      // Tab and Shift-Tab.
      {kAll, "\t", key::Tab},
      {"xterm vte rxvt kitty tmux screen", "\x1b[Z", key::ShiftTab},
      {"linux (terminfo kcbt)", "\x1b\t", key::ShiftTab},
      // Alt with letters: ESC before the character; ESC and a digit is a
      // function key, for keyboards without them.
      {kAll, "\x1b" "d", key::alt_letter('d')},
      {kAll, "\x1b" "D", key::alt_letter('d')},
      {kAll, "\x1bq", scan_key(0x10)},
      {kAll, "\x1bm", scan_key(0x32)},
      {kAll, "\x1b" "1", key::F(1)},
      {kAll, "\x1b" "5", key::F(5)},
      {kAll, "\x1b" "9", key::F(9)},
      {kAll, "\x1b" "0", key::F(10)},
      {kAll, "\x1b-", '-'},
      // The keypad in application mode.
      {"xterm vte rxvt kitty linux", "\x1bOM", key::Enter},
      {"xterm vte rxvt kitty linux", "\x1bOp", '0'},
      {"xterm vte rxvt kitty linux", "\x1bOy", '9'},
      {"xterm vte rxvt kitty linux", "\x1bOk", '+'},
      {"xterm vte rxvt kitty linux", "\x1bOm", '-'},
      {"xterm vte rxvt kitty linux", "\x1bOj", '*'},
      {"xterm vte rxvt kitty linux", "\x1bOo", '/'},
      {"xterm vte rxvt kitty linux", "\x1bOn", '.'},
      // Keys spelt out with their modifiers (xterm modifyOtherKeys, tmux extended keys).
      {"xterm modifyOtherKeys", "\x1b[27;2;9~", key::ShiftTab},
      {"xterm modifyOtherKeys", "\x1b[27;5;9~", key::Tab},
      {"xterm modifyOtherKeys", "\x1b[27;3;100~", key::alt_letter('d')},
      {"xterm modifyOtherKeys", "\x1b[27;5;97~", 1},
      {"xterm modifyOtherKeys", "\x1b[27;6;97~", 1},
      {"xterm modifyOtherKeys", "\x1b[27;2;13~", key::Enter},
      {"xterm modifyOtherKeys", "\x1b[27;5;92~", 28},
      {"xterm formatOtherKeys", "\x1b[100;3u", key::alt_letter('d')},
      {"xterm formatOtherKeys", "\x1b[97;2u", 'A'},
      {"xterm formatOtherKeys", "\x1b[51;3u", key::alt_digit('3')},
  };
}

TEST(KeyDecoder, TerminalSequences) {
  // The two vectors are temporaries, but the braced list that holds them lives until the loop
  // ends, so the references stay valid.
  for (const auto& cases : {function_key_cases(), named_key_cases()}) {
    // One key is expected, no more: a sequence that gave the right key and then leaked its last
    // byte as a character would fail.
    for (const Case& c : cases) expect_keys(c.bytes, {c.key}, c.terminals);
  }
}

TEST(KeyDecoder, LinuxConsoleAppliesModifiersTheBytesLack) {
  // The console sends the same bytes for Home and Ctrl-Home, so the modifiers have to come from
  // beside the byte stream. Each row states the result with the console flag set and without it.
  struct ConsoleCase {
    std::string bytes;
    ModifierState mods;
    KeyCode on_console;  // with set_linux_console(true)
    KeyCode elsewhere;   // the same bytes and state elsewhere
  };
  // The fields go by position: shift, ctrl, alt.
  const ModifierState none{}, shift{true, false, false}, ctrl{false, true, false}, alt{false, false, true};
  // The number 24 shows how much hangs on the modifiers. On the console ESC [ 24 ~ is Shift-F2
  // when none is reported but Ctrl-F12 when Ctrl is; elsewhere it is F12 whatever the state says.
  const ConsoleCase cases[] = {
      {"\x1b[1~", ctrl, key::CtrlHome, key::Home},
      {"\x1b[4~", ctrl, key::CtrlEnd, key::End},
      {"\x1b[D", ctrl, key::CtrlLeft, key::Left},
      {"\x1b[C", ctrl, key::CtrlRight, key::Right},
      {"\x1b[5~", ctrl, key::CtrlPgUp, key::PgUp},
      {"\x1b[6~", ctrl, key::CtrlPgDn, key::PgDn},
      {"\t", shift, key::ShiftTab, key::Tab},
      {"\x1b[[A", ctrl, key::CtrlF(1), key::F(1)},
      {"\x1b[21~", ctrl, key::CtrlF(10), key::F(10)},
      {"\x1b[[E", alt, key::AltF(5), key::F(5)},
      {"\x1b[24~", ctrl, key::CtrlF12, key::F12},
      // The console's own Shift-F1..F10 (F11-F20); Ctrl outranks Shift as on the PC.
      {"\x1b[23~", shift, key::ShiftF(1), key::F11},
      {"\x1b[24~", none, key::ShiftF(2), key::F12},
      {"\x1b[34~", shift, key::ShiftF(10), key::ShiftF(10)},
      {"\x1b[25~", ModifierState{true, true, false}, key::CtrlF(3), key::ShiftF(3)},
      // Shift with cursor keys has no PC code; characters come as the console sent them.
      {"\x1b[A", shift, key::Up, key::Up},
      {"a", ctrl, 'a', 'a'},
      {"\x1b" "d", alt, key::alt_letter('d'), key::alt_letter('d')},
  };
  for (const auto& c : cases) {
    expect_keys(c.bytes, {c.on_console}, "linux console", {true, c.mods});
    // The same modifiers are passed again, which proves they are ignored when the flag is off.
    expect_keys(c.bytes, {c.elsewhere}, "not the console", {false, c.mods});
  }
}

TEST(KeyDecoder, ConsoleModifiersAreThoseOfTheFirstByte) {
  KeyDecoder d;
  d.set_linux_console(true);
  Keys out;
  // Ctrl is down for the first piece and already released when the final ~ arrives. Taking the
  // state at the final byte would give plain Home.
  d.feed("\x1b[1", kT0, out, {false, true, false});
  d.feed("~", kT0 + 1, out, {});
  EXPECT_EQ(show(out), show({key::CtrlHome}));
}

TEST(KeyDecoder, EditingKeys) {
  // A list of keys rather than one, since some inputs give two or more and one of them loses a
  // byte.
  struct EditCase {
    std::string bytes;
    Keys keys;
  };
  // expect_keys also parts CR from LF by 1 and 10 ms, so the decoder has to remember a CR between
  // feeds to make one Enter of the pair. The string with a NUL inside needs its length of 3 given,
  // or the constructor would stop after 'a'.
  const EditCase cases[] = {
      {"\x7f", {key::Backspace}},
      {"\x08", {key::Backspace}},
      {"\x1b\x7f", {key::Backspace}},
      {"\r", {key::Enter}},
      {"\n", {key::Enter}},
      {"\x1b\r", {key::Enter}},
      // CR LF together is one Enter; every other pairing is two.
      {"\r\n", {key::Enter}},
      {"\r\n\r\n", {key::Enter, key::Enter}},
      {"\r\r", {key::Enter, key::Enter}},
      {"\n\n", {key::Enter, key::Enter}},
      {"\n\r", {key::Enter, key::Enter}},
      {"\ra\n", {key::Enter, 'a', key::Enter}},
      // Control characters are keys; NUL has no code and is dropped.
      {"\x03\x1a\x1c", {3, 26, 28}},
      {std::string("a\0b", 3), {'a', 'b'}},
      {"\x1b\x03", {3}},
  };
  for (const auto& c : cases) expect_keys(c.bytes, c.keys, "editing");
}

TEST(KeyDecoder, SwallowsWhatIsNotAKey) {
  // Each is followed by x, which must come through alone.
  const std::string swallowed[] = {
      "\x1b[99y",                       // unknown final
      "\x1b[99~",                       // unknown key number
      "\x1b[1;\x01" "5H",               // control character inside
      "\x1b[1;5\xc3\xa9H",              // UTF-8 inside
      "\x1b[1;2;3;4;5;6H",              // too many parameters
      "\x1b[5;5H",                      // not the form any key takes
      "\x1b[24;80R",                    // a cursor report, unasked for
      "\x1bOz",                         // unknown SS3 final
      "\x1b[[Z",                        // unknown Linux function key
      "\x1b[E", "\x1b[G", "\x1bOE",     // keypad centre
      "\x1b[M !\"", "\x1b[M\xe0\xff\x1b",  // X10 mouse, raw bytes of any value
      "\x1b[<0;12;5M", "\x1b[<0;12;5m",   // SGR mouse
      "\x1b[32;12;5M",                  // urxvt mouse
      "\x1b[I", "\x1b[O",               // focus in, out
      "\x1b[?62;22c", "\x1b[>41;354;0c",  // device attributes
      "\x1b[?2004;1$y", "\x1b[2;1$y",   // mode reports
      "\x1b]11;rgb:0000/0000/0000\x07",   // colour reply, BEL or ST ended
      "\x1b]11;rgb:ffff/ffff/ffff\x1b\\",
      "\x1b[1;5\x1b[A",                 // a broken sequence, then Up
  };
  // The final letter alone does not decide: ESC [ 24;80 R is swallowed, while ESC [ 1;2 R is
  // Shift-F3 in the table above. After ESC [ M exactly three raw bytes belong to the mouse, so an
  // ESC as the third is data and must not turn the x behind it into Alt-x.
  for (const auto& s : swallowed) {
    // An ESC inside an unfinished sequence ends it and begins a new one, so here the Up that
    // follows survives.
    const bool then_up = s.ends_with("\x1b[A");
    // The a in front shows that earlier text is untouched, the x behind that swallowing stops at
    // the right byte, neither early nor late.
    Keys want = {'a'};
    if (then_up) want.push_back(key::Up);
    want.push_back('x');
    expect_keys("a" + s + "x", want, "swallowed");
  }
  // Only the two brackets vanish. What is pasted between them comes through as typed keys, its CR
  // as Enter.
  expect_keys("\x1b[200~hi\r\x1b[201~", {'h', 'i', key::Enter}, "paste brackets");
}

TEST(KeyDecoder, OverlongSequenceIsSwallowedAtItsFinalByte) {
  // Without a cap these zeros would still spell Ctrl-Home.
  KeyDecoder d;
  // Filled by all three feeds, so a key that slipped out at any point would show in the final
  // comparison.
  Keys out;
  d.feed("\x1b[", kT0, out);
  d.feed(std::string(100000, '0'), kT0 + 1, out);
  d.feed("1;5Hx", kT0 + 2, out);
  // The decoder has to go on discarding up to the H. Giving up at its limit would let the
  // remaining digits and 1;5H through as typed characters.
  EXPECT_EQ(show(out), show({'x'}));
  EXPECT_EQ(d.deadline(), -1);
}

TEST(KeyDecoder, Utf8BecomesCodePage437) {
  // A character's key code is its byte in the code page, so é is 0x82. The last entry puts ESC
  // before é: there is no Alt code for it, so the plain character remains.
  const std::pair<std::string, KeyCode> cases[] = {
      {"é", 0x82}, {"½", 0xAB}, {"£", 0x9C}, {"░", 0xB0}, {"ß", 0xE1},
      {"Ç", 0x80}, {"■", 0xFE}, {"\u00a0", 0xFF}, {"\x1b" "é", 0x82},
  };
  for (const auto& [text, code] : cases) expect_keys(text, {code}, "utf-8");

  // Characters the code page lacks, glyph forms of control codes, and malformed UTF-8.
  const std::string dropped[] = {
      "€", "\xf0\x9f\x98\x80", "☺", "⌂", "\u0085",
      "\x80", "\xc3", "\xc0\x80", "\xe0\x83\xa9", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xff",
  };
  // The bare \xc3 wants a second byte and gets x, which must be handed on and not lost with it.
  // \xe0\x83\xa9 is é in three bytes instead of two, \xed\xa0\x80 a surrogate and \xf4\x90\x80\x80
  // lies just past U+10FFFF; none may yield a key.
  for (const auto& s : dropped) expect_keys("a" + s + "x", {'a', 'x'}, "dropped");
}

TEST(KeyDecoder, EveryUpperHalfCharacterAsTheSystemConvertsIt) {
  // The target encoding comes first, the source second. iconv supplies the expected table,
  // independent of the decoder's own.
  iconv_t cd = iconv_open("UTF-8", "CP437");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (int b = 0x80; b <= 0xFF; ++b) {
    char in[1] = {static_cast<char>(b)};
    char buf[8];
    char* src = in;
    char* dst = buf;
    // iconv moves both pointers and counts both sizes down, so all four are set anew for each
    // byte.
    std::size_t in_left = 1, out_left = sizeof buf;
    ASSERT_NE(iconv(cd, &src, &in_left, &dst, &out_left), static_cast<std::size_t>(-1)) << b;
    // dst now points just past the last byte written, so buf to dst is the converted character.
    const std::string utf8(buf, dst);
    EXPECT_EQ(show(decode({utf8}, 0)), show({static_cast<KeyCode>(b)})) << show_bytes(utf8);
  }
  iconv_close(cd);
}

// libvterm encodes keys as xterm does; every PC key it can produce must come back.
class VtermKeyboard {
 public:
  // A terminal of 25 rows and 80 columns that is used only for its keyboard side.
  explicit VtermKeyboard(bool application_cursor) : vt_(vterm_new(25, 80)) {
    vterm_set_utf8(vt_, 1);
    // The reset has to come before the mode is set, since it would put the cursor keys back to
    // normal mode.
    vterm_screen_reset(vterm_obtain_screen(vt_), 1);
    // ESC [ ? 1 h, five bytes, is what a program prints to ask for application cursor keys. Up is
    // then sent as ESC O A instead of ESC [ A.
    if (application_cursor) vterm_input_write(vt_, "\x1b[?1h", 5);
  }
  ~VtermKeyboard() { vterm_free(vt_); }
  // libvterm puts the encoded key into its output buffer. Reading it out at once means each call
  // returns the bytes of its own key alone.
  std::string key(VTermKey k, VTermModifier m) {
    vterm_keyboard_key(vt_, k, m);
    return read();
  }
  std::string character(char32_t c, VTermModifier m) {
    vterm_keyboard_unichar(vt_, c, m);
    return read();
  }

 private:
  std::string read() {
    char buf[64];
    // The read fills buf and returns the count before the string constructor runs, so the
    // constructor copies finished data.
    return std::string(buf, vterm_output_read(vt_, buf, sizeof buf));
  }
  VTerm* vt_;
};

TEST(KeyDecoder, KeysAsLibvtermEncodesThem) {
  const VTermModifier shift = VTERM_MOD_SHIFT, ctrl = VTERM_MOD_CTRL, alt = VTERM_MOD_ALT, none = VTERM_MOD_NONE;
  // The key codes expected are the same in both modes; only the bytes libvterm sends differ.
  for (bool application : {false, true}) {
    VtermKeyboard kb(application);
    const std::string label = application ? "libvterm, application cursor keys" : "libvterm";
    for (int n = 1; n <= 12; ++n) {
      const auto fk = static_cast<VTermKey>(VTERM_KEY_FUNCTION(n));
      // The helpers are used for F1-F10. F11 and F12 have constants of their own, here and in the
      // three lines below.
      const KeyCode plain = n <= 10 ? key::F(n) : n == 11 ? key::F11 : key::F12;
      const KeyCode shifted = n <= 10 ? key::ShiftF(n) : n == 11 ? key::ShiftF11 : key::ShiftF12;
      const KeyCode ctrled = n <= 10 ? key::CtrlF(n) : n == 11 ? key::CtrlF11 : key::CtrlF12;
      const KeyCode alted = n <= 10 ? key::AltF(n) : n == 11 ? key::AltF11 : key::AltF12;
      expect_keys(kb.key(fk, none), {plain}, label);
      expect_keys(kb.key(fk, shift), {shifted}, label);
      expect_keys(kb.key(fk, ctrl), {ctrled}, label);
      expect_keys(kb.key(fk, alt), {alted}, label);
    }
    // Up, Down, Ins and Del have the plain key in the Ctrl column too, because the PC codes have
    // no Ctrl form for them here.
    const struct {
      VTermKey key;
      KeyCode plain, with_ctrl;
    } cursor[] = {
        {VTERM_KEY_HOME, key::Home, key::CtrlHome},   {VTERM_KEY_END, key::End, key::CtrlEnd},
        {VTERM_KEY_LEFT, key::Left, key::CtrlLeft},   {VTERM_KEY_RIGHT, key::Right, key::CtrlRight},
        {VTERM_KEY_PAGEUP, key::PgUp, key::CtrlPgUp}, {VTERM_KEY_PAGEDOWN, key::PgDn, key::CtrlPgDn},
        {VTERM_KEY_UP, key::Up, key::Up},             {VTERM_KEY_DOWN, key::Down, key::Down},
        {VTERM_KEY_INS, key::Ins, key::Ins},          {VTERM_KEY_DEL, key::Del, key::Del},
    };
    for (const auto& c : cursor) {
      expect_keys(kb.key(c.key, none), {c.plain}, label);
      expect_keys(kb.key(c.key, shift), {c.plain}, label);
      expect_keys(kb.key(c.key, alt), {c.plain}, label);
      expect_keys(kb.key(c.key, ctrl), {c.with_ctrl}, label);
    }
    expect_keys(kb.key(VTERM_KEY_TAB, none), {key::Tab}, label);
    expect_keys(kb.key(VTERM_KEY_TAB, shift), {key::ShiftTab}, label);
    expect_keys(kb.key(VTERM_KEY_BACKSPACE, none), {key::Backspace}, label);
    expect_keys(kb.key(VTERM_KEY_BACKSPACE, ctrl), {key::Backspace}, label);
    expect_keys(kb.key(VTERM_KEY_ENTER, none), {key::Enter}, label);
    expect_keys(kb.key(VTERM_KEY_ENTER, alt), {key::Enter}, label);
    expect_keys(kb.key(VTERM_KEY_KP_ENTER, none), {key::Enter}, label);
    for (char c = 'a'; c <= 'z'; ++c) {
      expect_keys(kb.character(c, alt), {key::alt_letter(c)}, label);
      // The control code is the letter's place in the alphabet: 'a' gives 1, 'z' gives 26.
      expect_keys(kb.character(c, ctrl), {static_cast<KeyCode>(c - 'a' + 1)}, label);
      // A capital with Ctrl and Shift must give the same code as the small letter with Ctrl. The
      // cast is needed because combining two enumerators yields an integer.
      expect_keys(kb.character(c - 'a' + 'A', static_cast<VTermModifier>(VTERM_MOD_CTRL | VTERM_MOD_SHIFT)),
                  {static_cast<KeyCode>(c - 'a' + 1)}, label);
    }
    // Alt sends ESC before the digit: a function key.
    for (char c = '0'; c <= '9'; ++c) expect_keys(kb.character(c, alt), {key::F(c == '0' ? 10 : c - '0')}, label);
  }
}

// Keeps one decoder through a test while feed and tick each return only the keys of that call. The
// times passed must therefore rise from call to call.
class KeyDecoderTiming : public ::testing::Test {
 protected:
  Keys feed(std::string_view bytes, std::int64_t t) {
    Keys out;
    d.feed(bytes, t, out);
    return out;
  }
  Keys tick(std::int64_t t) {
    Keys out;
    d.tick(t, out);
    return out;
  }
  KeyDecoder d;  // 35 ms
};

TEST_F(KeyDecoderTiming, LoneEscAtItsTimeout) {
  EXPECT_EQ(show(feed("\x1b", 1000)), show({}));
  // The time of the last byte plus 35.
  EXPECT_EQ(d.deadline(), 1035);
  EXPECT_EQ(show(tick(1034)), show({}));
  // The limit is inclusive: at 34 ms the Esc still waits, at 35 ms it is a key. The later tick at
  // 9000 shows it is given only once.
  EXPECT_EQ(show(tick(1035)), show({key::Esc}));
  EXPECT_EQ(d.deadline(), -1);
  EXPECT_EQ(show(tick(9000)), show({}));
}

TEST_F(KeyDecoderTiming, RestOfASequenceJustBeforeAndAtTheTimeout) {
  EXPECT_EQ(show(feed("\x1b", 1000)), show({}));
  EXPECT_EQ(show(feed("[A", 1034)), show({key::Up}));
  EXPECT_EQ(show(feed("\x1b", 2000)), show({}));
  // No tick came in between, so feed itself has to settle the expired Esc before it looks at the
  // new bytes. They then count as ordinary characters.
  EXPECT_EQ(show(feed("[A", 2035)), show({key::Esc, '[', 'A'}));
}

TEST_F(KeyDecoderTiming, AltLetterOrEscThenLetter) {
  EXPECT_EQ(show(feed("\x1bx", 1000)), show({key::alt_letter('x')}));
  feed("\x1b", 2000);
  EXPECT_EQ(show(feed("x", 2034)), show({key::alt_letter('x')}));
  feed("\x1b", 3000);
  EXPECT_EQ(show(feed("x", 3035)), show({key::Esc, 'x'}));
}

TEST_F(KeyDecoderTiming, TimeoutCountsFromTheLastByte) {
  feed("\x1b[1", 1000);
  feed(";5", 1030);
  // Counted from the second feed, 1030 + 35. The H at 1064 is 64 ms after the ESC and still
  // completes the sequence.
  EXPECT_EQ(d.deadline(), 1065);
  EXPECT_EQ(show(tick(1064)), show({}));
  EXPECT_EQ(show(feed("H", 1064)), show({key::CtrlHome}));
}

TEST_F(KeyDecoderTiming, DoubleEsc) {
  EXPECT_EQ(show(feed("\x1b\x1b", 1000)), show({}));
  EXPECT_EQ(show(tick(1035)), show({key::Esc, key::Esc}));
  // Three may still be Alt and a function key typed as Esc and a digit.
  EXPECT_EQ(show(feed("\x1b\x1b\x1b", 2000)), show({}));
  EXPECT_EQ(show(tick(2035)), show({key::Esc, key::Esc, key::Esc}));
  // With two ESC before a letter the first is a key by itself and only the second is Alt. Before a
  // function key sequence, as in the next line, both belong to it.
  EXPECT_EQ(show(feed("\x1b\x1bx", 3000)), show({key::Esc, key::alt_letter('x')}));
  EXPECT_EQ(show(feed("\x1b\x1b[11~", 4000)), show({key::AltF(1)}));
}

TEST_F(KeyDecoderTiming, IntroducerAloneIsAltOfItsCharacter) {
  feed("\x1bO", 1000);
  // ESC O opens a sequence, but when nothing follows it was Alt-O. ESC [ ends as a plain bracket
  // below, as Alt has no code for that character.
  EXPECT_EQ(show(tick(1035)), show({key::alt_letter('o')}));
  feed("\x1b[", 2000);
  EXPECT_EQ(show(tick(2035)), show({'['}));
  feed("\x1b\x1bO", 3000);
  EXPECT_EQ(show(tick(3035)), show({key::Esc, key::alt_letter('o')}));
}

TEST_F(KeyDecoderTiming, IncompleteSequencesAreDroppedAtTheTimeout) {
  // Each of these is more than a bare introducer, so the timeout discards it whole instead of
  // typing out its bytes.
  const std::string incomplete[] = {"\x1b[1;5", "\x1b[[", "\x1bO5", "\x1b[M !", "\x1b]11;rgb", "\x1b\x1b[1", "\xe2\x96"};
  std::int64_t t = 1000;
  for (const auto& s : incomplete) {
    SCOPED_TRACE(show_bytes(s));
    EXPECT_EQ(show(feed(s, t)), show({}));
    EXPECT_EQ(d.deadline(), t + 35);
    EXPECT_EQ(show(tick(t + 35)), show({}));
    EXPECT_EQ(d.deadline(), -1);
    // The A is a telling choice: had ESC [ 1;5 been kept, it would complete the sequence as Up
    // rather than come through as a letter.
    EXPECT_EQ(show(feed("A", t + 36)), show({'A'}));
    t += 1000;
  }
}

TEST_F(KeyDecoderTiming, LineFeedLongAfterCarriageReturnIsAnotherEnter) {
  EXPECT_EQ(show(feed("\r", 1000)), show({key::Enter}));
  EXPECT_EQ(d.deadline(), -1);  // the CR never waits
  // At 35 ms the LF no longer belongs to the CR. In EditingKeys the same pair 10 ms apart makes
  // one Enter.
  EXPECT_EQ(show(feed("\n", 1035)), show({key::Enter}));
}

TEST(KeyDecoder, TimeoutIsTheConstructorsChoice) {
  KeyDecoder d(100);
  Keys out;
  d.feed("\x1b", 0, out);
  d.tick(99, out);
  EXPECT_EQ(show(out), show({}));
  // At 99 ms the ESC is still open, past the default of 35 but inside the 100 chosen here.
  d.feed("[B", 99, out);
  EXPECT_EQ(show(out), show({key::Down}));
  d.feed("\x1b", 200, out);
  d.tick(300, out);
  // Keys are appended to out, never replacing what it holds, so the Down from before still stands
  // first.
  EXPECT_EQ(show(out), show({key::Down, key::Esc}));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Esc and a digit, as a person types it on a keyboard without function
// keys: quick enough, a function key; too slow, Esc and the digit. Two Esc
// before the digit make it Ctrl and the function key, three Alt.
TEST(KeyDecoderEscDigit, WithinTheTimeoutAFunctionKey) {
  // The gaps of 20 and 40 ms lie on either side of the default 35. Of four ESC before a digit,
  // only the last three go with it and the first is an Esc. The row with an empty second piece
  // shows that a feed without bytes also settles a timeout.
  struct Typed {
    std::vector<std::string_view> pieces;
    std::int64_t gap_ms;
    Keys want;
  } cases[] = {
      {{"\x1b", "3"}, 20, {key::F(3)}},
      {{"\x1b", "3"}, 40, {key::Esc, '3'}},
      {{"\x1b\x1b", "7"}, 1, {key::CtrlF(7)}},
      {{"\x1b\x1b", "7"}, 40, {key::Esc, key::Esc, '7'}},
      {{"\x1b\x1b\x1b", "1"}, 1, {key::AltF(1)}},
      {{"\x1b\x1b\x1b\x1b", "2"}, 1, {key::Esc, key::AltF(2)}},
      {{"\x1b\x1b\x1b" "x"}, 0, {key::Esc, key::Esc, key::alt_letter('x')}},
      {{"\x1b\x1b\x1b", ""}, 40, {key::Esc, key::Esc, key::Esc}},
      {{"\x1b\x1b\x1b[A"}, 0, {key::Esc, key::Up}},
      {{"\x1b" "0" "\x1b" "9"}, 0, {key::F(10), key::F(9)}},
  };
  for (const Typed& c : cases) EXPECT_EQ(show(decode(c.pieces, c.gap_ms)), show(c.want));
}

// The terminal database's strings for the function keys come before the
// built-in tables (a VT100's F5 is ESC O t, elsewhere the keypad's 4).
TEST(KeyDecoderExtra, DatabaseStringsComeFirst) {
  KeyDecoder d;
  d.add_sequence("\x1bOt", key::F(5));
  d.add_sequence("\x1b[11~", key::F(1));
  Keys out;
  // ESC O u was not added and still gives the keypad's 5, so added strings do not switch off the
  // built-in table. An extra ESC in front makes Alt of an added key as well: ESC ESC O t is
  // Alt-F5.
  d.feed("\x1bOt\x1bOu\x1b[11~\x1b\x1bOt", 0, out);
  EXPECT_EQ(show(out), show({key::F(5), '5', key::F(1), key::AltF(5)}));
}

}  // namespace
}  // namespace platform
