#include "tracker/open_save.h"

#include <array>
#include <functional>
#include <initializer_list>

#include "console/fldedit.h"
#include "tracker/alert.h"
#include "tracker/data/projfile.h"
#include "tracker/help.h"

namespace tracker {

namespace {

namespace key = platform::key;
using console::Attr;
using console::Console;

// The dialogue area of the update screen.
constexpr int kTop = 20, kLeft = 0, kBottom = 24, kRight = 38;

// The save-as page over the dialogue, the screen given back afterwards.
void save_as_help(Console& con, const console::ATTR_MAP& map, const PARAM_RECORD& params) {
  con.SAVE_SCREEN(1);
  SHOW_HELP(con, kSaveAsHelpPage, map, params.today.date_text);
  con.RESTORE_SCREEN(1);
}

// A list of three choices in a single-line box on rows 20-24; Up and Down
// move the highlight with wrap, Enter takes it (1-3), Esc or F8 give up (0),
// F10 shows the help.
int choose(Console& con, int left, int right, int text_col, std::initializer_list<std::string_view> items,
           Attr normal, Attr chosen, const std::function<void()>& help) {
  con.DRAW_BOX(kTop, left, kBottom, right, 1);
  int row = kTop + 1;
  for (std::string_view item : items) con.WRITE_AT(row++, text_col, item);
  int choice = 1;
  for (;;) {
    con.SET_ATTR(normal, kTop + 1, left + 1, kTop + 3, right - 1);
    con.SET_ATTR(chosen, kTop + choice, left + 1, kTop + choice, right - 1);
    const platform::KeyCode k = con.WAIT_KEY();
    if (k == key::Up) choice = choice == 1 ? 3 : choice - 1;
    else if (k == key::Down) choice = choice == 3 ? 1 : choice + 1;
    else if (k == key::Enter) return choice;
    else if (k == key::Esc || k == key::F(8)) return 0;
    else if (k == key::F(10)) help();
  }
}

// Name, type and selection of a save as; false when the user gave up.
bool ask_save_as(Console& con, const console::ATTR_MAP& map, const PARAM_RECORD& params, std::string& name,
                 FileType& type, TaskSelection& selection) {
  const bool colour = params.colour != '2';
  const auto help = [&] { save_as_help(con, map, params); };
  con.CLEAR_WINDOW(0x0F, kTop, kLeft, kBottom, kRight);
  con.CLEAR_WINDOW(0x0A, 21, 1, 21, 13);
  con.WRITE_AT(21, 1, "New Filename:");
  std::string text;
  int cursor = 14;
  platform::KeyCode k = 0;
  for (;;) {
    console::EDIT_FIELD(con, 14, text, 21, 14, 8, cursor, k, 'C', " ><,.\\/*?:;");
    if (k == key::Enter || k == key::Esc || k == key::F(8)) break;
    if (k == key::F(10)) help();
  }
  if (k != key::Enter || text.empty()) return false;

  // Each step starts on a clean area, so no part of the last one shows through.
  con.CLEAR_WINDOW(0x0F, kTop, kLeft, kBottom, kRight);
  con.WRITE_AT(21, 0, "FILE");
  con.WRITE_AT(22, 0, "TYPE");
  const int t = choose(con, 6, 21, 8, {"MILEPOST", "Dbase II", "Dbase III/IV"}, colour ? 0x39 : 0x0F,
                       colour ? 0x1F : 0x70, help);
  if (t == 0) return false;
  type = static_cast<FileType>(t);
  name = text + (type == kTrackerFile ? ".PJT" : ".DBF");

  if (con.host().fs().exists(name)) {
    con.CLEAR_WINDOW(0x0F, kTop, kLeft, kBottom, kRight);
    con.WRITE_AT(21, 3, name + " already exists.");
    con.WRITE_AT(23, 3, "Continue?");
    const platform::KeyCode answer = con.WAIT_KEY();
    if (answer != 'Y' && answer != 'y') {
      con.CLEAR_WINDOW(0x0C, kTop, kLeft, kBottom, kRight);
      con.WRITE_AT(21, 3, "OPERATION ABORTED");
      con.WAIT_SECONDS(2);
      return false;
    }
  }

  con.CLEAR_WINDOW(0x0F, kTop, kLeft, kBottom, kRight);
  const int s = choose(con, 8, 26, 10, {"ALL TASKS", "OPEN TASKS", "COMPLETED TASKS"}, colour ? 0x4F : 0x70,
                       colour ? 0x74 : 0x0F, help);
  if (s == 0) return false;
  selection = static_cast<TaskSelection>(s);
  return true;
}

void tell(Console& con, char mode, const std::string& name) {
  if (mode == '7') {
    con.CLEAR_WINDOW(0x0F, kTop, kLeft, kBottom, kRight);
    con.WRITE_AT(21, 5, "Writing " + name + " to");
    con.WRITE_AT(22, 5, "default drive\\directory.");
  } else {
    con.WRITE_AT(21, 5, "Saving " + name);
    con.CLEAR_WINDOW(0x0C, 23, 4, 23, 10);
    con.WRITE_AT(23, 0, "Use Ctrl-F7 to save as a new file.");
    con.WAIT_SECONDS(2);
  }
  con.WAIT_SECONDS(1);
}

// The disk-full screen: the letter of the drive to try next, or 0 to give up.
char ask_other_drive(Console& con, const console::ATTR_MAP& map) {
  con.SAVE_SCREEN(1);
  con.CLEAR_WINDOW(map[0x0C], 0, 0, 24, 79);
  con.WRITE_AT(6, 32, "DISK VOLUME FULL");
  con.SET_ATTR(map[0x8C], 13, 0, 13, 79);
  con.WRITE_AT(13, 31, "* * *  NOTE  * * *");
  con.SET_ATTR(map[0x03], 15, 0, 16, 79);
  con.WRITE_AT(15, 19, "If the secondary volume is a diskette, be");
  con.WRITE_AT(16, 19, "sure the diskette is inserted and ready.");
  con.SET_ATTR(map[0x06], 10, 0, 10, 79);
  con.WRITE_AT(10, 24, "Enter secondary volume letter: ");
  con.SET_ATTR(map[0x02], 23, 0, 23, 79);
  con.WRITE_AT(23, 32, "F8 - ABORT SAVE  (File may be lost)");
  for (;;) {
    con.SET_CURSOR(10, 55);
    const platform::KeyCode k = con.WAIT_KEY();
    if (k == key::F(8) || k == key::Esc) {
      con.RESTORE_SCREEN(1);
      return 0;
    }
    if (platform::is_extended(k)) continue;
    const char c = static_cast<char>(k & 0xFF);
    con.ECHO_CHAR(static_cast<std::uint8_t>(c));
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      con.RESTORE_SCREEN(1);
      return static_cast<char>(c & ~0x20);
    }
  }
}

// The same file name on another drive (its own directory part dropped: the
// other drive's current directory is its root).
std::string on_drive(char letter, std::string_view name) {
  const auto cut = name.find_last_of("\\/:");
  return std::string(1, letter) + ":" + std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

SaveOutcome save(Console& con, const console::ATTR_MAP& map, const PARAM_RECORD& params, TASK_TABLE& table,
                 char mode) {
  if (table.CURRENT_TASKS == 0) return SaveOutcome::kNotNeeded;
  const bool in_place = mode != '7';
  std::string name;
  FileType type = kTrackerFile;
  TaskSelection selection = kAllTasks;
  if (in_place) {
    if (!table.PROJECT_MODIFIED || !table.PROJECT_NATIVE || table.PROJECT_READ_ONLY) return SaveOutcome::kNotNeeded;
    name = params.current_project;
  } else if (!ask_save_as(con, map, params, name, type, selection)) {
    return SaveOutcome::kGivenUp;
  }
  platform::DosFs& fs = con.host().fs();
  for (;;) {
    if (selected_count(table, selection) == 0) {
      const int err = fs.remove(name);
      const bool gone = err == platform::dos_error::kOk || err == platform::dos_error::kFileNotFound;
      // A save as leaves the changes to be saved; a failed removal saved nothing.
      if (in_place && gone) table.PROJECT_MODIFIED = false;
      return gone ? SaveOutcome::kRemoved : SaveOutcome::kGivenUp;
    }
    tell(con, mode, name);
    const std::string bytes = project_bytes(table, type, selection, con.host().now());
    // A save as writes a name the user gave: judged by the output guard.
    const int err = in_place ? fs.write_file_atomic(name, bytes)
                             : fs.write_output_atomic(name, bytes, type == kTrackerFile ? "PJT" : "DBF");
    if (err == platform::dos_error::kOk) break;
    // The old file is untouched. Only a full disk offers another drive;
    // anything else is said as it is.
    if (err != platform::dos_error::kDiskFull) {
      SHOW_ALERT(con, map, "FILE NOT SAVED: " + file_error_text(err));
      return SaveOutcome::kGivenUp;
    }
    const char letter = ask_other_drive(con, map);
    if (letter == 0) return SaveOutcome::kGivenUp;
    name = on_drive(letter, name);
  }
  if (in_place) table.PROJECT_MODIFIED = false;
  con.CLEAR_WINDOW(0x02, kTop, kLeft, kBottom, kRight);
  return SaveOutcome::kWritten;
}

}  // namespace

SaveOutcome SAVE_PROJECT(Console& con, const console::ATTR_MAP& map, const PARAM_RECORD& params, TASK_TABLE& table,
                         char mode) {
  const SaveOutcome outcome = save(con, map, params, table, mode);
  // Leaving the project: the lock goes only after the file is written, so
  // that nobody else opens the project while it is being saved.
  if (mode == 'U') release_project_lock(con.host().fs(), table);
  return outcome;
}

int IMPORT_PROJECT(Console& con, const console::ATTR_MAP& map, TASK_TABLE& table, std::string_view import_name,
                   bool* refused) {
  const ProjectImport result = import_project(con.host().fs(), table, import_name);
  if (refused) *refused = result.numbers_run_out;
  if (result.numbers_run_out) SHOW_ALERT(con, map, "ITEM NUMBER WOULD EXCEED 9999 - RENUMBER FIRST");
  else if (result.table_full) SHOW_ALERT(con, map, "INTERNAL TABLE FULL - PARTIALLY RETRIEVED");
  else if (result.file_error) SHOW_FILE_ERROR(con, map, result.file_error);
  return result.count;
}

int LOAD_PROJECT(Console& con, const console::ATTR_MAP& map, const PARAM_RECORD& params, TASK_TABLE& table,
                 char lock_mode) {
  const ProjectLoad result = load_project(con.host().fs(), params, table, lock_mode);
  if (result.lock_error == platform::dos_error::kDiskFull) SHOW_ALERT(con, map, "DISK FULL - FILE TREATED AS READ-ONLY");
  else if (result.lock_error == platform::dos_error::kFileNotFound)
    SHOW_ALERT(con, map, "LOCK FILE VANISHED - FILE TREATED AS READ-ONLY");
  else if (result.lock_error) SHOW_ALERT(con, map, "NO LOCK: " + file_error_text(result.lock_error) + " - READ-ONLY");
  if (result.table_full) SHOW_ALERT(con, map, "INTERNAL TABLE FULL - OPERATION INCOMPLETE");
  else if (result.file_error) SHOW_FILE_ERROR(con, map, result.file_error);
  return result.count;
}

}  // namespace tracker
