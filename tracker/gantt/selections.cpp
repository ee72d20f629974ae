/*
 * Runs the dialogue that leads to a Gantt chart: the choice of a task sequence, the chart's
 * parameters, and the question whether dates changed in the chart are saved. GANTT_SELECTIONS
 * waits for a number and hands it to run_sequence, which sorts the tasks, prepares the chart table
 * and lets ParametersScreen edit the fields and show or print charts from them. The chart's rows
 * name tasks by position, so the task table must keep that order until changes are written back;
 * the list order is restored afterwards. The checks, the movement between rows and the limit on
 * periods are free functions outside the screen class.
 */
#include "tracker/gantt/selections.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "console/boxchars.h"
#include "platform/devices.h"
#include "tracker/alert.h"
#include "tracker/gantt/output.h"
#include "tracker/gantt/screen.h"
#include "tracker/help.h"
#include "tracker/open_save.h"

namespace tracker {

namespace key = platform::key;
using console::Attr;
using platform::KeyCode;

namespace {

constexpr Attr kScreenColour = 0x03;
constexpr Attr kTitleColour = 0x0E;
constexpr Attr kPanelColour = 0x06;
constexpr Attr kInputColour = 0x0C;
constexpr Attr kWarningColour = 0x8C;
constexpr Attr kKeyLineColour = 0x0A;
constexpr Attr kChoiceColour = 0x70;
constexpr Attr kBoxColour = 0x0F;

constexpr const char* kSequenceTexts[4] = {"RESPONSIBILITY     - 1", "PRIORITY           - 2",
                                           "CHRONOLOGY         - 3", "CURRENT SEQUENCE   - 4"};

void draw_frame(Tracker& t, Destination d, std::string_view title) {
  auto& con = t.con;
  con.CLEAR_WINDOW(t.map[kScreenColour], 0, 0, 24, 79);
  con.CLEAR_WINDOW(t.map[kTitleColour], 0, 29, 3, 50);
  con.DRAW_BOX(0, 29, 3, 50, 2);
  con.WRITE_AT(1, 31, "     MILEPOST     ");
  con.WRITE_AT(2, 40 - static_cast<int>(title.size()) / 2, title);
  DRAW_PICTURE(con, t.map, picture_of(d), 0, 0, t.params.printer_port);
  con.FILL_WINDOW(t.map[kScreenColour], 6, 0, 6, 79, console::cp::kLowerHalf);
}

void draw_selections(Tracker& t, Destination d) {
  auto& con = t.con;
  draw_frame(t, d, " GANTT SELECTIONS ");
  con.WRITE_AT(5, 24, "SELECT CHART SEQUENCE BY NUMBER:");
  con.CLEAR_WINDOW(t.map[kPanelColour], 9, 24, 17, 55);
  for (int i = 0; i < 4; ++i) con.WRITE_AT(9 + 2 * i, 29, kSequenceTexts[i]);
  con.SET_ATTR(t.map[kInputColour], 9, 50, 17, 50);
  con.WRITE_AT(19, 32, "YOUR SELECTION?");
  con.CLEAR_WINDOW(t.map[kKeyLineColour], 24, 0, 24, 79);
  con.WRITE_AT(24, 1, "F1-DESTINATION");
  con.WRITE_AT(24, 57, "F8-EXIT       F10-HELP");
  con.SET_CURSOR(19, 49);
  con.show_cursor();
}

// Waits for a key; while the printer is the destination its mark follows
// the printer's readiness.
KeyCode wait_key(Tracker& t, Destination d, PrinterMark& mark) {
  if (d != Destination::Printer) return t.con.WAIT_KEY();
  return mark.wait_key(t.con, t.map, t.params.printer_number, t.params.printer_ready_code);
}

// ----- the parameters screen -----

struct TextField {
  int row;
  std::string ParameterFields::*text;
};
// One table joins a screen row to its field by member pointer, for editing, drawing and the
// cursor. A row not listed here takes no typed text; rows 8 and 18 to 22 are choices between two
// words.
constexpr TextField kTextFields[] = {{10, &ParameterFields::month},          {11, &ParameterFields::year},
                                     {12, &ParameterFields::periods},        {14, &ParameterFields::responsibility},
                                     {15, &ParameterFields::priority},       {17, &ParameterFields::file_name}};

std::string* text_of(ParameterFields& f, int row) {
  for (const auto& tf : kTextFields)
    if (tf.row == row) return &(f.*tf.text);
  return nullptr;
}

// The pointer leads into the parameter record itself, so a choice made on this screen stays set
// after the screen is left.
char* option_of(PARAM_RECORD& p, int row) {
  switch (row) {
    case 18: return &p.gantt_extended_ascii;
    case 19: return &p.gantt_vertical_grid;
    case 20: return &p.gantt_horizontal_grid;
    case 21: return &p.gantt_show_weekends;
    case 22: return &p.gantt_page_breaks;
    default: return nullptr;
  }
}

bool typable(KeyCode k) {
  if (k == ' ' || k == '.' || k == '\\' || k == ':') return true;
  return (k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z') || (k >= '0' && k <= '9');
}

// Edits the fields in place and starts a chart on F1 as often as wanted. `updates` is set but not
// cleared here, so a change made in one display still counts after a later one without changes.
// The fields, the chart and the flag belong to the caller and must outlive the screen.
class ParametersScreen {
 public:
  ParametersScreen(Tracker& t, ParameterFields& f, int sequence, CHART_TABLE& chart, bool& updates)
      : t_(t), f_(f), sequence_(sequence), chart_(chart), updates_(updates) {}

  void run() {
    draw();
    int row = 8, pos = 0;
    for (;;) {
      place_cursor(row, pos);
      const KeyCode k = t_.con.WAIT_KEY();
      std::string* text = text_of(f_, row);
      if (k == key::Esc) return;
      // Enter and Tab move on, as on the other screens.
      if (k == key::Up || k == key::Down || k == key::Enter || k == key::Tab) {
        if (!leave_row(row)) continue;
        row = next_parameter_row(row, k == key::Up ? -1 : 1, f_.destination, f_.annual);
        pos = 0;
        continue;
      }
      if (k == key::Left || k == key::Right) {
        const int step = k == key::Left ? -1 : 1;
        if (row == 8) {
          switch_type();
        } else if (char* opt = option_of(t_.params, row)) {
          *opt = *opt == 'Y' ? 'N' : 'Y';
          draw_options();
        } else if (text) {
          pos = std::clamp(pos + step, 0, static_cast<int>(text->size()) - 1);
        }
        continue;
      }
      if (platform::is_extended(k)) {
        const int fn = console::Console::FKEY_NUMBER(k);
        if (fn == 8) return;
        if (fn == 10) {
          show_help_page(t_, row == 18 ? 24 : row >= 19 ? 25 : 20);
          continue;
        }
        if (fn == 1) {
          // chart_key names the row that needs attention. The place within the field is kept when
          // that is the present row and goes to the start when it is another.
          if (const int refused = chart_key(row); refused != row) row = refused, pos = 0;
          continue;
        }
        if (k == key::Del && text) {
          // Editing keeps a field's length: what is taken out is made up by a blank at the end.
          // Without it the cursor's range would shrink and the last character would stay on the
          // screen after the redraw.
          text->erase(static_cast<std::size_t>(pos), 1);
          text->push_back(' ');
          draw_field(row);
        }
        continue;
      }
      if (!text) continue;
      if (k == key::Backspace) {
        if (pos > 0) {
          text->erase(static_cast<std::size_t>(--pos), 1);
          text->push_back(' ');
          draw_field(row);
        }
        continue;
      }
      if (!typable(k)) continue;
      (*text)[static_cast<std::size_t>(pos)] = static_cast<char>(std::toupper(k));
      pos = std::min(pos + 1, static_cast<int>(text->size()) - 1);
      draw_field(row);
    }
  }

 private:
  bool printed() const { return f_.destination != Destination::Screen; }

  void draw() {
    auto& con = t_.con;
    draw_frame(t_, f_.destination, "GANTT PARAMETERS");
    con.WRITE_AT(8, 22, "CHART TYPE        :  ANNUAL  MONTHLY ");
    con.WRITE_AT(10, 22, "STARTING MONTH    : ");
    con.WRITE_AT(11, 22, "STARTING YEAR     : ");
    if (printed()) {
      con.WRITE_AT(12, 22, "NUMBER OF PERIODS : ");
      con.WRITE_AT(14, 22, "RESPONSIBILITY    : ");
      con.WRITE_AT(15, 22, "PRIORITY          : ");
      if (f_.destination == Destination::Disk) con.WRITE_AT(17, 22, "OUTPUT FILENAME   : ");
      con.WRITE_AT(18, 22, "EXTENDED ASCII    :  YES  NO ");
      con.WRITE_AT(19, 22, "VERTICAL GRID     :  YES  NO ");
      con.WRITE_AT(20, 22, "HORIZONTAL GRID   :  YES  NO ");
      con.WRITE_AT(21, 22, "SHOW WEEKENDS     :  YES  NO ");
      con.WRITE_AT(22, 22, "PAGE BREAKS       :  YES  NO ");
    }
    for (const auto& tf : kTextFields)
      if (shown(tf.row)) draw_field(tf.row);
    draw_type();
    if (printed()) draw_options();
    con.CLEAR_WINDOW(t_.map[kKeyLineColour], 24, 0, 24, 79);
    con.WRITE_AT(24, 1, printed() ? "F1-PRINT CHART" : "F1-DISPLAY CHART");
    con.WRITE_AT(24, 59, "F8-EXIT     F10-HELP");
  }

  bool shown(int row) const {
    if (row <= 11) return true;
    if (!printed()) return false;
    return row != 17 || f_.destination == Destination::Disk;
  }

  void draw_field(int row) {
    const std::string* text = text_of(f_, row);
    if (!text || !shown(row)) return;
    t_.con.WRITE_AT(row, 43, *text);
    if (row == 12) {
      // Drawing this row also sets or clears the reason on row 23, so draw_field(12) has to follow
      // a change of the maximum.
      t_.con.WRITE_AT(12, 45, "   (maximum=" + two_digit_text(f_.maximum) + ")");
      // Why no number of periods will do.
      t_.con.CLEAR_WINDOW(t_.map[kScreenColour], 23, 0, 23, 79);
      if (f_.maximum == 0) {
        constexpr std::string_view why = "AN ANNUAL CHART NOT STARTING IN JANUARY IS TOO WIDE FOR THIS PRINTER";
        t_.con.SET_ATTR(t_.map[kInputColour], 23, 0, 23, 79);
        t_.con.WRITE_AT(23, 40 - static_cast<int>(why.size()) / 2, why);
      }
    }
  }

  void mark_choice(int row, bool first) {
    // First word from column 42, the second after it; each with a blank either side.
    const bool type_row = row == 8;
    // The columns follow the labels: ANNUAL takes 43 to 48 and MONTHLY 51 to 57, YES 43 to 45 and
    // NO 48 to 49. With the blanks, the first choice ends at 49 or 46 and the second at 58 or 50.
    const int first_right = type_row ? 49 : 46, second_right = type_row ? 58 : 50;
    // Both words lose their colour first; otherwise the former choice would stay marked beside the
    // new one.
    t_.con.SET_ATTR(t_.map[kScreenColour], row, 42, row, second_right);
    if (first)
      t_.con.SET_ATTR(t_.map[kChoiceColour], row, 42, row, first_right);
    else
      t_.con.SET_ATTR(t_.map[kChoiceColour], row, first_right + 1, row, second_right);
  }

  void draw_type() { mark_choice(8, f_.annual); }

  void draw_options() {
    for (int row = 18; row <= 22; ++row) mark_choice(row, *option_of(t_.params, row) == 'Y');
  }

  void switch_type() {
    f_.annual = !f_.annual;
    // Going back to monthly does not bring these three back: they are set to N in the parameters,
    // not just hidden. next_parameter_row skips their rows for an annual chart.
    if (f_.annual) {
      t_.params.gantt_vertical_grid = 'N';
      t_.params.gantt_horizontal_grid = 'N';
      t_.params.gantt_show_weekends = 'N';
    }
    draw_type();
    if (printed()) {
      draw_options();
      update_maximum(f_, t_.params);
      draw_field(12);
    }
  }

  void place_cursor(int row, int pos) {
    t_.con.SET_CURSOR(row, text_of(f_, row) ? 43 + pos : 43);
    t_.con.show_cursor();
  }

  // The check of a row as it is left; the cursor stays when it fails.
  bool leave_row(int row) {
    const std::string message = row_check(f_, row);
    if (!message.empty()) {
      SHOW_ALERT(t_.con, t_.map, message);
      return false;
    }
    if (row == 10 && printed()) {
      update_maximum(f_, t_.params);
      draw_field(12);
    }
    return true;
  }

  // F1; the row the cursor goes to: a refused field's, else `row`.
  int chart_key(int row) {
    if (!leave_row(row)) return row;
    for (int r : {10, 11, 12}) {
      if (r == 12 && !printed()) break;
      if (const std::string message = row_check(f_, r); !message.empty()) {
        SHOW_ALERT(t_.con, t_.map, message);
        return r;
      }
    }
    if (printed() && f_.maximum == 0) {
      SHOW_ALERT(t_.con, t_.map, "INVALID NUMBER OF PERIODS");
      return 12;
    }
    std::string name;
    if (f_.destination == Destination::Disk) {
      name = output_file_name(f_.file_name);
      if (name.empty()) {
        SHOW_ALERT(t_.con, t_.map, "NO FILENAME ENTERED");
        return 17;
      }
      if (platform::is_reserved_output_name(name)) {
        SHOW_ALERT(t_.con, t_.map, "INVALID FILENAME");
        return 17;
      }
    }
    const int month = field_number(f_.month), year = field_number(f_.year);
    t_.con.CLEAR_WINDOW(t_.map[kKeyLineColour], 24, 0, 24, 79);
    t_.con.WRITE_AT(24, 28, "Just a moment, please...");
    if (f_.destination == Destination::Screen) {
      ChartOptions options{sequence_, f_.annual ? ChartType::Annual : ChartType::Monthly, month, year};
      if (OPEN_CHART(t_, chart_, options)) updates_ = true;
      // The chart may have changed its type while it was shown, so the type is taken back from the
      // options. The month and year are not, and the fields keep what was typed.
      f_.annual = options.type == ChartType::Annual;
    } else {
      const ChartPrint print = make_chart_print(t_.params, f_.destination, f_.annual, month, year,
                                                field_number(f_.periods), f_.responsibility, f_.priority[0]);
      PRINT_CHART(t_.con, t_.map, print, chart_, t_.tasks, t_.params, name);
    }
    // Keys pressed while the chart was being made would otherwise act on this screen. It is then
    // drawn whole, as at least the key line has been overwritten.
    t_.con.FLUSH_KEYS();
    draw();
    return row;
  }

  Tracker& t_;
  ParameterFields& f_;
  int sequence_;
  CHART_TABLE& chart_;
  bool& updates_;
};

bool ask_save(Tracker& t) {
  t.con.WRITE_AT(13, 23, "Do you wish to save the updates? ");
  t.con.WRITE_AT(14, 23, "Y: save    N or Esc: keep the file");
  t.con.SET_CURSOR(13, 56);
  t.con.show_cursor();
  for (;;) {
    const KeyCode k = t.con.WAIT_KEY();
    // Esc keeps the file as it is, as N does.
    const bool yes = k == 'Y' || k == 'y';
    if (yes || k == 'N' || k == 'n' || k == key::Esc) {
      t.con.WRITE_AT(14, 23, std::string(34, ' '));
      return yes;
    }
  }
}

void run_sequence(Tracker& t, Destination d, int sequence, CHART_TABLE& chart) {
  auto& con = t.con;
  // Set up before the sort, while the tasks still stand in list order. Being declared first, it is
  // also destroyed last, after sights_kept.
  ListOrderGuard order(t.tasks);  // the work numbers take the list positions
  con.SET_ATTR(t.map[kInputColour], 7 + 2 * sequence, 24, 7 + 2 * sequence, 55);
  bool updates = false;
  con.CLEAR_WINDOW(t.map[kScreenColour], 19, 20, 20, 60);
  con.WRITE_AT(20, 28, "Just a moment, please...");
  if (sequence <= 3) {
    con.WRITE_AT(19, 33, " SORTING DATA ");
    SORT_TASKS(t.tasks, 1, t.tasks.CURRENT_TASKS, sequence_keys(sequence), 'A');
  }
  con.WRITE_AT(19, 33, "PREPARING DATA");
  // From here to the write-back nothing may reorder the tasks, because the rows find them by
  // position.
  const ChartStart start = PREPARE_CHART_DATA(t, chart);
  // Until the question below is answered, the sights' changes are only in the chart.
  std::optional<HangUpSettle> sights_kept(std::in_place, t, [&t, &chart] { WRITE_BACK_CHART(chart, t.tasks); });

  ParameterFields f;
  f.destination = d;
  f.month = two_digit_text(start.month);
  f.year = two_digit_text(start.year);
  update_maximum(f, t.params);
  f.periods = two_digit_text(f.maximum);
  ParametersScreen(t, f, sequence, chart, updates).run();

  // Sequence 4 was not sorted, so without changes there is nothing to ask or restore. The other
  // sequences go on even then, to get the list order back.
  if (sequence == 4 && !updates) return;
  con.CLEAR_WINDOW(t.map[kScreenColour], 10, 20, 16, 60);
  con.CLEAR_WINDOW(t.map[kBoxColour], 11, 21, 15, 59);
  con.DRAW_BOX(11, 21, 15, 59, 4);
  const bool save = updates && ask_save(t);
  sights_kept.reset();  // answered: a hang-up now keeps what the answer gave
  if (save) {
    con.WRITE_AT(13, 23, "    Just a moment, please...     ");
    save_chart_updates(t, chart);
  }
  if (sequence <= 3) {
    con.WRITE_AT(13, 23, "    Just a moment, please...     ");
    restore_list_order(t.tasks);
  }
}

}  // namespace

// Each list written out here holds the keys 1 to 8 once, with 2 and 1 last; they differ in the
// leading key, which is 4, 3 or 5. run_sequence asks for 1 to 3 and does not sort for 4.
SortKeys sequence_keys(int sequence) {
  switch (sequence) {
    case 1: return {4, 5, 6, 3, 7, 8, 2, 1};
    case 2: return {3, 5, 6, 7, 8, 4, 2, 1};
    case 3: return {5, 6, 7, 8, 4, 3, 2, 1};
    default: return kItemNumberKeys;
  }
}

// Steps through kParameterRows with wrap-around, skipping rows that the destination or chart type
// does not use. A row that is not in the table leads to row 8. The skips by destination have to
// agree with ParametersScreen::shown, or the cursor would stop on an empty line.
int next_parameter_row(int row, int direction, Destination d, bool annual) {
  const int n = static_cast<int>(std::size(kParameterRows));
  int i = static_cast<int>(std::find(std::begin(kParameterRows), std::end(kParameterRows), row) - kParameterRows);
  if (i >= n) return 8;
  for (int tries = 0; tries < n; ++tries) {
    // Adding n keeps the index from going negative, as C++ gives -1 % n a negative result: up from
    // index 0 is (0 - 1 + n) % n = n - 1.
    i = (i + direction + n) % n;
    const int r = kParameterRows[i];
    if (d == Destination::Screen && r > 11) continue;
    if (d == Destination::Printer && r == 17) continue;
    if (annual && r >= 19 && r <= 21) continue;
    return r;
  }
  return row;
}

// Returns -1 for a blank field and for anything but digits between the outer blanks: " 7" gives 7,
// "1 2" gives -1. No sign is accepted, so callers can take a result below 0 as a field that holds
// no number.
int field_number(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return -1;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

void update_maximum(ParameterFields& f, const PARAM_RECORD& p) {
  if (f.destination == Destination::Screen) return;
  const int month = field_number(f.month);
  const int before = f.maximum;
  // A month outside 1 to 12 counts as January, so there is a maximum in that case too.
  f.maximum = max_periods(f.destination, p.printer_width, has_compress_codes(p), f.annual,
                          month >= 1 && month <= 12 ? month : 1);
  // A new maximum is the new value, as the field starts at it.
  if (f.maximum != before || field_number(f.periods) > f.maximum) f.periods = two_digit_text(f.maximum);
}

// An empty text means accepted, which is also the answer for rows that have no check here.
std::string row_check(const ParameterFields& f, int row) {
  if (row == 10) {
    const int m = field_number(f.month);
    if (m < 1 || m > 12) return "INVALID MONTH";
  }
  if (row == 11 && field_number(f.year) < 0) return "INVALID YEAR";
  if (row == 12 && f.destination != Destination::Screen) {
    // With no period that fits, the row can still be left to change the
    // chart type or the month; F1 refuses the chart.
    const int n = field_number(f.periods);
    if (f.maximum > 0 && (n < 1 || n > f.maximum)) return "INVALID NUMBER OF PERIODS";
  }
  return "";
}

// The write-back comes first because the chart's rows hold positions in the sorted table; after
// restore_list_order the same positions could name other tasks, and the dates would go to the
// wrong ones. The restore in turn comes before SAVE_PROJECT, so the tasks are handed over in list
// order.
void save_chart_updates(Tracker& t, const CHART_TABLE& chart) {
  WRITE_BACK_CHART(chart, t.tasks);
  restore_list_order(t.tasks);
  if (!t.tasks.PROJECT_MODIFIED) return;
  if (t.tasks.PROJECT_READ_ONLY || !t.tasks.PROJECT_NATIVE) {
    // The dates stay in memory, still marked modified.
    SHOW_ALERT(t.con, t.map,
               t.tasks.PROJECT_READ_ONLY ? "UPDATES KEPT, FILE NOT WRITTEN: READ-ONLY PROJECT"
                                         : "UPDATES KEPT, FILE NOT WRITTEN: PROJECT IS LINKED");
    return;
  }
  SAVE_PROJECT(t.con, t.map, t.params, t.tasks, 'R');
}

void GANTT_SELECTIONS(Tracker& t) {
  auto& con = t.con;
  Destination d = Destination::Screen;
  CHART_TABLE chart;
  // Allocated once for MAXIMUM_TASKS, so the same table serves each sequence chosen in the loop.
  chart.allocate_blocks(t.tasks.MAXIMUM_TASKS);
  for (;;) {
    draw_selections(t, d);
    con.FLUSH_KEYS();
    PrinterMark mark;
    if (d == Destination::Printer) mark.start(con, t.params.printer_number, t.params.printer_ready_code);
    for (bool redraw = false; !redraw;) {
      const KeyCode k = wait_key(t, d, mark);
      if (k == key::Esc) return;
      if (platform::is_extended(k)) {
        const int fn = console::Console::FKEY_NUMBER(k);
        if (fn == 8) return;
        if (fn == 10) show_help_page(t, 4);
        if (fn == 1) {
          d = next_destination(d);
          DRAW_PICTURE(con, t.map, picture_of(d), 0, 0, t.params.printer_port);
          if (d == Destination::Printer) {
            mark.start(con, t.params.printer_number, t.params.printer_ready_code);
            mark.update(con, t.map, t.params.printer_number, t.params.printer_ready_code);
          }
          con.SET_CURSOR(19, 49);
        }
        continue;
      }
      if (k < '1' || k > '4') {
        // A wrong key gets no message: the word NUMBER, columns 49 to 54 of the prompt, and the
        // digits in column 50 change colour and stay so until the screen is next drawn.
        con.SET_ATTR(t.map[kInputColour], 5, 49, 5, 54);
        con.SET_ATTR(t.map[kWarningColour], 9, 50, 17, 50);
        continue;
      }
      con.CLEAR_WINDOW(t.map[kScreenColour], 24, 0, 24, 79);
      if (d == Destination::Printer) {
        std::uint8_t status = 0;
        // A false answer from the readiness check ends the selections altogether, not just this
        // choice.
        if (!printer_ready(con, t.params.printer_number, t.params.printer_ready_code, status)) return;
      }
      run_sequence(t, d, k - '0', chart);
      redraw = true;
    }
  }
}

}  // namespace tracker
