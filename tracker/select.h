// Choosing a project: the project files of the current directory and of the
// alternate drive in a grid of names, from which the user loads one, names a
// new one, deletes, links or duplicates one. The update utilities use a
// reduced form of the same screen to pick a file to import.
#pragma once

#include <functional>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/attrmap.h"
#include "console/screen.h"
#include "platform/dosfs.h"
#include "platform/paths.h"
#include "tracker/data/params.h"
#include "tracker/data/projlist.h"
#include "tracker/data/tasks.h"
#include "tracker/open_save.h"

namespace tracker {

inline constexpr int kNamesPerRow = 8;

struct SelectResult {
  bool chosen = false;          // an existing file was loaded with Enter
  bool project_loaded = false;  // PROJECT_LOADED as the master menu is to keep it
};

// mode 'R' (the master menu) offers every function; any other mode ('A' for
// import) only moving, switching drives, Enter, leaving and help.
// result_name holds the current name on entry and receives the chosen or new
// file's full name; after F8, Esc or a link it keeps its entry value.
// project_loaded is PROJECT_LOADED on entry: it tells whether the table holds
// a project to link into, and comes back unchanged after F8, Esc or in other
// modes, true after a link, false otherwise.
SelectResult SELECT_PROJECT(console::Console& con, const console::ATTR_MAP& map, const PARAM_RECORD& params,
                            TASK_TABLE& table, char mode, std::string& result_name, bool project_loaded,
                            const std::filesystem::path& program_dir = platform::program_directory());

// Reads a typed line at (row, column) until it is "Y", "y", "N" or "n"
// (true for yes); anything else shows "What?" there for a second and asks
// again. Esc or F8 answer no. F10 runs `help`, when given, and the line goes on.
bool ASK_YES_NO(console::Console& con, int row, int column, const std::function<void()>& help = {});

// --- the pieces, for tests ---

// ALTERNATE_DRIVE as the prefix of the second pane's names; empty: one pane.
std::string alternate_prefix(const PARAM_RECORD& params);
// A name the user typed for a new file, brought to upper case; empty when it
// cannot be a new file's base name (a "." or ":", or a character DOS does not
// take in names).
std::string new_base_name(std::string_view typed);
// The copy of a project file's lines that a duplication writes: each line as
// its eight fields, those the selection takes, with CR LF.
std::string duplicate_bytes(const std::vector<std::string>& lines, TaskSelection selection);

}  // namespace tracker
