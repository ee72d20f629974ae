/*
 * Turns the task table into file bytes and puts them on disk, and appends another file's tasks to
 * the table. SAVE_PROJECT goes through save, which checks the table's flags for a save in place or
 * asks for name, type and selection, then repeats the write until it succeeds or the user gives
 * up. project_bytes picks its tasks with the same test that selected_count uses, so the count in a
 * dBase header agrees with the records behind it. Headers and records both follow kDbaseFields,
 * and PROJECT_MODIFIED decides whether a save in place has work to do.
 */
#include "tracker/save.h"

#include <array>
#include <initializer_list>

#include "console/fldedit.h"
#include "tracker/alert.h"
#include "tracker/projfile.h"

namespace tracker {

namespace {

namespace key = platform::key;
using console::Attr;
using console::Console;

// One column of the dBase table. The offset must equal 1 plus the lengths of the fields before it,
// since the deletion flag takes byte 0: DESCRPTION starts at 1 + 4 = 5, PRIORITY at 5 + 25 = 30.
struct DbaseField {
  std::string_view name;
  int column;
  int length;
  int offset;  // in the record, after the deletion flag
};
// The order here is the order in the file, for the descriptors and the record bytes alike. A name
// has at most 10 characters, because put_name cuts off the rest.
constexpr std::array<DbaseField, 8> kDbaseFields = {{{"ITEM", column::ITEM, 4, 1},
                                                     {"DESCRPTION", column::DESCRIPTION, 25, 5},
                                                     {"PRIORITY", column::PRIORITY, 1, 30},
                                                     {"RESPNSBLTY", column::RESPONSIBILITY, 3, 31},
                                                     {"SCHED-STRT", column::SCHEDULED_START, 8, 34},
                                                     {"SCHED-END", column::SCHEDULED_END, 8, 42},
                                                     {"ACTUAL-STR", column::ACTUAL_START, 8, 50},
                                                     {"ACTUAL-END", column::ACTUAL_END, 8, 58}}};
// The deletion flag and the field lengths: 1 + 4 + 25 + 1 + 3 + 4 * 8 = 66. A changed length in
// kDbaseFields has to be carried over here, as both headers announce this number.
constexpr int kDbaseRecordLength = 66;
constexpr int kDbase2HeaderLength = 521;
// A 32-byte start, eight descriptors of 32 bytes and the closing 0x0D: 32 + 256 + 1 = 289. Another
// field would need 32 bytes more.
constexpr int kDbase3HeaderLength = 289;

// Overwrites in place and never grows the string, so the caller sizes it first and `at` must lie
// inside it.
void put_byte(std::string& s, std::size_t at, unsigned value) { s[at] = static_cast<char>(value & 0xFF); }
// Lowest byte first: 521 (0x0209) in two bytes becomes 09 02. Bits above the given number of bytes
// are dropped.
void put_le(std::string& s, std::size_t at, unsigned value, int bytes) {
  for (int i = 0; i < bytes; ++i) put_byte(s, at + static_cast<std::size_t>(i), value >> (8 * i));
}
// Pads with blanks to exactly 10 bytes, so replace keeps the header's length. The eleventh byte of
// the descriptor is left as the zero the header was filled with.
void put_name(std::string& s, std::size_t at, std::string_view name) {
  std::string padded(name);
  padded.resize(10, ' ');
  s.replace(at, 10, padded);
}

// The dialogue area of the update screen.
constexpr int kTop = 20, kLeft = 0, kBottom = 24, kRight = 38;

// A list of three choices in a single-line box on rows 20-24; Up and Down
// move the highlight with wrap, Enter takes it (1-3), Esc or F8 give up (0).
int choose(Console& con, int left, int right, int text_col, std::initializer_list<std::string_view> items,
           Attr normal, Attr chosen) {
  // The box has three inner rows, 21 to 23, and the wrap below also counts to 3, so callers must
  // pass exactly three items.
  con.DRAW_BOX(kTop, left, kBottom, right, 1);
  int row = kTop + 1;
  for (std::string_view item : items) con.WRITE_AT(row++, text_col, item);
  int choice = 1;
  for (;;) {
    // Each pass first returns the three rows to the normal colour and then colours the chosen one,
    // which wipes the highlight of the previous choice.
    con.SET_ATTR(normal, kTop + 1, left + 1, kTop + 3, right - 1);
    con.SET_ATTR(chosen, kTop + choice, left + 1, kTop + choice, right - 1);
    const platform::KeyCode k = con.WAIT_KEY();
    if (k == key::Up) choice = choice == 1 ? 3 : choice - 1;
    else if (k == key::Down) choice = choice == 3 ? 1 : choice + 1;
    else if (k == key::Enter) return choice;
    else if (k == key::Esc || k == key::F(8)) return 0;
  }
}

// Name, type and selection of a save as; false when the user gave up.
bool ask_save_as(Console& con, const PARAM_RECORD& params, std::string& name, FileType& type,
                 TaskSelection& selection) {
  const bool colour = params.colour != '2';
  con.CLEAR_WINDOW(0x0F, kTop, kLeft, kBottom, kRight);
  con.CLEAR_WINDOW(0x0A, 21, 1, 21, 13);
  con.WRITE_AT(21, 1, "New Filename:");
  std::string text;
  int cursor = 14;
  platform::KeyCode k = 0;
  // Only Enter, Esc and F8 end the entry; after another key that leaves the field, it is edited
  // again with the text and cursor kept.
  do console::EDIT_FIELD(con, 14, text, 21, 14, 8, cursor, k, 'C', " ><,.\\/*?:;");
  while (k != key::Enter && k != key::Esc && k != key::F(8));
  if (k != key::Enter || text.empty()) return false;

  // Each step starts on a clean area, so no part of the last one shows through.
  con.CLEAR_WINDOW(0x0F, kTop, kLeft, kBottom, kRight);
  con.WRITE_AT(21, 0, "FILE");
  con.WRITE_AT(22, 0, "TYPE");
  const int t = choose(con, 6, 21, 8, {"MILEPOST", "Dbase II", "Dbase III/IV"}, colour ? 0x39 : 0x0F,
                       colour ? 0x1F : 0x70);
  if (t == 0) return false;
  // The cast relies on the menu order matching FileType: the second line, Dbase II, returns 2,
  // which is kDbase2File. The selection menu below depends on TaskSelection in the same way.
  type = static_cast<FileType>(t);
  name = text + (type == kTrackerFile ? ".PJT" : ".DBF");

  // The question comes after the type, because the extension is part of the name looked up. Any
  // key but Y gives up the whole save, and nothing has been written by then.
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
                       colour ? 0x74 : 0x0F);
  if (s == 0) return false;
  selection = static_cast<TaskSelection>(s);
  return true;
}

// A save in place shows its message for 2 + 1 = 3 seconds, a save as for 1.
void tell(Console& con, char mode, const std::string& name) {
  if (mode == '7') {
    con.CLEAR_WINDOW(0x0F, kTop, kLeft, kBottom, kRight);
    con.WRITE_AT(21, 5, "Writing " + name + " to");
    con.WRITE_AT(22, 5, "default drive\\directory.");
  } else {
    con.WRITE_AT(21, 5, "Saving " + name);
    // Columns 4 to 10 are where "Ctrl-F7" falls in the line written next, so just the key's name
    // gets this colour.
    con.CLEAR_WINDOW(0x0C, 23, 4, 23, 10);
    con.WRITE_AT(23, 0, "Use Ctrl-F7 to save as a new file.");
    con.WAIT_SECONDS(2);
  }
  con.WAIT_SECONDS(1);
}

// The disk-full screen: the letter of the drive to try next, or 0 to give up.
char ask_other_drive(Console& con, const console::ATTR_MAP& map) {
  // Both ways out restore screen 1, so the caller's dialogue area is back before the next attempt
  // writes to it.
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
    // Extended keys are dropped before the cast to char, which would otherwise reduce them to a
    // low byte that might pass for a letter.
    if (platform::is_extended(k)) continue;
    const char c = static_cast<char>(k & 0xFF);
    con.ECHO_CHAR(static_cast<std::uint8_t>(c));
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      con.RESTORE_SCREEN(1);
      // Clearing bit 0x20 makes the letter upper case: 'd' (0x64) becomes 'D' (0x44).
      return static_cast<char>(c & ~0x20);
    }
  }
}

// The same file name on another drive (its own directory part dropped: the
// other drive's current directory is its root).
std::string on_drive(char letter, std::string_view name) {
  // Cuts after the last separator or drive colon: C:\WORK\PLAN.PJT for drive D becomes D:PLAN.PJT.
  // A name without either is taken whole.
  const auto cut = name.find_last_of("\\/:");
  return std::string(1, letter) + ":" + std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

// Modes other than '7' save in place, with the tracker's own format and all live tasks as the
// defaults set below.
SaveOutcome save(Console& con, const console::ATTR_MAP& map, const PARAM_RECORD& params, TASK_TABLE& table,
                 char mode) {
  // CURRENT_TASKS also counts tasks marked as deleted. A list whose tasks are all deleted
  // therefore passes this test and reaches the removal below, while a table without rows leaves
  // the disk alone.
  if (table.CURRENT_TASKS == 0) return SaveOutcome::kNotNeeded;
  const bool in_place = mode != '7';
  std::string name;
  FileType type = kTrackerFile;
  TaskSelection selection = kAllTasks;
  if (in_place) {
    if (!table.PROJECT_MODIFIED || !table.PROJECT_NATIVE || table.PROJECT_READ_ONLY) return SaveOutcome::kNotNeeded;
    name = params.current_project;
  } else if (!ask_save_as(con, params, name, type, selection)) {
    return SaveOutcome::kGivenUp;
  }
  platform::DosFs& fs = con.host().fs();
  for (;;) {
    // Instead of writing an empty file, the named one is removed. This holds for a save as too:
    // COMPLETED TASKS with none completed deletes an existing file of that name, after the user
    // agreed to continue.
    if (selected_count(table, selection) == 0) {
      const int err = fs.remove(name);
      // A file that was not there counts as removed, since the wanted state is reached.
      const bool gone = err == platform::dos_error::kOk || err == platform::dos_error::kFileNotFound;
      // A save as leaves the changes to be saved; a failed removal saved nothing.
      if (in_place && gone) table.PROJECT_MODIFIED = false;
      return gone ? SaveOutcome::kRemoved : SaveOutcome::kGivenUp;
    }
    tell(con, mode, name);
    if (fs.write_file_atomic(name, project_bytes(table, type, selection, con.host().now())) == 0) break;
    // The old file is untouched; the user may try another drive.
    const char letter = ask_other_drive(con, map);
    if (letter == 0) return SaveOutcome::kGivenUp;
    // The loop then tells and writes again under the new name; type and selection stay as chosen.
    name = on_drive(letter, name);
  }
  // Cleared only once the write has succeeded. A save as leaves the flag, so the project's own
  // file is still written by a later save in place.
  if (in_place) table.PROJECT_MODIFIED = false;
  con.CLEAR_WINDOW(0x02, kTop, kLeft, kBottom, kRight);
  return SaveOutcome::kWritten;
}

}  // namespace

// `position` is a place in the list, from 1. The deletion test comes first, so a deleted task is
// taken by no selection.
bool selected(const TASK_TABLE& table, int position, TaskSelection selection) {
  if (table.is_deleted(position)) return false;
  switch (selection) {
    case kOpenTasks: return !table.task(position).completed();
    case kCompletedTasks: return table.task(position).completed();
    default: return true;
  }
}

int selected_count(const TASK_TABLE& table, TaskSelection selection) {
  int n = 0;
  for (int p = 1; p <= table.CURRENT_TASKS; ++p) n += selected(table, p, selection) ? 1 : 0;
  return n;
}

// The date goes in as month, day and two-digit year, so 2024 is stored as 24. The record count has
// two bytes.
std::string dbase2_header(int records, const platform::DateTime& date) {
  std::string h(kDbase2HeaderLength, '\0');
  put_byte(h, 0, 0x02);
  put_le(h, 1, static_cast<unsigned>(records), 2);
  put_byte(h, 3, static_cast<unsigned>(date.month));
  put_byte(h, 4, static_cast<unsigned>(date.day));
  put_byte(h, 5, static_cast<unsigned>(date.year % 100));
  put_le(h, 6, kDbaseRecordLength, 2);
  std::size_t at = 8;
  for (const DbaseField& f : kDbaseFields) {
    put_name(h, at, f.name);
    put_byte(h, at + 11, 'C');
    put_byte(h, at + 12, static_cast<unsigned>(f.length));
    at += 16;
  }
  // Eight descriptors of 16 bytes end at 8 + 128 = 136, where this mark goes. The rest up to 521
  // stays zero, and the records begin only after that full length.
  put_byte(h, at, 0x0D);
  return h;
}

// Unlike the dBase II header, the date starts with the year, the count has four bytes, and the
// header states its own length, which must match where the records start.
std::string dbase3_header(int records, const platform::DateTime& date) {
  std::string h(kDbase3HeaderLength, '\0');
  put_byte(h, 0, 0x03);
  // Readers take this byte as years since 1900.
  put_byte(h, 1, static_cast<unsigned>(date.year - 1900));
  put_byte(h, 2, static_cast<unsigned>(date.month));
  put_byte(h, 3, static_cast<unsigned>(date.day));
  put_le(h, 4, static_cast<unsigned>(records), 4);
  put_le(h, 8, kDbase3HeaderLength, 2);
  put_le(h, 10, kDbaseRecordLength, 2);
  put_byte(h, 30, 0x01);
  put_byte(h, 31, 0x01);
  std::size_t at = 32;
  for (const DbaseField& f : kDbaseFields) {
    put_name(h, at, f.name);
    put_byte(h, at + 11, 'C');
    put_byte(h, at + 12, static_cast<unsigned>(f.offset + 10));
    put_byte(h, at + 16, static_cast<unsigned>(f.length));
    at += 32;
  }
  put_byte(h, at, 0x0D);
  return h;
}

// Fields are joined without padding or separators, so the record is 66 bytes only if stored_field
// returns each field at the length given in kDbaseFields.
std::string dbase_record(const TASK_RECORD& t) {
  std::string r(1, ' ');
  r.reserve(kDbaseRecordLength);
  for (const DbaseField& f : kDbaseFields) r += stored_field(t, f.column);
  return r;
}

std::string project_bytes(const TASK_TABLE& table, FileType type, TaskSelection selection,
                          const platform::DateTime& date) {
  const int n = selected_count(table, selection);
  std::string out;
  if (type == kDbase2File) out = dbase2_header(n, date);
  if (type == kDbase3File) out = dbase3_header(n, date);
  // Used only to reserve memory; the 2 stands for the CR LF behind each line.
  const std::size_t each = type == kTrackerFile ? kLineWidth + 2 : kDbaseRecordLength;
  out.reserve(out.size() + static_cast<std::size_t>(n) * each);
  for (int p = 1; p <= table.CURRENT_TASKS; ++p) {
    if (!selected(table, p, selection)) continue;
    if (type == kTrackerFile) {
      out += project_line(table.task(p));
      out += "\r\n";
    } else {
      out += dbase_record(table.task(p));
    }
  }
  return out;
}

SaveOutcome SAVE_PROJECT(Console& con, const console::ATTR_MAP& map, const PARAM_RECORD& params, TASK_TABLE& table,
                         char mode) {
  // In mode 'U' the lock is released whatever the outcome, also when there was nothing to save.
  const SaveOutcome outcome = save(con, map, params, table, mode);
  // Leaving the project: the lock goes only after the file is written, so
  // that nobody else opens the project while it is being saved.
  if (mode == 'U') release_project_lock(con.host().fs(), table);
  return outcome;
}

int IMPORT_PROJECT(Console& con, const console::ATTR_MAP& map, TASK_TABLE& table, std::string_view import_name) {
  const ProjectText text = read_project_text(con.host().fs(), import_name);
  // Taken once before the loop, because LAST_ITEM_NUMBER grows inside it. With 40 as the last
  // number, imported items 3 and 5 become 43 and 45; reading the live value would make the second
  // 48.
  const int offset = table.LAST_ITEM_NUMBER;
  int count = table.CURRENT_TASKS;
  bool full = false;
  for (const std::string& line : text.lines) {
    if (is_skipped_line(line)) continue;
    // Tested after the skipped lines, so such lines at the end of a file that just fits do not
    // raise the alert.
    if (count >= table.MAXIMUM_TASKS) {
      full = true;
      break;
    }
    const int r = count + 1;
    // The new task gets record count + 1 and the same place in the list, which relies on the
    // present tasks using records 1 to count. The deletion flag is reset because the slot may have
    // been used before.
    table.order[static_cast<std::size_t>(r)] = static_cast<std::int16_t>(r);
    table.deleted[static_cast<std::size_t>(r)] = 0;
    TASK_RECORD& t = table.record(r);
    t = record_from_line(line);
    const int item = item_number_value(std::string_view(t.item.data(), t.item.size())) + offset;
    store_field(t, column::ITEM, item_number_text(item));
    if (item > table.LAST_ITEM_NUMBER) table.LAST_ITEM_NUMBER = item;
    count = r;
  }
  table.CURRENT_TASKS = count;
  // A partial import is reported in preference to a read error, so at most one alert appears.
  if (full || text.cut) SHOW_ALERT(con, map, "INTERNAL TABLE FULL - PARTIALLY RETRIEVED");
  else if (text.read_error) SHOW_FILE_ERROR(con, map, text.read_error);
  table.PROJECT_MODIFIED = false;
  return count;
}

}  // namespace tracker
