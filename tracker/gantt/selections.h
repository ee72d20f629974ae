// The Gantt chart's front end: GANTT SELECTIONS (destination and the order
// of the tasks), GANTT PARAMETERS (chart type, start, periods, filters and
// drawing options) and the question whether to save what the gun sights
// changed.
#pragma once
#include <string>
#include <string_view>

#include "tracker/data/sort.h"
#include "tracker/gantt/model.h"
#include "tracker/reports/destination.h"
#include "tracker/state.h"

namespace tracker {

// Master menu choice 3. Returns on F8 or Esc, or at once when a sequence is
// chosen for a printer that is not ready.
void GANTT_SELECTIONS(Tracker& t);

// --- the pieces, for tests ---

// The sort keys of chart sequences 1 to 3; sequence 4 keeps the list as it is.
SortKeys sequence_keys(int sequence);

// The rows of the parameters screen, in their order.
inline constexpr int kParameterRows[] = {8, 10, 11, 12, 14, 15, 17, 18, 19, 20, 21, 22};
// The row Up (direction -1) or Down (+1) goes to from `row`: the screen
// destination keeps rows 8 to 11, the printer has no file name, an annual
// chart no grids and weekends; both ends wrap.
int next_parameter_row(int row, int direction, Destination d, bool annual);

// A two-digit field as a number: blanks around it allowed, digits only;
// -1 when it does not convert.
int field_number(std::string_view text);

// What one visit of the parameters screen holds besides the five options of
// the parameter record.
struct ParameterFields {
  Destination destination = Destination::Screen;
  bool annual = false;
  std::string month = "01", year = "00";
  std::string periods = "00";
  int maximum = 0;
  std::string responsibility = "   ", priority = " ";
  std::string file_name = std::string(19, ' ');
};

// Sets the maximum for the destination, chart type and starting month; the
// number of periods becomes the maximum when that changes (and is never
// left above it).
void update_maximum(ParameterFields& f, const PARAM_RECORD& p);

// The message a row's value earns when the row is left ("" when it is good).
std::string row_check(const ParameterFields& f, int row);

// The save question's work after Y: the changed dates go into the tasks
// while the chart's positions still hold, the list order is given back by
// the work number, and only then the project is saved. A read-only or
// linked project keeps the new dates in memory, marked modified, and the
// user is told that the file was not written.
void save_chart_updates(Tracker& t, const CHART_TABLE& chart);

}  // namespace tracker
