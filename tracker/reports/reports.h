// The report selection screen (master menu choice 2): the six standard
// reports of the current project to the screen, the printer or a disk file.
// The report's lines come from REPORT_LINES; each destination has a writer.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices.h"
#include "tracker/reports/report_lines.h"
#include "tracker/state.h"

namespace tracker {

// F8 or Esc leaves; the destination starts as the screen on every visit.
void REPORT_SELECTION(Tracker& t);

// Runs report `report` to the destination, as choosing it on the selection
// screen does once the printer has been found ready: the file name for a
// disk, the output, the failure message, the pauses.
void RUN_REPORT(Tracker& t, int report, const ReportOptions& options);

// The entry of an output file name: 12 positions; letters, digits and one
// ".", so no drive or directory; Ins toggles insert mode (any other extended
// key ends it), Del closes the gap, Backspace blanks the position before the
// cursor. Enter or Tab ends the entry with the characters before the cursor;
// Esc or F8 abandons it.
class FileNameEntry {
 public:
  static constexpr int kWidth = 12;
  enum class Result { Editing, Done, Abandoned };
  Result key(platform::KeyCode k);
  const std::string& field() const { return field_; }
  int cursor() const { return cursor_; }
  bool insert() const { return insert_; }
  // The characters before the cursor as output_file_name takes them.
  std::string name() const;

 private:
  std::string field_ = std::string(kWidth, ' ');
  int cursor_ = 0;
  bool insert_ = false;
};

// Reads a file name in the field at (row, col), drawn as 12 blanks first.
// False when abandoned; `name` may come back empty. The caller refuses
// reserved names (platform::is_reserved_output_name). F10 runs `help`, when
// given, and the entry goes on.
bool READ_OUTPUT_NAME(console::Console& con, int row, int col, std::string& name,
                      const std::function<void()>& help = {});

// How a report went to an output.
struct WriteResult {
  bool aborted = false;  // F8 or Esc
  int error = 0;         // DOS error of a failed write
};

// The lines to a printer or a file, each with CR LF, every write checked.
// Keys are looked at before a task's first line (F8 and Esc abort, others
// are ignored), at most every few milliseconds.
WriteResult write_report_output(console::Console& con, platform::TextOutput& out,
                                const std::vector<ReportLine>& lines);
// The lines scrolled in rows 0-22 at a line every 10 ms; any key holds, F8
// or Esc stops.
WriteResult write_report_screen(console::Console& con, const console::ATTR_MAP& map,
                                const std::vector<ReportLine>& lines);

}  // namespace tracker
