// The project file (*.PJT): loading it into the task table, and the lock file
// that keeps a second user on a network from changing an open project.
//
// The lock file's first line is "FILE LOCKED", which is all any copy of the
// tracker looks at. We add who holds it (host, boot, process, as earlier
// trackers wrote it, and the machine, PID namespace and the process's start
// that prove it), so that a lock left behind by a tracker that died on this
// machine does not keep the project read-only for ever, and when since,
// for the user who finds the project read-only.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/dosfs.h"
#include "platform/owner.h"
#include "tracker/data/params.h"
#include "tracker/data/projtext.h"
#include "tracker/data/tasks.h"

namespace tracker {

// What a load found, for the screens to tell the user.
struct ProjectLoad {
  int count = 0;            // tasks loaded
  int lock_error = 0;       // DOS error of a lock that could not be written: read-only
  bool table_full = false;  // more tasks than the table holds: read-only
  int file_error = 0;       // DOS error that cut the reading short: read-only
};

// Reads CURRENT_PROJECT into the table from position 1. With lock_mode 'Y'
// the lock protocol runs first; with 'R' nothing in the folder is touched
// (no lock, no sweep of temporaries), for a reader that never saves.
ProjectLoad load_project(const platform::DosFs& fs, const PARAM_RECORD& params, TASK_TABLE& table, char lock_mode);

struct ProjectImport {
  int count = 0;                 // tasks in the table now
  bool table_full = false;       // only part of the file fitted
  int file_error = 0;            // DOS error that cut the reading short
  bool numbers_run_out = false;  // the numbers would pass 9999: nothing appended
};

// Appends the tasks of another project file after the current ones, their
// item numbers moved past LAST_ITEM_NUMBER; lines without a number get the
// next free ones after them, in order.
ProjectImport import_project(const platform::DosFs& fs, TASK_TABLE& table, std::string_view import_name);

// Gives the tasks at positions from..to whose item number is blank or 0 the
// numbers after LAST_ITEM_NUMBER, in order; past 9999, the lowest numbers no
// task carries.
void number_blank_items(TASK_TABLE& table, int from, int to);

// Deletes the lock file this table holds, if any (leaving a project).
void release_project_lock(const platform::DosFs& fs, TASK_TABLE& table);

// The project's name with the three characters after the first "." of its
// file name replaced by "LOK".
std::string lock_file_name(std::string_view project);

// --- the pieces, for tests ---

// Who holds a lock, as written after "FILE LOCKED".
struct LockOwner : platform::OwnerProof {
  std::string since;  // when the lock was taken, "YYYY-MM-DD HH:MM"
};
LockOwner this_process();
std::string lock_text(const LockOwner& owner);
// The holder named in a lock text; fields it lacks are left empty.
LockOwner lock_holder(std::string_view content);
// True when the lock's holder is provably gone (platform::holder_is_gone):
// only a tracker of this machine can be. A lock from another machine, or one
// without every line of the proof, is never stale.
bool lock_is_stale(std::string_view content, const LockOwner& me,
                   const platform::ProcessProbe& probe = platform::this_kernel());
// "BY host SINCE MM-DD HH:MM" for the screen that shows a project held by
// someone else; empty when the lock does not say.
std::string holder_text(std::string_view content);

}  // namespace tracker
