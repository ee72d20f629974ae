/*
 * Drives the program's main menu and supplies small drawing and input helpers that the other
 * screens use too. run_mileview first calls start_up, which loads the parameters, derives the date
 * format and colours, draws the menu and saves it in screen slot 0. After that it loops on single
 * keys; the other screens draw over the menu, which is then restored from that slot. Project,
 * destination and definition travel between the screens in the one MileView object.
 */
#include "console/boxchars.h"
#include "console/common.h"
#include "console/fldedit.h"
#include "dates/mldate.h"
#include "reportgen/define.h"
#include "reportgen/picker.h"
#include "reportgen/print.h"
#include "reportgen/state.h"

namespace reportgen {

namespace key = platform::key;
using console::Attr;
using console::Console;
using platform::KeyCode;

void put(Console& con, int row, int col, std::string_view text, Attr attr) {
  // Empty text skips the colouring because its right edge would fall to the left of col; otherwise
  // that edge is held at 79, the last column.
  if (!text.empty()) con.SET_ATTR(attr, row, col, row, std::min(79, col + static_cast<int>(text.size()) - 1));
  con.WRITE_AT(row, col, text);
}

// The end characters replace the side lines of the surrounding box at columns 0 and 79, so the box
// has to be drawn first.
void draw_rule(Console& con, int row) {
  con.FILL_WINDOW(0x07, row, 1, row, 78, console::cp::kDoubleHorizontal);
  con.WRITE_AT(row, 0, "\xCC");
  con.WRITE_AT(row, 79, "\xB9");
}

void draw_notice_box(Console& con, std::string_view text) {
  con.CLEAR_WINDOW(0x0D, 12, 34, 16, 46);
  con.DRAW_BOX(12, 34, 16, 46, 4);
  con.CLEAR_WINDOW(0x69, 13, 35, 15, 45);
  // The inside ends at column 45, which leaves room for ten characters from column 36; the text is
  // not cut here.
  con.WRITE_AT(14, 36, text);
}

void notice_and_key(Console& con, std::string_view text) {
  draw_notice_box(con, text);
  console::PRESS_ANY_KEY(con, 17, 32, 0x0E);
}

// Other keys go back into the edit with the text so far. The text may hold typing even after F8 or
// Esc, so callers must look at the returned key before using it.
KeyCode read_name(MileView& mv, int row, int col, int width, std::string& text) {
  auto& con = mv.con;
  text.clear();
  con.CLEAR_WINDOW(0x70, row, col, row, col + width - 1);
  int cursor = col;
  KeyCode k = 0;
  con.show_cursor();
  do console::v1::EDIT_FIELD(con, row, col, width, false, width, text, cursor, mv.insert, k);
  while (k != key::Enter && k != key::F(8) && k != key::Esc);
  return k;
}

namespace {

constexpr const char* kDestinationWords[3] = {"PRINTER", "DISK", "SPREADSHEET"};

const char* destination_word(Destination d) {
  return d == Destination::kDisk ? kDestinationWords[1]
         : d == Destination::kSpreadsheet ? kDestinationWords[2]
                                          : kDestinationWords[0];
}

Destination next_destination(Destination d) {
  return d == Destination::kPrinter ? Destination::kDisk
         : d == Destination::kDisk  ? Destination::kSpreadsheet
                                    : Destination::kPrinter;
}

void draw_frame(MileView& mv) {
  auto& con = mv.con;
  con.CLEAR_WINDOW(0x03, 0, 0, 24, 79);
  con.CLEAR_WINDOW(0x07, 0, 0, 23, 79);
  con.DRAW_BOX(0, 0, 23, 79, 4);
  draw_rule(con, 7);
  draw_rule(con, 21);
  con.SET_ATTR(mv.top_band, 1, 1, 4, 78);
  con.SET_ATTR(mv.second_band, 5, 1, 6, 78);
  con.CLEAR_WINDOW(mv.title_box, 2, 31, 5, 48);
  con.DRAW_BOX(2, 31, 5, 48, 2);
  con.SET_ATTR(mv.title_line, 4, 33, 4, 46);
  con.WRITE_AT(3, 36, "MILEPOST");
  con.WRITE_AT(4, 33, "ad hoc REPORTS");
  con.WRITE_AT(1, 3, "MILEVIEW");
  con.WRITE_AT(2, 3, "Rel. 1.21");
  con.WRITE_AT(1, 70, mv.today);
  con.CLEAR_WINDOW(0x0C, 24, 0, 24, 79);
  con.WRITE_AT(24, 1, "F1 - DESTINATION");
  con.WRITE_AT(24, 70, "F8 - EXIT");
}

void draw_menu_texts(Console& con) {
  con.WRITE_AT(10, 29, "PROJECT SELECTION  - 1");
  con.WRITE_AT(12, 29, "REPORT DEFINITION  - 2");
  con.WRITE_AT(14, 29, "PRINT REPORT       - 3");
  con.WRITE_AT(19, 32, "Your Selection?");
  con.DRAW_BOX(9, 68, 13, 77, 4);
  con.WRITE_AT(14, 70, "Current");
  con.WRITE_AT(15, 70, "Project");
  con.WRITE_AT(16, 71, "File");
}

// The name as the box shows it: without a drive or directory in front.
std::string shown_project(std::string_view name) {
  if (const auto cut = name.find_last_of("\\:"); cut != std::string_view::npos) name.remove_prefix(cut + 1);
  return std::string(name.substr(0, 8));
}

void show_menu_values(MileView& mv) {
  auto& con = mv.con;
  std::string word = destination_word(mv.destination);
  // Padded to the eleven letters of SPREADSHEET, so that PRINTER written after it leaves nothing
  // behind.
  word.resize(11, ' ');
  put(con, 10, 2, word, 0x0C);
  const std::string name = shown_project(mv.project);
  con.WRITE_AT(12, 69, std::string(8, ' '));
  // The box is eight columns wide inside, 69 to 76; names under six letters start at 71 to look
  // centred, so five letters fill 71 to 75.
  con.WRITE_AT(12, name.size() >= 6 ? 69 : 71, name);
  con.SET_CURSOR(19, 48);
}

// Nothing in show_menu_values covers these rows, so the values stay in view until a menu choice
// restores slot 0.
void show_service_values(MileView& mv) {
  auto& con = mv.con;
  con.WRITE_AT(18, 2, std::string(1, mv.params.date_format));
  con.WRITE_AT(19, 2, mv.params.printer_port);
  con.WRITE_AT(20, 2, std::to_string(mv.params.page_length));
}

bool start_up(MileView& mv) {
  auto& con = mv.con;
  con.SET_VIDEO_MODE(3);
  if (!con.IS_COLOR()) mv.top_band = mv.second_band = mv.title_box = mv.title_line = 0x70;
  mv.params = tracker::read_report_generator_params(mv.fs());
  mv.date_format = dates::effective_format(mv.params.date_format);
  const platform::DateTime now = con.host().now();
  mv.today = dates::MAKE_DATE(now.month, now.day, now.year % 100, mv.date_format);
  // The frame prints mv.today and uses the band colours, so both must be set by now.
  draw_frame(mv);
  mv.definition = REPORT_DEFINITION{};
  if (mv.params.stop) {
    put(con, 10, 32, "CANNOT CONTINUE", 0x0E);
    put(con, 12, 29, "PARAMETER FILE MISSING", 0x0E);
    put(con, 14, 20, "(Run MILEPOST to create a Parameter File)", 0x0E);
    con.show_cursor();
    console::PRESS_ANY_KEY(con, 20, 33, 0x0E);
    return false;
  }
  mv.project = console::TRIM(mv.params.project_name);
  draw_menu_texts(con);
  // The picture is saved without destination or project name, which is why the main loop writes
  // them again on each pass.
  con.SAVE_SCREEN(0);
  return true;
}

void choose_project(MileView& mv) {
  const std::string picked = PICK_PROJECT(mv);
  // An empty result means nothing was picked, and the earlier project stays chosen.
  if (!picked.empty()) mv.project = picked;
}

}  // namespace

int run_mileview(Console& con) {
  MileView mv(con);
  // A script that starts it where it cannot work hears so.
  if (!start_up(mv)) return 1;
  con.show_cursor();
  for (;;) {
    show_menu_values(mv);
    const KeyCode k = con.WAIT_KEY();
    if (k == '?') {
      show_service_values(mv);
    } else if (k == key::F(8) || k == key::Esc) {
      break;
    } else if (k == key::F(1)) {
      mv.destination = next_destination(mv.destination);
    } else if (k == '1') {
      choose_project(mv);
      con.RESTORE_SCREEN(0);
    } else if (k == '2') {
      DEFINE_REPORT(mv);
      con.RESTORE_SCREEN(0);
    } else if (k == '3') {
      // Printing first asks for whatever is still lacking. Either screen can be left without an
      // answer, so both conditions are tested again below, and if one fails the menu simply comes
      // back.
      if (mv.project.empty()) choose_project(mv);
      if (!mv.definition_made) DEFINE_REPORT(mv);
      con.RESTORE_SCREEN(0);
      if (!mv.project.empty() && mv.definition_made) {
        show_menu_values(mv);
        PRINT_REPORT(mv);
        con.RESTORE_SCREEN(0);
      }
    }
    con.show_cursor();
  }
  con.CLEAR_WINDOW(0x07, 0, 0, 24, 79);
  con.SET_CURSOR(0, 0);
  return 0;
}

}  // namespace reportgen
