/*
 * Saves the work when the program must end without a user, and reports at a later start where it
 * went. keep_work_on_hang_up first brings the table back to its normal state, then writes the
 * project file or, failing that, a new copy named by write_kept_copy. Each copy is added to a note
 * file, which tell_kept_copies reads, shows line by line and removes.
 */
#include "tracker/hangup.h"

#include <cstdio>

#include "console/common.h"
#include "tracker/alert.h"
#include "tracker/data/export.h"
#include "tracker/data/params.h"
#include "tracker/data/projfile.h"
#include "tracker/data/sort.h"

namespace tracker {

namespace {

namespace dos_error = platform::dos_error;

// Keeps the separator, so that folder and base joined give the name again: "B:\PLANS\X.PJT" gives
// "B:\PLANS\" and "B:X.PJT" gives "B:".
std::string_view folder_of(std::string_view name) {
  const auto cut = name.find_last_of("\\/:");
  return cut == std::string_view::npos ? std::string_view{} : name.substr(0, cut + 1);
}

std::string_view base_of(std::string_view name) { return name.substr(folder_of(name).size()); }

void note_kept_copy(const platform::DosFs& fs, const std::string& copy, const std::string& project) {
  std::vector<std::string> lines;
  fs.read_text_lines(KEPT_COPIES_FILE, lines);  // none yet: a new note
  // Appended to the lines already there, so copies from earlier hang-ups that nobody has seen yet
  // stay in the note.
  lines.push_back(copy + "\t" + project);
  fs.write_file_atomic(KEPT_COPIES_FILE, platform::dos_text(lines));
}

}  // namespace

// Only builds the name; whether it is free shows when write_kept_copy creates the file. Six
// characters and two digits fill the eight of a DOS name, and a project without a base gets
// "KEPT01.PJT".
std::string copy_name_candidate(std::string_view project, int number) {
  if (number < 1 || number > 99) return "";
  std::string_view base = base_of(project);
  base = base.substr(0, base.find('.'));
  std::string stem = console::UPCASE(std::string(base.substr(0, 6)));
  if (stem.empty()) stem = "KEPT";
  char digits[4];
  std::snprintf(digits, sizeof digits, "%02d", number);
  return std::string(folder_of(project)) + stem + digits + ".PJT";
}

std::string write_kept_copy(const platform::DosFs& fs, const TASK_TABLE& table, std::string_view project,
                            const platform::DateTime& now) {
  const std::string bytes = project_bytes(table, kTrackerFile, kAllTasks, now);
  // Beside the project first; where that folder cannot be written, the start folder.
  std::vector<std::string> places{std::string(project)};
  if (!folder_of(project).empty()) places.emplace_back(base_of(project));
  for (const std::string& place : places) {
    for (int n = 1; n <= 99; ++n) {
      const std::string name = copy_name_candidate(place, n);
      const int err = fs.create_new_file(name, bytes);
      if (err == dos_error::kOk) return name;
      // A taken name leads to the next number; any other error would meet every number in this
      // folder, so the next place is tried.
      if (err != dos_error::kFileExists) break;
    }
  }
  return "";
}

void keep_work_on_hang_up(Tracker& t) {
  platform::DosFs& fs = t.fs();
  if (t.settle_for_hang_up) t.settle_for_hang_up();
  TASK_TABLE& table = t.tasks;
  // Must come before the save, or the file would get the report's order instead of the list's.
  if (table.list_order_marks > 0) restore_list_order(table);
  if (t.project_loaded) {
    const std::string& name = t.params.current_project;
    // A linked list is unsaved work even unedited: no file holds it.
    if (table.CURRENT_TASKS > 0 && (table.PROJECT_MODIFIED || !table.PROJECT_NATIVE)) {
      const platform::DateTime now = t.con.host().now();
      const bool nothing_left = selected_count(table, kAllTasks) == 0;
      bool saved = false;
      if (table.PROJECT_NATIVE && !table.PROJECT_READ_ONLY) {
        if (nothing_left) {
          const int err = fs.remove(name);  // as leaving does: no tasks, no file
          saved = err == dos_error::kOk || err == dos_error::kFileNotFound;
        } else {
          saved = fs.write_file_atomic(name, project_bytes(table, kTrackerFile, kAllTasks, now)) == 0;
        }
      }
      if (saved) {
        table.PROJECT_MODIFIED = false;
      } else if (!nothing_left) {
        // Reached for a read-only or linked project and after a failed write. With no task left to
        // keep, no copy is made.
        const std::string copy = write_kept_copy(fs, table, name, now);
        if (!copy.empty()) note_kept_copy(fs, copy, name);
      }
    }
    // Held until the save or the copy is done.
    release_project_lock(fs, table);
  }
  t.params_save_error = SAVE_PARAMETERS(t.params, fs);
}

void tell_kept_copies(Tracker& t) {
  platform::DosFs& fs = t.fs();
  std::vector<std::string> lines;
  if (fs.read_text_lines(KEPT_COPIES_FILE, lines) != 0) return;
  for (const std::string& line : lines) {
    const auto tab = line.find('\t');
    const std::string copy = line.substr(0, tab);
    if (copy.empty()) continue;
    std::string text;
    if (tab != std::string::npos) text = "CHANGES TO " + std::string(base_of(line.substr(tab + 1))) + " KEPT IN " + copy;
    // The box takes 50 characters. "BUILDING.PJT" with the copy "B:\PLANS\BUILDI01.PJT" would need
    // 11 + 12 + 9 + 21 = 53, so the project is left out, which makes 37.
    if (text.empty() || text.size() > 50) text = "CHANGES KEPT IN " + copy;
    if (text.size() > 50) text = "CHANGES KEPT IN " + std::string(base_of(copy));
    SHOW_ALERT(t.con, t.map, text);
  }
  // Only once every box was seen: a hang-up meanwhile adds to the note, and
  // the next start shows it all again.
  fs.remove(KEPT_COPIES_FILE);
}

}  // namespace tracker
