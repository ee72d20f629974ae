// The door sign's start-up, main menu, password screen and exit.
#pragma once
#include "doorsign/state.h"

namespace doorsign {

// Start-up: calibration, \DS.PRM, the menu drawn and saved in buffer 0.
void start_up(DoorSign& ds);
void draw_menu(DoorSign& ds);
// The menu loop; returns when the owner leaves.
void run_menu(DoorSign& ds);
void password_screen(DoorSign& ds);
// True when the program may end (no messages pending, or Esc confirmed).
bool confirm_exit(DoorSign& ds);
void exit_sequence(DoorSign& ds);

// The whole program.
int run_doorsign(console::Console& con);

}  // namespace doorsign
