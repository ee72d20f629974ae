// The project files of a directory, as the pickers of both programs list
// them. No screen code: the report generator links this as well.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/dosfs.h"

namespace tracker {

// The most names a pane lists; a pane that holds them takes no new file.
inline constexpr int kMaxListedProjects = 215;
// A listed base name is blank-padded to this width.
inline constexpr std::size_t kBaseNameWidth = 8;

// A base name as the lists hold it: blank-padded to kBaseNameWidth.
std::string padded_base(std::string name);

// The base names (upper case, blank-padded to 8) of the project files a search
// pattern finds, at most kMaxListedProjects of them in the order found, then
// sorted. Names that are not DOS names (a base longer than 8 or holding a
// blank or ".") are passed over.
std::vector<std::string> list_projects(const platform::DosFs& fs, std::string_view prefix);
// A listed base name as a full file name: prefix, base up to its first "."
// without its blanks, ".PJT".
std::string project_file_name(std::string_view prefix, std::string_view base);

}  // namespace tracker
