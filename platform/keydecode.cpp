#include "platform/keydecode.h"

#include <algorithm>

#include "platform/cp437.h"

namespace platform {
namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kBel = 0x07;

// Modifier bits, in the order of xterm's modifier parameter minus one.
constexpr unsigned kShift = 1, kAlt = 2, kCtrl = 4;

// Keys before their modifiers are applied.
enum Base : int {
  kUp = 1, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kTab, kBackTab,
  kF1 = 32,  // kF1 + n - 1 is Fn, up to F12
};

std::uint8_t mod_bits(ModifierState m) {
  return static_cast<std::uint8_t>((m.shift ? kShift : 0) | (m.alt ? kAlt : 0) | (m.ctrl ? kCtrl : 0));
}

// xterm's parameter is 1 + (Shift 1 | Alt 2 | Ctrl 4 | Meta 8); Meta counts as Alt.
unsigned from_param(unsigned m) {
  if (m <= 1) return 0;
  const unsigned v = m - 1;
  return (v & (kShift | kAlt | kCtrl)) | ((v & 8) ? kAlt : 0);
}

// The PC has few modified keys; the BIOS gives Alt precedence over Ctrl over
// Shift, and a modifier it has no code for leaves the key as it is.
KeyCode compose(int base, unsigned mods) {
  const bool shift = mods & kShift, alt = mods & kAlt, ctrl = mods & kCtrl;
  if (base >= kF1) {
    const int n = base - kF1 + 1;
    if (n <= 10) return alt ? key::AltF(n) : ctrl ? key::CtrlF(n) : shift ? key::ShiftF(n) : key::F(n);
    if (n == 11) return alt ? key::AltF11 : ctrl ? key::CtrlF11 : shift ? key::ShiftF11 : key::F11;
    return alt ? key::AltF12 : ctrl ? key::CtrlF12 : shift ? key::ShiftF12 : key::F12;
  }
  switch (base) {
    case kUp: return key::Up;
    case kDown: return key::Down;
    case kLeft: return ctrl ? key::CtrlLeft : key::Left;
    case kRight: return ctrl ? key::CtrlRight : key::Right;
    case kHome: return ctrl ? key::CtrlHome : key::Home;
    case kEnd: return ctrl ? key::CtrlEnd : key::End;
    case kPgUp: return ctrl ? key::CtrlPgUp : key::PgUp;
    case kPgDn: return ctrl ? key::CtrlPgDn : key::PgDn;
    case kIns: return key::Ins;
    case kDel: return key::Del;
    case kTab: return shift ? key::ShiftTab : key::Tab;
    default: return key::ShiftTab;  // kBackTab
  }
}

// The function key a digit stands for after ESC: 1-9 are F1-F9, 0 is F10.
int function_of_digit(std::uint8_t b) { return b == '0' ? 10 : b - '0'; }

// ESC before a character: the PC's Alt code for letters and digits, the
// character itself for the rest.
KeyCode alt_char(std::uint8_t b) {
  if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) return key::alt_letter(static_cast<char>(b));
  if (b >= '0' && b <= '9') return key::alt_digit(static_cast<char>(b));
  return b;
}

// Keys with a letter final in CSI and SS3 (cursor keys, Home/End, F1-F4).
int letter_key(std::uint8_t f) {
  switch (f) {
    case 'A': return kUp;
    case 'B': return kDown;
    case 'C': return kRight;
    case 'D': return kLeft;
    case 'H': return kHome;
    case 'F': return kEnd;
    case 'P': case 'Q': case 'R': case 'S': return kF1 + (f - 'P');
    default: return 0;
  }
}

// rxvt's modified arrows end in a-d.
int lower_arrow(std::uint8_t f) { return f >= 'a' && f <= 'd' ? letter_key(static_cast<std::uint8_t>(f - 0x20)) : 0; }

struct Numbered {
  int base;
  unsigned mods;
};

// CSI n ~: the VT220 key numbers, with the shifted function keys of rxvt and
// the Linux console (F13-F20 there are Shift-F3..F10).
Numbered tilde_key(unsigned n, bool console_shifted) {
  switch (n) {
    case 1: case 7: return {kHome, 0};
    case 2: return {kIns, 0};
    case 3: return {kDel, 0};
    case 4: case 8: return {kEnd, 0};
    case 5: return {kPgUp, 0};
    case 6: return {kPgDn, 0};
    case 11: case 12: case 13: case 14: case 15: return {kF1 + int(n - 11), 0};
    case 17: case 18: case 19: case 20: case 21: return {kF1 + 5 + int(n - 17), 0};
    case 23: case 24:
      return console_shifted ? Numbered{kF1 + int(n - 23), kShift} : Numbered{kF1 + 10 + int(n - 23), 0};
    case 25: case 26: return {kF1 + 2 + int(n - 25), kShift};
    case 28: case 29: return {kF1 + 4 + int(n - 28), kShift};
    case 31: case 32: case 33: case 34: return {kF1 + 6 + int(n - 31), kShift};
    default: return {0, 0};  // includes the paste brackets 200 and 201
  }
}

// A typed character as UTF-8 decoded it: its code page byte, or 0 to drop it.
// Only the upper half comes from here; a Unicode form of a control code (the
// smiley for 1) must not turn into a key.
KeyCode from_unicode(char32_t cp) {
  const int c = unicode_to_cp437(cp);
  return c >= 0x80 && c <= 0xFF ? static_cast<KeyCode>(c) : key::None;
}

// CSI, SS3 and OSC; OSC only as a terminal's reply, swallowed whole.
bool is_introducer(std::uint8_t b) { return b == '[' || b == 'O' || b == ']'; }

}  // namespace

KeyDecoder::KeyDecoder(int esc_timeout_ms) : timeout_ms_(std::max(1, esc_timeout_ms)) {}

void KeyDecoder::feed(std::string_view bytes, std::int64_t now_ms, std::vector<KeyCode>& out,
                      ModifierState console_mods) {
  tick(now_ms, out);
  if (bytes.empty()) return;
  last_ms_ = now_ms;
  const std::uint8_t mods = mod_bits(console_mods);
  for (char c : bytes) step(static_cast<std::uint8_t>(c), now_ms, mods, out);
}

void KeyDecoder::tick(std::int64_t now_ms, std::vector<KeyCode>& out) {
  if (state_ != State::Ground && now_ms - last_ms_ >= timeout_ms_) expire(out);
}

std::int64_t KeyDecoder::deadline() const {
  return state_ == State::Ground ? -1 : last_ms_ + timeout_ms_;
}

void KeyDecoder::expire(std::vector<KeyCode>& out) {
  switch (state_) {
    case State::Esc:
      out.push_back(key::Esc);
      break;
    case State::EscEsc:
      out.push_back(key::Esc);
      out.push_back(key::Esc);
      break;
    case State::EscEscEsc:
      for (int i = 0; i < 3; ++i) out.push_back(key::Esc);
      break;
    case State::Sequence:
    case State::String:
      // An introducer with nothing after it was typed as Alt + that character.
      if (length_ == 0) {
        if (meta_) out.push_back(key::Esc);
        out.push_back(alt_char(introducer_));
      }
      break;
    default:  // an incomplete sequence or character is dropped
      break;
  }
  state_ = State::Ground;
}

void KeyDecoder::begin_escape(std::uint8_t mods) {
  state_ = State::Esc;
  start_mods_ = mods;
  meta_ = false;
}

void KeyDecoder::add_sequence(std::string_view bytes, KeyCode k) {
  if (bytes.size() < 3 || bytes.size() > kMaxExtraLength || extra_count_ == kMaxExtraKeys) return;
  if (bytes[0] != '\x1b' || (bytes[1] != '[' && bytes[1] != 'O')) return;
  ExtraKey& e = extra_[extra_count_++];
  std::copy(bytes.begin(), bytes.end(), e.bytes.begin());
  e.size = static_cast<std::uint8_t>(bytes.size());
  e.key = k;
}

void KeyDecoder::begin_sequence(std::uint8_t introducer, bool meta) {
  raw_[0] = '\x1b';
  raw_[1] = static_cast<char>(introducer);
  raw_size_ = 2;
  state_ = (introducer == '[' || introducer == 'O') ? State::Sequence : State::String;
  introducer_ = introducer;
  meta_ = meta;
  length_ = 0;
  private_ = 0;
  intermediate_ = 0;
  bad_ = false;
  in_subparam_ = false;
  nparams_ = 0;
  params_.fill(0);
}

void KeyDecoder::step(std::uint8_t b, std::int64_t now, std::uint8_t mods, std::vector<KeyCode>& out) {
  const bool after_cr = after_cr_;
  after_cr_ = false;
  switch (state_) {
    case State::Ground:
      if (b == kEsc) {
        begin_escape(mods);
      } else {
        plain_byte(b, false, after_cr, now, mods, out);
      }
      return;
    case State::Esc:
      if (b == kEsc) {
        state_ = State::EscEsc;
      } else if (is_introducer(b)) {
        begin_sequence(b, false);
      } else {
        state_ = State::Ground;
        plain_byte(b, true, after_cr, now, start_mods_, out);
      }
      return;
    case State::EscEsc:
      if (is_introducer(b)) {
        begin_sequence(b, true);
        return;
      }
      if (b >= '0' && b <= '9') {  // Esc Esc 1 .. Esc Esc 0: Ctrl-F1 .. Ctrl-F10
        state_ = State::Ground;
        out.push_back(key::CtrlF(function_of_digit(b)));
        return;
      }
      if (b == kEsc) {
        state_ = State::EscEscEsc;
        return;
      }
      // The first ESC was a key of its own; the second may still prefix one.
      out.push_back(key::Esc);
      state_ = State::Esc;
      step(b, now, mods, out);
      return;
    case State::EscEscEsc:
      if (b >= '0' && b <= '9') {  // three Esc and a digit: Alt-F1 .. Alt-F10
        state_ = State::Ground;
        out.push_back(key::AltF(function_of_digit(b)));
        return;
      }
      // The first ESC was a key of its own; the other two go on as ESC ESC.
      out.push_back(key::Esc);
      state_ = State::EscEsc;
      step(b, now, mods, out);
      return;
    case State::Sequence:
      sequence_byte(b, mods, out);
      return;
    case State::String:
      if (length_ < 255) ++length_;
      if (b == kBel) state_ = State::Ground;
      if (b == kEsc) state_ = State::StringEsc;
      return;
    case State::StringEsc:
      state_ = State::Ground;
      if (b != '\\') {  // an unterminated string; the ESC starts something new
        begin_escape(mods);
        step(b, now, mods, out);
      }
      return;
    case State::LinuxFkey:
      state_ = State::Ground;
      if (b == kEsc) {
        begin_escape(mods);
      } else if (b >= 'A' && b <= 'E') {
        emit_named(kF1 + (b - 'A'), 0, out);
      }
      return;
    case State::Mouse:
      if (--mouse_left_ == 0) state_ = State::Ground;
      return;
    case State::Utf8:
      if ((b & 0xC0) != 0x80) {  // malformed: drop what came so far
        state_ = State::Ground;
        step(b, now, mods, out);
        return;
      }
      utf8_cp_ = (utf8_cp_ << 6) | (b & 0x3F);
      if (--utf8_left_ > 0) return;
      state_ = State::Ground;
      if (utf8_cp_ >= utf8_min_ && utf8_cp_ <= 0x10FFFF && !(utf8_cp_ >= 0xD800 && utf8_cp_ <= 0xDFFF)) {
        if (KeyCode k = from_unicode(utf8_cp_)) out.push_back(k);
      }
      return;
  }
}

void KeyDecoder::plain_byte(std::uint8_t b, bool alt, bool after_cr, std::int64_t now, std::uint8_t mods,
                            std::vector<KeyCode>& out) {
  if (b >= 0x80) {
    // A lead byte starts a character (Alt does not change it); anything else is malformed.
    if (b >= 0xC2 && b <= 0xDF) {
      utf8_left_ = 1, utf8_cp_ = b & 0x1F, utf8_min_ = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      utf8_left_ = 2, utf8_cp_ = b & 0x0F, utf8_min_ = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      utf8_left_ = 3, utf8_cp_ = b & 0x07, utf8_min_ = 0x10000;
    } else {
      return;
    }
    state_ = State::Utf8;
    return;
  }
  switch (b) {
    case 0:  // Ctrl-Space / Ctrl-@: no key code to give
      return;
    case 8:
    case 0x7F:
      out.push_back(key::Backspace);
      return;
    case '\r':
      out.push_back(key::Enter);
      after_cr_ = true;
      cr_ms_ = now;
      return;
    case '\n':
      if (!(after_cr && now - cr_ms_ < timeout_ms_)) out.push_back(key::Enter);
      return;
    case '\t':
      // ESC Tab is the Linux console's Shift-Tab; there plain Tab needs the shift state.
      out.push_back(alt || (linux_console_ && (mods & kShift)) ? key::ShiftTab : key::Tab);
      return;
    default:
      if (alt && b >= '0' && b <= '9') {  // Esc 1 .. Esc 0: F1 .. F10
        out.push_back(key::F(function_of_digit(b)));
        return;
      }
      out.push_back(alt ? alt_char(b) : KeyCode{b});
      return;
  }
}

void KeyDecoder::sequence_byte(std::uint8_t b, std::uint8_t mods, std::vector<KeyCode>& out) {
  if (b == kEsc) {  // a new key interrupts a broken one
    begin_escape(mods);
    return;
  }
  if (raw_size_ < kMaxExtraLength) raw_[raw_size_] = static_cast<char>(b);
  if (raw_size_ <= kMaxExtraLength) ++raw_size_;
  if (b >= 0x40 && b <= 0x7E) {
    finish_sequence(b, out);
    return;
  }
  if (length_ < 255) ++length_;
  if (length_ > kMaxLength) bad_ = true;
  if (b >= '0' && b <= '9') {
    if (intermediate_) bad_ = true;
    if (nparams_ == 0) nparams_ = 1;
    if (!in_subparam_) {
      auto& p = params_[nparams_ - 1];
      p = static_cast<std::uint16_t>(std::min(p * 10 + (b - '0'), 9999));
    }
  } else if (b == ';') {
    if (intermediate_) bad_ = true;
    if (nparams_ == 0) nparams_ = 1;
    if (nparams_ < kMaxParams) {
      ++nparams_;
    } else {
      bad_ = true;
    }
    in_subparam_ = false;
  } else if (b == ':') {  // sub-parameters carry nothing a key needs
    if (nparams_ == 0) nparams_ = 1;
    in_subparam_ = true;
  } else if (b >= 0x3C && b <= 0x3F) {
    if (length_ == 1 && introducer_ == '[') {
      private_ = b;
    } else {
      bad_ = true;
    }
  } else if (b >= 0x20 && b <= 0x2F) {
    // rxvt ends Shift-modified keys with '$' (CSI 2 3 $); elsewhere '$' is an
    // intermediate byte, as in the mode report CSI 2004 ; 1 $ y.
    if (b == '$' && introducer_ == '[' && nparams_ == 1 && !private_ && !intermediate_ && !bad_) {
      finish_sequence(b, out);
      return;
    }
    intermediate_ = b;
  } else {  // control characters, DEL, bytes of 0x80 and above
    bad_ = true;
  }
}

void KeyDecoder::finish_sequence(std::uint8_t final, std::vector<KeyCode>& out) {
  state_ = State::Ground;
  if (bad_ || intermediate_) return;
  const std::string_view raw(raw_.data(), raw_size_ <= kMaxExtraLength ? raw_size_ : 0);
  for (int i = 0; i < extra_count_; ++i) {
    const ExtraKey& e = extra_[i];
    if (std::string_view(e.bytes.data(), e.size) != raw) continue;
    const KeyCode k = e.key;
    out.push_back(meta_ && k >= key::F(1) && k <= key::F(10) ? key::AltF(k / 256 - 0x3A) : k);
    return;
  }
  if (introducer_ == '[') {
    csi_final(final, out);
  } else {
    ss3_final(final, out);
  }
}

void KeyDecoder::csi_final(std::uint8_t f, std::vector<KeyCode>& out) {
  const unsigned p0 = params_[0], p1 = params_[1];
  const int letter = letter_key(f);
  if (private_ && !(private_ == '>' && letter)) return;  // mouse, device replies

  if (letter) {
    // CSI 1 ; m X, or the older CSI m X; CSI 1 ; m R is F3, not a cursor report.
    if (nparams_ > 2 || (nparams_ == 2 && p0 > 1)) return;
    emit_named(letter, from_param(nparams_ == 2 ? p1 : p0), out);
    return;
  }
  switch (f) {
    case '[':
      if (nparams_ == 0) state_ = State::LinuxFkey;
      return;
    case 'M':  // X10 mouse: three raw bytes follow; with parameters, urxvt's form
      if (nparams_ == 0) {
        state_ = State::Mouse;
        mouse_left_ = 3;
      }
      return;
    case 'Z':
      emit_named(kBackTab, 0, out);
      return;
    case 'a': case 'b': case 'c': case 'd':  // rxvt: Shift + arrow
      if (nparams_ == 0) emit_named(lower_arrow(f), kShift, out);
      return;
    case 'u':  // CSI code ; m u
      if (nparams_ == 1 || nparams_ == 2) emit_other_key(p0, p1, out);
      return;
    case '~': case '$': case '^': case '@': {
      if (nparams_ == 0) return;
      if (f == '~' && p0 == 27 && nparams_ == 3) {  // xterm's modifyOtherKeys: CSI 27 ; m ; code ~
        emit_other_key(params_[2], p1, out);
        return;
      }
      unsigned mods = 0;
      if (f == '~') {
        if (nparams_ > 2) return;
        mods = from_param(p1);
      } else {
        if (nparams_ != 1) return;
        mods = f == '$' ? kShift : f == '^' ? kCtrl : kCtrl | kShift;
      }
      // Ctrl and Alt never come with the console's Shift-F1/F2: with them
      // these are its F11/F12.
      const bool console_shifted = linux_console_ && !(start_mods_ & (kCtrl | kAlt));
      const Numbered k = tilde_key(p0, console_shifted);
      if (k.base) emit_named(k.base, mods | k.mods, out);
      return;
    }
    default:  // focus events (I, O), keypad centre (E, G), anything unknown
      return;
  }
}

void KeyDecoder::ss3_final(std::uint8_t f, std::vector<KeyCode>& out) {
  // The old modified forms put the modifier alone (SS3 5 H) or after a 1.
  if (nparams_ > 2 || (nparams_ == 2 && params_[0] > 1)) return;
  const unsigned mods = from_param(nparams_ == 2 ? params_[1] : params_[0]);
  if (int letter = letter_key(f)) {
    emit_named(letter, mods, out);
    return;
  }
  static constexpr std::string_view kKeypad = "*+,-./0123456789";  // SS3 j .. SS3 y
  if (f >= 'j' && f <= 'y') {
    out.push_back(static_cast<KeyCode>(kKeypad[f - 'j']));
  } else if (f >= 'a' && f <= 'd') {  // rxvt: Ctrl + arrow
    if (nparams_ == 0) emit_named(lower_arrow(f), kCtrl, out);
  } else if (f == 'M') {
    out.push_back(key::Enter);
  } else if (f == 'I') {
    emit_named(kTab, mods, out);
  } else if (f == 'X') {
    out.push_back('=');
  }
}

void KeyDecoder::emit_named(int base, unsigned mods, std::vector<KeyCode>& out) const {
  if (meta_) mods |= kAlt;
  if (linux_console_) mods |= start_mods_;
  out.push_back(compose(base, mods));
}

// A character key with modifiers spelt out (modifyOtherKeys, CSI u).
void KeyDecoder::emit_other_key(unsigned code, unsigned modifier_param, std::vector<KeyCode>& out) const {
  unsigned mods = from_param(modifier_param);
  if (meta_) mods |= kAlt;
  KeyCode k = key::None;
  if (code == '\t') {
    k = (mods & kShift) ? key::ShiftTab : key::Tab;
  } else if (code == '\r' || code == '\n') {
    k = key::Enter;
  } else if (code == 8 || code == 0x7F) {
    k = key::Backspace;
  } else if (code < 0x20) {
    k = static_cast<KeyCode>(code);
  } else if (code < 0x80) {
    const bool letter = (code | 0x20) >= 'a' && (code | 0x20) <= 'z';
    if (mods & kAlt) {
      k = alt_char(static_cast<std::uint8_t>(code));
    } else if (mods & kCtrl) {
      // The control codes a PC keyboard makes; Ctrl with any other key gives nothing.
      static constexpr std::string_view kCtrlPunct = "[\\]^_";
      if (letter) {
        k = static_cast<KeyCode>(code & 0x1F);
      } else if (kCtrlPunct.find(static_cast<char>(code)) != std::string_view::npos) {
        k = static_cast<KeyCode>(code - 0x40);
      }
    } else if (letter && (mods & kShift)) {
      k = static_cast<KeyCode>(code & ~0x20u);
    } else {
      k = static_cast<KeyCode>(code);
    }
  } else {
    k = from_unicode(static_cast<char32_t>(code));
  }
  if (k != key::None) out.push_back(k);
}

}  // namespace platform
