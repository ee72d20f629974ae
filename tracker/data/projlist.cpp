/*
 * Turns the project files found in a directory into the sorted, fixed-width base names of a pick
 * list, and turns such a name back into a file name.
 */
#include "tracker/data/projlist.h"

#include <algorithm>

#include "console/common.h"

namespace tracker {

std::string padded_base(std::string name) {
  name.resize(kBaseNameWidth, ' ');
  return name;
}

std::vector<std::string> list_projects(const platform::DosFs& fs, std::string_view prefix) {
  std::vector<std::string> names;
  for (const std::string& found : fs.find(std::string(prefix) + "*.PJT")) {
    // Only the first "." ends the base: "A.B.PJT" gives base "A", and its 7 characters are not 1 +
    // 4, so the name is dropped.
    const std::string base = found.substr(0, found.find('.'));
    // DOS shows only 8.3 names; a longer host name could not be opened by its listed name.
    if (base.empty() || base.size() > kBaseNameWidth || base.find(' ') != std::string::npos ||
        found.size() != base.size() + 4)
      continue;
    names.push_back(padded_base(console::UPCASE(base)));
    // Passed-over names take no place in this count.
    if (static_cast<int>(names.size()) == kMaxListedProjects) break;
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string project_file_name(std::string_view prefix, std::string_view base) {
  return std::string(prefix) + console::TRIM(std::string(base.substr(0, base.find('.')))) + ".PJT";
}

}  // namespace tracker
