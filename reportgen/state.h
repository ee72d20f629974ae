// Everything the report generator keeps for its whole run.
#pragma once
#include <string>

#include "console/screen.h"
#include "reportgen/definition.h"
#include "reportgen/report.h"
#include "tracker/data/params.h"

namespace reportgen {

struct MileView {
  explicit MileView(console::Console& c) : con(c) {}
  console::Console& con;
  tracker::ReportGeneratorParams params;
  char date_format = 'A';    // the parameter file's, as the date operations read it
  std::string project;       // without extension; a drive in front when picked on one
  Destination destination = Destination::kPrinter;
  REPORT_DEFINITION definition;
  bool definition_made = false;
  std::string today;         // in the date format
  bool insert = false;       // the field editor's insert mode, carried from field to field
  // The colour set: two bands, the title box and its inner line.
  console::Attr top_band = 0x1F, second_band = 0x1E, title_box = 0x4F, title_line = 0x4E;

  platform::DosFs& fs() { return con.host().fs(); }
};

// The whole program on the screen; returns the exit status.
int run_mileview(console::Console& con);

// Writes text at (row, col) over the attribute given.
void put(console::Console& con, int row, int col, std::string_view text, console::Attr attr);

// A double rule across the frame on `row`, joined to its sides.
void draw_rule(console::Console& con, int row);

// The box of "NOT FOUND" and "ABORTING": rows 12-16, columns 34-46.
void draw_notice_box(console::Console& con, std::string_view text);
// The notice box with "Press any key: " under it, and the key.
void notice_and_key(console::Console& con, std::string_view text);

// Reads a name in a field until Enter, F8 or Esc; returns that key.
platform::KeyCode read_name(MileView& mv, int row, int col, int width, std::string& text);

}  // namespace reportgen
