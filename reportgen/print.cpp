#include "reportgen/print.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "console/common.h"
#include "platform/devices.h"
#include "tracker/data/projtext.h"

namespace reportgen {

namespace key = platform::key;
using console::Console;
using platform::KeyCode;

namespace {

// Asks for the output file's name; empty when the user leaves. A refused
// name is asked again with the reason on row 24.
std::string ask_output_name(MileView& mv, const std::string& project_file) {
  auto& con = mv.con;
  auto tell = [&](std::string_view why) {
    con.CLEAR_WINDOW(0x0C, 24, 0, 24, 49);
    con.WRITE_AT(24, 1, why);
  };
  for (;;) {
    put(con, 19, 2, "Enter the complete filename (with extension) for your output file:", 0x0A);
    std::string typed;
    const KeyCode k = read_name(mv, 20, 2, 14, typed);
    const std::string name = console::TRIM(typed);
    if (k == key::Enter && name.find('*') != std::string::npos) {
      tell("REFUSED: NO \"*\" IN AN OUTPUT NAME");
      continue;
    }
    if (k == key::Enter && !name.empty() && refused_output_name(mv.fs(), name, project_file)) {
      tell(mv.fs().check_output(name) == platform::dos_error::kLinkRefused
               ? "REFUSED: LINK NOT FOLLOWED"
               : "REFUSED: A TRACKER FILE, A DEVICE OR THE PROJECT");
      continue;
    }
    tell("");
    if (k != key::Enter || name.empty()) return {};
    return name;
  }
}

}  // namespace

bool refused_output_name(const platform::DosFs& fs, std::string_view output, std::string_view project_file) {
  // By the name typed, then by the file it really leads to.
  if (platform::is_reserved_output_name(output)) return true;
  namespace e = platform::dos_error;
  if (const int guard = fs.check_output(output); guard == e::kReservedName || guard == e::kLinkRefused ||
                                                  guard == e::kLinkLoop)
    return true;
  int err = 0;
  const std::filesystem::path out = fs.resolve(output, true, err);
  return err == 0 && !out.empty() && is_project_file(fs, out, project_file);  // a new file cannot be the project
}

bool is_project_file(const platform::DosFs& fs, const std::filesystem::path& output, std::string_view project_file) {
  int err = 0;
  const std::filesystem::path project = fs.resolve(project_file, true, err);
  if (err != 0 || project.empty()) return false;
  std::error_code ec;
  return std::filesystem::equivalent(output, project, ec);
}

ReportSetup report_setup(const MileView& mv) {
  ReportSetup s;
  s.project_name = mv.project;
  s.heading = mv.params.report_heading;
  s.date_format = mv.date_format;
  s.page_length = mv.params.page_length;
  s.today = mv.today;
  s.destination = mv.destination;
  s.definition = mv.definition;
  return s;
}

void PRINT_REPORT(MileView& mv) {
  auto& con = mv.con;
  con.CLEAR_WINDOW(0x03, 19, 32, 19, 52);
  con.CLEAR_WINDOW(0x0C, 24, 0, 24, 49);
  const std::string project_file = mv.project + ".PJT";
  std::string output = console::TRIM(mv.params.printer_port);
  if (mv.destination != Destination::kPrinter) {
    output = ask_output_name(mv, project_file);
    if (output.empty()) return;
  }
  // The project is read before anything is written: a missing one leaves the output alone.
  mv.fs().depend_on("project", project_file);
  const tracker::ProjectText text = tracker::read_project_text(mv.fs(), project_file);
  if (!text.opened) return notice_and_key(con, "NOT FOUND");
  if (text.read_error) return notice_and_key(con, "READ ERROR");
  // Past the read limit the tasks at its end would be missing from a report
  // that looks complete: refused, as an unreadable one is.
  if (text.cut) return notice_and_key(con, "TOO LARGE");

  // Opened by name through the console (so "CON" writes on the screen) at the first page header.
  TextOutputSink sink([&](int& error) { return con.open_output(output, error); });
  const ReportResult r = run_report(report_setup(mv), text.lines, sink, [&] {
    if (con.POLL_KEY() != key::F(8)) return false;
    draw_notice_box(con, "ABORTING");
    con.hide_cursor();
    con.WAIT_SECONDS(2);
    con.show_cursor();
    return true;
  });
  if (r.end == ReportEnd::kOpenFailed || r.end == ReportEnd::kWriteFailed || r.end == ReportEnd::kCloseFailed)
    console::SHOW_WRITE_ERROR(con, output, r.error);
}

}  // namespace reportgen
