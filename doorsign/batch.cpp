/*
 * Edits four pairs of message number and start time and tells when the current pair is due.
 * BATCH_SCREEN draws the panel, then loops over one field at a time and stores each in ds.batch.
 * BATCH_CHECK and batch_sign_number read the pair chosen by the 1-based batch.index, the former
 * matching its time against CLOCK_TEXT.
 */
#include "doorsign/batch.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "console/fldedit.h"
#include "doorsign/common.h"

namespace doorsign {

namespace key = platform::key;

namespace {

int twelve_hour(int hour) {
  if (hour > 12) return hour - 12;
  return hour == 0 ? 12 : hour;
}

// Letters and marks end the time field, so that only digits, the colon and a
// few harmless marks can be typed.
const std::string& time_stop_characters() {
  static const std::string stops = [] {
    std::string s;
    for (char c = 'A'; c <= 'Z'; ++c) s += c;
    for (char c = 'a'; c <= 'z'; ++c) s += c;
    return s + ".-;,<>'/?_=+\"[]{}";
  }();
  return stops;
}

void put_char(console::Console& con, int row, int col, std::uint8_t ch, console::Attr attr) {
  con.FILL_WINDOW(attr, row, col, row, col, ch);
}

void draw_batch_screen(DoorSign& ds) {
  auto& con = ds.con;
  con.CLEAR_WINDOW(0x0C, 24, 0, 24, 69);
  // Set before the panel is cleared over them, so these attributes remain only in a strip to its
  // left and below it.
  con.SET_ATTR(0x07, 11, 10, 21, 30);
  con.SET_ATTR(0x07, 15, 9, 21, 9);
  if (ds.color) {
    con.CLEAR_WINDOW(0x5A, 10, 11, 20, 32);
    con.CLEAR_WINDOW(0x5B, 11, 13, 12, 30);
    con.CLEAR_WINDOW(0x5F, 19, 13, 19, 30);
  } else {
    con.CLEAR_WINDOW(0x70, 10, 11, 20, 32);
  }
  con.DRAW_BOX(10, 11, 18, 32, 1);
  con.DRAW_BOX(18, 11, 20, 32, 1);
  con.WRITE_AT(11, 13, "MSG.      TIME");
  con.WRITE_AT(12, 13, " #    (e.g. 10:45)");
  // The table grid, in the same colour on both kinds of display.
  con.FILL_WINDOW(0x5A, 13, 12, 13, 31, 0xCD);
  // The joints must follow DRAW_BOX, since they replace border cells; row 18 belongs to both
  // boxes.
  put_char(con, 13, 11, 0xC6, 0x5A);
  put_char(con, 13, 32, 0xB5, 0x5A);
  put_char(con, 13, 17, 0xD1, 0x5A);
  con.FILL_WINDOW(0x5A, 14, 17, 17, 17, 0xB3);
  put_char(con, 18, 17, 0xC1, 0x5A);
  put_char(con, 18, 11, 0xC3, 0x5A);
  put_char(con, 18, 32, 0xB4, 0x5A);

  const platform::DateTime now = con.host().now();
  char clock[16];
  std::snprintf(clock, sizeof clock, "%2d:%02d", twelve_hour(now.hour), now.minute % 100);
  con.WRITE_AT(19, 15, "TIME IS");
  con.WRITE_AT(19, 23, clock);

  con.show_cursor();
  for (int i = 1; i <= 4; ++i) {
    con.WRITE_AT(13 + i, 14, ds.batch.entries[static_cast<size_t>(i - 1)].sign);
    con.WRITE_AT(13 + i, 21, ds.batch.entries[static_cast<size_t>(i - 1)].time);
  }
  con.CLEAR_WINDOW(0x4F, 17, 51, 17, 68);
}

bool ends_batch_field(platform::KeyCode k) {
  return k == key::Enter || k == key::Esc || k == key::Tab || k == key::ShiftTab || k == key::Up ||
         k == key::Down;
}

}  // namespace

// The hour is unpadded, unlike on the panel, because BATCH_CHECK compares this text exactly.
// Morning and evening look alike: 10:45 and 22:45 both give "10:45".
std::string CLOCK_TEXT(const platform::DateTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%02d", twelve_hour(t.hour), t.minute % 100);
  return buf;
}

// One or two characters are taken as an hour: "9" grows to "900" and splits into "9:00", while
// "1045" becomes "10:45". The padding also guarantees the two characters that the split needs.
std::string normalise_batch_time(std::string time) {
  if (time.size() < 3) time += "00";
  if (time.find(':') == std::string::npos) time = time.substr(0, time.size() - 2) + ":" + time.substr(time.size() - 2);
  return time;
}

bool batch_has_entries(const BatchState& batch) {
  for (const auto& e : batch.entries)
    if (!e.sign.empty() && !e.time.empty()) return true;
  return false;
}

// Stays true for the whole matching minute; an index outside 1-4 gives false.
bool BATCH_CHECK(DoorSign& ds) {
  const int i = ds.batch.index;
  if (i < 1 || i > 4) return false;
  return CLOCK_TEXT(ds.con.host().now()) == ds.batch.entries[static_cast<size_t>(i - 1)].time;
}

int batch_sign_number(const BatchState& batch) {
  const int i = batch.index;
  if (i < 1 || i > 4) return 1;
  const std::string& text = batch.entries[static_cast<size_t>(i - 1)].sign;
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so a stale value would reject a good
  // number. Text such as "3x" stops before its end and falls back to 1.
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  const bool number = !text.empty() && end && *end == '\0' && errno == 0 && v >= -32768 && v <= 32767;
  return number ? static_cast<int>(v) : 1;
}

void BATCH_SCREEN(DoorSign& ds) {
  auto& con = ds.con;
  draw_batch_screen(ds);
  int entry = 1;
  bool number_column = true;
  for (;;) {
    const int row = 13 + entry;
    const int start = number_column ? 14 : 21;
    BatchEntry& e = ds.batch.entries[static_cast<size_t>(entry - 1)];
    con.SET_CURSOR(row, start);
    con.CLEAR_WINDOW(0x0B, 24, 0, 24, 69);
    con.WRITE_AT(24, 0,
                 number_column ? "Pick the message by number (1 thru 9) to be displayed in sequence."
                               : "At what time do you want this message to start?");
    con.SET_CURSOR(row, start);
    std::string text = number_column ? e.sign : e.time;
    int cursor = start;
    platform::KeyCode k = 0;
    do {
      if (number_column) console::EDIT_FIELD(con, 8, text, row, start, 1, cursor, k, 'N', ".-0");
      else console::EDIT_FIELD(con, 8, text, row, start, 5, cursor, k, 'C', time_stop_characters());
    } while (!ends_batch_field(k));
    text = TRIM(text);
    if (number_column) {
      e.sign = text;
    } else {
      text = normalise_batch_time(text);
      // Normalising can change what was typed, so the field is repainted with the stored form.
      con.CLEAR_WINDOW(ds.color ? 0x5A : 0x70, row, 21, row, 25);
      con.WRITE_AT(row, 21, text);
      e.time = text;
    }

    // Enter on a time moves to the next entry's number. Rewriting k first makes the tests below
    // see Down, not Enter.
    if (k == key::Enter && !number_column) {
      k = key::Down;
      number_column = true;
    }
    if (k == key::Down || k == key::Up) {
      entry = k == key::Down ? entry % 4 + 1 : (entry == 1 ? 4 : entry - 1);
      // An entry without a message number is always entered at its number column.
      if (ds.batch.entries[static_cast<size_t>(entry - 1)].sign.empty()) number_column = true;
    }
    if (k == key::Enter) k = key::Tab;
    // A filled number leads on to the time, an empty one holds the cursor there, and the time
    // column leads back to the number.
    if (k == key::Tab || k == key::ShiftTab) number_column = !(number_column && !text.empty());
    if (k == key::Esc) {
      con.hide_cursor();
      return;
    }
  }
}

}  // namespace doorsign
