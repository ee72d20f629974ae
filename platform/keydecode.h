// Turns the bytes a terminal sends into PC key codes (see keycodes.h).
//
// Pure: the host hands over each batch of bytes with its arrival time and asks
// for the next deadline, so a lone Esc is told from the start of a sequence by
// the time since the last byte, never by how the bytes happened to be read.
//
// Understood: xterm, VTE, kitty's legacy encoding, rxvt/urxvt, the Linux
// console, tmux and GNU screen, in normal and application cursor/keypad modes,
// with modifiers in every form these send (CSI 1;5H, CSI 15;2~, SS3 5H, rxvt's
// $ ^ @ endings, ESC before a key for Alt). Input text is UTF-8.
//
// Choices worth knowing:
// - ESC ESC followed by the timeout is two Esc keys, not Alt-Esc: a busy
//   program that reads two quick Esc presses at once must still back out of
//   two screens. ESC ESC followed by a sequence is that key with Alt.
// - An introducer alone (ESC O, ESC [, ESC ]) at the timeout is the Alt
//   key of that character (Alt-O), as nothing else sends it alone.
// - CR LF within the timeout is one Enter (terminals in newline mode, pastes);
//   the CR is reported at once, so no key ever waits for the LF.
// - CSI 23~ and 24~ are F11/F12, except on the Linux console, where they are
//   also what Shift-F1/F2 send; there they are Shift-F1/F2 (the keys the
//   programs use) unless Ctrl or Alt is held. The shift state is not asked:
//   read late by a busy program it could be stale. CSI 25~..34~ are
//   Shift-F3..F10 everywhere (rxvt, Linux).
// - CSI 1;m R is modified F3, never a cursor-position report: the host must
//   not ask for one.
// - Unknown, broken, over-long or timed-out sequences, mouse reports, focus
//   events, paste brackets and terminal replies (DA, OSC) are swallowed.
// - Characters the code page lacks, malformed UTF-8 and NUL are dropped;
//   no key code 0 is ever produced.
// - Esc followed within the timeout by a digit is a function key, Esc 1 to
//   Esc 9 F1 to F9 and Esc 0 F10, for keyboards and terminals without them
//   (and so Alt with a digit, where Alt sends Esc first).
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/keycodes.h"

namespace platform {

// Shift/Ctrl/Alt as the host reads them from the Linux console when bytes arrive.
struct ModifierState {
  bool shift = false, ctrl = false, alt = false;
};

class KeyDecoder {
 public:
  explicit KeyDecoder(int esc_timeout_ms = 35);

  // Bytes that arrived at now_ms (monotonic). Appends every complete key to out,
  // after whatever had timed out before they came (as tick() would).
  // console_mods matter only with set_linux_console(true); a key uses the
  // state given with its first byte.
  void feed(std::string_view bytes, std::int64_t now_ms, std::vector<KeyCode>& out,
            ModifierState console_mods = {});

  // Time passes with no byte: resolves a pending Esc or incomplete sequence
  // once the timeout has passed since the last byte.
  void tick(std::int64_t now_ms, std::vector<KeyCode>& out);

  // When tick() would resolve something, or -1 when nothing is pending.
  std::int64_t deadline() const;

  // The bytes come from the Linux console: apply console_mods to keys whose
  // bytes carry no modifier (Ctrl-Home, Shift-Tab, Ctrl-F1...), and read
  // CSI 23~/24~ as Shift-F1/F2.
  void set_linux_console(bool on) { linux_console_ = on; }

  // A sequence the terminal's database gives for a key (ESC [ or ESC O and
  // the rest): it is that key, before the built-in tables are asked.
  // Up to kMaxExtraKeys of kMaxExtraLength bytes each; others are left out.
  void add_sequence(std::string_view bytes, KeyCode k);
  static constexpr int kMaxExtraKeys = 24;
  static constexpr std::size_t kMaxExtraLength = 15;

 private:
  enum class State : std::uint8_t {
    Ground,
    Esc,        // ESC seen
    EscEsc,     // ESC ESC seen: Alt before a sequence, Ctrl before a digit, or two Esc keys
    EscEscEsc,  // three ESC seen: Alt before a digit, or Esc and the two above
    Sequence,   // CSI or SS3 parameters, up to the final byte
    String,     // an OSC reply, up to BEL or ESC '\'
    StringEsc,  // ESC inside a string
    LinuxFkey,  // the Linux console's ESC [ [ before A-E
    Mouse,      // the three raw bytes of an X10 mouse report
    Utf8,       // continuation bytes of a character
  };
  static constexpr int kMaxParams = 4;    // no key needs more than three
  static constexpr int kMaxLength = 32;   // longer sequences are garbage

  void step(std::uint8_t b, std::int64_t now, std::uint8_t mods, std::vector<KeyCode>& out);
  void plain_byte(std::uint8_t b, bool alt, bool after_cr, std::int64_t now, std::uint8_t mods,
                  std::vector<KeyCode>& out);
  void begin_escape(std::uint8_t mods);
  void begin_sequence(std::uint8_t introducer, bool meta);
  void sequence_byte(std::uint8_t b, std::uint8_t mods, std::vector<KeyCode>& out);
  void finish_sequence(std::uint8_t final, std::vector<KeyCode>& out);
  void csi_final(std::uint8_t final, std::vector<KeyCode>& out);
  void ss3_final(std::uint8_t final, std::vector<KeyCode>& out);
  void emit_named(int base, unsigned mods, std::vector<KeyCode>& out) const;
  void emit_other_key(unsigned code, unsigned modifier_param, std::vector<KeyCode>& out) const;
  void expire(std::vector<KeyCode>& out);

  int timeout_ms_;
  bool linux_console_ = false;
  State state_ = State::Ground;
  std::int64_t last_ms_ = 0;  // arrival of the last byte

  // The key being decoded.
  std::uint8_t start_mods_ = 0;  // console modifiers when its first byte came
  bool meta_ = false;            // an extra ESC before the sequence: Alt
  std::uint8_t introducer_ = 0;  // '[' CSI, 'O' SS3, ']' OSC
  std::uint8_t length_ = 0;      // bytes after the introducer (saturating)
  std::uint8_t private_ = 0;     // '<' '=' '>' '?' right after CSI
  std::uint8_t intermediate_ = 0;
  bool bad_ = false;             // swallow at the final byte
  bool in_subparam_ = false;     // after ':' until the next ';'
  std::uint8_t nparams_ = 0;
  std::array<std::uint16_t, kMaxParams> params_{};
  std::uint8_t mouse_left_ = 0;
  std::uint8_t utf8_left_ = 0;
  char32_t utf8_cp_ = 0;
  char32_t utf8_min_ = 0;

  // Fixed size, as the rest: input can grow no buffer.
  struct ExtraKey {
    std::array<char, kMaxExtraLength> bytes{};
    std::uint8_t size = 0;
    KeyCode key = 0;
  };
  std::array<ExtraKey, kMaxExtraKeys> extra_{};
  std::uint8_t extra_count_ = 0;
  std::array<char, kMaxExtraLength> raw_{};  // the sequence so far, from its ESC
  std::uint8_t raw_size_ = 0;                // beyond kMaxExtraLength: matches nothing

  bool after_cr_ = false;  // the previous byte was a CR, at cr_ms_
  std::int64_t cr_ms_ = 0;
};

}  // namespace platform
