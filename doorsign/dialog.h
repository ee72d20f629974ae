// The questions a sign asks its owner before it is shown.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "doorsign/state.h"

namespace doorsign {

// Asks the sign's questions. True when the owner pressed F1 to show the
// sign, false when Esc left the dialog.
bool SIGN_DIALOG(DoorSign& ds, int sign);

// Whether the sign takes visitor messages with the answers given so far.
bool sign_accepts(const DoorSign& ds, int sign);

// An integer as a free-format reader takes it (optional sign, digits, no
// other characters); nothing when the text is not a number.
std::optional<long> read_integer(std::string_view text);

// A return time as typed, made into the stored form: trimmed, "00" added to
// fewer than three characters, a ":" put before the last two when it has
// none, and right-aligned with one blank when shorter than five.
std::string normalise_return_time(std::string typed);

// The block character for a typed answer, or nothing when the answer is
// refused; `replacement` then holds what the field is set to.
std::optional<int> block_char_answer(int sign, std::string_view typed, int& replacement);

}  // namespace doorsign
