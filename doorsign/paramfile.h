// \DS.PRM: the door sign's saved settings, one value per line.
#pragma once
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "doorsign/state.h"

namespace doorsign {

inline constexpr const char* kParamFileName = "\\DS.PRM";

// Values are read as a free-format reader would; a missing, short or
// unreadable line leaves that field at its default.
SIGN_PARAMS parse_sign_params(const std::vector<std::string>& lines);
std::string format_sign_params(const SIGN_PARAMS& params);

// False when the file could not be read (the defaults are then used);
// `unreadable` tells a file that is there but could not be read from a
// missing one: that file is never written over.
bool read_sign_params(const platform::DosFs& fs, SIGN_PARAMS& params, bool* unreadable = nullptr);
// The password is a secret: the file is readable by its owner only.
int write_sign_params(const platform::DosFs& fs, const SIGN_PARAMS& params);

}  // namespace doorsign
