// The picture signs: OUT TO LUNCH in front of a restaurant, CALL ME AT
// beside a telephone and DO NOT USE on a personal computer. They run the
// same frame loop as the word signs, each with its own picture, pace and
// timeline.
#pragma once
#include <string_view>

#include "doorsign/state.h"

namespace doorsign {

// OUT TO LUNCH takes messages only when its accept flag is exactly "Y".
void show_out_to_lunch(DoorSign& ds);
void show_call_me_at(DoorSign& ds);
// Never takes messages; F1 neither opens the form nor ends the sign.
void show_do_not_use(DoorSign& ds);

// Where CALL ME AT draws its number: `base` (56 beside the telephone, 40 in
// the number box) less three columns a character, one more when it holds a
// "-", since the dash pulls the digits after it closer.
int phone_number_column(int base, std::string_view number);

}  // namespace doorsign
