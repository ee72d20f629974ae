#include "tracker/mastermenu.h"

#include "console/boxchars.h"
#include "tracker/alert.h"
#include "tracker/data/projfile.h"
#include "tracker/gantt/selections.h"
#include "tracker/grid/grid.h"
#include "tracker/hangup.h"
#include "tracker/help.h"
#include "tracker/open_save.h"
#include "tracker/reports/destination.h"
#include "tracker/reports/reports.h"
#include "tracker/select.h"
#include "tracker/settings.h"

namespace tracker {

namespace key = platform::key;
using console::Attr;
using platform::KeyCode;

namespace {

// Each text is 22 characters long, so when drawn from column 29 its digit lands in column 50, the
// column that is coloured separately and blinks after a wrong key. A text of another length would
// break that alignment.
constexpr const char* kMenuItems[5] = {"ACTIVITY UPDATE    - 1", "PROJECT REPORTS    - 2", "GANTT CHARTS       - 3",
                                       "PROJECT SELECTION  - 4", "PARAMETER SETTINGS - 5"};
constexpr const char* kNotice = "Changes are saved when you leave a screen.  F10 explains every screen.";

void just_a_moment(Tracker& t, int left) {
  t.con.CLEAR_WINDOW(t.map[0x0A], 19, left, 19, 60);
  t.con.WRITE_AT(19, left == 20 ? 28 : 29, "Just a moment, please...");
}

// The system date as the menu shows it: MM-DD-YY as DOS gives it in format
// A, the parts rearranged between slashes in E and I.
std::string menu_date(const platform::DateTime& now, char format) {
  // The parts are cut by position from MM-DD-YY: "03-07-94" becomes "07/03/94" in format E and
  // "94/03/07" in format I.
  const std::string dos = platform::dos_date_text(now);
  const std::string mm = dos.substr(0, 2), dd = dos.substr(3, 2), yy = dos.substr(6, 2);
  if (format == 'E') return dd + "/" + mm + "/" + yy;
  if (format == 'I') return yy + "/" + mm + "/" + dd;
  return dos;
}

// The date and its weekday, both from the clock read now: after midnight
// the menu shows the new day, not the day the program started.
void draw_todays_date(Tracker& t) {
  const platform::DateTime now = t.con.host().now();
  t.con.WRITE_AT(1, 70, menu_date(now, t.date_format()));
  std::string today = dates::TODAY(now.year, now.month, now.day, t.params.date_settings).date_text, year_day;
  const std::string weekday = dates::DATE_INFO('G', today, year_day, t.params.date_settings).weekday_name;
  // Weekday names differ in length: a shorter one must not keep the end of a longer.
  t.con.WRITE_AT(2, 70, weekday + std::string(weekday.size() < 9 ? 9 - weekday.size() : 0, ' '));
}

void draw_project_picture(Tracker& t) {
  auto& con = t.con;
  const bool two_drives = !t.params.alternate_drive.empty();
  DRAW_PICTURE(con, t.map, two_drives ? kTwoDrivesPicture : kOneDrivePicture, 8, 66, t.params.printer_port);
  con.CLEAR_WINDOW(t.map[0x0C], 11, 67, 11, 75);
  if (two_drives) con.CLEAR_WINDOW(t.map[0x0C], 15, 67, 15, 75);
  bool on_alternate = false;
  const std::string label = project_label(t.params.current_project, on_alternate);
  con.WRITE_AT(on_alternate ? 15 : 11, 67, label);
}

// Acts only when all seven days are N. It then replaces them with a Monday-to-Friday week itself,
// so the warning does not return on the next pass of the menu.
void work_day_warning(Tracker& t) {
  auto& days = t.params.date_settings.work_days;
  if (days != "NNNNNNN") return;
  t.con.CLEAR_WINDOW(t.map[0x0C], 20, 12, 20, 68);
  t.con.CLEAR_WINDOW(t.map[0x8C], 20, 12, 20, 20);
  t.con.WRITE_AT(20, 12, "WARNING - NO WORK DAYS DEFINED - 5 DAY WORK WEEK ASSUMED");
  days = "NYYYYYN";  // kept in memory; saved with the parameters at exit
}

}  // namespace

std::string project_label(std::string_view name, bool& on_alternate) {
  std::string_view base = name;
  if (const auto slash = base.find_last_of('\\'); slash != std::string_view::npos) base.remove_prefix(slash + 1);
  if (const auto colon = base.find(':'); colon != std::string_view::npos) base.remove_prefix(colon + 1);
  on_alternate = base.size() != name.size();
  // The last four characters are dropped as the extension without looking at them; a name shorter
  // than four gives a blank label.
  std::string label(base.substr(0, base.size() >= 4 ? base.size() - 4 : 0));
  // Blanks are added in turn, behind first and then in front: "PLAN" gets two on either side,
  // while "HOUSE" gets one in front and two behind. A base name longer than eight is cut below.
  for (bool at_end = true; label.size() < 8; at_end = !at_end) label = at_end ? label + " " : " " + label;
  return label.substr(0, 8);
}

void start_up(Tracker& t) {
  auto& con = t.con;
  // Taken before LOAD_PARAMETERS replaces the record, since the STAMP test below needs the text of
  // the earlier TODAY.
  const std::string old_today = t.params.today.date_text;
  t.params = LOAD_PARAMETERS(t.fs(), con.host().now());
  // The stamp starts as TODAY and follows a change of date format while it still is.
  if (!t.stamp_set || t.STAMP == old_today) t.STAMP = t.params.today.date_text;
  t.stamp_set = true;
  t.CALENDAR_DATE = t.params.today.date_text;
  console::BUILD_ATTR_MAP(t.map, t.params.colour != '2');
  con.SET_VIDEO_MODE(3);
  // The colours or the date format may have changed, so a menu saved earlier must not be restored.
  t.menu_saved = false;
  con.CLEAR_WINDOW(t.map[0x0E], 0, 0, 3, 79);
  con.CLEAR_WINDOW(t.map[0x0A], 4, 0, 23, 79);
  con.CLEAR_WINDOW(t.map[0x06], 24, 0, 24, 79);
  // TODAY was derived from the clock with the parameters.
  t.tasks.PROJECT_MODIFIED = false;
  // Makes the next ENSURE_PROJECT read the file. After a change of date format, run_milepost sets
  // this flag and PROJECT_MODIFIED again when unsaved tasks have to survive.
  t.project_loaded = false;
}

// The flag is set whatever count the loader returns, so an empty project also counts as loaded and
// is not read again for the next screen.
void ENSURE_PROJECT(Tracker& t) {
  if (t.project_loaded) return;
  t.con.CLEAR_WINDOW(t.map[0x0C], 24, 0, 24, 79);
  t.tasks.CURRENT_TASKS = LOAD_PROJECT(t.con, t.map, t.params, t.tasks, 'Y');
  t.project_loaded = true;
}

void DRAW_MASTER_MENU(Tracker& t) {
  auto& con = t.con;
  const auto& m = t.map;
  const bool colour = con.IS_COLOR();
  con.CLEAR_WINDOW(m[0x07], 0, 0, 23, 79);
  con.DRAW_BOX(0, 0, 23, 79, 4);
  for (int row : {7, 21}) {
    con.FILL_WINDOW(m[0x07], row, 1, row, 78, console::cp::kDoubleHorizontal);
    con.WRITE_AT(row, 0, "\xCC");
    con.WRITE_AT(row, 79, "\xB9");
  }
  con.CLEAR_WINDOW(m[0x06], 22, 4, 22, 78);
  con.WRITE_AT(22, 4, kNotice);
  con.CLEAR_WINDOW(m[0x0C], 24, 1, 24, 79);
  con.WRITE_AT(24, 1, "F1 - COLOR ON/OFF                                     F8 - EXIT      F10 - HELP");
  con.CLEAR_WINDOW(m[colour ? 0x1F : 0x70], 1, 1, 4, 78);
  con.CLEAR_WINDOW(m[colour ? 0x1E : 0x70], 5, 1, 6, 78);
  con.CLEAR_WINDOW(m[colour ? 0x4F : 0x70], 2, 32, 5, 47);
  con.DRAW_BOX(2, 32, 5, 47, 2);
  con.CLEAR_WINDOW(m[colour ? 0x4E : 0x70], 4, 34, 4, 45);
  con.WRITE_AT(3, 36, "MILEPOST");
  con.WRITE_AT(4, 34, "MASTER  MENU");
  draw_todays_date(t);
  con.WRITE_AT(1, 3, "Rel. 4.42");
  con.CLEAR_WINDOW(m[0x03], 8, 5, 19, 75);
  con.CLEAR_WINDOW(m[0x0C], 8, 50, 16, 50);
  for (int i = 0; i < 5; ++i) con.WRITE_AT(8 + 2 * i, 29, kMenuItems[i]);
  con.WRITE_AT(19, 32, "Your Selection?");
  con.CLEAR_WINDOW(m[0x0C], 19, 48, 19, 48);
}

char MASTER_MENU(Tracker& t) {
  auto& con = t.con;
  bool redraw = !t.menu_saved;
  for (;;) {
    if (redraw) {
      con.CLEAR_WINDOW(t.map[0x03], 0, 0, 24, 79);
      DRAW_MASTER_MENU(t);
      con.SAVE_SCREEN(0);
      t.menu_saved = true;
    } else {
      con.RESTORE_SCREEN(0);
      draw_todays_date(t);  // the day may have changed since the menu was kept
    }
    draw_project_picture(t);
    con.FLUSH_KEYS();
    work_day_warning(t);
    redraw = false;
    for (;;) {
      con.SET_CURSOR(19, 49);
      con.show_cursor();
      const KeyCode k = con.WAIT_KEY();
      if (platform::is_extended(k)) {
        const int fn = console::Console::FKEY_NUMBER(k);
        if (fn == 1) {
          t.params.colour = t.params.colour == '1' ? '2' : '1';
          console::BUILD_ATTR_MAP(t.map, t.params.colour != '2');
          redraw = true;
          break;
        }
        if (fn == 8) return ' ';
        if (fn == 10) show_help_page(t, 1);
        continue;
      }
      if (k == key::Esc) return ' ';
      if (k >= '1' && k <= '5') {
        const int n = k - '0';
        con.SET_ATTR(t.map[0x0C], 6 + 2 * n, 29, 6 + 2 * n, 46);
        just_a_moment(t, 20);
        return static_cast<char>(k);
      }
      con.SET_ATTR(t.map[0x8C], 8, 50, 17, 50);  // the item digits blink
    }
  }
}

void exit_sequence(Tracker& t) {
  auto& con = t.con;
  just_a_moment(t, 29);
  if (t.project_loaded) SAVE_PROJECT(con, t.map, t.params, t.tasks, 'U');
  t.params_save_error = SAVE_PARAMETERS(t.params, t.fs());
  if (t.params_save_error != 0) SHOW_ALERT(con, t.map, "SETTINGS NOT SAVED: " + file_error_text(t.params_save_error));
  con.CLEAR_WINDOW(t.map[0x07], 0, 0, 24, 79);
  const bool empty = t.tasks.CURRENT_TASKS == 0 && t.project_loaded;
  const std::string empty_warning = "WARNING  -  FILE " + t.params.current_project + " IS EMPTY!";
  t.tasks.release_blocks();
  con.CLEAR_WINDOW(t.map[0x07], 0, 0, 24, 79);
  con.WRITE_AT(0, 0, "MILEPOST has ended.");
  con.WRITE_AT(1, 0, t.params_save_error ? "Your settings could not be written to MILEPOST.PRM."
                                         : "Your settings are kept in MILEPOST.PRM in this folder.");
  con.WRITE_AT(2, 0, "Start MILEPOST again here to carry on with " + t.params.current_project + ".");
  int last_row = 2;
  if (empty) {
    // Left on the screen below the notice, so that the user sees it.
    con.CLEAR_WINDOW(t.map[0x0C], 4, 0, 4, 79);
    con.WRITE_AT(4, 0, empty_warning);
    last_row = 4;
  }
  con.SET_CURSOR(last_row + 1, 0);
  con.show_cursor();
}

int run_milepost(console::Console& con) {
  Tracker t(con);
  t.tasks.allocate_blocks();
  // Nobody at the keyboard any more: keep the work as leaving does.
  con.host().on_hang_up([&t] { keep_work_on_hang_up(t); });
  start_up(t);
  tell_kept_copies(t);
  for (;;) {
    const char choice = MASTER_MENU(t);
    if (choice == ' ' && !may_leave_unsaved(t)) continue;
    if (choice == ' ') break;
    switch (choice) {
      case '1':
        ENSURE_PROJECT(t);
        con.FLUSH_KEYS();
        con.CLEAR_WINDOW(t.map[0x06], 0, 0, 24, 79);
        ACTIVITY_UPDATE(t);
        break;
      case '2':
        ENSURE_PROJECT(t);
        con.FLUSH_KEYS();
        REPORT_SELECTION(t);
        break;
      case '3':
        ENSURE_PROJECT(t);
        con.FLUSH_KEYS();
        GANTT_SELECTIONS(t);
        break;
      case '4': {
        if (!may_leave_unsaved(t)) break;  // another project would drop changes nothing wrote
        if (t.project_loaded) SAVE_PROJECT(con, t.map, t.params, t.tasks, 'U');
        con.FLUSH_KEYS();
        const SelectResult r =
            SELECT_PROJECT(con, t.map, t.params, t.tasks, 'R', t.params.current_project, t.project_loaded);
        t.project_loaded = r.project_loaded;
        // Leaving the project released its network lock. When the user keeps
        // it (F8 or Esc) and it was saved, read it again so that it is locked
        // again; unsaved or linked tasks stay in memory as they are.
        if (t.project_loaded && t.params.network == 'Y' && t.tasks.PROJECT_NATIVE && !t.tasks.PROJECT_MODIFIED &&
            !t.tasks.lock.held())
          t.project_loaded = false;
        ENSURE_PROJECT(t);
        break;
      }
      case '5': {
        ENSURE_PROJECT(t);
        con.FLUSH_KEYS();
        t.old_date_format = t.date_format();
        // The settings screen shows TODAY in each format it steps through.
        const bool stamp_is_today = t.STAMP == t.params.today.date_text;
        SELECT_HOLIDAYS(t);
        if (t.date_format() != t.old_date_format) {
          con.CLEAR_WINDOW(t.map[0x0A], 24, 0, 24, 78);
          con.WRITE_AT(24, 29, "Changing date formats...");
          // The settings screen has already moved the holiday dates into the
          // new format; the start-up again rebuilds TODAY in it.
          // Task changes the file could not take (read-only, linked) and a
          // linked list, which no file holds, stay in memory instead of being
          // read over: task dates do not depend on the format.
          const bool modified = t.tasks.PROJECT_MODIFIED;
          const bool keep_tasks = t.project_loaded && (modified || !t.tasks.PROJECT_NATIVE);
          t.params_save_error = SAVE_PARAMETERS(t.params, t.fs());
          if (t.params_save_error != 0) {
            SHOW_ALERT(con, t.map, "SETTINGS NOT SAVED: " + file_error_text(t.params_save_error));
            const PARAM_RECORD kept = t.params;
            start_up(t);
            t.params = kept;  // not read back from the old file: nothing is lost
            derive_parameters(t.params, con.host().now());
          } else {
            start_up(t);  // the project is read again; the loader keeps the lock we hold
          }
          if (keep_tasks) {
            t.project_loaded = true;
            t.tasks.PROJECT_MODIFIED = modified;
          }
          if (stamp_is_today) t.STAMP = t.params.today.date_text;
        }
        break;
      }
      default:
        break;
    }
  }
  exit_sequence(t);
  con.host().on_hang_up({});  // everything is kept; t ends here
  con.host().flush();
  return 0;
}

}  // namespace tracker
