// Random bytes at random times into the key decoder.
//
// Input: one set-up byte (bit 0 Linux console, bits 1-3 Shift/Ctrl/Alt, bit 4
// two key strings from a terminal's database), then
// chunks of [control byte][up to 8 bytes]. The control byte gives the time
// since the previous chunk (0-62 ms, so both sides of the timeout), whether
// time passes with a tick() first, and the chunk length (1, 2, 4 or 8).
//
// Checked: no key code 0; never more keys than bytes; the deadline is always
// ahead of the present; decoding does not depend on how the bytes were split
// (a twin decoder gets every byte on its own, at the same times); and after
// its deadline the decoder is back in its initial state.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/keydecode.h"

using platform::KeyCode;
using platform::KeyDecoder;

// Fixed size: the decoder keeps no buffer that input could grow.
static_assert(std::is_trivially_copyable_v<KeyDecoder>);

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool linux_console = data[0] & 1;
  const platform::ModifierState mods{(data[0] & 2) != 0, (data[0] & 4) != 0, (data[0] & 8) != 0};
  KeyDecoder whole, single;
  whole.set_linux_console(linux_console);
  single.set_linux_console(linux_console);
  if (data[0] & 0x10) {  // strings from a terminal's database, as for a VT100
    for (KeyDecoder* d : {&whole, &single}) {
      d->add_sequence("\x1bOt", platform::key::F(5));
      d->add_sequence("\x1b[11~", platform::key::F(1));
    }
  }
  std::vector<KeyCode> a, b;
  std::size_t bytes_in = 0;
  std::int64_t now = 1000;

  std::size_t i = 1;
  while (i < size) {
    const std::uint8_t control = data[i++];
    now += (control & 0x1F) * 2;
    if (control & 0x20) {
      whole.tick(now, a);
      single.tick(now, b);
      check(whole.deadline() == -1 || whole.deadline() > now);
    }
    const std::size_t len = std::min<std::size_t>(std::size_t{1} << (control >> 6), size - i);
    if (len == 0) break;
    const std::string_view chunk(reinterpret_cast<const char*>(data + i), len);
    i += len;
    bytes_in += len;
    whole.feed(chunk, now, a, mods);
    for (std::size_t k = 0; k < len; ++k) single.feed(chunk.substr(k, 1), now, b, mods);
    check(whole.deadline() == -1 || whole.deadline() > now);
    check(whole.deadline() == single.deadline());
    check(a == b);
  }

  if (whole.deadline() != -1) {
    now = whole.deadline();
    whole.tick(now, a);
    check(whole.deadline() == -1);
  }
  check(a.size() <= bytes_in);
  for (KeyCode k : a) check(k != platform::key::None);

  // Back at rest: a plain letter is just that letter.
  const std::size_t before = a.size();
  whole.feed("q", now + 1000, a);
  check(a.size() == before + 1 && a.back() == 'q');
  return 0;
}
