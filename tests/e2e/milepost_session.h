// Starting the built tracker in a pseudo-terminal for the end-to-end tests:
// its folder and home are a fresh temporary folder, and the files it writes
// there are read back as DOS text.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/pty_session.h"
#include "tests/harness/headless_host.h"

namespace e2e {

inline PtyOptions milepost_options(const harness::TempDir& folder) {
  PtyOptions o;
  o.cwd = folder.path().string();
  o.env["HOME"] = folder.path().string();
  return o;
}

// The lines of a CR LF text file, without their ends.
inline std::vector<std::string> dos_lines(const std::filesystem::path& p) {
  return harness::dos_lines(harness::read_file(p));
}

}  // namespace e2e
