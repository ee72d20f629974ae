/*
 * Runs the full-screen form on which a report is defined and keeps mv.definition in step with it.
 * DEFINE_REPORT draws the form, then loops: it points at the entry under the cursor, lets
 * EDIT_FIELD change it in place, checks it, and turns the key that ended the edit into a move, a
 * dialog or the exit. There is no final confirmation, so leaving keeps what was entered. The
 * dialogs borrow screen slot 1 and the help pages slot 2, while slot 0 holds the menu underneath.
 */
#include "reportgen/define.h"

#include <array>

#include "console/boxchars.h"
#include "console/common.h"
#include "console/fldedit.h"

namespace reportgen {

namespace key = platform::key;
using console::Attr;
using console::Console;
using platform::KeyCode;

namespace {

constexpr Attr kInput = 0x0A;
constexpr Attr kBody = 0x03;
// The cells sit under the headings that draw_screen writes in rows 6 and 7, so the two must move
// together: PRTY covers columns 12 to 15 and its cell is column 13.
constexpr std::array<int, kFields> kPositionColumns = {5, 13, 26, 43, 54, 64, 73};
constexpr std::array<int, kCriteria> kCriterionColumns = {7, 23, 33, 44, 58, 69};
constexpr const char* kFieldsPrompt = " Select the fields to show on your report in order 1 thru 7";
constexpr const char* kCriteriaPrompt = " Specify your Selection Criteria";

// Numbering starts at 1 because 0 stands for no section in DEFINE_REPORT and show_section_prompt,
// and help_page subtracts 1 to index its pages.
enum Section { kPositions = 1, kCriteriaSection = 2, kTitle = 3 };

struct HelpPage {
  int top, bottom, text_col, prompt_row;
  std::vector<std::pair<int, const char*>> lines;
};

// The pages must stay in the order of Section. Their rows are absolute screen rows, placed to keep
// the section's headings or the title row in view: the first page starts at row 10, just below the
// position cells in row 9.
const HelpPage& help_page(int section) {
  static const HelpPage pages[3] = {
      {10, 24, 9, 23,
       {{12, "Projects in MILEPOST are composed of tasks which each contain"},
        {13, "seven fields.  The descriptions for these fields appear above."},
        {15, "You may select which of these fields should appear on your"},
        {16, "report.  Additionally, you may specify in what order you want"},
        {17, "these fields to be printed.  Move the cursor, using either the"},
        {18, "ENTER or tab keys, underneath the field you wish printed.  Then"},
        {19, "type in a number (1-7) specifying its horizontal position on"},
        {20, "the report.  Press the down arrow to move to the next section."}}},
      {14, 24, 9, 23,
       {{15, "The options above allow you to select which tasks should appear"},
        {16, "on your report.  You may select a single responsibilty by en-"},
        {17, "tering the appropriate initials.  Leave blank to select all"},
        {18, "responsibilities.  Select priority likewise.  You may also se-"},
        {19, "lect a range of scheduled start dates and a range of scheduled"},
        {20, "end dates.  Leaving a date field blank selects all tasks which"},
        {21, "conform to the other date specifications."}}},
      {6, 18, 7, 16,
       {{9, "You probably have already defined the main heading to appear on all"},
        {10, "of your reports in MILEPOST' parameters.  Here you may specify a"},
        {11, "special one-line subheading to be printed on this report.  Use the"},
        {12, "up arrow key to move up into the above sections."}}},
  };
  return pages[section - 1];
}

void show_help(MileView& mv, int section) {
  auto& con = mv.con;
  const HelpPage& p = help_page(section);
  con.SAVE_SCREEN(2);
  con.FILL_WINDOW(0x0E, p.top, 1, p.bottom, 78, console::cp::kLightShade);
  con.CLEAR_WINDOW(0x02, p.top + 1, 3, p.bottom - 1, 76);
  con.SET_ATTR(0x2E, p.top, 4, p.top, 9);
  con.WRITE_AT(p.top, 5, "HELP");
  for (const auto& [row, text] : p.lines) con.WRITE_AT(row, p.text_col, text);
  console::PRESS_ANY_KEY(con, p.prompt_row, 33, 0x0C);
  con.RESTORE_SCREEN(2);
}

void draw_cell(Console& con, const Cell& c, const std::string& text) {
  // Blanks go first so that a shorter text leaves no tail of the longer one before it, and the cut
  // to the cell's width keeps a long entry out of the neighbouring cells.
  con.WRITE_AT(c.row, c.col, std::string(static_cast<std::size_t>(c.width), ' '));
  con.WRITE_AT(c.row, c.col, std::string_view(text).substr(0, static_cast<std::size_t>(c.width)));
}

void draw_values(MileView& mv) {
  auto& con = mv.con;
  for (int i = 0; i < kFields; ++i) draw_cell(con, position_cell(i), mv.definition.positions[static_cast<std::size_t>(i)]);
  for (int i = 0; i < kCriteria; ++i) draw_cell(con, criterion_cell(i), mv.definition.criteria[static_cast<std::size_t>(i)]);
  draw_cell(con, title_cell(), mv.definition.title);
}

void draw_screen(MileView& mv) {
  auto& con = mv.con;
  con.CLEAR_WINDOW(0x07, 0, 0, 23, 79);
  con.DRAW_BOX(0, 0, 23, 79, 4);
  draw_rule(con, 4);
  con.SET_ATTR(mv.top_band, 1, 1, 3, 78);
  con.WRITE_AT(2, 23, "R E P O R T   D E F I N I T I O N");
  con.CLEAR_WINDOW(kBody, 5, 1, 22, 78);
  con.WRITE_AT(6, 4, "RESP    PRTY        ITEM           SCHEDULE   SCHEDULE   ACTUAL   ACTUAL");
  con.WRITE_AT(7, 4, "INTS    CODE     DESCRIPTION         START       END      START     END");
  con.WRITE_AT(12, 2, "RESPONSIBILITY   PRIORITY        SCHEDULED-START           SCHEDULED-END");
  con.WRITE_AT(13, 2, "--------------   --------      --------   --------      --------   --------");
  con.WRITE_AT(21, 2, "REPORT TITLE:");
  con.CLEAR_WINDOW(kInput, 9, 1, 9, 78);
  con.CLEAR_WINDOW(kInput, 14, 1, 14, 78);
  // One column wider than the 60-character title: after a full title the cursor stands at 15 + 60
  // = 75.
  con.CLEAR_WINDOW(kInput, 21, 15, 21, 75);
  con.CLEAR_WINDOW(0x0C, 24, 0, 24, 79);
  con.WRITE_AT(24, 1, "F1 - SAVE DEFINITION     F2 - RETRIEVE DEFINTION");
  con.WRITE_AT(24, 55, "F8 - EXIT     F10 - HELP");
  draw_values(mv);
}

void show_section_prompt(MileView& mv, int section) {
  auto& con = mv.con;
  con.CLEAR_WINDOW(kBody, 10, 10, 10, 69);
  con.CLEAR_WINDOW(kBody, 16, 24, 16, 56);
  if (section == kPositions) {
    con.SET_ATTR(mv.second_band, 10, 10, 10, 69);
    con.WRITE_AT(10, 10, kFieldsPrompt);
  }
  if (section == kCriteriaSection) {
    con.SET_ATTR(mv.second_band, 16, 24, 16, 56);
    con.WRITE_AT(16, 24, kCriteriaPrompt);
  }
}

// Takes the 1-based cell number of DEFINE_REPORT, not a criterion index: cell 3 is index 2,
// START_FROM, the first of the four dates.
bool is_date_criterion(int cell) { return cell >= 3; }

// Asks for a definition's name in the box of the save and retrieve dialogs;
// the file name, or empty when cancelled.
std::string ask_definition_name(MileView& mv) {
  // The box is left on the screen, so the callers save slot 1 beforehand and restore it
  // afterwards. A name that definition_file_name refuses, such as A.B, brings the box up again
  // with an empty field.
  auto& con = mv.con;
  con.CLEAR_WINDOW(0x0C, 24, 0, 24, 50);
  for (;;) {
    con.CLEAR_WINDOW(0x0E, 16, 40, 19, 58);
    con.DRAW_BOX(16, 40, 19, 58, 4);
    put(con, 17, 42, "Enter File Name", 0x0A);
    std::string typed;
    const KeyCode k = read_name(mv, 18, 42, static_cast<int>(kNameWidth), typed);
    if (k != key::Enter || console::TRIM(typed).empty()) return {};
    if (std::string file = definition_file_name(typed); !file.empty()) return file;
  }
}

}  // namespace

Cell position_cell(int i) { return {9, kPositionColumns[static_cast<std::size_t>(i)], 1}; }
Cell criterion_cell(int i) {
  return {14, kCriterionColumns[static_cast<std::size_t>(i)], static_cast<int>(kCriterionWidths[static_cast<std::size_t>(i)])};
}
Cell title_cell() { return {21, 15, static_cast<int>(kTitleWidth)}; }

void SAVE_DEFINITION(MileView& mv) {
  auto& con = mv.con;
  con.SAVE_SCREEN(1);
  const std::string file = ask_definition_name(mv);
  if (!file.empty()) {
    if (const int e = write_definition(mv.fs(), file, mv.definition); e != 0) console::SHOW_WRITE_ERROR(con, file, e);
  }
  con.RESTORE_SCREEN(1);
}

void RETRIEVE_DEFINITION(MileView& mv) {
  auto& con = mv.con;
  con.SAVE_SCREEN(1);
  const std::string file = ask_definition_name(mv);
  if (!file.empty()) {
    const Retrieved r = read_definition(mv.fs(), file, mv.date_format, mv.definition);
    if (r == Retrieved::kNotFound) notice_and_key(con, "NOT FOUND");
    else if (r == Retrieved::kBadFile) notice_and_key(con, "BAD FILE");
  }
  con.RESTORE_SCREEN(1);
  // The restored picture still holds the values from before the dialog, so the cells are drawn
  // again from the definition, which a failed retrieve has left as it was.
  draw_values(mv);
}

void DEFINE_REPORT(MileView& mv) {
  auto& con = mv.con;
  draw_screen(mv);
  con.show_cursor();
  int section = kPositions, cell = 1;  // the cell number stays while in the title
  int shown_section = 0;
  // Cell numbers count from 1 while the cell functions and arrays count from 0. The pointer leads
  // into mv.definition itself, so it must be fetched anew after a move.
  auto current = [&]() -> std::pair<Cell, std::string*> {
    if (section == kPositions) return {position_cell(cell - 1), &mv.definition.positions[static_cast<std::size_t>(cell - 1)]};
    if (section == kCriteriaSection)
      return {criterion_cell(cell - 1), &mv.definition.criteria[static_cast<std::size_t>(cell - 1)]};
    return {title_cell(), &mv.definition.title};
  };
  int cursor = current().first.col;
  for (;;) {
    if (section != shown_section) {
      show_section_prompt(mv, section);
      shown_section = section;
    }
    auto [c, text] = current();
    const int capacity = section == kTitle ? static_cast<int>(kTitleWidth) : static_cast<int>(kEntryCapacity);
    KeyCode k = 0;
    console::v1::EDIT_FIELD(con, c.row, c.col, c.width, false, capacity, *text, cursor, mv.insert, k);
    // Help is handled before the trimming and the checks, so a half-typed entry is still there
    // afterwards.
    if (k == key::F(10)) {
      show_help(mv, section);
      continue;
    }
    const bool listed = k == key::F(1) || k == key::F(2) || k == key::F(8) || k == key::Up || k == key::Down ||
                        k == key::Tab || k == key::ShiftTab || k == key::Enter;
    if (!listed) continue;
    *text = console::TRIM(*text);
    draw_cell(con, c, *text);
    // Trimming may shorten the text, so the cursor is pulled back to its end: with AB and a
    // trailing blank in the cell at column 7, it moves from 10 to 9.
    cursor = std::min(cursor, c.col + static_cast<int>(text->size()));
    // A refused entry holds the user in the cell whatever key was pressed, F8 included; 0 and 8
    // are refused, an empty cell passes.
    if (section == kPositions && !text->empty() && (*text < "1" || *text > "7")) continue;
    if (section == kCriteriaSection && is_date_criterion(cell) && !text->empty()) {
      if (!check_criterion_date(*text, mv.date_format)) continue;
      draw_cell(con, c, *text);
    }
    if (k == key::F(8)) break;
    // F8 has left the loop above, so looking at the form and leaving at once does not mark a
    // definition as made, and the menu's print choice depends on that mark.
    mv.definition_made = true;
    if (k == key::F(1) || k == key::F(2)) {
      if (k == key::F(1)) SAVE_DEFINITION(mv);
      else RETRIEVE_DEFINITION(mv);
      con.show_cursor();
      cursor = std::min(cursor, current().first.col + static_cast<int>(current().second->size()));
      continue;
    }
    const int cells = section == kPositions ? kFields : kCriteria;
    const int old_section = section, old_cell = cell;
    if (k == key::Down) {
      if (section == kPositions) {
        section = kCriteriaSection;
        // There are seven positions but six criteria, so Down from position 7 lands on criterion
        // 6; going Up needs no such limit.
        cell = std::min(cell, kCriteria);
      } else if (section == kCriteriaSection) {
        section = kTitle;
      }
    } else if (k == key::Up) {
      if (section == kCriteriaSection) section = kPositions;
      else if (section == kTitle) section = kCriteriaSection;
    } else if (k == key::Enter) {
      if (section == kTitle) {
        section = kPositions;
        cell = 1;
      } else if (cell < cells) {
        ++cell;
      } else if (section == kPositions) {
        section = kCriteriaSection;
        cell = 1;
      } else {
        section = kTitle;  // the cell number stays for Up
      }
    } else if (k == key::Tab) {
      if (section != kTitle) cell = cell < cells ? cell + 1 : 1;
    } else if (k == key::ShiftTab) {
      if (section != kTitle && cell > 1) --cell;
    }
    // The cursor jumps to the start of a cell when the cell has changed; a key with nowhere to go,
    // such as Down in the title, leaves it in place.
    if (section != old_section || cell != old_cell) cursor = current().first.col;
  }
  show_section_prompt(mv, 0);
}

}  // namespace reportgen
