// Choosing the project to print from: the project files of the current drive
// or of a chosen one in a grid of names.
#pragma once
#include <string>
#include <vector>

#include "reportgen/state.h"

namespace reportgen {

inline constexpr int kGridRows = 18;
inline constexpr int kGridColumns = 8;
inline constexpr int kShownNames = kGridRows * kGridColumns;

// The chosen project without extension, the drive in front when one was
// chosen ("B:ALPHA"); empty when the user leaves with F8 or Esc, or when no
// project file is found.
std::string PICK_PROJECT(MileView& mv);

// Where a jump key lands: the next shown name after `from` whose first
// character is the key (upper-cased); `from` when none. Only 0-9, A-Z and a-z jump.
int jump_target(const std::vector<std::string>& names, int shown, int from, int key_char);

}  // namespace reportgen
