/*
 * Trims fixed-width text and shows two prompts that wait for a key. The prompts draw straight on
 * the Console they are given and block in WAIT_KEY; what was under them is not saved, so the
 * caller has to redraw it.
 */
#include "console/common.h"

namespace console {

namespace {
std::string strip(std::string s, char c) {
  const size_t first = s.find_first_not_of(c);
  if (first == std::string::npos) return {};
  const size_t last = s.find_last_not_of(c);
  return s.substr(first, last - first + 1);
}
}  // namespace

std::string TRIM(std::string s) { return strip(strip(std::move(s), ' '), '\0'); }

std::string RTRIM(std::string s) {
  // For an empty or all-blank string the search gives npos, and npos + 1 wraps to 0, so the whole
  // string is erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string UPCASE(std::string s) {
  for (auto& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

KeyCode PRESS_ANY_KEY(Console& con, int row, int col, Attr attr) {
  // WRITE_AT leaves attributes alone, so the 15 cells of the prompt are coloured separately.
  con.SET_ATTR(attr, row, col, row, col + 14);
  con.WRITE_AT(row, col, "Press any key: ");
  return con.WAIT_KEY();
}

void SHOW_WRITE_ERROR(Console& con, std::string_view name, int dos_error) {
  con.CLEAR_WINDOW(0x70, 12, 5, 16, 32);
  con.DRAW_BOX(12, 5, 16, 32, 1);
  con.WRITE_AT(13, 7, dos_error == platform::dos_error::kLinkRefused    ? "LINK NOT FOLLOWED"
                      : dos_error == platform::dos_error::kReservedName ? "REFUSED: A KEPT FILE"
                      : dos_error == platform::dos_error::kChangedMeanwhile ? "CHANGED BY ANOTHER USER"
                                                                        : "I/O ERROR WHILE WRITING");
  con.WRITE_AT(14, 7, std::string(name) + ".  ABORTED.");
  con.WRITE_AT(15, 7, "Press any key: ");
  con.WAIT_KEY();
}

}  // namespace console
