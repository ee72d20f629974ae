// Everything the tracker keeps for its whole run, created in main and passed
// by reference to every screen.
#pragma once
#include "console/attrmap.h"
#include "console/screen.h"
#include "tracker/params.h"
#include "tracker/tasks.h"

namespace tracker {

struct Tracker {
  explicit Tracker(console::Console& c) : con(c) {}
  console::Console& con;

  PARAM_RECORD params;
  console::ATTR_MAP map;
  TASK_TABLE tasks;

  bool project_loaded = false;  // the current project has been read into the table
  bool menu_saved = false;      // screen slot 0 holds the drawn master menu
  char old_date_format = 'A';   // the date format when the settings screen was opened
  int params_save_error = 0;    // DOS error of the last parameter save, 0 when it worked

  platform::DosFs& fs() { return con.host().fs(); }
  char date_format() const { return params.date_settings.date_format; }
};

}  // namespace tracker
