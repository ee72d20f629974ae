// The tracker's main program: start-up, the MASTER MENU and its choices, and
// the way out (project saved, lock released, settings written).
#pragma once
#include "tracker/state.h"

namespace tracker {

// Start-up from reading the parameters on (also after a date-format change).
void start_up(Tracker& t);
// Loads the current project, with its lock, the first time a screen needs it.
void ENSURE_PROJECT(Tracker& t);
void DRAW_MASTER_MENU(Tracker& t);
// Shows the menu; returns '1'..'5', or ' ' when the user leaves (F8 or Esc).
char MASTER_MENU(Tracker& t);
void exit_sequence(Tracker& t);

// The label under the project picture: the file's base name centred in
// eight columns; `on_alternate` tells whether the name carried a drive or path.
std::string project_label(std::string_view current_project, bool& on_alternate);

// The whole program.
int run_milepost(console::Console& con);

}  // namespace tracker
