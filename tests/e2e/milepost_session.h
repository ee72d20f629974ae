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

// On the sample's Gantt chart by responsibility, November and December
// 2026 shown: Right to December and January, then the gun sights move the
// first task's 18-22 January to 20-24 January and are left (F8). The
// chart stays open with the change.
inline void move_first_task_with_sights(PtySession& s) {
  s.send("\x1b[C");  // Right
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(2).find("JANUARY '27") != std::string::npos; })) << s.dump();
  // The sights start on row 14, column 46; up to the first task, right to 20 January.
  s.send("\x1b[15~");  // F5
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(24).find("-MOVE SIGHTS") != std::string::npos; })) << s.dump();
  for (int i = 0; i < 8; ++i) s.send("\x1b[A");
  for (int i = 0; i < 20; ++i) s.send("\x1b[C");
  s.send("\x1b[1;5P");  // Ctrl-F1: the task moves keeping its work days
  s.send("\x1b[19~");   // F8
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(24).find("F5-GUN SIGHTS") != std::string::npos; })) << s.dump();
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
