// Printing the report from the menu: the output name, the run with its F8
// abort, and the messages of a failure.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/dosfs.h"
#include "reportgen/state.h"

namespace reportgen {

void PRINT_REPORT(MileView& mv);

// True when a report may not be written under this name: a tracker file, a
// device, or the project file being read (under any name that reaches it).
bool refused_output_name(const platform::DosFs& fs, std::string_view output, std::string_view project_file);
// True when a host path reaches the project file being read.
bool is_project_file(const platform::DosFs& fs, const std::filesystem::path& output, std::string_view project_file);

// The setup of a run from the program's state.
ReportSetup report_setup(const MileView& mv);

}  // namespace reportgen
