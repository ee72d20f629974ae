// Writing the task table back to disk: in place, or as a new file in the
// tracker's own format or as a dBase II or dBase III/IV table; leaving a
// project (its lock released); and appending another file's tasks.
//
// Every file is written whole to a temporary file and only then put in the
// old one's place, so a full disk, a crash or a killed program leaves either
// the old file or the new one on disk, never a broken one.
#pragma once
#include <string>
#include <string_view>

#include "console/attrmap.h"
#include "console/screen.h"
#include "platform/clock.h"
#include "tracker/params.h"
#include "tracker/tasks.h"

namespace tracker {

enum FileType { kTrackerFile = 1, kDbase2File = 2, kDbase3File = 3 };
enum TaskSelection { kAllTasks = 1, kOpenTasks = 2, kCompletedTasks = 3 };

enum class SaveOutcome {
  kNotNeeded,  // nothing to do (empty table, no changes, read-only or linked)
  kGivenUp,    // a dialogue was left, or the disk-full screen with F8
  kWritten,
  kRemoved,    // nothing to write: the file was deleted
};

// mode 'U' leaves the project (lock released, saved in place if needed),
// 'R' saves in place if needed, '7' saves as a new file after asking name,
// type and task selection.
SaveOutcome SAVE_PROJECT(console::Console& con, const console::ATTR_MAP& map, const PARAM_RECORD& params,
                         TASK_TABLE& table, char mode);

// Appends the tasks of another project file after the current ones, their
// item numbers moved past LAST_ITEM_NUMBER. Returns the new number of tasks.
int IMPORT_PROJECT(console::Console& con, const console::ATTR_MAP& map, TASK_TABLE& table,
                   std::string_view import_name);

// --- the bytes a save writes ---

// The live tasks (not deleted) that the selection takes, in list order.
int selected_count(const TASK_TABLE& table, TaskSelection selection);
bool selected(const TASK_TABLE& table, int position, TaskSelection selection);

std::string dbase2_header(int records, const platform::DateTime& date);
std::string dbase3_header(int records, const platform::DateTime& date);
// The deletion flag (a blank) and the fields, actual start before actual end.
std::string dbase_record(const TASK_RECORD& t);
// The whole file: lines with CR LF, or a dBase header and its records.
std::string project_bytes(const TASK_TABLE& table, FileType type, TaskSelection selection,
                          const platform::DateTime& date);

}  // namespace tracker
