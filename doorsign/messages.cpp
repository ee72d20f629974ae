/*
 * Takes visitor messages through an on-screen form into the store of the DoorSign, and lets the
 * owner read, print or file them. MESSAGE_ENTRY edits a slot of that store directly, and
 * MESSAGE_MENU leads to the on-screen list or to a box that picks a port or file name for
 * write_messages. Printed, filed and automatically kept output all get their layout from
 * messages_text, which hands pieces to a callback and knows nothing of the destination. The store
 * is emptied by resetting its count, and only after the output has succeeded; reading on screen
 * leaves it as it is.
 */
#include "doorsign/messages.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "console/boxchars.h"
#include "console/fldedit.h"
#include "doorsign/common.h"

namespace doorsign {

namespace key = platform::key;
using console::Attr;
using platform::KeyCode;
using Flag = VisitorMessage::Flag;

namespace {

constexpr int kFlagRows[3] = {8, 11, 14};
constexpr int kLineRows[3] = {17, 19, 21};  // NAME, PHONE, Message
constexpr int kLineColumn = 24;
constexpr int kLineWidth = 40;
// Each message takes three rows from row 2, so the seventh starts at row 20 and the page ends by
// row 22.
constexpr int kPerScreen = 7;
constexpr int kLinesPerPage = 55;
constexpr const char* kCrLf = "\r\n";
constexpr const char* kPageEnd = "\f\r\n";

// Pairs the two flags on the same form row, in both directions: F1 (0) gives 3, and F4 (3) gives
// 0.
int partner(int flag) { return (flag + 3) % 6; }

void write_mark(console::Console& con, int flag, bool set) {
  const char mark = set ? static_cast<char>(console::cp::kCheckMark) : ' ';
  // Flags 0 to 2 use the left column and 3 to 5 the right; columns 34 and 63 are the middles of
  // the boxes FORM_DRAW draws, so the two must change together.
  con.WRITE_AT(kFlagRows[flag % 3], flag < 3 ? 34 : 63, std::string_view(&mark, 1));
}

// Returns a reference into the stored message, so what is typed in a field needs no copying back.
std::string& line_text(VisitorMessage& m, int line) {
  return line == 0 ? m.name : line == 1 ? m.phone : m.message;
}

// Waits for a key, or until the seconds have passed; the key is used up.
void wait_key_or_seconds(console::Console& con, int seconds) {
  // The deadline is fixed once, so going round the loop again after an empty poll does not
  // lengthen the wait.
  const std::int64_t until = con.host().monotonic_us() + std::int64_t{seconds} * 1'000'000;
  while (con.host().wait_for_key(until))
    if (con.POLL_KEY() != 0) return;
}

// A visitor who would leave a message the store has no room for.
void store_full_notice(DoorSign& ds) {
  auto& con = ds.con;
  con.CLEAR_WINDOW(ds.color ? 0x4F : 0x70, 9, 18, 14, 61);
  con.DRAW_BOX(9, 18, 14, 61, 1);
  con.WRITE_AT(11, 21, "Sorry, no more messages fit here.");
  con.WRITE_AT(12, 21, "Please try again later.");
  wait_key_or_seconds(con, 5);
}

const char* mark_of(const VisitorMessage& m) {
  if (m.flags[Flag::kUrgent]) return "URGENT";
  if (m.flags[Flag::kNoRush]) return "NO RUSH";
  return "";
}

}  // namespace

std::string form_time_text(const platform::DateTime& t) {
  const int h = t.hour % 24;
  // Hour 0 shows as 12 am, 12 stays 12 pm, and 13 becomes 1 pm.
  const int shown = h == 0 ? 12 : h > 12 ? h - 12 : h;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d:%02d %s", shown, t.minute, h >= 12 ? "pm" : "am");
  return buf;
}

std::string message_heading(const VisitorMessage& m) {
  std::string s;
  if (m.flags[Flag::kCallMe]) s += "CALL ";
  if (m.flags[Flag::kComeSeeMe]) s += "GO SEE ";
  s += TRIM(m.name) + " ";
  const std::string phone = TRIM(m.phone);
  // The number is listed whenever one was given, but " AT " joins it only to a request to call or
  // an urgent message. With the call flag, Bob and 555-1234 give "CALL Bob  AT 555-1234", with two
  // blanks before AT.
  if (!phone.empty() && (m.flags[Flag::kCallMe] || m.flags[Flag::kUrgent])) s += " AT ";
  s += phone;
  if (m.flags[Flag::kWillCallYou]) s += " WILL CALL YOU ";
  if (m.flags[Flag::kWillComeBack]) s += " WILL COME BACK ";
  return s;
}

std::string messages_title(const MESSAGE_STORE& store) {
  // 71 columns and the eight of MM-DD-YY make 79, the width of the dashed rule below; an empty
  // store has no first message to date it by.
  return fixed_width("MESSAGES", 71) + (store.count > 0 ? store.items[0].date : std::string());
}

FormStamp FORM_DRAW(DoorSign& ds) {
  auto& con = ds.con;
  con.CLEAR_WINDOW(ds.color ? 0x60 : 0x70, 1, 13, 24, 67);
  con.DRAW_BOX(1, 13, 24, 67, 1);
  con.WRITE_AT(3, 31, "WHILE YOU WERE OUT");
  con.WRITE_AT(5, 23, "DATE:                 TIME:");
  con.WRITE_AT(6, 19, std::string(43, static_cast<char>(console::cp::kDoubleHorizontal)));
  static constexpr const char* kFlagLines[3] = {"F1 - CALL ME              F4 - I'LL CALL YOU",
                                                "F2 - COME SEE ME          F5 - I'LL COME BACK",
                                                "F3 - URGENT               F6 - NO RUSH"};
  for (int i = 0; i < 3; ++i) {
    const int r = kFlagRows[i];
    con.WRITE_AT(r, 15, kFlagLines[i]);
    con.DRAW_BOX(r - 1, 33, r + 1, 35, 1);
    con.DRAW_BOX(r - 1, 62, r + 1, 64, 1);
  }
  con.WRITE_AT(17, 15, "NAME:");
  con.WRITE_AT(19, 15, "PHONE:");
  con.WRITE_AT(21, 15, "Message:");
  // The clock is read once and the stamp returned, so the stored message carries exactly the date
  // and time the visitor saw.
  const platform::DateTime now = con.host().now();
  FormStamp stamp{platform::dos_date_text(now), form_time_text(now)};
  con.WRITE_AT(5, 29, stamp.date);
  con.WRITE_AT(5, 50, stamp.time);
  return stamp;
}

void MESSAGE_ENTRY(DoorSign& ds) {
  auto& con = ds.con;
  MESSAGE_STORE& store = ds.messages;
  if (store.count >= MESSAGE_STORE::kCapacity) {
    store_full_notice(ds);
    return;
  }
  // The message counts from here on, even if the visitor leaves at once.
  VisitorMessage& m = store.items[static_cast<size_t>(store.count++)];
  const FormStamp stamp = FORM_DRAW(ds);
  con.WRITE_AT(23, 38, "Press Esc to end your message");
  con.SET_ATTR(ds.color ? 0xE0 : 0xF0, 23, 44, 23, 46);
  // Emptying the store resets only its count, so this slot may still hold the text and flags of an
  // earlier message.
  m = VisitorMessage{};
  m.date = stamp.date;
  m.time = stamp.time;
  con.show_cursor();

  int line = 0;
  int cursor = kLineColumn;
  for (;;) {
    KeyCode k = 0;
    console::EDIT_FIELD(con, kLineWidth, line_text(m, line), kLineRows[line], kLineColumn, kLineWidth, cursor, k,
                        'C', "");
    // Nothing is left to save here: the text and flags already stand in the store.
    if (k == key::Esc) return;
    // A flag key changes neither line nor cursor here, so typing goes on in the same field.
    if (const int f = console::Console::FKEY_NUMBER(k); f >= 1 && f <= 6) {
      const int flag = f - 1;
      m.flags[static_cast<size_t>(flag)] = !m.flags[static_cast<size_t>(flag)];
      write_mark(con, flag, m.flags[static_cast<size_t>(flag)]);
      // Switching a flag on switches its partner off, so a pair is never both set; switching one
      // off leaves the partner alone, so both may be clear.
      if (m.flags[static_cast<size_t>(flag)]) {
        m.flags[static_cast<size_t>(partner(flag))] = false;
        write_mark(con, partner(flag), false);
      }
    } else if (k == key::Enter || k == key::Down) {
      line = (line + 1) % 3;
      cursor = kLineColumn;
    } else if (k == key::Up) {
      // Adding 2 modulo 3 steps back one line without going negative: from NAME (0) to Message
      // (2).
      line = (line + 2) % 3;
      cursor = kLineColumn;
    }
  }
}

void LIST_MESSAGES(DoorSign& ds) {
  auto& con = ds.con;
  const MESSAGE_STORE& store = ds.messages;
  con.CLEAR_WINDOW(0x70, 0, 0, 23, 79);
  con.CLEAR_WINDOW(0x0C, 24, 0, 24, 79);
  con.WRITE_AT(24, 0, "PgUp,PgDn - SCROLL");
  con.WRITE_AT(0, 0, messages_title(store));
  con.WRITE_AT(1, 0, std::string(79, '-'));
  int first = 0;
  auto draw = [&] {
    con.CLEAR_WINDOW(0x70, 2, 0, 23, 79);
    for (int i = first; i < std::min(first + kPerScreen, store.count); ++i) {
      const VisitorMessage& m = store.items[static_cast<size_t>(i)];
      const int row = 2 + 3 * (i - first);
      con.WRITE_AT(row, 2, message_heading(m));
      con.WRITE_AT(row, 70, mark_of(m));
      con.WRITE_AT(row + 1, 5, m.time);
      con.WRITE_AT(row + 1, 20, m.message);
    }
  };
  draw();
  for (;;) {
    const KeyCode k = con.WAIT_KEY();
    if (k == key::Esc) return;
    if ((k == key::PgUp || k == key::Up) && first > 0) {
      // Up and Down move by a whole page, as PgUp and PgDn do. The last page is kept full: with 10
      // messages, first goes from 0 to 3 rather than 7, and back from 3 to 0.
      first = std::max(first - kPerScreen, 0);
      draw();
    } else if ((k == key::PgDn || k == key::Down) && store.count > kPerScreen && first + kPerScreen < store.count) {
      first = std::min(first + kPerScreen, store.count - kPerScreen);
      draw();
    }
  }
}

bool messages_text(const MESSAGE_STORE& store, const std::string& gap,
                   const std::function<void(const std::string&)>& put, const std::function<bool()>& go_on) {
  const std::string title = messages_title(store) + kCrLf + std::string(79, '-') + kCrLf;
  put(title);
  int lines = 3;
  for (int i = 0; i < store.count; ++i) {
    if (!go_on()) return false;
    // The count starts at 3 and grows by 3 a message, so it reaches 57 after 18 messages and the
    // 19th opens a new page with the title repeated.
    if (lines > kLinesPerPage) {
      put(kPageEnd + title);
      lines = 3;
    }
    const VisitorMessage& m = store.items[static_cast<size_t>(i)];
    // All three marks are nine characters wide, which keeps the time and text columns aligned.
    const std::string mark = m.flags[Flag::kUrgent] ? "URGENT   " : m.flags[Flag::kNoRush] ? "NO RUSH  " : "         ";
    put(message_heading(m) + kCrLf + mark + fixed_width(m.time, 8) + gap + m.message + kCrLf + kCrLf);
    lines += 3;
  }
  put(kPageEnd);
  return true;
}

bool write_messages(DoorSign& ds, const std::string& name, const std::string& gap) {
  auto& con = ds.con;
  MESSAGE_STORE& store = ds.messages;
  int error = 0;
  std::unique_ptr<platform::TextOutput> out = con.open_output(name, error);
  if (!out || error != 0) {
    console::SHOW_WRITE_ERROR(con, name, error);
    return false;
  }
  bool failed = false;
  const bool complete = messages_text(
      store, gap, [&](const std::string& piece) { out->write(piece); },
      [&] {
        // The error check comes before the Esc check, so no abort notice is written to an output
        // that has already failed. The failed flag tells this stop from the owner's, since both
        // return false.
        if (out->error() != 0) {
          failed = true;
          return false;
        }
        // Polling does not wait, so output runs on unless Esc has been pressed; other keys do not
        // stop it.
        if (con.POLL_KEY() == key::Esc) {
          out->write(std::string(kCrLf) + "*** Report Aborted ***" + kCrLf + kPageEnd);
          return false;
        }
        return true;
      });
  if (failed) {
    console::SHOW_WRITE_ERROR(con, name);
    out->close();
    return false;
  }
  if (!complete) {
    out->close();
    return false;
  }
  // The callback is not asked again after the last message, so the result of closing is the last
  // check before the messages are given up.
  if (const int e = out->close(); e != 0) {
    console::SHOW_WRITE_ERROR(con, name, e);
    return false;
  }
  store.count = 0;
  return true;
}

std::string keep_messages(DoorSign& ds) {
  if (ds.messages.count == 0) return "";
  std::string text;
  // The callback always agrees, so the text is complete before a file is created.
  messages_text(ds.messages, "  ", [&](const std::string& piece) { text += piece; }, [] { return true; });
  const platform::DosFs& fs = ds.con.host().fs();
  for (int n = 1; n <= 999; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "NOTES%03d.TXT", n);
    const int err = fs.create_new_file(name, text);
    if (err == platform::dos_error::kOk) {
      ds.messages.count = 0;
      return name;
    }
    // Only a name already taken leads to the next number; any other error ends the search, and the
    // messages stay in the store.
    if (err != platform::dos_error::kFileExists) break;
  }
  return "";
}

bool PRINT_MESSAGES(DoorSign& ds) {
  auto& con = ds.con;
  const Attr background = ds.color ? 0x4F : 0x07;
  const Attr highlight = ds.color ? 0x1E : 0x70;
  con.CLEAR_WINDOW(background, 19, 25, 21, 38);
  con.DRAW_BOX(19, 25, 21, 38, 1);
  con.WRITE_AT(20, 27, "LPT1  LPT2");
  // A reference to the settings, so the port picked here stays selected the next time the box
  // opens, even after Esc.
  std::string& port = ds.params.printer_port;
  for (;;) {
    const std::string current = UPCASE(TRIM(port));
    con.SET_ATTR(background, 20, 26, 20, 37);
    if (current == "LPT1") con.SET_ATTR(highlight, 20, 26, 20, 31);
    if (current == "LPT2") con.SET_ATTR(highlight, 20, 32, 20, 37);
    const KeyCode k = con.WAIT_KEY();
    if (k == key::Esc) return false;
    // With two ports, Left and Right both just swap them; a saved name that is neither is not
    // highlighted, and the first arrow key makes it LPT1.
    if (k == key::Left || k == key::Right) port = current == "LPT1" ? "LPT2" : "LPT1";
    if (k == key::Enter) {
      // The result is not passed on: true means only that the box was not left with Esc. After a
      // failed or aborted print the menu closes too, with the messages still stored.
      write_messages(ds, current, "   ");
      return true;
    }
  }
}

bool FILE_MESSAGES(DoorSign& ds) {
  auto& con = ds.con;
  con.CLEAR_WINDOW(ds.color ? 0x4F : 0x07, 19, 25, 22, 47);
  con.DRAW_BOX(19, 25, 22, 47, 1);
  con.WRITE_AT(20, 27, "Enter the filename:");
  con.show_cursor();
  std::string name;
  int cursor = 27;
  KeyCode k = 0;
  do {
    // Keys other than Enter and Esc that end the edit start it again with the same name and
    // cursor.
    console::EDIT_FIELD(con, 14, name, 21, 27, 14, cursor, k, 'C', "*,;?/ ");
  } while (k != key::Enter && k != key::Esc);
  con.hide_cursor();
  name = TRIM(name);
  if (k == key::Esc || name.empty()) return false;
  write_messages(ds, name, "  ");
  return true;
}

void MESSAGE_MENU(DoorSign& ds) {
  auto& con = ds.con;
  con.CLEAR_WINDOW(0x0C, 24, 0, 24, 69);
  if (ds.messages.count == 0) {
    con.CLEAR_WINDOW(ds.color ? 0x5E : 0x70, 18, 5, 20, 19);
    con.DRAW_BOX(18, 5, 20, 19, 1);
    con.WRITE_AT(19, 7, "No Messages");
    con.CLEAR_WINDOW(0x0C, 24, 69, 24, 79);
    con.WAIT_SECONDS(2);
    return;
  }
  const Attr box = ds.color ? 0x31 : 0x70;
  const Attr bar = ds.color ? 0x1F : 0x0F;
  con.CLEAR_WINDOW(box, 20, 19, 24, 29);
  con.DRAW_BOX(20, 19, 24, 29, 1);
  con.WRITE_AT(21, 21, "SCREEN");
  con.WRITE_AT(22, 21, "PRINTER");
  con.WRITE_AT(23, 21, "DISK");
  int choice = 0;
  for (;;) {
    con.SET_ATTR(box, 21, 20, 23, 28);
    con.SET_ATTR(bar, 21 + choice, 20, 21 + choice, 28);
    const KeyCode k = con.WAIT_KEY();
    if (k == key::Esc) return;
    if (k == key::Up) choice = (choice + 2) % 3;
    if (k == key::Down) choice = (choice + 1) % 3;
    if (k != key::Enter) continue;
    if (choice == 0) {
      // The list has overwritten the whole screen, menu box included, so the menu ends here
      // instead of going on.
      LIST_MESSAGES(ds);
      return;
    }
    // Left with Esc, the port or name box goes and this menu stays.
    con.SAVE_SCREEN(1);
    if (choice == 1 ? PRINT_MESSAGES(ds) : FILE_MESSAGES(ds)) return;
    // Buffer 1 is used because buffer 0 holds the main menu from start-up.
    con.RESTORE_SCREEN(1);
  }
}

}  // namespace doorsign
