/*
 * Shows the project names of a drive in a grid and lets the user choose one with a moving bar.
 * PICK_PROJECT has an outer loop that lists a drive and an inner one that handles keys; choosing
 * another drive ends the inner loop and starts the outer one again. It returns the drive and name
 * joined, or an empty string when nothing was chosen, and leaves its picture on the screen for the
 * caller to replace.
 */
#include "reportgen/picker.h"

#include "console/common.h"
#include "tracker/data/projlist.h"

namespace reportgen {

namespace key = platform::key;
using console::Console;
using platform::KeyCode;

namespace {

constexpr console::Attr kInside = 0x03;
constexpr console::Attr kBar = 0x70;

int cell_row(int i) { return 3 + i / kGridColumns; }
int cell_col(int i) { return 1 + 10 * (i % kGridColumns); }

void paint(Console& con, int i, console::Attr a) { con.SET_ATTR(a, cell_row(i), cell_col(i), cell_row(i), cell_col(i) + 7); }

void show_drive(Console& con, const std::string& drive, console::Attr a) {
  std::string shown = drive.empty() ? "Default" : drive;
  // Seven characters is the length of Default, so a short entry such as B: wipes it out
  // completely.
  shown.resize(7, ' ');
  put(con, 1, 7, shown, a);
}

void draw_screen(Console& con) {
  con.CLEAR_WINDOW(kInside, 1, 0, 1, 79);
  con.WRITE_AT(1, 0, "DRIVE: ");
  show_drive(con, "", kInside);
  con.CLEAR_WINDOW(kInside, 2, 0, 24, 79);
  con.DRAW_BOX(2, 0, 22, 79, 4);
  con.CLEAR_WINDOW(0x0C, 24, 0, 24, 79);
  con.WRITE_AT(24, 1, "F1 - CHANGE DRIVE");
  con.WRITE_AT(24, 70, "F8 - EXIT");
}

// Reads a drive letter after F1 into `drive` ("B:"); true when one was chosen.
bool change_drive(Console& con, std::string& drive) {
  show_drive(con, drive, kBar);
  for (;;) {
    const KeyCode k = con.WAIT_KEY();
    if (k == key::F(8) || k == key::Esc || k == key::Enter) {
      show_drive(con, drive, kInside);
      return false;
    }
    const char c = static_cast<char>(k & 0xFF);
    // The test on k keeps out keys above 0xFF, whose low byte could happen to be a letter.
    // Clearing bit 0x20 makes a small letter a capital: b, 0x62, becomes B, 0x42.
    if (k <= 0xFF && ((c >= 'A' && c <= 'P') || (c >= 'a' && c <= 'p'))) {
      drive = std::string(1, static_cast<char>(c & ~0x20)) + ":";
      show_drive(con, drive, kInside);
      return true;
    }
  }
}

}  // namespace

// Searches forward from the name after the bar and does not wrap. With ADAMS, BAKER and BROWN and
// the bar on the first, b goes to index 1, then to 2, and then stays there.
int jump_target(const std::vector<std::string>& names, int shown, int from, int key_char) {
  const bool jumps = (key_char >= '0' && key_char <= '9') || (key_char >= 'A' && key_char <= 'Z') ||
                     (key_char >= 'a' && key_char <= 'z');
  if (!jumps) return from;
  const char wanted = console::UPCASE(std::string(1, static_cast<char>(key_char)))[0];
  for (int i = from + 1; i < shown; ++i)
    if (!names[static_cast<std::size_t>(i)].empty() && names[static_cast<std::size_t>(i)][0] == wanted) return i;
  return from;
}

std::string PICK_PROJECT(MileView& mv) {
  auto& con = mv.con;
  con.hide_cursor();
  draw_screen(con);
  // Each picker starts on the current drive: a chosen drive without project
  // files ends the picker at once, and must not end every later one too.
  std::string drive;
  std::string result;
  for (bool reread = true; reread;) {
    reread = false;
    con.CLEAR_WINDOW(kInside, 3, 1, 21, 78);
    con.WRITE_AT(10, 28, "Just a moment, please...");
    const std::vector<std::string> names = tracker::list_projects(mv.fs(), drive);
    con.WRITE_AT(10, 28, std::string(24, ' '));
    if (names.empty()) {
      con.CLEAR_WINDOW(kInside, 10, 20, 10, 60);
      put(con, 10, 32, "No files found.", 0x0E);
      con.WAIT_SECONDS(3);
      break;
    }
    put(con, 1, 32, " YOUR PROJECTS ", 0x70);
    // The list is not empty here, so index 0 exists; names past kShownNames are neither drawn nor
    // reachable with the bar.
    const int shown = std::min(static_cast<int>(names.size()), kShownNames);
    for (int i = 0; i < shown; ++i) con.WRITE_AT(cell_row(i), cell_col(i), names[static_cast<std::size_t>(i)]);
    int at = 0;
    for (;;) {
      paint(con, at, kBar);
      const KeyCode k = con.WAIT_KEY();
      int next = at;
      if (k == key::Up) {
        if (at >= kGridColumns) next = at - kGridColumns;
      } else if (k == key::Down) {
        if (at + kGridColumns < shown) next = at + kGridColumns;
      } else if (k == key::Left) {
        if (at % kGridColumns > 0) next = at - 1;
      } else if (k == key::Right) {
        // Right runs on into the next row and from the last name back to the first, whereas Left
        // stops at the start of its row.
        next = at + 1 < shown ? at + 1 : 0;
      } else if (k == key::Enter) {
        const std::string& base = names[static_cast<std::size_t>(at)];
        // A chosen drive goes in front, as in B:PLAN; on the default drive the name stands alone.
        result = drive + console::TRIM(base);
        break;
      } else if (k == key::F(8) || k == key::Esc) {
        break;
      } else if (k == key::F(1)) {
        // When the drive prompt is cancelled, the list and the bar stay as they are and nothing is
        // read again.
        if (change_drive(con, drive)) {
          reread = true;
          break;
        }
      } else if (k <= 0xFF) {
        next = jump_target(names, shown, at, k);
      }
      if (next != at) {
        // The old cell loses its bar here; the new one gets it at the top of the loop.
        paint(con, at, kInside);
        at = next;
      }
    }
  }
  con.show_cursor();
  return result;
}

}  // namespace reportgen
