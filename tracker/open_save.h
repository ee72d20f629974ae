// The screens' side of a project's file: loading it with its messages,
// writing the table back (in place, or as a new file in the tracker's own
// format or as a dBase II or dBase III/IV table, after asking), leaving a
// project (its lock released), and appending another file's tasks.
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
#include "tracker/data/export.h"
#include "tracker/data/params.h"
#include "tracker/data/projfile.h"
#include "tracker/data/tasks.h"

namespace tracker {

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

// Reads CURRENT_PROJECT into the table from position 1 and returns the
// number of tasks loaded, telling the user what went wrong. With lock_mode
// 'Y' the lock protocol runs first.
int LOAD_PROJECT(console::Console& con, const console::ATTR_MAP& map, const PARAM_RECORD& params, TASK_TABLE& table,
                 char lock_mode);

// Appends the tasks of another project file after the current ones, their
// item numbers moved past LAST_ITEM_NUMBER. Returns the new number of tasks;
// `refused`, when given, tells that the numbers would pass 9999 and nothing came in.
int IMPORT_PROJECT(console::Console& con, const console::ATTR_MAP& map, TASK_TABLE& table,
                   std::string_view import_name, bool* refused = nullptr);

}  // namespace tracker
