// Where a report or chart goes (screen, printer, disk), the small device
// pictures of the selection screens and the master menu, and the printer's
// "  NOT READY" mark.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "console/attrmap.h"
#include "console/screen.h"

namespace tracker {

enum class Destination { Screen, Printer, Disk };
// F1 on a selection screen: screen, printer, disk, screen ...
Destination next_destination(Destination d);

enum PictureKind { kPrinterPicture = 0, kScreenPicture, kDiskPicture, kOneDrivePicture, kTwoDrivesPicture };

// Draws a picture with its top-left corner at (top, left); the printer
// picture shows the port text ("LPT1"...) inside it.
void DRAW_PICTURE(console::Console& con, const console::ATTR_MAP& map, int kind, int top, int left,
                  std::string_view port_text);

// The readiness test against the taught code (0: never taught, then the
// usual ready answers count). `status` receives the status byte read.
bool printer_ready(console::Console& con, int printer_number, int ready_code, std::uint8_t& status);

// Follows the printer while it is the destination: redraws the mark only
// when the readiness changes.
class PrinterMark {
 public:
  // On entry the last shown state is the opposite of the current one, so
  // the first test draws the mark.
  void start(console::Console& con, int printer_number, int ready_code);
  // Runs the test; when the answer differs from the one shown, redraws the
  // mark and puts the cursor back on the selection answer. Returns ready.
  bool update(console::Console& con, const console::ATTR_MAP& map, int printer_number, int ready_code);
  // Waits for a key while the printer is the destination, the mark
  // following it: a test costs a system call (with a command mapping, a PATH
  // search), so it runs a few times a second, not on every poll.
  platform::KeyCode wait_key(console::Console& con, const console::ATTR_MAP& map, int printer_number,
                             int ready_code);

 private:
  bool shown_ready_ = false;
};

// The keyboard while a report or chart goes to the printer or a disk: looked
// at before each task's line, but at most every 20 ms, since a poll that
// finds no key waits on the keyboard for a moment and a long output would
// wait that long for every line.
class OutputKeyWatch {
 public:
  // True when F8 or Esc was pressed; other keys are read and ignored.
  bool stop_pressed(console::Console& con);

 private:
  std::int64_t last_us_ = 0;
  bool polled_ = false;
};

// Row 22 reminder of the report screen while the destination is the disk.
void show_disk_reminder(console::Console& con, bool disk);

// The picture of a destination.
int picture_of(Destination d);

// A typed output file name as it is used: from its first non-blank to the
// next blank, in upper case (as DOS keeps names); "" when it is blank.
std::string output_file_name(std::string_view typed);

// The message for a failed report or chart on disk: "DISK FULL", "INVALID
// FILENAME" (the name cannot be created) or "UNDEFINED ERROR - CHECK MEDIA".
std::string_view output_error_message(int dos_error);

}  // namespace tracker
