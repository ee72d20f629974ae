#include "tracker/gantt/screen.h"

#include <cstdio>

namespace tracker {

namespace {

std::string right_aligned(int n, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%*d", width, n);
  return text;
}

}  // namespace

ChartStart PREPARE_CHART_DATA(Tracker& t, CHART_TABLE& chart) {
  auto& con = t.con;
  con.CLEAR_WINDOW(t.map[0x0A], 24, 0, 24, 79);
  con.WRITE_AT(24, 14, "TOTAL NUMBER OF RECORDS:" + right_aligned(t.tasks.CURRENT_TASKS, 4) + "   PREPARING RECORD:");
  const int today = dates::serial_of_date(t.params.today.date_text, t.date_format());
  return PREPARE_CHART_TABLE(t.tasks, chart, today,
                             [&](int position) { con.WRITE_AT(24, 62, right_aligned(position, 4)); });
}

bool OPEN_CHART(Tracker&, CHART_TABLE&, ChartOptions&) { return false; }

}  // namespace tracker
