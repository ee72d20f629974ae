#include "doorsign/paramfile.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "doorsign/common.h"

namespace doorsign {

namespace {

constexpr const char* kComment = "THIS IS THE PARAMETER FILE FOR DOORSIGN";

bool only_blanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return *p == '\0';
}

// A real in free format: leading blanks, then a plain decimal or exponent form.
std::optional<float> read_real(const std::string& text) {
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  const char* q = p;
  if (*q == '+' || *q == '-') ++q;
  // strtof would also take words such as inf and nan, so a digit, or a point followed by one, must
  // come first.
  if (!std::isdigit(static_cast<unsigned char>(*q)) && !(*q == '.' && std::isdigit(static_cast<unsigned char>(q[1]))))
    return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const float v = std::strtof(p, &end);
  // Text after the number refuses the whole line: "1.5 x" gives nothing, while "1.5" with trailing
  // blanks gives 1.5.
  if (end == p || errno == ERANGE || !std::isfinite(v) || !only_blanks(end)) return std::nullopt;
  return v;
}

// A signed 16-bit integer in free format.
std::optional<std::int16_t> read_int16(const std::string& text) {
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  const char* q = p;
  if (*q == '+' || *q == '-') ++q;
  if (!std::isdigit(static_cast<unsigned char>(*q))) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(p, &end, 10);
  // The range is checked while the value is still a long; 40000 is refused here, where the cast
  // below would change it.
  if (errno == ERANGE || v < -32768 || v > 32767 || !only_blanks(end)) return std::nullopt;
  return static_cast<std::int16_t>(v);
}

// The shortest decimal text that reads back as the same value.
std::string format_real(float v) {
  char buf[32];
  // Nine significant digits are enough for any finite float. 0.25 fails at one digit, as "0.2",
  // and stops at two.
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
}

// Signs whose line holds an accept flag before the block character.
bool has_accept_flag(int sign) { return sign != kWaitHere && sign != kDoNotUse; }

}  // namespace

SIGN_PARAMS parse_sign_params(const std::vector<std::string>& lines) {
  SIGN_PARAMS p;
  // Counts lines from 1 and gives a null pointer past the end, so a shorter file is accepted.
  auto line = [&](size_t n) -> const std::string* { return n <= lines.size() ? &lines[n - 1] : nullptr; };
  if (const auto* l = line(2)) p.printer_port = l->substr(0, 4);
  // Typed passwords are kept in upper case and compared so; one written in
  // lower case into the file must end a sign too.
  if (const auto* l = line(3)) p.password = UPCASE(TRIM(l->substr(0, 9)));
  if (const auto* l = line(4))
    if (auto v = read_real(*l)) p.speed_offset = clamp_speed_offset(*v);
  for (int sign = 1; sign <= kSignCount; ++sign) {
    const auto* l = line(static_cast<size_t>(4 + sign));
    if (!l || l->empty()) continue;
    const size_t i = static_cast<size_t>(sign - 1);
    std::string number = *l;
    // A line such as Y219 splits into the flag Y and the number 219. The flag is kept even if the
    // number cannot be read. The empty-line test above makes taking the first character valid.
    if (has_accept_flag(sign)) {
      p.accept[i] = (*l)[0];
      number = l->substr(1);
    }
    if (auto v = read_int16(number)) p.block_char[i] = *v;
  }
  if (const auto* l = line(14)) p.lunch_place = l->substr(0, 20);
  return p;
}

std::string format_sign_params(const SIGN_PARAMS& p) {
  std::vector<std::string> lines{kComment, fixed_width(p.printer_port, 4), fixed_width(p.password, 9),
                                 format_real(p.speed_offset)};
  for (int sign = 1; sign <= kSignCount; ++sign) {
    const size_t i = static_cast<size_t>(sign - 1);
    std::string l = has_accept_flag(sign) ? std::string(1, p.accept[i]) : std::string();
    lines.push_back(l + std::to_string(p.block_char[i]));
  }
  lines.push_back(fixed_width(p.lunch_place, 20));
  return platform::dos_text(lines);
}

bool read_sign_params(const platform::DosFs& fs, SIGN_PARAMS& params, bool* unreadable) {
  std::vector<std::string> lines;
  fs.depend_on("settings", kParamFileName);
  // Read at the start: leftovers of writes whose writer is gone, beside the settings and here.
  fs.remove_stale_temporaries("\\*");
  fs.remove_stale_temporaries("*");
  const int err = fs.read_text_lines(kParamFileName, lines);
  if (unreadable) {
    namespace e = platform::dos_error;
    *unreadable = err != e::kOk && err != e::kFileNotFound && err != e::kPathNotFound && err != e::kInvalidDrive;
  }
  if (err != 0) {
    params = SIGN_PARAMS{};
    return false;
  }
  params = parse_sign_params(lines);
  return true;
}

int write_sign_params(const platform::DosFs& fs, const SIGN_PARAMS& params) {
  return fs.write_file_atomic(kParamFileName, format_sign_params(params), 0600, true);
}

}  // namespace doorsign
