// The bytes of a saved project: the tracker's own lines, or a dBase II or
// dBase III/IV table of the same tasks.
#pragma once
#include <string>

#include "platform/clock.h"
#include "tracker/data/tasks.h"

namespace tracker {

enum FileType { kTrackerFile = 1, kDbase2File = 2, kDbase3File = 3 };
enum TaskSelection { kAllTasks = 1, kOpenTasks = 2, kCompletedTasks = 3 };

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
