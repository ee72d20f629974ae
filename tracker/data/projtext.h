// Reading a project file (*.PJT) as its lines, and the rules every program
// that lists its tasks applies to them. No screen code: the report generator
// links this as well.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/dosfs.h"
#include "tracker/data/tasks.h"

namespace tracker {

// The lines of a project or import file as the loader sees them: each ends
// at CR LF, LF or a CR alone, a Ctrl-Z ending the text. On a read error only
// the lines completed before it are kept. No more than kMaxProjectBytes are
// read (a name linked to an endless file must not fill the memory): a file
// with more is `cut`, and the loaders treat it as a full table.
constexpr std::size_t kMaxProjectBytes = 1u << 20;  // over 7 times the largest table
struct ProjectText {
  bool opened = false;
  int open_error = 0;   // DOS error number when it could not be opened
  int read_error = 0;   // DOS error number of a read error after opening
  bool cut = false;     // the file held more than kMaxProjectBytes
  std::vector<std::string> lines;
};
ProjectText read_project_text(const platform::DosFs& fs, std::string_view name);
std::vector<std::string> split_project_lines(std::string_view bytes);

// Lines that start with "E", "I" or "O" hold no task.
bool is_skipped_line(std::string_view line);

// The actual end date of a loaded line repaired as the loader does: a date
// that is not empty gets "/" as its sixth character, and a NUL in it takes
// the actual start's character at that place ("0" for a blank).
void repair_actual_end(TASK_RECORD& t);

}  // namespace tracker
