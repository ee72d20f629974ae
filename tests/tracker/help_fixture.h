// A help file of every page a screen asks for, whose first line tells the page number, for the
// screens that open help.
#pragma once
#include <string>

#include "tracker/help.h"

namespace help_test {

inline std::string numbered_help_file() {
  std::string f;
  for (int page = 1; page <= tracker::kHelpPages; ++page) {
    std::string r(tracker::kHelpRecordBytes, '\0');
    const std::string line = "PAGE " + std::to_string(page);
    r[0] = static_cast<char>(line.size());
    r.replace(1, line.size(), line);
    f += r;
  }
  return f;
}

}  // namespace help_test
