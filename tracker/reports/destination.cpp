/*
 * Draws the small device pictures, follows the printer's readiness, and turns typed file names and
 * error numbers into what the report screens use. DRAW_PICTURE paints a picture from its top-left
 * corner. PrinterMark then keeps the mark on row 0 in step with printer_ready and redraws it when
 * the answer changes, so start must run before the first update. OutputKeyWatch limits how often a
 * running output looks at the keyboard. The mapping functions keep no state and answer a value
 * outside their cases with a default.
 */
#include "tracker/reports/destination.h"

#include <string>

#include "console/common.h"
#include "platform/dosfs.h"

namespace tracker {

namespace {

constexpr console::Attr kPictureColour = 0x0A;
constexpr console::Attr kLabelColour = 0x0F;
constexpr console::Attr kPanelColour = 0x06;
constexpr console::Attr kInputColour = 0x0C;
constexpr console::Attr kWarningColour = 0x8C;

// Takes character codes as numbers, so that line-drawing characters above 127 can be joined to
// plain text without escapes in the literals.
std::string chars(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

std::string repeat(int code, int n) { return std::string(static_cast<size_t>(n), static_cast<char>(code)); }

void drive_label(console::Console& con, const console::ATTR_MAP& map, int top, int left) {
  con.CLEAR_WINDOW(map[kLabelColour], top, left, top + 2, left + 12);
  con.WRITE_AT(top, left + 2, "Current");
  con.WRITE_AT(top + 1, left + 2, "Project");
  con.WRITE_AT(top + 2, left + 2, " File  ");
}

}  // namespace

Destination next_destination(Destination d) {
  switch (d) {
    case Destination::Screen: return Destination::Printer;
    case Destination::Printer: return Destination::Disk;
    case Destination::Disk: return Destination::Screen;
  }
  // Reached only by a value outside the enumeration; it falls back to the screen.
  return Destination::Screen;
}

void DRAW_PICTURE(console::Console& con, const console::ATTR_MAP& map, int kind, int top, int left,
                  std::string_view port_text) {
  con.CLEAR_WINDOW(map[kPictureColour], top, left, top + 4, left + 12);
  // Five picture rows and one caption row suit the one-device pictures; the drive pictures need
  // more rows and clear the rest themselves.
  con.CLEAR_WINDOW(map[kLabelColour], top + 5, left, top + 5, left + 12);
  switch (kind) {
    case kPrinterPicture: {
      // Cut or filled to exactly four characters, so the row stays 13 columns wide and the port
      // stands at left + 4 to left + 7, the columns coloured below.
      std::string port(port_text.substr(0, 4));
      port.resize(4, ' ');
      con.WRITE_AT(top + 1, left, "   _______   ");
      con.WRITE_AT(top + 2, left, " " + chars({218}) + "(_______(" + chars({191}) + " ");
      con.WRITE_AT(top + 3, left, chars({222, 181}) + "  " + port + "   " + chars({198, 221}));
      con.SET_ATTR(map[kInputColour], top + 3, left + 4, top + 3, left + 7);
      con.WRITE_AT(top + 4, left, " " + chars({192}) + repeat(196, 9) + chars({217}) + " ");
      con.WRITE_AT(top + 5, left + 3, "PRINTER");
      break;
    }
    case kScreenPicture:
      con.WRITE_AT(top + 1, left + 1, chars({201}) + repeat(205, 7) + chars({209, 205, 187}));
      con.WRITE_AT(top + 2, left + 1, chars({186}) + "       " + chars({179}) + ":" + chars({186}));
      con.WRITE_AT(top + 3, left + 1, chars({186}) + "       " + chars({179}) + " " + chars({186}));
      con.WRITE_AT(top + 4, left + 1, chars({200}) + repeat(205, 7) + chars({207, 205, 188}));
      con.WRITE_AT(top + 5, left + 4, "SCREEN");
      break;
    case kDiskPicture:
      con.DRAW_BOX(top, left + 2, top + 4, left + 10, 1);
      con.WRITE_AT(top + 1, left + 6, "_");
      con.WRITE_AT(top + 2, left + 5, "(_)");
      con.WRITE_AT(top + 3, left + 6, "o");
      con.WRITE_AT(top + 5, left + 5, "DISK");
      break;
    case kOneDrivePicture:
      con.DRAW_BOX(top, left, top + 4, left + 10, 4);
      con.WRITE_AT(top + 1, left + 5, chars({220, 220}));
      con.WRITE_AT(top + 2, left + 5, chars({196, 196}));
      drive_label(con, map, top + 5, left);
      break;
    case kTwoDrivesPicture:
      // This picture is nine rows high, so the caption row cleared above (top + 5) falls inside it
      // and has to be cleared again in the picture colour before the boxes are drawn.
      con.CLEAR_WINDOW(map[kPictureColour], top, left, top + 8, left + 12);
      con.CLEAR_WINDOW(map[kPanelColour], top + 1, left + 1, top + 1, left + 9);
      con.CLEAR_WINDOW(map[kPanelColour], top + 5, left + 1, top + 5, left + 9);
      con.DRAW_BOX(top, left, top + 4, left + 10, 4);
      con.DRAW_BOX(top + 4, left, top + 8, left + 10, 4);
      // The two boxes share row top + 4. These characters replace the second box's upper corners
      // so that the sides run on, and must therefore follow both DRAW_BOX calls.
      con.WRITE_AT(top + 4, left, chars({204}));
      con.WRITE_AT(top + 4, left + 10, chars({185}));
      con.WRITE_AT(top + 1, left + 2, "Default");
      con.WRITE_AT(top + 2, left + 5, chars({196, 196}));
      con.WRITE_AT(top + 5, left + 1, "Alternate");
      con.WRITE_AT(top + 6, left + 5, chars({196, 196}));
      drive_label(con, map, top + 9, left);
      break;
    default:
      break;  // only the two areas are cleared
  }
}

bool printer_ready(console::Console& con, int printer_number, int ready_code, std::uint8_t& status) {
  // Carries the ready code into the test and the printer's status out of it; the low byte is what
  // the caller gets.
  std::uint16_t s = static_cast<std::uint16_t>(ready_code);
  const bool ready = con.PRINTER_READY(printer_number, s);
  status = static_cast<std::uint8_t>(s & 0xFF);
  return ready;
}

// Draws nothing itself: the mark appears with the next update, directly or through wait_key.
void PrinterMark::start(console::Console& con, int printer_number, int ready_code) {
  std::uint8_t status = 0;
  shown_ready_ = !printer_ready(con, printer_number, ready_code, status);
}

bool PrinterMark::update(console::Console& con, const console::ATTR_MAP& map, int printer_number, int ready_code) {
  std::uint8_t status = 0;
  const bool ready = printer_ready(con, printer_number, ready_code, status);
  if (ready == shown_ready_) return ready;
  con.hide_cursor();
  if (ready) {
    // The mark takes columns 0 to 12 of row 0, the row that the printer picture leaves empty when
    // it is drawn at (0, 0).
    con.CLEAR_WINDOW(map[0x00], 0, 0, 0, 12);
  } else {
    con.SET_ATTR(map[kWarningColour], 0, 0, 0, 12);
    con.WRITE_AT(0, 0, "  NOT READY");
  }
  shown_ready_ = ready;
  // The same position as kAnswerRow and kAnswerCol in reports.cpp; the two must be changed
  // together.
  con.SET_CURSOR(19, 49);
  con.show_cursor();
  return ready;
}

platform::KeyCode PrinterMark::wait_key(console::Console& con, const console::ATTR_MAP& map, int printer_number,
                                        int ready_code) {
  constexpr std::int64_t kTestEveryUs = 250'000;
  for (;;) {
    // The keyboard comes before the printer, so a key already waiting is returned without the cost
    // of a test.
    if (const platform::KeyCode k = con.POLL_KEY()) return k;
    update(con, map, printer_number, ready_code);
    // Asleep until a key or the next test of the printer.
    con.host().wait_for_key(con.host().monotonic_us() + kTestEveryUs);
  }
}

void show_disk_reminder(console::Console& con, bool disk) {
  // The blanks are as many as the reminder has characters, 38, so they wipe it completely.
  con.WRITE_AT(22, 21, disk ? "      BE SURE THE DISK IS READY       " : std::string(38, ' '));
}

bool OutputKeyWatch::stop_pressed(console::Console& con) {
  constexpr std::int64_t kEveryUs = 20'000;
  const std::int64_t now = con.host().monotonic_us();
  // Within 20 ms of the last poll the answer is false without a look at the keyboard; a key
  // pressed meanwhile is left for a later call. polled_ makes the first call poll whatever the
  // clock reads, since a last_us_ of 0 is not yet a real time.
  if (polled_ && now - last_us_ < kEveryUs) return false;
  polled_ = true;
  last_us_ = now;
  const platform::KeyCode k = con.POLL_KEY();
  return k == platform::key::Esc || console::Console::FKEY_NUMBER(k) == 8;
}

int picture_of(Destination d) {
  switch (d) {
    case Destination::Printer: return kPrinterPicture;
    case Destination::Disk: return kDiskPicture;
    case Destination::Screen: break;
  }
  return kScreenPicture;
}

std::string output_file_name(std::string_view typed) {
  const auto first = typed.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  typed.remove_prefix(first);
  // When no blank follows, find gives npos and substr takes the rest. "  plan.txt old" gives
  // "PLAN.TXT".
  return console::UPCASE(std::string(typed.substr(0, typed.find(' '))));
}

std::string_view output_error_message(int dos_error) {
  switch (dos_error) {
    case platform::dos_error::kDiskFull: return "DISK FULL";
    case platform::dos_error::kFileNotFound:
    case platform::dos_error::kPathNotFound:
    case platform::dos_error::kAccessDenied:
    // A drive that does not exist: DOS itself answers "path not found".
    case platform::dos_error::kInvalidDrive:
    // A name that leads to a file the suite keeps, or a chain of links without end.
    case platform::dos_error::kReservedName:
    case platform::dos_error::kLinkLoop: return "INVALID FILENAME";
    case platform::dos_error::kLinkRefused: return "LINK NOT FOLLOWED";
    case platform::dos_error::kChangedMeanwhile: return "CHANGED BY ANOTHER USER";
    default: return "UNDEFINED ERROR - CHECK MEDIA";
  }
}

}  // namespace tracker
