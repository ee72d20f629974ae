// The Gantt chart on the screen: two months a day per column or a year a
// week per column, scrolled, zoomed, with arrows to tasks outside the
// window, the full descriptions, and gun sights that change the scheduled
// dates in the chart table (never in the tasks: see WRITE_BACK_CHART).
#pragma once
#include "tracker/gantt/model.h"
#include "tracker/state.h"

namespace tracker {

struct ChartOptions {
  int sequence = 4;                      // the chart sequence chosen (1-4)
  ChartType type = ChartType::Monthly;   // in: the chart type; out: as F3 left it
  int month = 1;                         // first month shown, 1-12
  int year = 0;                          // its two-digit year
};

// Draws the chart of the prepared table and runs its keys until F8 or Esc.
// The task table must still be in the chart's order (the rows' positions
// name its tasks). Returns true when the gun sights changed a date; the rows
// carry their changed marks for the write-back.
bool OPEN_CHART(Tracker& t, CHART_TABLE& chart, ChartOptions& options);

// PREPARE_CHART_TABLE with its progress on row 24: "TOTAL NUMBER OF
// RECORDS:" and the task count, "PREPARING RECORD:" and the task at hand.
ChartStart PREPARE_CHART_DATA(Tracker& t, CHART_TABLE& chart);

}  // namespace tracker
