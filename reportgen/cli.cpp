/*
 * Runs one report from command-line arguments and turns the outcome into an exit status. Control
 * goes through run_command_line in a fixed order: options, parameters, definition, the refusal of
 * unsuitable output files, project text, and last the run itself. Each stage returns at its first
 * failure, so an output is opened after everything the report needs has been read. The report is
 * written through a ReportSink, either standard output or a printer or file opened on demand.
 * Messages about failed reads and writes get their cause from the DOS error code, refined by a
 * look at the host's file.
 */
#include "reportgen/cli.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "console/common.h"
#include "dates/mldate.h"
#include "platform/clock.h"
#include "platform/cmdline.h"
#include "platform/devices.h"
#include "platform/dosfs.h"
#include "platform/settings.h"
#include "reportgen/definition.h"
#include "reportgen/print.h"
#include "reportgen/report.h"
#include "tracker/data/params.h"
#include "tracker/data/projtext.h"

namespace reportgen {

namespace {

// The exit statuses and the rules for FILE and NAME promised in this text are kept by
// run_command_line; a change to one needs the other.
constexpr platform::ProgramUsage kUsage = {
    "mileview",
    "usage: mileview [--help | --version]\n"
    "       mileview --definition NAME [--project NAME] (--printer | --disk FILE | --spreadsheet FILE)\n",
    "Without options mileview starts on the screen. With --definition it runs one\n"
    "report without a terminal and ends.\n"
    "\n"
    "  --definition NAME    the saved definition NAME.DEF of this folder\n"
    "  --project NAME       the project NAME.PJT (default: the tracker's current project)\n"
    "  --printer            print on the printer port of MILEPOST.PRM\n"
    "  --disk FILE          paged text with headings into FILE\n"
    "  --spreadsheet FILE   comma-separated lines into FILE\n"
    "  --help, --version    this text; the program's version\n"
    "\n"
    "FILE is a path of this system (relative to the current directory), - for\n"
    "standard output; it is replaced whole or, on a failure, left as it was. The\n"
    "project, tracker files (PJT, PRM, HLP, LOK, DBF) and device names are refused.\n"
    "NAME is a DOS name, as on the screens; MILEPOST.PRM and the definition are\n"
    "read as the screens read them. Exit status: 0 done, 1 a refused FILE, 2 a\n"
    "wrong option or a file that could not be read or written (the project too\n"
    "large included).\n"};

constexpr int kFileError = platform::kExitFileError;

// This and file_error print the complaint and hand back the exit status, so a caller refuses with
// a single return.
int usage(const std::string& why) { return platform::usage_error(kUsage, why); }

int file_error(const std::string& why) { return platform::complain(kUsage, kFileError, why); }

// `ext` must be given in capitals, dot included, because the end of `name` alone is raised to
// upper case: "may.def" matches ".DEF". A name that is nothing but the extension matches too.
bool ends_with_extension(std::string_view name, std::string_view ext) {
  if (name.size() < ext.size()) return false;
  return console::UPCASE(std::string(name.substr(name.size() - ext.size()))) == ext;
}

// Standard output, written as it comes; the first failed write stays failed.
class StdoutSink : public ReportSink {
 public:
  // Standard output is already open, so there is nothing to do and nothing that can fail.
  bool open(int& error) override {
    error = 0;
    return true;
  }
  // After a failure fwrite is no longer called, and every later call returns false with the first
  // error kept.
  bool write(std::string_view text) override {
    if (error_ == 0 && std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) error_ = platform::stdout_write_error();
    return error_ == 0;
  }
  int error() const override { return error_; }
  // Text may still sit in stdio's buffer, so a full disk can show up as late as this flush. The
  // stream itself stays open.
  int close() override {
    if (error_ == 0 && std::fflush(stdout) != 0) error_ = platform::stdout_write_error();
    return error_;
  }

 private:
  int error_ = 0;
};

std::string error_text(int error, bool writing) { return platform::dos_error_words(error, writing); }

// The cause of a failed read or write of `path`, told by what is there
// where the DOS error alone would mislead (a folder, a FIFO).
std::string cause_text(const platform::DosFs& fs, std::string_view dos_name, const std::filesystem::path& host_path,
                       int error, bool writing) {
  namespace e = platform::dos_error;
  // Other error codes already say what happened and go straight to their words.
  if (error == e::kAccessDenied || error == e::kFileNotFound) {
    int err = 0;
    // An output comes with its host path; a definition or project comes with a DOS name, which
    // must first be resolved.
    const std::filesystem::path path = host_path.empty() ? fs.resolve(dos_name, true, err) : host_path;
    struct stat st {};
    if (!err && !path.empty() && ::stat(path.c_str(), &st) == 0) {
      // Tested before the read permission, since a folder may well be readable and would otherwise
      // pass unexplained.
      if (S_ISDIR(st.st_mode)) return "is a directory";
      if (!S_ISREG(st.st_mode) && !writing) return "not a regular file";
      if (!writing && ::access(path.c_str(), R_OK) != 0) return "permission denied";
    }
  }
  return error_text(error, writing);
}

}  // namespace

// Returns the process's exit status. Wrong options are refused before any parameter or project
// file is read.
int run_command_line(int argc, char** argv) {
  std::string definition, project, output;
  bool have_project = false;
  Destination destination = Destination::kPrinter;
  int outputs = 0;
  // Must come before the loop, which has no branch for --help or --version and would report them
  // as unknown.
  if (platform::answer_help_or_version(argc, argv, kUsage)) return platform::kExitDone;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // Takes the next argument as it stands, so "-" can be a file name, and moves `i` past it so
    // the loop does not read it as an option.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (a == "--definition") {
      if (!value(definition)) return usage("--definition needs a name");
    } else if (a == "--project") {
      if (!value(project)) return usage("--project needs a name");
      // Tells a project given as blank, which is refused, from none given, which falls back to the
      // parameter file's.
      have_project = true;
    } else if (a == "--printer") {
      destination = Destination::kPrinter;
      ++outputs;
    } else if (a == "--disk" || a == "--spreadsheet") {
      if (!value(output) || output.empty()) return usage(std::string(a) + " needs a file name");
      destination = a == "--disk" ? Destination::kDisk : Destination::kSpreadsheet;
      ++outputs;
    } else {
      return platform::unknown_argument(kUsage, a);
    }
  }
  if (definition.empty()) return usage("--definition is missing");
  // Each output option counts, so none (0) and "--disk A --spreadsheet B" (2) are both refused.
  // The initial kPrinter therefore never stands in for a missing choice.
  if (outputs != 1) return usage("give one of --printer, --disk FILE, --spreadsheet FILE");

  // The extension is optional: "MAY.def" has 7 characters and is cut to 3, "MAY", before the file
  // name is built from it.
  if (ends_with_extension(definition, ".DEF")) definition.resize(definition.size() - 4);
  const std::string definition_file = definition_file_name(definition);
  if (definition_file.empty()) return usage("not a definition name: " + definition);
  if (have_project) {
    project = console::TRIM(project);
    if (ends_with_extension(project, ".PJT")) project.resize(project.size() - 4);
    // A name of just ".PJT" is empty by now; it is refused rather than replaced by the default
    // project.
    if (project.empty()) return usage("--project needs a name");
  }

  const platform::Settings settings = platform::Settings::from_environment();
  const platform::DosFs fs(settings);
  const platform::Printers printers(settings);

  // Needed even with --project and --disk, because the date format, heading and page length come
  // from here as well.
  const tracker::ReportGeneratorParams params = tracker::read_report_generator_params(fs);
  if (params.stop) return file_error("cannot read MILEPOST.PRM (run milepost to create a parameter file)");
  // One format serves the reading of the definition, the setup and today's date, so they agree.
  const char date_format = dates::effective_format(params.date_format);
  if (!have_project) project = console::TRIM(params.project_name);
  if (project.empty()) return usage("no project: give --project NAME");
  const std::string project_file = project + ".PJT";

  REPORT_DEFINITION def;
  int cause = 0;
  switch (read_definition(fs, definition_file, date_format, def, &cause)) {
    case Retrieved::kLoaded: break;
    case Retrieved::kNotFound:
      return file_error("cannot read " + definition_file + ": " + cause_text(fs, definition_file, {}, cause, false));
    case Retrieved::kBadFile:
      return file_error("cannot read " + definition_file + ": not a definition this program can use");
  }

  // FILE is a path of this system, as a script means it; the names the
  // screens refuse are refused here by its last part.
  const bool printer = destination == Destination::kPrinter;
  const bool to_stdout = !printer && output == "-";
  const std::filesystem::path output_path = output;
  fs.depend_on("project", project_file);
  if (printer) {
    // From here `output` holds the port name, used both to open the printer and in its error
    // message.
    output = console::TRIM(params.printer_port);
  } else if (!to_stdout) {
    // Judged by the file it really writes, after every link.
    const int guard = fs.check_host_output(output_path);
    // Any one of the three tests makes the name reserved; otherwise the guard's own result is
    // passed on.
    const bool reserved = guard == platform::dos_error::kReservedName ||
                          platform::is_reserved_output_name(output_path.filename().string()) ||
                          is_project_file(fs, output_path, project_file);
    // A negative status means the output is accepted; zero or more is the exit status to end with.
    if (const int status = platform::output_refused(kUsage, output, reserved ? platform::dos_error::kReservedName : guard);
        status >= 0)
      return status;
  }

  // Read whole before the sinks exist, so a project that fails here leaves an existing output file
  // as it was.
  const tracker::ProjectText text = tracker::read_project_text(fs, project_file);
  if (!text.opened)
    return file_error("cannot read " + project_file + ": " + cause_text(fs, project_file, {}, text.open_error, false));
  if (text.read_error) return file_error("cannot read " + project_file + ": read error");
  // A report of the part below the read limit would pass for the whole one.
  if (text.cut)
    return file_error("cannot read " + project_file + ": too large (over " + std::to_string(tracker::kMaxProjectBytes) +
                      " bytes); nothing written");

  ReportSetup setup;
  setup.project_name = project;
  setup.heading = params.report_heading;
  setup.date_format = date_format;
  setup.page_length = params.page_length;
  const platform::DateTime now = platform::local_now();
  // The year goes in as two digits: 2031 % 100 gives 31, and 2005 gives 5.
  setup.today = dates::MAKE_DATE(now.month, now.day, now.year % 100, date_format);
  setup.destination = destination;
  setup.definition = def;

  StdoutSink to_standard_output;
  // The lambda holds references to locals of this function, which is sound because run_report
  // finishes before they go out of scope.
  TextOutputSink to_output([&](int& error) {
    return printer ? platform::open_text_output(printers, fs, output, error)
                   : platform::open_host_file_output(fs, output_path, error);
  });
  // The cast gives both branches the common base type; the two sink classes are otherwise
  // unrelated and the conditional would not compile.
  ReportSink& sink = to_stdout ? static_cast<ReportSink&>(to_standard_output) : to_output;
  const ReportResult r = run_report(setup, text.lines, sink);
  if (r.end == ReportEnd::kDone) return 0;
  if (printer)
    return file_error("cannot print on " + output + ": " +
                      (r.end == ReportEnd::kOpenFailed ? std::string("printer not ready") : error_text(r.error, true)));
  std::error_code ec;
  // Asked whatever the error code is, as cause_text looks at the file for two codes only. With
  // `ec` a failed look counts as no directory instead of throwing.
  const std::string why = !to_stdout && std::filesystem::is_directory(output_path, ec)
                              ? "is a directory"
                              : cause_text(fs, {}, output_path, r.error, true);
  return file_error("cannot write " + (to_stdout ? std::string("standard output") : output) + ": " + why);
}

}  // namespace reportgen
