/*
 * Turns a report definition into the text of its file and back, and decides which names and
 * entries are acceptable. Loading runs from read_definition through definition_from_lines, which
 * fills a local definition and hands it over once its entries have passed; saving passes the
 * result of definition_text to an atomic write. The date check is shared with the definition
 * screen, so both hold dates to the same rule.
 */
#include "reportgen/definition.h"

#include <cctype>

#include "console/common.h"
#include "dates/mldate.h"
#include "platform/devices.h"
#include "tracker/data/projtext.h"

namespace reportgen {

namespace {

// The cast keeps bytes from 0x80 up, which are negative where char is signed, from counting as
// control characters.
bool has_control(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < ' ') return true;
  return false;
}

bool two_digits(std::string_view s) {
  return s.size() == 2 && std::isdigit(static_cast<unsigned char>(s[0])) &&
         std::isdigit(static_cast<unsigned char>(s[1]));
}

}  // namespace

bool valid_position(std::string_view text) {
  return text.empty() || (text.size() == 1 && text[0] >= '1' && text[0] <= '7');
}

bool check_criterion_date(std::string& text, char date_format) {
  std::string checked = text;
  // CHK_DATE works on a copy, so a refused date leaves the caller's text alone. The length must be
  // 8 before the cuts at 0, 3 and 6: 01/02/99 gives 01, 02 and 99.
  if (!dates::CHK_DATE(checked, date_format) || checked.size() != 8) return false;
  // Two digits in every part: the every-year mark, other two-character years
  // and parts with a blank have no place in a range.
  const std::string_view c(checked);
  if (!two_digits(c.substr(0, 2)) || !two_digits(c.substr(3, 2)) || !two_digits(c.substr(6, 2))) return false;
  text = checked;
  return true;
}

std::string definition_text(const REPORT_DEFINITION& def) {
  std::vector<std::string> lines(def.positions.begin(), def.positions.end());
  lines.insert(lines.end(), def.criteria.begin(), def.criteria.end());
  lines.push_back(def.title);
  return platform::dos_text(lines);
}

bool definition_from_lines(const std::vector<std::string>& lines, char date_format, REPORT_DEFINITION& out) {
  // No entry typed on the screen holds a control character (NUL included).
  bool clean = true;
  auto entry = [&](int i, std::size_t capacity) {
    const std::size_t n = static_cast<std::size_t>(i);
    if (n >= lines.size()) return std::string();
    // The cut comes before the trim: a line of eight blanks and then a 3 yields an empty position.
    // Control characters are looked for before trimming, in the part that is kept.
    const std::string raw = lines[n].substr(0, capacity);
    if (has_control(raw)) clean = false;
    return console::TRIM(raw);
  };
  REPORT_DEFINITION def;
  for (int i = 0; i < kFields; ++i) {
    def.positions[static_cast<std::size_t>(i)] = entry(i, kEntryCapacity);
    if (!valid_position(def.positions[static_cast<std::size_t>(i)])) return false;
  }
  for (int i = 0; i < kCriteria; ++i) {
    std::string& c = def.criteria[static_cast<std::size_t>(i)];
    c = entry(kFields + i, kEntryCapacity);
    // An entry too long for its cell is refused, not cut: ABCD as the three-wide responsibility
    // fails the whole file.
    if (c.size() > kCriterionWidths[static_cast<std::size_t>(i)]) return false;
    if (i >= criterion::START_FROM && !c.empty() && !check_criterion_date(c, date_format)) return false;
  }
  def.title = entry(kFields + kCriteria, kTitleWidth);
  if (!clean) return false;
  out = def;
  return true;
}

std::string definition_file_name(std::string_view typed) {
  const std::string name = console::TRIM(std::string(typed));
  constexpr std::string_view refused = ".*?\"<>|/\\:;,=+[] ";
  // The blank in the refused set catches inner blanks, since outer ones are trimmed: " JUNE "
  // becomes JUNE.DEF, while MY JOB is turned down.
  if (name.empty() || name.size() > kNameWidth || name.find_first_of(refused) != std::string::npos ||
      has_control(name))
    return {};
  std::string file = name + ".DEF";
  if (platform::is_reserved_output_name(file, "DEF")) return {};
  return file;
}

Retrieved read_definition(const platform::DosFs& fs, std::string_view file_name, char date_format,
                          REPORT_DEFINITION& def, int* cause) {
  std::string bytes;
  const int err = fs.read_file(file_name, bytes);
  // The cause is set before the first return, so kBadFile with a cause of kOk means the file was
  // read but its contents were refused.
  if (cause) *cause = err;
  // A file cut short by a read error is not the definition that was saved.
  if (err == platform::dos_error::kReadFault) return Retrieved::kBadFile;
  if (err != platform::dos_error::kOk) return Retrieved::kNotFound;
  fs.depend_on("definition", file_name);
  return definition_from_lines(tracker::split_project_lines(bytes), date_format, def) ? Retrieved::kLoaded
                                                                                       : Retrieved::kBadFile;
}

int write_definition(const platform::DosFs& fs, std::string_view file_name, const REPORT_DEFINITION& def) {
  return fs.write_output_atomic(file_name, definition_text(def), "DEF");
}

}  // namespace reportgen
