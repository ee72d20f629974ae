/*
 * Runs the screen on which a project is chosen, and from which project files are created, deleted,
 * linked or duplicated. SELECT_PROJECT() builds a Selection for one visit, and its run() loop
 * hands each key to a method. The panes hold the names as last read from disk; refresh() reads
 * them again and redraws, and is needed after whatever changes the files or draws a box over the
 * list. A chosen or new file name goes back through the caller's string, while linked tasks go
 * straight into the task table.
 */
#include "tracker/select.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>

#include "console/common.h"
#include "console/fldedit.h"
#include "tracker/alert.h"
#include "tracker/help.h"
#include "tracker/open_save.h"

namespace tracker {

namespace {

namespace key = platform::key;
namespace dos_error = platform::dos_error;
using console::Attr;
using console::Console;
using platform::KeyCode;

// Colours, all drawn through ATTR_MAP.
constexpr Attr kScreen = 0x03;
constexpr Attr kTitle = 0x4F;
constexpr Attr kFrame = 0x03;
constexpr Attr kFrameActive = 0x0E;
constexpr Attr kNames = 0x03;
constexpr Attr kBar = 0x70;  // the highlight; inverse on a monochrome screen as well
constexpr Attr kLegend = 0x0A;
constexpr Attr kError = 0x0C;
constexpr Attr kBox = 0x1F;
constexpr Attr kField = 0x70;

// The names stand between the frame rows: rows 3 to 21 with one pane, or 3 to 11 and 13 to 21 with
// two, which is where the 19 and 9 of rows() come from.
constexpr int kFrameTop = 2, kFrameBottom = 22, kSplitRow = 12;
constexpr int kBaseWidth = static_cast<int>(kBaseNameWidth);

// Reads an edit field at (row, col) until Enter, Esc or F8; returns that key.
KeyCode edit_until_done(Console& con, std::string& text, int row, int col, int width,
                        const std::function<void()>& help = {}) {
  text.clear();
  con.WRITE_AT(row, col, std::string(static_cast<std::size_t>(width), ' '));
  // Cursor and text live outside the loop, so that after help, or a key that means nothing here,
  // the entry goes on where it was.
  int cursor = col;
  KeyCode k = 0;
  con.show_cursor();
  for (;;) {
    console::EDIT_FIELD(con, width, text, row, col, width, cursor, k, 'C', "");
    if (k == key::Enter || k == key::Esc || k == key::F(8)) break;
    if (k == key::F(10) && help) {
      help();
      // The help callback may leave the cursor hidden, as Selection::help() does.
      con.show_cursor();
    }
  }
  con.hide_cursor();
  return k;
}

// One list of project names and its highlight. With no names sel is 0 and points at nothing, so
// count() must be checked before names[sel] is read.
struct Pane {
  std::vector<std::string> names;  // base names, 8 characters each, sorted
  int sel = 0;                     // index of the highlighted place
  int count() const { return static_cast<int>(names.size()); }
};

// How ask_new_name() ended. kCancelled leaves its boxes on the screen, so the list must be
// redrawn; kFull comes before they are drawn.
enum class Naming { kNamed, kCancelled, kFull };

// The state of one visit. The console, map, settings, table, result string and program directory
// are held by reference and must outlive it.
class Selection {
 public:
  Selection(Console& con, const console::ATTR_MAP& map, const PARAM_RECORD& params, TASK_TABLE& table, char mode,
            std::string& result, bool project_loaded, const std::filesystem::path& program_dir)
      : con_(con),
        map_(map),
        params_(params),
        table_(table),
        regular_(mode == 'R'),
        result_(result),
        entry_name_(result),
        entry_loaded_(project_loaded),
        in_memory_(project_loaded),
        program_dir_(program_dir),
        prefix_{std::string(), alternate_prefix(params)},
        two_panes_(!prefix_[1].empty()) {}

  SelectResult run();

 private:
  int rows() const { return two_panes_ ? 9 : 19; }
  int page() const { return rows() * kNamesPerRow; }
  int first_row(int p) const { return p == 0 ? 3 : kSplitRow + 1; }
  Pane& active() { return panes_[static_cast<std::size_t>(active_)]; }
  std::string file_name(int p, std::string_view base) const {
    return project_file_name(prefix_[static_cast<std::size_t>(p)], base);
  }
  // The active pane must have at least one name.
  std::string highlighted_file() { return file_name(active_, active().names[static_cast<std::size_t>(active().sel)]); }

  SelectResult leave(bool chosen);
  void refresh();
  void build_list(int p);
  void draw_frame();
  void draw_legend();
  void draw_names(int p);
  void move(KeyCode k);
  void jump(char letter);
  void help();
  Naming ask_new_name(int target, std::string& base);
  void delete_file();
  void link_file();
  void duplicate_file();
  int choose_tasks();
  void copy_project(const std::string& source, const std::string& target, TaskSelection selection);
  bool is_entry_project(const std::string& name) const;

  Console& con_;
  const console::ATTR_MAP& map_;
  const PARAM_RECORD& params_;
  TASK_TABLE& table_;
  const bool regular_;
  std::string& result_;
  // A copy, since result_ refers to the caller's string and is overwritten when a file is chosen;
  // the test for the current project needs the name as it was on entry.
  const std::string entry_name_;
  const bool entry_loaded_;
  // Whether the table holds tasks that a link must be added to; it starts as entry_loaded_ and
  // becomes true with the first link that succeeds.
  bool in_memory_;
  const std::filesystem::path& program_dir_;
  // Must stay declared before two_panes_, which is initialised from it. Index 0 is the default
  // drive with no prefix, index 1 the alternate drive; panes_ uses the same index.
  const std::array<std::string, 2> prefix_;
  const bool two_panes_;
  std::array<Pane, 2> panes_;
  int active_ = 0;
  // Set once a link has brought tasks in. From then on Enter leaves the screen instead of loading
  // the highlighted file.
  bool linked_ = false;
};

// The second value of the result tells whether the table still holds a project on return. Outside
// regular mode nothing here touches the table, so the state on entry is passed back.
SelectResult Selection::leave(bool chosen) {
  con_.show_cursor();
  if (!regular_) return {chosen, entry_loaded_};
  // A link keeps the tasks just brought in; anything but leaving or a link
  // names another project, which the caller then loads.
  if (linked_) return {false, true};
  return {chosen, false};
}

SelectResult Selection::run() {
  con_.hide_cursor();
  refresh();
  bool message_shown = false;
  for (;;) {
    const KeyCode k = con_.WAIT_KEY();
    // The error message stands on the legend's rows, so the next key brings the legend back; that
    // key is then handled as usual.
    if (message_shown) {
      draw_legend();
      message_shown = false;
    }
    // Taken anew for every key, since F1 changes the pane and deleting or duplicating changes its
    // list.
    const bool has_names = active().count() > 0;
    if (k == key::Esc || k == key::F(8)) {
      con_.show_cursor();
      // result_ is left as it was, but tasks linked during this visit stay in the table and are
      // reported as loaded.
      return {false, entry_loaded_ || linked_};
    }
    if (k == key::Enter) {
      if (linked_) return leave(false);
      if (!has_names || console::TRIM(active().names[static_cast<std::size_t>(active().sel)]).empty()) {
        con_.CLEAR_WINDOW(map_[kError], 23, 0, 23, 79);
        con_.WRITE_AT(23, 28, "CANNOT SELECT NULL FILE");
        message_shown = true;
        continue;
      }
      result_ = highlighted_file();
      return leave(true);
    }
    if (k == key::F(10)) {
      help();
    } else if (k == key::F(1)) {
      // Both panes are drawn again because the highlight shows in the active one alone. Without an
      // alternate drive the key does nothing.
      if (two_panes_) {
        active_ = 1 - active_;
        draw_frame();
        draw_names(0);
        draw_names(1);
      }
    } else if (regular_ && k == key::F(3)) {
      std::string base;
      const Naming named = ask_new_name(active_, base);
      if (named == Naming::kNamed) {
        // No file is created here; only the name goes back, with chosen false. After a link
        // leave() still reports a loaded project, so the linked tasks stay in the table while the
        // result takes the new name.
        result_ = file_name(active_, base);
        return leave(false);
      }
      if (named == Naming::kCancelled) refresh();
    } else if (regular_ && has_names && k == key::F(4)) {
      delete_file();
    } else if (regular_ && has_names && k == key::F(5)) {
      link_file();
    } else if (regular_ && has_names && k == key::F(6)) {
      duplicate_file();
    } else if (platform::is_extended(k)) {
      // Keys refused above, such as F4 on an empty pane, can also arrive here; move() ignores what
      // it does not know.
      move(k);
    } else if (k < 128 && std::isalpha(k)) {
      // jump() compares the letter as it is with the first character of a name, hence the upper
      // case.
      jump(static_cast<char>(std::toupper(k)));
    }
  }
}

// Rebuilds the whole screen from the disk. Each pane keeps its highlight index, which build_list()
// fits to the new list.
void Selection::refresh() {
  con_.CLEAR_WINDOW(map_[kScreen], 0, 0, 22, 79);
  con_.WRITE_AT(1, 32, " YOUR PROJECTS ");
  con_.SET_ATTR(map_[kTitle], 1, 32, 1, 46);
  draw_frame();
  draw_legend();
  con_.CLEAR_WINDOW(map_[kNames], 10, 1, 10, 78);
  con_.WRITE_AT(10, 28, "Just a moment, please...");
  // Both lists are read before either is drawn, so the waiting message stands during the reading;
  // draw_names(0) then clears it, since row 10 belongs to the first pane.
  for (int p = 0; p < (two_panes_ ? 2 : 1); ++p) build_list(p);
  for (int p = 0; p < (two_panes_ ? 2 : 1); ++p) draw_names(p);
}

void Selection::build_list(int p) {
  Pane& pane = panes_[static_cast<std::size_t>(p)];
  // What a killed save or duplicate left behind goes when the list is read.
  con_.host().fs().remove_stale_temporaries(prefix_[static_cast<std::size_t>(p)] + "*.PJT");
  pane.names = list_projects(con_.host().fs(), prefix_[static_cast<std::size_t>(p)]);
  // Keeps the highlight in its place after a deletion, or moves it to the new last name: index 4
  // becomes 3 when 4 names are left. The inner max keeps the upper bound at 0 for an empty list,
  // as std::clamp must not get a bound below its lower one.
  pane.sel = std::clamp(pane.sel, 0, std::max(0, pane.count() - 1));
  if (pane.names.empty()) {
    // The second pane's message stands in its own half, so that it is not
    // taken for the first pane's.
    const int row = p == 0 ? 10 : 17;
    con_.CLEAR_WINDOW(map_[kNames], row, 1, row, 78);
    con_.WRITE_AT(row, 32, "No files found.");
    // The message holds up the program for three seconds and is then wiped; an empty pane shows no
    // names afterwards.
    con_.WAIT_SECONDS(3);
    con_.CLEAR_WINDOW(map_[kNames], row, 1, row, 78);
  }
}

void Selection::draw_frame() {
  con_.DRAW_BOX(kFrameTop, 0, kFrameBottom, 79, 4);
  // Without colour the title is marked by a line of 15 underscores below it, in the same columns
  // 32 to 46.
  if (!con_.IS_COLOR()) con_.WRITE_AT(2, 32, std::string(15, '_'));
  // Colours the four edges of a rectangle and leaves the characters and the inside alone.
  auto paint = [&](Attr a, int top, int bottom) {
    con_.SET_ATTR(a, top, 0, top, 79);
    con_.SET_ATTR(a, bottom, 0, bottom, 79);
    con_.SET_ATTR(a, top, 0, bottom, 0);
    con_.SET_ATTR(a, top, 79, bottom, 79);
  };
  if (!two_panes_) {
    paint(map_[kFrameActive], kFrameTop, kFrameBottom);
    return;
  }
  std::string split(80, static_cast<char>(console::box_style(4).h));
  // In code page 437 these are the tee pieces that join the dividing line to the double side
  // lines.
  split.front() = static_cast<char>(0xCC);
  split.back() = static_cast<char>(0xB9);
  con_.WRITE_AT(kSplitRow, 0, split);
  con_.WRITE_AT(kFrameTop, 3, " DEFAULT DRIVE ");
  if (active_ == 1) con_.WRITE_AT(kSplitRow, 3, " ALTERNATE DRIVE ");
  // The whole frame is painted inactive first and the active half over it. The other way round,
  // the outer edges would lose the active colour.
  paint(map_[kFrame], kFrameTop, kFrameBottom);
  if (active_ == 0) paint(map_[kFrameActive], kFrameTop, kSplitRow);
  else paint(map_[kFrameActive], kSplitRow, kFrameBottom);
}

void Selection::draw_legend() {
  con_.CLEAR_WINDOW(map_[kLegend], 23, 0, 24, 79);
  if (two_panes_) con_.WRITE_AT(23, 0, "  F1 - SWITCH DRIVE");
  if (regular_) {
    con_.WRITE_AT(23, 23, "F3 - NEW FILE       F5 - LINK FILE");
    con_.WRITE_AT(24, 23, "F4 - DELETE FILE    F6 - DUPLICATE FILE");
  }
  con_.WRITE_AT(23, 66, "F8  - EXIT");
  // In code page 437 the two bytes draw the bent arrow of the Enter key. The text follows linked_,
  // so the legend must be drawn again after a link.
  con_.WRITE_AT(24, 0, std::string("  \x11\xD9") + (linked_ ? " - EXIT     " : " - LOAD FILE"));
  con_.WRITE_AT(24, 66, "F10 - HELP");
}

// Shows the page that holds the highlight, filled row by row. Each name has a column of 10
// positions starting at 1, 11, 21 and so on.
void Selection::draw_names(int p) {
  const Pane& pane = panes_[static_cast<std::size_t>(p)];
  const int top = first_row(p);
  con_.CLEAR_WINDOW(map_[kNames], top, 1, top + rows() - 1, 78);
  // Whole-number division gives the first index of the page: if a page held 20 names, index 45
  // would give 40.
  const int offset = pane.sel / page() * page();
  for (int i = 0; i < page() && offset + i < pane.count(); ++i)
    con_.WRITE_AT(top + i / kNamesPerRow, 10 * (i % kNamesPerRow + 1) - 9,
                  pane.names[static_cast<std::size_t>(offset + i)]);
  // An empty active pane still shows the bar, at its first place and over blanks.
  if (p == active_) {
    const int at = pane.sel - offset;
    const int row = top + at / kNamesPerRow, col = 10 * (at % kNamesPerRow + 1) - 9;
    con_.SET_ATTR(map_[kBar], row, col, row, col + kBaseWidth - 1);
  }
}

// Moves the highlight within the active pane. If a row held 8 names and the list 10, Down from
// index 5 would go to 9, because 13 does not exist, and from 9 it would stay.
void Selection::move(KeyCode k) {
  Pane& pane = active();
  const int n = pane.count();
  if (n == 0) return;
  int& sel = pane.sel;
  const int offset = sel / page() * page();
  // Right and Left run round the ends of the list; Up, Down and the page keys do not.
  if (k == key::Right) sel = sel + 1 < n ? sel + 1 : 0;
  else if (k == key::Left) sel = sel > 0 ? sel - 1 : n - 1;
  else if (k == key::Down) {
    // Onto the row below; a short last row takes the highlight to its last name.
    if (sel + kNamesPerRow < n) sel += kNamesPerRow;
    else if ((sel / kNamesPerRow + 1) * kNamesPerRow < n) sel = n - 1;
  } else if (k == key::Up) {
    if (sel >= kNamesPerRow) sel -= kNamesPerRow;
  } else if (k == key::PgDn) {
    // Goes to the same place on the next page, or to the last name when that page is shorter.
    if (offset + page() < n) sel = std::min(sel + page(), n - 1);
  } else if (k == key::PgUp) {
    if (offset > 0) sel -= page();
  } else if (k == key::Home) {
    // Home goes to the first page but keeps the place within the page; it does not go to the first
    // name.
    sel = std::min(sel % page(), n - 1);
  } else {
    return;
  }
  draw_names(active_);
}

void Selection::jump(char letter) {
  Pane& pane = active();
  const int n = pane.count();
  // Starts after the highlight and runs round, so that repeated presses step through the names
  // with that letter. The last place tried is the highlight itself, and an empty list never enters
  // the loop.
  for (int i = 1; i <= n; ++i) {
    const int at = (pane.sel + i) % n;
    if (pane.names[static_cast<std::size_t>(at)][0] == letter) {
      pane.sel = at;
      draw_names(active_);
      return;
    }
  }
}

// The first help page depends on the mode and the number of panes; regular mode shows page 17
// after it. The screen is saved and restored around both, since help can be called while an entry
// box is open.
void Selection::help() {
  int first = 14;
  if (two_panes_) first = regular_ ? 13 : 15;
  else if (regular_) first = 6;
  con_.SAVE_SCREEN(1);
  SHOW_HELP(con_, static_cast<std::uint16_t>(first), map_, params_.today.date_text, program_dir_);
  if (regular_) SHOW_HELP(con_, 17, map_, params_.today.date_text, program_dir_);
  con_.RESTORE_SCREEN(1);
  con_.hide_cursor();
}

// Asks for the base name of a file that is to go to pane `target`, and sets `base` only when it
// returns kNamed. The limit is checked first, so that a full list is never added to.
Naming Selection::ask_new_name(int target, std::string& base) {
  const Pane& pane = panes_[static_cast<std::size_t>(target)];
  if (pane.count() >= kMaxListedProjects) {
    SHOW_ALERT(con_, map_, "TOO MANY FILES");
    con_.hide_cursor();
    return Naming::kFull;
  }
  con_.CLEAR_WINDOW(map_[kBox], 16, 19, 19, 61);
  con_.DRAW_BOX(16, 19, 19, 61, 4);
  con_.WRITE_AT(17, 21, "Enter a filename for the new file being");
  con_.WRITE_AT(18, 21, "created using 8 characters or less.");
  con_.CLEAR_WINDOW(map_[kBox], 22, 28, 24, 51);
  con_.DRAW_BOX(22, 28, 24, 51, 4);
  con_.WRITE_AT(23, 31, "Filename:");
  con_.SET_ATTR(map_[kField], 23, 40, 23, 40 + kBaseWidth - 1);
  for (;;) {
    std::string typed;
    if (edit_until_done(con_, typed, 23, 40, kBaseWidth, [this] { help(); }) != key::Enter) return Naming::kCancelled;
    // Enter on an empty field gives up, just as Esc and F8 do.
    if (console::TRIM(typed).empty()) return Naming::kCancelled;
    const std::string name = new_base_name(typed);
    // A name that is refused or already listed gets no message: the field is blanked and the entry
    // starts again.
    if (name.empty()) continue;
    // The listed names are filled up to full width, so the new one must be padded before it is
    // compared.
    if (std::find(pane.names.begin(), pane.names.end(), padded_base(name)) != pane.names.end()) continue;
    base = name;
    return Naming::kNamed;
  }
}

bool Selection::is_entry_project(const std::string& name) const {
  if (console::UPCASE(name) == console::UPCASE(entry_name_)) return true;
  // The same file may be written in another way (".\", "C:", a directory).
  const platform::DosFs& fs = con_.host().fs();
  int e1 = 0, e2 = 0;
  const auto a = fs.resolve(name, true, e1), b = fs.resolve(entry_name_, true, e2);
  std::error_code ec;
  // The form with an error code returns false on failure, for instance when a file does not exist,
  // where the other form would throw.
  return !e1 && !e2 && std::filesystem::equivalent(a, b, ec);
}

// Deletes the highlighted file after a question, unless it is the project current on entry or
// another tracker holds its lock. The screen is read and drawn again in every case, also after a
// refusal.
void Selection::delete_file() {
  const std::string name = highlighted_file();
  const platform::DosFs& fs = con_.host().fs();
  const std::string lock = lock_file_name(name);
  std::string lock_text;
  const int lock_read = fs.read_file(lock, lock_text);
  // As the loader sees it: a lock left by a tracker that died here holds nothing.
  const bool stale = lock_read == dos_error::kOk && lock_is_stale(lock_text, this_process());
  // A lock that is there but cannot be read counts as in use; only a missing lock or a stale one
  // lets the deletion go on.
  const bool in_use = !stale && lock_read != dos_error::kFileNotFound && lock_read != dos_error::kPathNotFound;
  if (is_entry_project(name)) {
    SHOW_ALERT(con_, map_, "CURRENTLY SELECTED - CANNOT DELETE");
  } else if (in_use) {
    SHOW_ALERT(con_, map_, "FILE IS IN USE - CANNOT DELETE");
  } else {
    con_.CLEAR_WINDOW(map_[kBox], 22, 33, 24, 48);
    con_.DRAW_BOX(22, 33, 24, 48, 4);
    con_.WRITE_AT(23, 34, "Delete?");
    if (ASK_YES_NO(con_, 23, 42, [this] { help(); })) {
      // A file that is already gone counts as deleted.
      if (const int err = fs.remove(name); err != dos_error::kOk && err != dos_error::kFileNotFound) {
        SHOW_FILE_ERROR(con_, map_, err);
      } else if (stale) {
        // The stale lock goes only after its project. The text read earlier and the test go along,
        // because another tracker may have taken the lock while the question was open.
        fs.remove_if_unchanged(lock, lock_text,
                               [](std::string_view now) { return lock_is_stale(now, this_process()); });
      }
    }
  }
  con_.hide_cursor();
  refresh();
}

// Adds the tasks of the highlighted file to those in the table. A second link in the same visit
// adds to the first, because in_memory_ is then true and the table is not emptied again.
void Selection::link_file() {
  if (!in_memory_) {
    // Nothing in memory yet: the link goes into an empty project.
    table_.CURRENT_TASKS = 0;
    // The import numbers its items on from this value, so an empty project has to start at 0.
    table_.LAST_ITEM_NUMBER = 0;
    table_.PROJECT_MODIFIED = false;
    table_.PROJECT_READ_ONLY = false;
  }
  bool refused = false;
  IMPORT_PROJECT(con_, map_, table_, highlighted_file(), &refused);
  // Nothing came in: the project stays as it was (an emptied table is read again).
  if (!refused) {
    table_.PROJECT_MODIFIED = false;
    table_.PROJECT_NATIVE = false;
    in_memory_ = true;
    linked_ = true;
  }
  con_.hide_cursor();
  // The list of files has not changed, so the legend alone is drawn again: Enter now reads EXIT.
  draw_legend();
}

// Copies the highlighted file, from either pane, under a new name to the default or the alternate
// drive. Leaving the name entry or the task menu abandons the copy before anything is written.
void Selection::duplicate_file() {
  const std::string source = highlighted_file();
  int target = 0;
  if (two_panes_) {
    con_.CLEAR_WINDOW(map_[kBox], 22, 28, 24, 51);
    con_.DRAW_BOX(22, 28, 24, 51, 4);
    con_.WRITE_AT(23, 29, "To Alt Drive?  ");
    // Esc and F8 count as no here: the copy then goes to the default drive and the name is still
    // asked for.
    target = ASK_YES_NO(con_, 23, 43, [this] { help(); }) ? 1 : 0;
  }
  std::string base;
  if (ask_new_name(target, base) == Naming::kNamed) {
    if (const int selection = choose_tasks(); selection != 0)
      copy_project(source, file_name(target, base), static_cast<TaskSelection>(selection));
  }
  con_.hide_cursor();
  refresh();
}

// Returns 1 to 3, which are the values of TaskSelection and also the row of the choice below the
// top of the box, or 0 when abandoned. A change in the order of the lines needs the same change in
// that enum.
int Selection::choose_tasks() {
  constexpr int top = 20, left = 1, bottom = 24, right = 19;
  con_.CLEAR_WINDOW(map_[kBox], top, left, bottom, right);
  con_.DRAW_BOX(top, left, bottom, right, 1);
  con_.WRITE_AT(21, 3, "ALL TASKS");
  con_.WRITE_AT(22, 3, "OPEN TASKS");
  con_.WRITE_AT(23, 3, "COMPLETED TASKS");
  int choice = 1;
  for (;;) {
    // The whole inside is painted first, which removes the bar from the previous choice.
    con_.SET_ATTR(map_[kBox], top + 1, left + 1, bottom - 1, right - 1);
    con_.SET_ATTR(map_[kBar], top + choice, left + 1, top + choice, right - 1);
    const KeyCode k = con_.WAIT_KEY();
    if (k == key::Up) choice = choice == 1 ? 3 : choice - 1;
    else if (k == key::Down) choice = choice == 3 ? 1 : choice + 1;
    else if (k == key::Enter) return choice;
    else if (k == key::Esc || k == key::F(8)) return 0;
  }
}

void Selection::copy_project(const std::string& source, const std::string& target, TaskSelection selection) {
  platform::DosFs& fs = con_.host().fs();
  // The source is read completely before the target is touched, so each failure below can stop
  // without leaving a partial copy.
  const ProjectText text = read_project_text(fs, source);
  // A copy cut short by a read error is not a copy: nothing is written.
  if (!text.opened) return SHOW_FILE_ERROR(con_, map_, text.open_error);
  if (text.read_error) return SHOW_FILE_ERROR(con_, map_, text.read_error);
  if (text.cut) return SHOW_ALERT(con_, map_, "INTERNAL TABLE FULL - OPERATION INCOMPLETE");
  // Written whole or not at all, as a save is.
  const int err = fs.write_output_atomic(target, duplicate_bytes(text.lines, selection), "PJT");
  if (err == dos_error::kDiskFull) SHOW_ALERT(con_, map_, "DISK FULL - DUPLICATION ABORTED");
  else if (err != dos_error::kOk) SHOW_FILE_ERROR(con_, map_, err);
}

}  // namespace

// A setting of nothing but blanks comes out empty, and the screen then has a single pane.
std::string alternate_prefix(const PARAM_RECORD& params) {
  // The whole setting: the settings screen takes up to 30 characters.
  std::string prefix = params.alternate_drive;
  // A setting padded with blanks means the same drive without them.
  while (!prefix.empty() && prefix.back() == ' ') prefix.pop_back();
  return prefix;
}

// Returns the name in upper case without outer blanks, or an empty string when it is refused: "
// report " becomes "REPORT", while "A.B" and "MY JOB" are refused.
std::string new_base_name(std::string_view typed) {
  const std::string name = console::UPCASE(console::TRIM(std::string(typed)));
  // "." and ":" would name another extension or drive; the rest DOS refuses in names.
  constexpr std::string_view refused = ".: \\/*?\"<>|+=;,[]";
  if (name.empty() || name.size() > kBaseWidth || name.find_first_of(refused) != std::string::npos) return {};
  // Without the cast, characters from 128 up would be negative where char is signed, and would be
  // refused as control characters.
  for (char c : name)
    if (static_cast<unsigned char>(c) < ' ') return {};
  return name;
}

// Reads each line as a task and writes it again in the tracker's own form, so the copy need not
// match the source byte for byte. When no task fits the selection the result is empty, and
// copy_project() writes it all the same.
std::string duplicate_bytes(const std::vector<std::string>& lines, TaskSelection selection) {
  std::string out;
  for (const std::string& line : lines) {
    const TASK_RECORD t = record_from_line(line);
    const bool take = selection == kAllTasks || (selection == kOpenTasks ? !t.completed() : t.completed());
    if (!take) continue;
    out += project_line(t);
    out += "\r\n";
  }
  return out;
}

// True only for a single Y or y with Enter. N, Esc and F8 give false alike, so a caller cannot
// tell a no from leaving.
bool ASK_YES_NO(Console& con, int row, int column, const std::function<void()>& help) {
  constexpr int width = 5;
  for (;;) {
    std::string typed;
    if (edit_until_done(con, typed, row, column, width, help) != key::Enter) return false;
    const std::string answer = console::TRIM(typed);
    if (answer == "Y" || answer == "y") return true;
    if (answer == "N" || answer == "n") return false;
    // The message fits the 5 positions of the field, so the blanks of the next entry wipe it out.
    con.WRITE_AT(row, column, "What?");
    con.WAIT_SECONDS(1);
  }
}

// `result_name` goes in as the current project and changes only when a file is chosen or newly
// named. The table changes only through a link.
SelectResult SELECT_PROJECT(Console& con, const console::ATTR_MAP& map, const PARAM_RECORD& params,
                            TASK_TABLE& table, char mode, std::string& result_name, bool project_loaded,
                            const std::filesystem::path& program_dir) {
  Selection screen(con, map, params, table, mode, result_name, project_loaded, program_dir);
  return screen.run();
}

}  // namespace tracker
