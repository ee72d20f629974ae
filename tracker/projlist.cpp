/*
 * Lists the project files that match a prefix as sorted upper-case base names, blank-padded to
 * eight characters, and turns such a listed name back into a file name by trimming the blanks and
 * adding the extension.
 */
#include "tracker/projlist.h"

#include <algorithm>
#include <cctype>

namespace tracker {

namespace {

constexpr std::size_t kBaseWidth = 8;

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

std::string trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

std::string padded(std::string s) {
  s.resize(kBaseWidth, ' ');
  return s;
}

}  // namespace

std::vector<std::string> list_projects(const platform::DosFs& fs, std::string_view prefix) {
  std::vector<std::string> names;
  for (const std::string& found : fs.find(std::string(prefix) + "*.PJT")) {
    const std::string base = found.substr(0, found.find('.'));
    // DOS shows only 8.3 names; a longer host name could not be opened by its listed name.
    if (base.empty() || base.size() > kBaseWidth || base.find(' ') != std::string::npos ||
        found.size() != base.size() + 4)
      continue;
    names.push_back(padded(upper(base)));
    // The limit applies before the sort, so when more files match, the list holds the first ones
    // found, not the first ones in the alphabet.
    if (static_cast<int>(names.size()) == kMaxListedProjects) break;
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string project_file_name(std::string_view prefix, std::string_view base) {
  // An extension in base is dropped first, so "PLAN.PJT" and "PLAN    " both give the prefix
  // followed by "PLAN.PJT".
  return std::string(prefix) + trimmed(base.substr(0, base.find('.'))) + ".PJT";
}

}  // namespace tracker
