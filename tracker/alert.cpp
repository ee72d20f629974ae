/*
 * Puts messages on the text screen and waits for a key, and turns error numbers into words.
 * SHOW_ALERT draws over the middle of the screen and puts back what was there, while
 * SHOW_FILE_ERROR takes over row 22 and leaves its text standing.
 */
#include "tracker/alert.h"

#include <algorithm>
#include <string>

namespace tracker {

void SHOW_ALERT(console::Console& con, const console::ATTR_MAP& map, std::string_view message) {
  con.hide_cursor();
  con.SAVE_SCREEN(1);
  std::string text(message.substr(0, 50));
  const int shown = static_cast<int>(text.size());
  // 15 is the width of the key prompt. A message of 5 characters gets 5 blanks in front and w =
  // 15, so left = 40 - 8 = 32, the fixed column of the prompt, and the box spans columns 30 to 48.
  if (shown < 15) text.insert(0, static_cast<std::size_t>((15 - shown) / 2), ' ');
  const int w = std::max(shown, 15);
  const int left = 40 - (w + 1) / 2;
  con.CLEAR_WINDOW(map[0x0D], 9, left - 2, 15, left + w + 1);
  con.DRAW_BOX(9, left - 2, 15, left + w + 1, 4);
  con.SET_ATTR(map[0x0C], 11, left, 11, left + w);
  con.SET_ATTR(map[0x8A], 13, left, 13, left + w);
  con.WRITE_AT(11, left, text);
  con.WRITE_AT(13, 32, " PRESS ANY KEY ");
  con.WAIT_KEY();
  con.RESTORE_SCREEN(1);
  con.show_cursor();
}

std::string file_error_text(int error) {
  namespace e = platform::dos_error;
  // Kept for a code without a case below; the number in front still tells such codes apart.
  const char* text = "UNDEFINED ERROR";
  switch (error) {
    case e::kFileNotFound: text = "FILE NOT FOUND"; break;
    case e::kPathNotFound: text = "PATH NOT FOUND"; break;
    case e::kTooManyOpenFiles: text = "TOO MANY FILES"; break;
    case e::kAccessDenied: text = "ACCESS DENIED"; break;
    case e::kInvalidDrive: text = "INVALID DRIVE"; break;
    case e::kDiskFull: text = "DISK FULL"; break;
    case e::kFileExists: text = "FILE EXISTS"; break;
    case e::kReadFault: text = "READ FAULT"; break;
    case e::kWriteFault: text = "WRITE FAULT"; break;
    case e::kWriteProtected: text = "WRITE PROTECTED"; break;
    case e::kDeviceWriteFault: text = "DEVICE FAULT"; break;
    // These cases return at once instead of breaking, so their texts carry no DOS ERROR prefix.
    case e::kReservedName: return "INVALID FILENAME";
    case e::kLinkRefused: return "LINK NOT FOLLOWED";
    case e::kLinkLoop: return "TOO MANY LINKS";
    case e::kChangedMeanwhile: return "CHANGED BY ANOTHER USER";
    default: break;
  }
  return "DOS ERROR " + std::to_string(error) + " - " + text;
}

void SHOW_FILE_ERROR(console::Console& con, const console::ATTR_MAP& map, int error) {
  con.CLEAR_WINDOW(map[0x0C], 22, 0, 22, 79);
  // Our own refusals (a planted link, a loop of links) in words, DOS's errors by number.
  const std::string what = error >= platform::dos_error::kReservedName ? file_error_text(error) : std::to_string(error);
  con.WRITE_AT(22, 0, "FILE ERROR - " + what + ", PRESS ANY KEY:");
  con.SET_ATTR(map[0x0C], 22, 0, 22, 79);
  con.WAIT_KEY();
}

}  // namespace tracker
