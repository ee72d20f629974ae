// The report itself, apart from any screen: the column table, the selection,
// the page headers, the task lines for paged text and for comma-separated
// output, and the run over a project's lines into an output.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices.h"
#include "reportgen/definition.h"
#include "tracker/data/tasks.h"

namespace reportgen {

enum class Destination : char { kPrinter = 'P', kDisk = 'D', kSpreadsheet = 'S' };

struct ReportColumn {
  int position = 0;  // 0: not printed
  int field = 0;     // 1-7 in the screen's order
};
struct ReportColumns {
  std::array<ReportColumn, kFields> entries;  // sorted by position, equal ones in screen order
  bool all_seven = false;                     // every field printed: a margin of one blank, else three
  std::string margin() const { return all_seven ? " " : "   "; }
};
// The integer value of a position text; 0 when empty or not a number.
int position_value(std::string_view text);
ReportColumns REPORT_COLUMNS(const REPORT_DEFINITION& def);

// The criteria as the selection compares them: dates as keys across the
// century window, empty when the bound is not set.
struct SelectionKeys {
  std::string responsibility;  // 3 characters; blanks select every task
  char priority = ' ';         // blank selects every task
  std::string start_from, start_to, end_from, end_to;
};
SelectionKeys selection_keys(const REPORT_DEFINITION& def, char date_format);
bool is_selected(const SelectionKeys& keys, const tracker::TASK_RECORD& t);

// What a run needs besides the definition.
struct ReportSetup {
  std::string project_name;  // as printed on line 2 of each page
  std::string heading;       // the parameter file's report heading
  char date_format = 'A';
  int page_length = 66;      // 66 or 60
  std::string today;         // in the date format
  Destination destination = Destination::kPrinter;
  REPORT_DEFINITION definition;
};

// The six lines of a page header, without line ends.
std::vector<std::string> page_header_lines(const ReportSetup& setup, const ReportColumns& columns, int page);
// A task as a paged text line or a comma-separated line, without the line end.
std::string task_text_line(const ReportColumns& columns, const tracker::TASK_RECORD& t, char date_format);
std::string task_csv_line(const ReportColumns& columns, const tracker::TASK_RECORD& t, char date_format);
// A comma-separated field: as it is, or quoted with its inner quotes doubled
// when it holds a comma or a quotation mark.
std::string csv_field(std::string_view text);

// Where a run writes: opened at the first page header, so an abort before it
// writes nothing.
class ReportSink {
 public:
  virtual ~ReportSink() = default;
  virtual bool open(int& error) = 0;
  virtual bool write(std::string_view text) = 0;  // false once a write failed
  virtual int error() const = 0;
  virtual int close() = 0;  // the DOS error of the whole output, 0 when complete
};

enum class ReportEnd { kDone, kAborted, kOpenFailed, kWriteFailed, kCloseFailed };
struct ReportResult {
  ReportEnd end = ReportEnd::kDone;
  int error = 0;
  bool opened = false;
  int pages = 0;
  int tasks = 0;  // task lines written
};

// The keyboard is asked this often (in project lines) whether to abort.
inline constexpr int kAbortPollLines = 32;

// Runs the report over a project's lines in file order. `abort_requested`
// is asked before the first line and every kAbortPollLines lines after it;
// true ends the run as the user's abort (what was written is kept). A failed
// open or write stops the run without closing the output, so a file keeps
// its old content.
ReportResult run_report(const ReportSetup& setup, const std::vector<std::string>& project_lines, ReportSink& sink,
                        const std::function<bool()>& abort_requested = {});

// A sink that collects the bytes.
class StringSink : public ReportSink {
 public:
  bool open(int& error) override {
    error = 0;
    opened = true;
    return true;
  }
  bool write(std::string_view text) override {
    bytes += text;
    return true;
  }
  int error() const override { return 0; }
  int close() override { return 0; }
  std::string bytes;
  bool opened = false;
};

// A sink over a text output (a file, a printer, the console) that `open_output` opens.
class TextOutputSink : public ReportSink {
 public:
  using Opener = std::function<std::unique_ptr<platform::TextOutput>(int& error)>;
  explicit TextOutputSink(Opener open_output) : open_output_(std::move(open_output)) {}
  bool open(int& error) override;
  bool write(std::string_view text) override { return out_ && out_->write(text); }
  int error() const override { return out_ ? out_->error() : 0; }
  int close() override { return out_ ? out_->close() : 0; }

 private:
  Opener open_output_;
  std::unique_ptr<platform::TextOutput> out_;
};

std::string report_bytes(const ReportSetup& setup, const std::vector<std::string>& project_lines);

}  // namespace reportgen
