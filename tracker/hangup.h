// When the tracker must end with nobody at the keyboard (its terminal closed,
// the connection dropped, SIGTERM): the work is kept as leaving the program
// keeps it, without a question. What cannot go back into the project's own
// file goes into a new project file beside it, and the next start says where.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/dosfs.h"
#include "tracker/state.h"

namespace tracker {

// The note of kept copies, beside MILEPOST.PRM; one line per copy: the copy's
// name, a tab, the project it came from.
inline constexpr std::string_view KEPT_COPIES_FILE = "MILEPOST.KPT";

// The screens' held changes put back into the table (the chart's sights, the
// list order of a report), the project saved in place or kept in a new file,
// its lock released, the settings written. No dialogue, no key.
void keep_work_on_hang_up(Tracker& t);

// A name for the copy of `project` in its own folder that does not exist
// yet: the base cut to six characters and two digits, "DEMO01.PJT",
// "B:\PLANS\BUILDI01.PJT"; empty when all 99 are taken.
std::string copy_name_candidate(std::string_view project, int number);

// Writes the table as a new project file next to `project` (or in the start
// folder when that fails), never over an existing file. Returns its name,
// empty when no copy could be written.
std::string write_kept_copy(const platform::DosFs& fs, const TASK_TABLE& table, std::string_view project,
                            const platform::DateTime& now);

// The boxes of the next start: one SHOW_ALERT per kept copy; the note is
// removed once they were all acknowledged.
void tell_kept_copies(Tracker& t);

}  // namespace tracker
