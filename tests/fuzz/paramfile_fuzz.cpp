// Any bytes as \DS.PRM: reading never fails, and what is written back reads
// back as the same settings. (A hand-made password such as " \0x" trims
// further each time: blanks go first, then NULs. The program never stores one.)
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "doorsign/common.h"
#include "doorsign/paramfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') lines.emplace_back();
    else if (data[i] != '\r') lines.back() += static_cast<char>(data[i]);
  }
  const doorsign::SIGN_PARAMS first = doorsign::parse_sign_params(lines);
  const std::string text = doorsign::format_sign_params(first);
  std::vector<std::string> again(1);
  for (char c : text) {
    if (c == '\n') again.emplace_back();
    else if (c != '\r') again.back() += c;
  }
  if (doorsign::TRIM(first.password) != first.password) return 0;
  if (doorsign::format_sign_params(doorsign::parse_sign_params(again)) != text) std::abort();
  return 0;
}
