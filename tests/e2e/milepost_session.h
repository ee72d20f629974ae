// Starting the built tracker in a pseudo-terminal for the end-to-end tests:
// its folder and home are a fresh temporary folder, and the files it writes
// there are read back as DOS text. The report generator works on the same
// folder and starts the same way.
#pragma once
#include <gtest/gtest.h>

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

inline bool wait_for_master_menu(PtySession& s, milliseconds timeout = kDefaultTimeout) {
  return s.wait_for_text(4, 34, "MASTER  MENU", timeout);
}

#ifdef SAMPLE_PROJECT
// The sample project copied into `folder` as DEMO.PJT; its lines as copied.
inline std::vector<std::string> copy_sample(const harness::TempDir& folder) {
  std::filesystem::copy_file(SAMPLE_PROJECT, folder.path() / "DEMO.PJT");
  return dos_lines(folder.path() / "DEMO.PJT");
}

#ifdef MILEPOST_PATH
// The tracker started on a copy of the sample project, at its master menu.
struct SampleSession : ::testing::Test {
  harness::TempDir folder;
  const std::vector<std::string> original = copy_sample(folder);
  PtySession s{{MILEPOST_PATH}, milepost_options(folder)};

  void SetUp() override {
    ASSERT_EQ(original.size(), 30u);
    ASSERT_TRUE(wait_for_master_menu(s)) << s.dump();
  }
};
#endif
#endif

}  // namespace e2e
