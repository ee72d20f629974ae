// The report definition: which task fields a report prints and in which
// order, which tasks it selects, its title; and its file NAME.DEF, fourteen
// lines of the entries as they stand.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dosfs.h"

namespace reportgen {

inline constexpr int kFields = 7;
inline constexpr int kCriteria = 6;
inline constexpr int kDefinitionLines = kFields + kCriteria + 1;
inline constexpr std::size_t kEntryCapacity = 8;   // what a line gives a position or criterion
inline constexpr std::size_t kTitleWidth = 60;
inline constexpr std::size_t kNameWidth = 10;      // the typed name, before ".DEF"

// Field numbers in the screen's order.
namespace field {
inline constexpr int RESPONSIBILITY = 1;
inline constexpr int PRIORITY = 2;
inline constexpr int DESCRIPTION = 3;
inline constexpr int SCHEDULED_START = 4;
inline constexpr int SCHEDULED_END = 5;
inline constexpr int ACTUAL_START = 6;
inline constexpr int ACTUAL_END = 7;
}  // namespace field

// Criteria by index.
namespace criterion {
inline constexpr int RESPONSIBILITY = 0;
inline constexpr int PRIORITY = 1;
inline constexpr int START_FROM = 2;
inline constexpr int START_TO = 3;
inline constexpr int END_FROM = 4;
inline constexpr int END_TO = 5;
}  // namespace criterion

// The widths of the criteria cells; also the most characters each may hold.
inline constexpr std::array<std::size_t, kCriteria> kCriterionWidths = {3, 1, 8, 8, 8, 8};

struct REPORT_DEFINITION {
  std::array<std::string, kFields> positions;   // empty or "1".."7"
  std::array<std::string, kCriteria> criteria;  // dates in the user's date format
  std::string title;
  bool operator==(const REPORT_DEFINITION&) const = default;
};

// A field position as the screen takes it: empty or one of "1" to "7".
bool valid_position(std::string_view text);
// A date criterion as the screen takes it: a valid date in the format with a
// two-digit year; on success the text becomes its normalised form.
bool check_criterion_date(std::string& text, char date_format);

// The fourteen lines of the file, CR LF after each.
std::string definition_text(const REPORT_DEFINITION& def);
// The definition from the file's lines: each entry trimmed and checked with
// the screen's rules (lines 1-13 give at most 8 characters, line 14 at most
// 60; missing trailing lines are empty). False, and `out` untouched, when any
// entry would be refused on the screen.
bool definition_from_lines(const std::vector<std::string>& lines, char date_format, REPORT_DEFINITION& out);

// The file name of a typed definition name: trimmed, ".DEF" appended. Empty
// when the name cannot be used: empty, holding "." or "*" or a character DOS
// refuses in names, or naming a device.
std::string definition_file_name(std::string_view typed);

enum class Retrieved { kLoaded, kNotFound, kBadFile };
// Reads and checks a definition file; on kLoaded `def` holds it, otherwise
// `def` is unchanged.
Retrieved read_definition(const platform::DosFs& fs, std::string_view file_name, char date_format,
                          REPORT_DEFINITION& def, int* cause = nullptr);
// Replaces the file whole (the old one stays on any failure); the DOS error, 0 when saved.
int write_definition(const platform::DosFs& fs, std::string_view file_name, const REPORT_DEFINITION& def);

}  // namespace reportgen
