// The batch schedule: the owner lines up to four signs that take over from
// one another at set times of the day. The schedule screen, the clock test
// and the sign number of an entry live here; the menu and the running signs
// call BATCH_CHECK and batch_sign_number.
#pragma once
#include <string>

#include "doorsign/state.h"

namespace doorsign {

// The time of day as the schedule compares it: 12-hour clock without a
// leading zero, so 09:05 gives "9:05" and 00:30 gives "12:30".
std::string CLOCK_TEXT(const platform::DateTime& t);
// A typed start time made comparable: "945" -> "9:45", "10" -> "10:00", "" -> ":00".
std::string normalise_batch_time(std::string time);
// True when the clock has reached the start time of the entry watched next.
bool BATCH_CHECK(DoorSign& ds);
// True when some entry has both a sign number and a start time.
bool batch_has_entries(const BatchState& batch);
// The sign number of the entry watched next: 1 when it is not a number.
int batch_sign_number(const BatchState& batch);
inline int batch_sign_number(const DoorSign& ds) { return batch_sign_number(ds.batch); }

// Edits the four entries over the main menu; returns on Esc.
void BATCH_SCREEN(DoorSign& ds);

}  // namespace doorsign
