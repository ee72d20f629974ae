// Visitor messages: the "WHILE YOU WERE OUT" form a passer-by fills on a
// sign, and the owner's menu that lists, prints or files them.
#pragma once
#include <functional>
#include <string>

#include "doorsign/state.h"
#include "platform/clock.h"

namespace doorsign {

// The date and time shown on a form.
struct FormStamp {
  std::string date;  // MM-DD-YY
  std::string time;  // "hh:mm am"
};

// The empty form over the sign, stamped with the date and time now.
FormStamp FORM_DRAW(DoorSign& ds);
// Takes one message through the form. With the store full the visitor is
// told so and nothing is stored.
void MESSAGE_ENTRY(DoorSign& ds);

// The owner's choice of SCREEN, PRINTER or DISK.
void MESSAGE_MENU(DoorSign& ds);
void LIST_MESSAGES(DoorSign& ds);
// The port box; false when it was left with Esc.
bool PRINT_MESSAGES(DoorSign& ds);
// The file-name box; false when it was left with Esc or an empty name.
bool FILE_MESSAGES(DoorSign& ds);
// Writes every message to a DOS device or file; the store is emptied only
// when the whole output was written. `gap` stands between time and text.
bool write_messages(DoorSign& ds, const std::string& dos_name, const std::string& gap);
// The text of that output, a piece at a time to `put`: the titles, then
// each message once `go_on` agrees (false stops before that message), with
// its page breaks. True when every message went.
bool messages_text(const MESSAGE_STORE& store, const std::string& gap,
                   const std::function<void(const std::string&)>& put, const std::function<bool()>& go_on);
// The messages not printed or filed yet, as the file output writes them, into
// a new file in the current folder (NOTES001.TXT, the first free number),
// never over another; the store is then empty. Returns the name, empty when
// nothing was pending or no file could be made. No dialogue.
std::string keep_messages(DoorSign& ds);

// "hh:mm am" on the 12-hour clock, the hour right-aligned in two places.
std::string form_time_text(const platform::DateTime& t);
// The first line of a listed message, without its URGENT / NO RUSH mark.
std::string message_heading(const VisitorMessage& m);
// "MESSAGES", blanks, and the date of the first message: 79 characters.
std::string messages_title(const MESSAGE_STORE& store);

}  // namespace doorsign
