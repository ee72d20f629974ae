// The Gantt chart as text for the printer or a disk file: its width rules,
// the printer's codes, and the lines themselves, built from the chart table
// and the chart model's placement of dates and bars.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/attrmap.h"
#include "console/screen.h"
#include "dates/mldate.h"
#include "tracker/data/params.h"
#include "tracker/data/tasks.h"
#include "tracker/gantt/model.h"
#include "tracker/reports/destination.h"

namespace tracker {

using PrinterCodes = std::array<std::uint8_t, 6>;

// Six decimal byte values separated by blanks ("027 015 000 000 000 000");
// nothing when the text holds anything else or a value above 255.
std::optional<PrinterCodes> parse_printer_codes(std::string_view text);
// Compress codes count only when they parse and are not all zero.
bool has_compress_codes(const PARAM_RECORD& p);

// Columns of one period: 31 days or 53 weeks, and the separator.
inline constexpr int kMonthlyPeriodWidth = 32;
inline constexpr int kAnnualPeriodWidth = 54;
inline constexpr int kTaskRowsPerPage = 45;

// The most periods the user may ask for. The disk takes 12; a printer as
// many as fit its line, compressed when it has codes. An annual chart that
// does not start in January needs one period more, which counts against the
// maximum (so it may be 0: such a chart does not fit).
int max_periods(Destination d, char printer_width, bool compress_codes, bool annual, int start_month);
// Periods written: the asked ones, and the extra one of an annual chart
// that does not start in January.
int total_periods(bool annual, int start_month, int periods);
// The printer is switched to compressed print when the chart is wider than
// its normal line and it has compress codes; never on a disk.
bool compressed(Destination d, char printer_width, bool compress_codes, bool annual, int total);
// Width of the description column.
int description_width(Destination d, char printer_width, bool annual, int total, bool is_compressed);

// Everything one printed or disk chart depends on.
struct ChartPrint {
  Destination destination = Destination::Disk;
  bool annual = false;
  int start_month = 1;  // 1..12
  int start_year = 0;   // two-digit year 0..99
  int periods = 1;      // as asked; total_periods adds the annual extra one
  std::string responsibility;  // 3 characters, blank = every task
  char priority = ' ';         // blank = every task
  bool extended = false, vertical_grid = false, horizontal_grid = false, show_weekends = false,
       page_breaks = false;
  std::string today;  // TODAY's date text as the user reads it
  bool send_codes = false;
  PrinterCodes compress{}, normal{};
  int desc_width = 25;
};

// The options of the parameters screen and the printer settings made into
// one chart's print description.
ChartPrint make_chart_print(const PARAM_RECORD& p, Destination d, bool annual, int start_month, int start_year,
                            int periods, std::string_view responsibility, char priority);

// The filters: a row is charted when its responsibility and its task's
// priority match them (blank matches every task).
bool chart_row_selected(const ChartPrint& c, const CHART_ROW& row, const TASK_TABLE& tasks);

// The bytes of the chart, handed out piece by piece: `put` receives every
// line (with its CR LF), the codes and the form feeds. It is told before each
// task row (task_row true, empty text) and stops the chart when it returns
// false there; the NORMAL codes still follow when the printer was switched.
// Returns false when stopped.
bool emit_chart(const ChartPrint& c, const CHART_TABLE& chart, const TASK_TABLE& tasks,
                const std::function<bool(std::string_view text, bool task_row)>& put);
// The whole chart as one text (for tests and the benchmark).
std::string chart_text(const ChartPrint& c, const CHART_TABLE& chart, const TASK_TABLE& tasks);

// Writes the chart to the printer (LPT of PRINTER_NUMBER) or the named file,
// looking at the keyboard before a task row (every 20 ms at most, as the
// reports do): F8 or Esc shows "ABORTING" and stops, keeping what was
// written. Failures are shown in the message box: " PRINTER ERROR  " for
// the printer, output_error_message's for a file.
// Returns true when the chart was written whole.
bool PRINT_CHART(console::Console& con, const console::ATTR_MAP& map, const ChartPrint& c, const CHART_TABLE& chart,
                 const TASK_TABLE& tasks, const PARAM_RECORD& params, std::string_view file_name);

}  // namespace tracker
