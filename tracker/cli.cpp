/*
 * Takes one report or chart from the command line arguments to the finished output. parse fills a
 * Request; run_command_line loads the parameters, checks the outputs and loads the project;
 * run_report or run_gantt then builds the text in memory and hands it to write_output. Each text
 * is complete before its output is opened, so an empty result leaves an existing file alone.
 * Failures travel back as exit statuses, and the first one ends the run. The loaded parameters and
 * tasks are working copies that are changed here and not saved.
 */
#include "tracker/cli.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/common.h"
#include "platform/cmdline.h"
#include "platform/devices.h"
#include "platform/settings.h"
#include "tracker/data/projfile.h"
#include "tracker/data/sort.h"
#include "tracker/gantt/model.h"
#include "tracker/gantt/output.h"
#include "tracker/gantt/selections.h"
#include "tracker/gantt/svg.h"
#include "tracker/reports/report_lines.h"

namespace tracker {

namespace {

namespace fsys = std::filesystem;

// Restates limits and statuses that parse, run_report and run_gantt apply in code, so a change on
// either side has to be made on the other too.
constexpr platform::ProgramUsage kUsage = {
    "milepost",
    "usage: milepost [--help | --version]\n"
    "       milepost --report KIND [--project NAME] [--form-feeds] [--break-on-responsibility] --disk FILE\n"
    "       milepost --gantt [--project NAME] [CHART OPTIONS] (--disk FILE | --svg FILE)...\n",
    "Without options milepost starts on the screen. With --report or --gantt it\n"
    "writes one report or chart of a project and ends, without a terminal.\n"
    "\n"
    "  --report KIND        a standard report: 1 responsibility, 2 overdue,\n"
    "                       3 priority, 4 due, 5 activity, 6 completed\n"
    "  --gantt              a Gantt chart, with the GANTT PARAMETERS of MILEPOST.PRM\n"
    "  --project NAME       the project NAME.PJT (default: the current project\n"
    "                       of MILEPOST.PRM)\n"
    "  --disk FILE          the text as the screens write it to a disk file\n"
    "  --svg FILE           the chart as an SVG picture (--gantt only)\n"
    "\n"
    "Report options:\n"
    "  --form-feeds         end each page with a form feed, as on the printer\n"
    "  --break-on-responsibility\n"
    "                       the RESPONSIBILITY LIST: each person on a new page\n"
    "                       (as answering Y on the screen; implies --form-feeds)\n"
    "\n"
    "Chart options (each overrides one parameter; checked as the screen does):\n"
    "  --sequence S         1 responsibility, 2 priority, 3 chronology,\n"
    "                       4 current (default: the list's own order)\n"
    "  --monthly, --annual  the chart type (default monthly)\n"
    "  --month M, --year Y  the first month and year (default: the month of the\n"
    "                       earliest scheduled start); Y as 27 or 2027\n"
    "  --periods N          months or years, 1 to 12 (default 12)\n"
    "  --responsibility R   only the tasks of R (3 characters)\n"
    "  --priority P         only the tasks of priority P\n"
    "  --extended, --plain  extended or plain characters\n"
    "  --vertical-grid, --no-vertical-grid\n"
    "  --horizontal-grid, --no-horizontal-grid\n"
    "  --weekends, --no-weekends\n"
    "                       grids and weekend marks (monthly charts only)\n"
    "  --page-breaks, --no-page-breaks\n"
    "                       45 tasks a page\n"
    "\n"
    "FILE is a path of this system (relative to the current directory), - for\n"
    "standard output; it is replaced whole or, on a failure, left as it was. The\n"
    "project, tracker files (PJT, PRM, HLP, LOK, DBF) and device names are\n"
    "refused. The project and MILEPOST.PRM are only read: no lock is taken.\n"
    "Exit status: 0 done, 1 nothing to report (no task listed) or a refused\n"
    "FILE, 2 a wrong option or a file that could not be read or written.\n"};

int usage(const std::string& why) { return platform::usage_error(kUsage, why); }

int complain(int status, const std::string& why) { return platform::complain(kUsage, status, why); }

// Only the end of the name is put in capitals, so ext must be given in capitals: plan.pjt ends
// with .PJT. The length test comes first because the subtraction would wrap around for a name
// shorter than ext.
bool ends_with_extension(std::string_view name, std::string_view ext) {
  return name.size() >= ext.size() && console::UPCASE(std::string(name.substr(name.size() - ext.size()))) == ext;
}

std::string error_text(int error, bool writing) { return platform::dos_error_words(error, writing); }

// The command line's output guard: the platform's, which judges the file
// the path really reaches (its name, and its identity against the project,
// the settings and the help file), plus the typed name itself. 0 when the
// output may be written, else the DOS error of the refusal.
int refused_output(const platform::DosFs& fs, const fsys::path& out) {
  // Looks at the last part of the path alone, so a reserved name is refused in whatever folder it
  // is given.
  if (platform::is_reserved_output_name(out.filename().string())) return platform::dos_error::kReservedName;
  return fs.check_host_output(out);
}

// Standard output, written as it comes; the first failed write stays failed.
class StdoutOutput : public platform::TextOutput {
 public:
  bool write(std::string_view text) override {
    // After a failure nothing more is sent, so the output never goes on behind a gap, and error_
    // keeps the first cause.
    if (error_ == 0 && std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
      error_ = platform::stdout_write_error();
    return error_ == 0;
  }
  int close() override {
    // fwrite may only have filled a buffer, so a full disk can show up as late as this flush.
    // stdout itself stays open.
    if (error_ == 0 && std::fflush(stdout) != 0) error_ = platform::stdout_write_error();
    return error_;
  }

 private:
};

// One output of the run: FILE as given, or standard output for "-".
struct Output {
  std::string name;  // as typed
  bool to_stdout() const { return name == "-"; }
};

// Writes the whole text; the message and status of a failure.
int write_output(const platform::DosFs& fs, const Output& o, std::string_view text) {
  int error = 0;
  std::unique_ptr<platform::TextOutput> out;
  if (o.to_stdout()) out = std::make_unique<StdoutOutput>();
  else out = platform::open_host_file_output(fs, o.name, error);
  if (out && error == 0) {
    // The result of write is not looked at, since close reports the outcome; in StdoutOutput that
    // is the first error kept from either step.
    out->write(text);
    error = out->close();
  } else if (error == 0) {
    // No output was opened and no reason was given. Without a code of its own this case would pass
    // as done below.
    error = platform::dos_error::kWriteFault;
  }
  if (error == 0) return platform::kExitDone;
  std::error_code ec;
  // Asked only after the failure, to word the message better. The form with an error_code is used
  // because the other one throws when the path cannot be examined.
  const std::string why =
      !o.to_stdout() && fsys::is_directory(o.name, ec) ? "is a directory" : error_text(error, true);
  return complain(platform::kExitFileError,
                  "cannot write " + (o.to_stdout() ? std::string("standard output") : o.name) + ": " + why);
}

// Takes a single digit or a name in any mix of capitals. The place in kNames is the report number
// less 1, so Overdue, at index 1, gives 2. Anything else, 10 included, gives 0, which parse turns
// into a usage error.
int report_number(std::string_view kind) {
  static constexpr std::string_view kNames[kReports] = {"responsibility", "overdue", "priority",
                                                        "due",            "activity", "completed"};
  if (kind.size() == 1 && kind[0] >= '1' && kind[0] <= '6') return kind[0] - '0';
  for (int n = 1; n <= kReports; ++n)
    if (console::UPCASE(std::string(kind)) == console::UPCASE(std::string(kNames[n - 1]))) return n;
  return 0;
}

// Works as report_number does. The 4 for the current order matters to run_gantt, which sorts only
// for 1 to 3.
int sequence_number(std::string_view s) {
  static constexpr std::string_view kNames[4] = {"responsibility", "priority", "chronology", "current"};
  if (s.size() == 1 && s[0] >= '1' && s[0] <= '4') return s[0] - '0';
  for (int n = 1; n <= 4; ++n)
    if (console::UPCASE(std::string(s)) == console::UPCASE(std::string(kNames[n - 1]))) return n;
  return 0;
}

// What the parameters screen accepts in its text fields.
bool field_characters(std::string_view text) {
  // Small letters fail, so the caller puts the text in capitals first, as parse does. An empty
  // text passes.
  for (char c : text) {
    const bool ok = c == ' ' || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '\\' || c == ':';
    if (!ok) return false;
  }
  return true;
}

// The arguments as parse leaves them. An empty optional means the option was not given, which
// differs from a given no: run_gantt then keeps the stored parameter or works out a default.
// Responsibility and priority are held at their full widths of 3 and 1, padded with blanks.
struct Request {
  int report = 0;     // 1..6, or 0
  bool gantt = false;
  std::optional<std::string> project;
  std::vector<Output> disk, svg;
  // reports
  bool form_feeds = false, break_on_responsibility = false;
  // charts
  int sequence = 4;
  std::optional<bool> annual;
  std::optional<std::string> month, year, periods;
  std::string responsibility = "   ", priority = " ";
  std::optional<bool> extended, vertical_grid, horizontal_grid, weekends, page_breaks;
};

// Parses the arguments; a usage error's status, or -1 when they are good.
int parse(int argc, char** argv, Request& r) {
  // Counts mentions of --report and --gantt, so the test for exactly 1 after the loop refuses
  // none, both and a repeated one alike.
  int modes = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    std::string v;
    // Takes the next argument as it stands, which lets the lone dash in --disk - through as a
    // value. Moving i on keeps the loop from reading that value as an option of its own.
    auto value = [&]() {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    auto needs = [&](const char* what) { return usage(std::string(a) + " needs " + what); };
    // Pairs both spellings of a switch with the Request field they set, by pointer to member, so a
    // new switch needs just a row in kFlags and a field. The last mention wins: --extended --plain
    // leaves extended at false.
    struct Flag {
      std::string_view on, off;
      std::optional<bool> Request::*field;
    };
    static const Flag kFlags[] = {{"--extended", "--plain", &Request::extended},
                                  {"--vertical-grid", "--no-vertical-grid", &Request::vertical_grid},
                                  {"--horizontal-grid", "--no-horizontal-grid", &Request::horizontal_grid},
                                  {"--weekends", "--no-weekends", &Request::weekends},
                                  {"--page-breaks", "--no-page-breaks", &Request::page_breaks},
                                  {"--annual", "--monthly", &Request::annual}};
    bool flag = false;
    for (const Flag& f : kFlags)
      if (a == f.on || a == f.off) {
        r.*f.field = a == f.on;
        flag = true;
      }
    if (flag) continue;
    if (a == "--report") {
      if (!value()) return needs("a kind (1 to 6 or a name)");
      r.report = report_number(v);
      if (r.report == 0) return usage("--report: unknown kind " + v);
      ++modes;
    } else if (a == "--gantt") {
      r.gantt = true;
      ++modes;
    } else if (a == "--project") {
      // A name of blanks is refused too, since trimming it later would leave nothing but the
      // extension.
      if (!value() || console::TRIM(v).empty()) return needs("a name");
      r.project = v;
    } else if (a == "--disk" || a == "--svg") {
      if (!value() || v.empty()) return needs("a file name");
      (a == "--disk" ? r.disk : r.svg).push_back({v});
    } else if (a == "--form-feeds") {
      r.form_feeds = true;
    } else if (a == "--break-on-responsibility") {
      r.break_on_responsibility = r.form_feeds = true;
    } else if (a == "--sequence") {
      if (!value()) return needs("a sequence (1 to 4 or a name)");
      r.sequence = sequence_number(v);
      if (r.sequence == 0) return usage("--sequence: unknown sequence " + v);
    } else if (a == "--month" || a == "--year" || a == "--periods") {
      if (!value()) return needs("a number");
      (a == "--month" ? r.month : a == "--year" ? r.year : r.periods) = v;
    } else if (a == "--responsibility" || a == "--priority") {
      if (!value()) return needs(a == "--priority" ? "one character" : "up to 3 characters");
      const std::size_t width = a == "--priority" ? 1 : 3;
      // Capitals come before the check because field_characters knows no small letters, and
      // padding comes after it so that the width test sees what was typed: jd becomes JD and a
      // blank, while jdsx is refused.
      v = console::UPCASE(v);
      if (v.size() > width || !field_characters(v)) return usage(std::string(a) + ": not a value the screen takes: " + v);
      v.resize(width, ' ');
      (a == "--priority" ? r.priority : r.responsibility) = v;
    } else {
      return platform::unknown_argument(kUsage, a);
    }
  }
  // Rules that span several options wait until the loop is over, because options may come in any
  // order and --disk may stand before --report.
  if (modes != 1) return usage("give one of --report KIND, --gantt");
  if (r.report) {
    if (r.disk.size() != 1 || !r.svg.empty()) return usage("--report needs one --disk FILE");
    if (r.break_on_responsibility && r.report != 1)
      return usage("--break-on-responsibility is for the RESPONSIBILITY LIST (--report 1)");
  } else {
    if (r.disk.size() + r.svg.size() == 0) return usage("--gantt needs --disk FILE or --svg FILE");
    if (r.disk.size() > 1 || r.svg.size() > 1) return usage("one --disk and one --svg at most");
    // Only switches turned on clash with an annual chart. With value_or(false), --annual
    // --no-weekends passes, as does --annual alone.
    if (r.annual.value_or(false) && (r.vertical_grid.value_or(false) || r.horizontal_grid.value_or(false) ||
                                     r.weekends.value_or(false)))
      return usage("grids and weekends are for monthly charts only");
  }
  if (r.report && (r.month || r.year || r.periods || r.annual))
    return usage("chart options are for --gantt");
  // Exit statuses start at 0, so a negative value can say that the run should go on.
  return -1;
}

// A two-digit field as the screen holds it; a four-digit year 1940-2039 is
// taken as its last two digits.
std::optional<std::string> two_digit_field(std::string v, bool year) {
  // The century goes before the length test: 2027 becomes 27, while 1939 keeps its 4 characters
  // and is refused. A single digit is filled up, so 7 comes back as 07. The range of a month or of
  // the periods is left for the caller to check.
  if (year && v.size() == 4 && field_number(v) >= 1940 && field_number(v) <= 2039) v = v.substr(2);
  if (v.empty() || v.size() > 2 || field_number(v) < 0) return std::nullopt;
  return two_digit_text(field_number(v));
}

int run_report(const platform::DosFs& fs, const Request& r, PARAM_RECORD& params, TASK_TABLE& tasks) {
  ReportOptions options;
  // The disk form, or the printer's pages with their form feeds.
  options.destination = r.form_feeds ? Destination::Printer : Destination::Disk;
  options.page_break_on_responsibility = r.break_on_responsibility;
  const std::vector<ReportLine> lines = REPORT_LINES(tasks, params, params.today.date_text, r.report, options);
  bool any_task = false;
  std::string text;
  for (const ReportLine& line : lines) {
    // Headings alone also produce lines, so only a line that starts a task counts. Without one the
    // run ends before write_output and the file stays as it was.
    any_task = any_task || line.task_start;
    text.append(line.text);
    text.append(kReportLineEnd);
  }
  if (!any_task)
    return complain(platform::kExitRefused,
                    "nothing to report: no task in the " + console::TRIM(params.report_titles[r.report - 1]));
  return write_output(fs, r.disk.front(), text);
}

int run_gantt(const platform::DosFs& fs, const Request& r, PARAM_RECORD& params, TASK_TABLE& tasks) {
  // The list in the chart's sequence; the chart table keeps the positions.
  mark_list_order(tasks);
  // Must come before PREPARE_CHART_TABLE, because the chart keeps list positions and a later sort
  // would leave them pointing at other tasks. Sequence 4 skips the sort and keeps the list's own
  // order.
  if (r.sequence <= 3) SORT_TASKS(tasks, 1, tasks.CURRENT_TASKS, sequence_keys(r.sequence), 'A');
  CHART_TABLE chart;
  chart.allocate_blocks(tasks.MAXIMUM_TASKS);
  const int today = dates::serial_of_date(params.today.date_text, params.date_settings.date_format);
  const ChartStart start = PREPARE_CHART_TABLE(tasks, chart, today);

  // The parameters screen's fields, its defaults, then each option.
  ParameterFields f;
  f.destination = Destination::Disk;
  f.annual = r.annual.value_or(false);
  f.month = two_digit_text(start.month);
  f.year = two_digit_text(start.year);
  if (r.month) {
    // A value that does not fit two digits fails through the empty m; one that does, such as 13,
    // is put into the field first so that row_check can judge it there.
    const auto m = two_digit_field(*r.month, false);
    f.month = m.value_or(*r.month);
    if (!m || !row_check(f, 10).empty()) return usage("--month " + *r.month + ": INVALID MONTH (01 to 12)");
  }
  if (r.year) {
    const auto y = two_digit_field(*r.year, true);
    if (!y) return usage("--year " + *r.year + ": INVALID YEAR (00 to 99, or 1940 to 2039)");
    f.year = *y;
  }
  // Runs once the chart type, month and year are settled and before the periods are. The maximum
  // it sets is both the default and the upper limit: with a maximum of 8, the field starts as 08
  // and --periods 9 is refused.
  update_maximum(f, params);
  f.periods = two_digit_text(f.maximum);
  if (f.maximum == 0) return usage("INVALID NUMBER OF PERIODS: no period fits this chart");
  if (r.periods) {
    const auto n = two_digit_field(*r.periods, false);
    f.periods = n.value_or("00");
    if (!n || !row_check(f, 12).empty())
      return usage("--periods " + *r.periods + ": INVALID NUMBER OF PERIODS (01 to " + two_digit_text(f.maximum) + ")");
  }
  f.responsibility = r.responsibility;
  f.priority = r.priority;

  // The five options of the parameter record, in this run's copy only.
  auto set = [](char& field, const std::optional<bool>& v) {
    // An option that was not given leaves the stored letter alone, so --plain turns a stored Y
    // into N, while leaving it out keeps the Y.
    if (v) field = *v ? 'Y' : 'N';
  };
  set(params.gantt_extended_ascii, r.extended);
  set(params.gantt_vertical_grid, r.vertical_grid);
  set(params.gantt_horizontal_grid, r.horizontal_grid);
  set(params.gantt_show_weekends, r.weekends);
  set(params.gantt_page_breaks, r.page_breaks);

  const ChartPrint print = make_chart_print(params, Destination::Disk, f.annual, field_number(f.month),
                                            field_number(f.year), field_number(f.periods), f.responsibility,
                                            f.priority[0]);
  bool any = false;
  // The chart may have rows and still show none of them once responsibility and priority are
  // applied. One selected row is enough, so the search stops there, before any output is opened.
  for (int row = 1; row <= chart.ROW_COUNT && !any; ++row) any = chart_row_selected(print, chart.row(row), tasks);
  if (!any) return complain(platform::kExitRefused, "nothing to report: no task in the chart");

  int status = platform::kExitDone;
  if (!r.disk.empty()) status = write_output(fs, r.disk.front(), chart_text(print, chart, tasks));
  // The picture is written only after the text succeeded or was not asked for, so a failed first
  // file leaves the second untouched and its status is the one returned.
  if (status == platform::kExitDone && !r.svg.empty()) {
    SvgChart svg;
    // These are pointers to objects of this function and its caller, good for the chart_svg call
    // below; svg must not be kept beyond it.
    svg.print = &print;
    svg.chart = &chart;
    svg.tasks = &tasks;
    svg.date_settings = &params.date_settings;
    svg.today_serial = today;
    svg.title = console::TRIM(params.report_heading);
    svg.project = report_project_name(params.current_project);
    status = write_output(fs, r.svg.front(), chart_svg(svg));
  }
  return status;
}

}  // namespace

int run_command_line(int argc, char** argv, const platform::DosFs& fs, const platform::DateTime& now) {
  if (platform::answer_help_or_version(argc, argv, kUsage)) return platform::kExitDone;
  Request r;
  if (const int status = parse(argc, argv, r); status >= 0) return status;

  PARAM_RECORD params = LOAD_PARAMETERS(fs, now);
  // As the master menu does: a week without work days is taken as Monday to Friday.
  if (params.date_settings.work_days == "NNNNNNN") params.date_settings.work_days = "NYYYYYN";
  if (r.project) {
    std::string name = console::TRIM(*r.project);
    // PLAN becomes PLAN.PJT, while plan.pjt stays as typed. A name that comes from the parameters
    // is not completed this way.
    if (!ends_with_extension(name, ".PJT")) name += ".PJT";
    params.current_project = name;
  }
  const std::string project_file = console::TRIM(params.current_project);

  std::vector<const Output*> outputs;
  for (const Output& o : r.disk) outputs.push_back(&o);
  for (const Output& o : r.svg) outputs.push_back(&o);
  // Makes the project known to fs before the loop below, where check_host_output compares each
  // output with it.
  fs.depend_on("project", project_file);
  for (const Output* o : outputs) {
    if (o->to_stdout()) continue;
    // All outputs are judged before the first is written. A refused picture therefore ends the run
    // while the text file is still as it was.
    if (const int status = platform::output_refused(kUsage, o->name, refused_output(fs, o->name)); status >= 0)
      return status;
  }

  int err = 0;
  const fsys::path found = fs.resolve(project_file, true, err);
  if (err != 0 || found.empty())
    return complain(platform::kExitFileError, "cannot read " + project_file + ": " + error_text(err, false));
  TASK_TABLE tasks;
  tasks.allocate_blocks();
  const ProjectLoad load = load_project(fs, params, tasks, 'R');
  if (load.file_error)
    return complain(platform::kExitFileError, "cannot read " + project_file + ": " + error_text(load.file_error, false));
  // A report of the part that fitted would pass for the whole.
  if (load.table_full)
    return complain(platform::kExitFileError, "cannot read " + project_file + ": more tasks than the tracker holds (" +
                                                  std::to_string(tasks.MAXIMUM_TASKS) + "); nothing written");
  return r.report ? run_report(fs, r, params, tasks) : run_gantt(fs, r, params, tasks);
}

int run_command_line(int argc, char** argv) {
  const platform::Settings settings = platform::Settings::from_environment();
  const platform::DosFs fs(settings);
  // The clock is read once and handed on, so the run works with a single date and time even across
  // midnight.
  return run_command_line(argc, argv, fs, platform::local_now());
}

}  // namespace tracker
