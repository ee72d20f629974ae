/*
 * Runs the report selection screen and sends the chosen report to the screen, the printer or a
 * disk file. REPORT_SELECTION reads keys and keeps the destination; a digit goes through
 * choose_report, which settles the printer's questions, to RUN_REPORT. That opens the output
 * first, then has REPORT_LINES build all the lines, and hands them to write_report_screen or
 * write_report_output. Opening first means that a bad name or port is reported before any line is
 * built. Errors travel as DOS error numbers, with 0 for none, and end in show_failure. Afterwards
 * the selection screen is drawn anew, since a report may have overwritten it.
 */
#include "tracker/reports/reports.h"

#include <cctype>
#include <memory>

#include "console/boxchars.h"
#include "tracker/help.h"
#include "tracker/reports/destination.h"

namespace tracker {

namespace key = platform::key;
using platform::KeyCode;

namespace {

constexpr console::Attr kScreenColour = 0x03;
constexpr console::Attr kTitleColour = 0x0E;
constexpr console::Attr kPanelColour = 0x06;
constexpr console::Attr kInputColour = 0x0C;
constexpr console::Attr kWarningColour = 0x8C;
constexpr console::Attr kKeyLineColour = 0x0A;
constexpr console::Attr kMessageRowColour = 0x0C;
constexpr console::Attr kPreparingColour = 0x0A;
constexpr console::Attr kFileNameRowColour = 0x0F;
constexpr console::Attr kReportColour = 0x06;
constexpr console::Attr kRuleColour = 0x03;
constexpr console::Attr kFailureColour = 0x0C;

constexpr std::string_view kLegend =
    "F1-DESTINATION                                          F8-EXIT       F10-HELP";
constexpr std::string_view kReportLegend = "F8 - EXIT         ANY OTHER KEY - STOPS SCROLL";
constexpr std::string_view kHolding = "HOLDING - PRESS ANY KEY TO CONTINUE";
constexpr int kAnswerRow = 19, kAnswerCol = 49;
constexpr int kHelpPage = 3;
// The screen report's window: rows 0 to 22.
constexpr int kWindowLines = 23;
// The screen report scrolls at a pace a reader can follow and stop: a line
// every 10 ms (2500 delay counts), a window's worth in a quarter of a second.
constexpr std::int64_t kScreenLineDelay = 2500;

bool is_stop_key(KeyCode k) { return k == key::Esc || console::Console::FKEY_NUMBER(k) == 8; }

void draw_destination(Tracker& t, Destination d) {
  DRAW_PICTURE(t.con, t.map, picture_of(d), 0, 0, t.params.printer_port);
  // Called for every destination, since it also wipes the reminder that the disk left behind.
  show_disk_reminder(t.con, d == Destination::Disk);
}

void draw_selection(Tracker& t, Destination d) {
  auto& con = t.con;
  const auto& m = t.map;
  con.CLEAR_WINDOW(m[kScreenColour], 0, 0, 24, 79);
  con.CLEAR_WINDOW(m[kTitleColour], 1, 32, 2, 47);
  con.WRITE_AT(1, 32, "    MILEPOST    ");
  con.WRITE_AT(2, 32, "REPORT SELECTION");
  con.DRAW_BOX(0, 30, 3, 49, 2);
  con.WRITE_AT(5, 27, "SELECT AN OPTION BY NUMBER:");
  con.FILL_WINDOW(m[kScreenColour], 6, 0, 6, 79, console::cp::kLowerHalf);
  con.CLEAR_WINDOW(m[kPanelColour], 9, 24, 17, 55);
  for (int n = 1; n <= kReports; ++n) {
    // Cut to 20 characters, columns 27 to 46, so that a long title cannot reach the number at
    // column 50.
    con.WRITE_AT(9 + n, 27, t.params.report_titles[static_cast<std::size_t>(n - 1)].substr(0, 20));
    con.WRITE_AT(9 + n, 50, "- " + std::to_string(n));
  }
  con.SET_ATTR(m[kInputColour], 10, 52, 15, 52);
  con.WRITE_AT(19, 32, "YOUR SELECTION?");
  con.CLEAR_WINDOW(m[kMessageRowColour], 22, 0, 22, 79);
  // Must follow the clearing of the screen and of row 22, which would wipe the picture and the
  // disk reminder.
  draw_destination(t, d);
  con.CLEAR_WINDOW(m[kKeyLineColour], 24, 0, 24, 79);
  con.WRITE_AT(24, 1, kLegend);
  // Keys typed while the last report ran must not count as an answer on the new screen.
  con.FLUSH_KEYS();
  con.SET_CURSOR(kAnswerRow, kAnswerCol);
  con.show_cursor();
}

// The screen cleared, the message centred on row 10 for four seconds.
void show_failure(Tracker& t, std::string_view message) {
  t.con.CLEAR_WINDOW(t.map[kFailureColour], 0, 0, 24, 79);
  // A message of 16 characters starts at column 32.
  t.con.WRITE_AT(10, (80 - static_cast<int>(message.size())) / 2, message);
  t.con.hide_cursor();
  t.con.WAIT_SECONDS(4);
  t.con.show_cursor();
}

// A line of up to 5 characters at (row, col); false for Esc or F8. F10 shows
// the reports' page.
bool read_short_answer(Tracker& t, int row, int col, std::string& answer) {
  auto& con = t.con;
  answer.clear();
  for (;;) {
    // All five columns are written on each pass, so a character removed by Backspace disappears.
    // The answer never grows past five, which keeps the count of blanks from going negative.
    con.WRITE_AT(row, col, answer + std::string(5 - answer.size(), ' '));
    con.SET_CURSOR(row, col + static_cast<int>(answer.size()));
    const KeyCode k = con.WAIT_KEY();
    if (is_stop_key(k)) return false;
    if (k == key::F(10)) {
      show_help_page(t, kHelpPage);
      continue;
    }
    if (k == key::Enter) return true;
    if (k == key::Backspace) {
      if (!answer.empty()) answer.pop_back();
    } else if (!platform::is_extended(k) && k >= ' ' && k < 256 && answer.size() < 5) {
      answer += static_cast<char>(k);
    }
  }
}

// The page-break question of the printed RESPONSIBILITY LIST; false when abandoned.
bool ask_page_break(Tracker& t, bool& yes) {
  auto& con = t.con;
  for (;;) {
    con.WRITE_AT(22, 24, "PAGE BREAK ON RESPONSIBILITY?  ");
    std::string answer;
    if (!read_short_answer(t, 22, 54, answer)) return false;
    // Only the first character counts, so "yes" and "Y" are the same answer; an empty answer
    // becomes a blank and the question is asked again.
    const char c = answer.empty() ? ' ' : answer[0];
    if (c == 'Y' || c == 'y' || c == 'N' || c == 'n') {
      yes = c == 'Y' || c == 'y';
      return true;
    }
    // Five characters, exactly the answer field, so the next read_short_answer wipes them with its
    // blanks.
    con.WRITE_AT(22, 54, "What?");
    con.WAIT_SECONDS(1);
  }
}

void draw_report_window(Tracker& t) {
  auto& con = t.con;
  con.CLEAR_WINDOW(t.map[kReportColour], 0, 0, 24, 79);
  con.FILL_WINDOW(t.map[kRuleColour], 23, 0, 23, 79, console::cp::kSingleHorizontal);
  con.CLEAR_WINDOW(t.map[kKeyLineColour], 24, 0, 24, 79);
  con.WRITE_AT(24, 17, kReportLegend);
  con.SET_CURSOR(0, 0);
}

void choose_report(Tracker& t, int report, Destination d) {
  auto& con = t.con;
  con.WRITE_AT(kAnswerRow, kAnswerCol, std::string(1, static_cast<char>('0' + report)));
  con.CLEAR_WINDOW(t.map[kKeyLineColour], 24, 0, 24, 79);
  con.SET_ATTR(t.map[kInputColour], 9 + report, 27, 9 + report, 47);
  ReportOptions options;
  options.destination = d;
  if (d == Destination::Printer) {
    // Leaving the question with Esc or F8 gives up the whole report and leads back to the
    // selection.
    if (report == 1 && !ask_page_break(t, options.page_break_on_responsibility)) return;
    std::uint8_t status = 0;
    // Tested once more just before printing, since the printer may have changed after the mark was
    // last drawn. When it is not ready, nothing is opened and the selection screen returns.
    if (!printer_ready(con, t.params.printer_number, t.params.printer_ready_code, status)) return;
  }
  RUN_REPORT(t, report, options);
}

}  // namespace

// Handles one key of the file name entry. Each edit leaves field_ as long as it was and cursor_
// between 0 and kWidth; a cursor at kWidth stands behind the last character, where nothing can be
// typed or deleted.
FileNameEntry::Result FileNameEntry::key(KeyCode k) {
  if (platform::is_extended(k)) {
    if (k == key::Ins) {
      insert_ = !insert_;
      return Result::Editing;
    }
    // Any extended key other than Ins ends insert mode, the cursor keys included; Backspace and
    // typed characters leave it on.
    insert_ = false;
    if (console::Console::FKEY_NUMBER(k) == 8) return Result::Abandoned;
    if (k == key::Left && cursor_ > 0) --cursor_;
    else if (k == key::Right && cursor_ < kWidth) ++cursor_;
    else if (k == key::Del && cursor_ < kWidth) {
      // Del pulls the rest of the field to the left, and the blank added at the end keeps the
      // length.
      field_.erase(static_cast<std::size_t>(cursor_), 1);
      field_ += ' ';
    }
    return Result::Editing;
  }
  if (k == key::Esc) return Result::Abandoned;
  if (k == key::Enter || k == key::Tab) return Result::Done;
  if (k == key::Backspace) {
    // Unlike Del, Backspace leaves a blank and does not move what follows.
    if (cursor_ > 0) field_[static_cast<std::size_t>(--cursor_)] = ' ';
    return Result::Editing;
  }
  const bool letter_or_digit = k < 128 && std::isalnum(static_cast<unsigned char>(k));
  // One dot at most in the whole field, also counting what stands to the right of the cursor.
  // Blanks, colons and backslashes fail both tests, so no drive or directory can be typed.
  const bool dot = k == '.' && field_.find('.') == std::string::npos;
  if ((!letter_or_digit && !dot) || cursor_ >= kWidth) return Result::Editing;
  if (insert_) {
    // The characters from the cursor on move right, and resize drops the one pushed past the end.
    field_.insert(static_cast<std::size_t>(cursor_), 1, static_cast<char>(k));
    field_.resize(kWidth);
  } else {
    field_[static_cast<std::size_t>(cursor_)] = static_cast<char>(k);
  }
  ++cursor_;
  return Result::Editing;
}

std::string FileNameEntry::name() const {
  // The name ends at the cursor: with "REPORT.TXT" in the field and the cursor moved back to
  // position 6, it is "REPORT". It also ends at a blank that Backspace left inside.
  return output_file_name(std::string_view(field_).substr(0, static_cast<std::size_t>(cursor_)));
}

bool READ_OUTPUT_NAME(console::Console& con, int row, int col, std::string& name,
                      const std::function<void()>& help) {
  FileNameEntry entry;
  for (;;) {
    con.WRITE_AT(row, col, entry.field());
    con.SET_CURSOR(row, col + entry.cursor());
    entry.insert() ? con.SET_CURSOR_SHAPE(4, 7) : con.show_cursor();
    const KeyCode k = con.WAIT_KEY();
    // Caught before entry.key, which would end insert mode on F10. Without a help function the key
    // goes there like any other.
    if (k == key::F(10) && help) {
      help();
      continue;
    }
    const FileNameEntry::Result r = entry.key(k);
    if (r == FileNameEntry::Result::Editing) continue;
    // The entry may end while the insert cursor shape is still set, so the cursor is shown afresh
    // on both ways out.
    con.show_cursor();
    if (r == FileNameEntry::Result::Abandoned) return false;
    name = entry.name();
    return true;
  }
}

WriteResult write_report_output(console::Console& con, platform::TextOutput& out,
                                const std::vector<ReportLine>& lines) {
  WriteResult r;
  OutputKeyWatch keys;
  for (const ReportLine& line : lines) {
    if (line.task_start && keys.stop_pressed(con)) {
      r.aborted = true;
      return r;
    }
    if (!out.write(line.text) || !out.write(kReportLineEnd)) {
      // A failed write that gives no error number is reported as a write fault, so that r.error is
      // nonzero after every failure.
      r.error = out.error() ? out.error() : platform::dos_error::kWriteFault;
      return r;
    }
  }
  return r;
}

WriteResult write_report_screen(console::Console& con, const console::ATTR_MAP& map,
                                const std::vector<ReportLine>& lines) {
  WriteResult r;
  int count = 0;
  for (const ReportLine& line : lines) {
    if (line.task_start) {
      // A key is looked for at the first line of each task. Esc or F8 stops the report; another
      // key holds it until the next key, which is read and dropped, so F8 pressed there continues
      // the report.
      if (const KeyCode k = con.POLL_KEY(); k != 0) {
        if (is_stop_key(k)) {
          r.aborted = true;
          return r;
        }
        // The cursor position is saved because the message on row 24 would move it.
        const int row = con.cursor_row(), col = con.cursor_col();
        // The F8 line is longer than this one: its ends would be left standing.
        con.CLEAR_WINDOW(map[kKeyLineColour], 24, 0, 24, 79);
        con.WRITE_AT(24, 22, kHolding);
        con.SET_ATTR(map[kWarningColour], 24, 22, 24, 28);
        con.WAIT_KEY();
        con.CLEAR_WINDOW(map[kKeyLineColour], 24, 0, 24, 79);
        con.WRITE_AT(24, 17, kReportLegend);
        con.SET_CURSOR(row, col);
      }
    }
    if (++count > kWindowLines) {
      count = kWindowLines;
      con.SCROLL_UP(map[kReportColour], 1, 0, 0, kWindowLines - 1, 79);
    }
    con.WRITE_AT(count - 1, 0, std::string_view(line.text).substr(0, 80));
    // The cursor waits on the row below the last line, but not below row 22, where the rule
    // begins.
    con.SET_CURSOR(std::min(count, kWindowLines - 1), 0);
    con.host().delay(kScreenLineDelay);
  }
  return r;
}

void RUN_REPORT(Tracker& t, int report, const ReportOptions& options) {
  auto& con = t.con;
  // The notice is shown for tables of more than 50 tasks.
  if (t.tasks.CURRENT_TASKS > 50) {
    con.CLEAR_WINDOW(t.map[kPreparingColour], 18, 28, 19, 51);
    con.WRITE_AT(18, 31, "PREPARING REPORT");
    con.WRITE_AT(19, 29, "One moment, please...");
  }
  std::unique_ptr<platform::TextOutput> out;
  int error = 0;
  bool refused = false;
  if (options.destination == Destination::Disk) {
    con.CLEAR_WINDOW(t.map[kFileNameRowColour], 24, 0, 24, 79);
    con.WRITE_AT(24, 22, "Enter filename to use: ");
    std::string name;
    // Giving up the entry or leaving it empty returns at once, without a message or the pause at
    // the end.
    if (!READ_OUTPUT_NAME(con, 24, 46, name, [&t] { show_help_page(t, kHelpPage); }) || name.empty()) return;
    // Never over the tracker's own files or a device.
    if (platform::is_reserved_output_name(name)) refused = true;
    else out = platform::open_text_output(con.host().printers(), t.fs(), name, error);
  } else if (options.destination == Destination::Printer) {
    // The port the readiness test looked at, whatever PRINTER_PORT holds.
    out = platform::open_text_output(con.host().printers(), t.fs(),
                                     "LPT" + std::to_string(t.params.printer_number + 1), error);
  }
  // An open that gives neither an output nor an error counts as a write fault; without this, *out
  // below could be a null pointer.
  if (!refused && !error && options.destination != Destination::Screen && !out)
    error = platform::dos_error::kWriteFault;

  if (refused) {
    show_failure(t, "INVALID FILENAME");
  } else if (error) {
    show_failure(t, output_error_message(error));
  } else {
    const std::vector<ReportLine> lines = REPORT_LINES(t.tasks, t.params, t.params.today.date_text, report, options);
    if (options.destination == Destination::Screen) {
      draw_report_window(t);
      write_report_screen(con, t.map, lines);
    } else {
      // A report stopped by Esc or F8 has no error, so it goes on to close and the lines written
      // so far are kept.
      const WriteResult r = write_report_output(con, *out, lines);
      // A failed output is given up without its close: a file keeps its old content.
      if (r.error) error = r.error;
      else error = out->close();
      // Released before the message, so that an output that was given up is not held during the
      // four seconds the message stands.
      out.reset();
      if (error) show_failure(t, output_error_message(error));
    }
  }
  if (options.destination == Destination::Screen) con.WAIT_SECONDS(2);
  // A key pressed during the pause, or left over from the output, holds the screen until a second
  // key. This runs for every destination and after a failure too.
  if (con.POLL_KEY() != 0) con.WAIT_KEY();
}

void REPORT_SELECTION(Tracker& t) {
  auto& con = t.con;
  Destination d = Destination::Screen;
  for (;;) {
    draw_selection(t, d);
    PrinterMark mark;
    // Needed after each drawing of the printer picture, which clears the row where the mark
    // stands. start sets the shown state to the opposite of the present one, so update is sure to
    // draw.
    auto follow_printer = [&] {
      mark.start(con, t.params.printer_number, t.params.printer_ready_code);
      mark.update(con, t.map, t.params.printer_number, t.params.printer_ready_code);
    };
    if (d == Destination::Printer) follow_printer();
    // The inner loop takes keys on the same screen. F1 redraws just the picture and the reminder;
    // only a chosen report leaves the loop for a full redraw.
    for (bool redraw = false; !redraw;) {
      const KeyCode k = d == Destination::Printer
                            ? mark.wait_key(con, t.map, t.params.printer_number, t.params.printer_ready_code)
                            : con.WAIT_KEY();
      if (platform::is_extended(k)) {
        switch (console::Console::FKEY_NUMBER(k)) {
          case 1:
            d = next_destination(d);
            draw_destination(t, d);
            if (d == Destination::Printer) follow_printer();
            con.SET_CURSOR(kAnswerRow, kAnswerCol);
            con.show_cursor();
            break;
          case 8: return;
          case 10:
            show_help_page(t, kHelpPage);
            break;
          default: break;
        }
        continue;
      }
      if (k == key::Esc) return;
      if (k >= '1' && k <= '6') {
        choose_report(t, k - '0', d);
        // Set even when choose_report gave up early, since it had already changed the answer, the
        // key line and the highlighted title. The destination is kept.
        redraw = true;
        continue;
      }
      // Any other plain key stresses what is wanted: the word is written over itself at columns 47
      // to 52 in another colour, and the numbers' column changes colour too. Both stay so until
      // the next full redraw.
      con.WRITE_AT(5, 47, "NUMBER");
      con.SET_ATTR(t.map[kInputColour], 5, 47, 5, 52);
      con.SET_ATTR(t.map[kWarningColour], 9, 52, 17, 52);
    }
  }
}

}  // namespace tracker
