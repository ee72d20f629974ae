// The project file (*.PJT): loading it into the task table, and the lock file
// that keeps a second user on a network from changing an open project.
//
// The lock file's first line is "FILE LOCKED", which is all any copy of the
// tracker looks at. We add who holds it (host, boot, process), so that a lock
// left behind by a tracker that died on this machine does not keep the
// project read-only for ever.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "console/attrmap.h"
#include "console/screen.h"
#include "tracker/params.h"
#include "tracker/tasks.h"

namespace tracker {

// Reads CURRENT_PROJECT into the table from position 1 and returns the
// number of tasks loaded. With lock_mode 'Y' the lock protocol runs first.
int LOAD_PROJECT(console::Console& con, const console::ATTR_MAP& map, const PARAM_RECORD& params, TASK_TABLE& table,
                 char lock_mode);

// Deletes the lock file this table holds, if any (leaving a project).
void release_project_lock(const platform::DosFs& fs, TASK_TABLE& table);

// The project's name with the three characters after the first "." of its
// file name replaced by "LOK".
std::string lock_file_name(std::string_view project);

// --- the pieces, for the other loaders and for tests ---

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

// Who holds a lock, as written after "FILE LOCKED".
struct LockOwner {
  std::string host;
  std::string boot;  // /proc/sys/kernel/random/boot_id
  long pid = 0;
};
LockOwner this_process();
std::string lock_text(const LockOwner& owner);
// True when the lock's holder is known to be gone: the same host, and an
// earlier boot or a process that no longer runs. A lock from another host,
// or one without the holder's lines, is never stale.
bool lock_is_stale(std::string_view content, const LockOwner& me);

}  // namespace tracker
