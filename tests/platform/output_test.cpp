// Text outputs by DOS name or host path: names that are refused, and a file
// output that is either written whole or leaves the old file.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/devices.h"
#include "tests/harness/headless_host.h"

namespace {

// Case, drive and directory do not matter to the check. An extension counts by its last part, so
// OLD.COPY.PJT is refused, while a device counts by the part before the dot, so con.txt is refused
// too.
TEST(ReservedOutputNames, TrackerFilesAndDevicesAreRefused) {
  for (const char* name : {"DEMO.PJT", "demo.pjt", "MILEPOST.PRM", "MILEPOST.HLP", "DEMO.LOK", "DEMO.DBF", "CON",
                           "con.txt", "PRN", "AUX", "NUL", "COM1", "COM4.LOG", "LPT1", "lpt3.", "LPT2:", "B:\\WORK\\X.PJT",
                           "C:NUL", "sub/Demo.Pjt", "OLD.COPY.PJT", "tasks.csv.prm", "ALL7.DEF"})
    EXPECT_TRUE(platform::is_reserved_output_name(name)) << name;
  // Near misses that must stay usable: a longer name that starts like a device, port numbers past
  // COM4 and LPT3, and a reserved word used as the base name or as a directory.
  for (const char* name : {"REPORT.TXT", "CONSOLE.TXT", "LPT4", "COM5", "PJT", "DEMO.PJ", "LOK.TXT", "B:\\PJT\\R.TXT"})
    EXPECT_FALSE(platform::is_reserved_output_name(name)) << name;
}

struct FileOutput : ::testing::Test {
  harness::TempDir dir;
  harness::HeadlessHost host{dir.path()};
  std::unique_ptr<platform::TextOutput> open(const char* name) {
    // Starting from -1 makes the check below prove that a successful open sets the error to 0.
    int error = -1;
    auto out = platform::open_text_output(host.printers(), host.fs(), name, error);
    EXPECT_EQ(error, 0);
    return out;
  }
};

TEST_F(FileOutput, ReplacesTheFileWholeAtClose) {
  dir.write("R.TXT", "old");
  auto out = open("r.txt");
  ASSERT_TRUE(out->write("new "));
  ASSERT_TRUE(out->write("text"));
  // Both writes have succeeded and the old text is still there, so nothing reaches the target name
  // before close().
  EXPECT_EQ(dir.read("R.TXT"), "old");
  EXPECT_EQ(out->close(), 0);
  EXPECT_EQ(dir.read("R.TXT"), "new text");
}

TEST_F(FileOutput, AFullDiskOrAFailedRenameKeepsTheOldFile) {
  using Step = platform::FileFaults::Step;
  // The first pair leaves no room for the text. The second fails at the rename and must report a
  // write fault, not a full disk.
  for (auto [space, step] : {std::pair{0LL, Step::None}, std::pair{-1LL, Step::Rename}}) {
    dir.write("R.TXT", "old");
    host.fs().set_faults({.space_left = space, .fail_at = step});
    auto out = open("R.TXT");
    out->write("new text");
    const int error = out->close();
    EXPECT_EQ(error, step == Step::None ? platform::dos_error::kDiskFull : platform::dos_error::kWriteFault);
    EXPECT_EQ(dir.read("R.TXT"), "old");
    host.fs().set_faults({});
  }
}

TEST_F(FileOutput, AnOutputGivenUpWithoutCloseWritesNothing) {
  // The temporary output is destroyed at the end of this statement, without a close().
  open("NEW.TXT")->write("partial");
  EXPECT_FALSE(host.fs().exists("NEW.TXT"));
}

TEST_F(FileOutput, AHostPathIsTakenAsItIsAndReplacedTheSameWay) {
  // No drive, no case folding: the lower-case name of a mixed-case file is another file.
  const std::filesystem::path path = dir.path() / "sub dir" / "Out.csv";
  std::filesystem::create_directory(path.parent_path());
  dir.write("sub dir/Out.csv", "old");
  dir.write("sub dir/out.csv", "other");
  int error = -1;
  // Three bytes of space cannot hold the eight of "new text".
  host.fs().set_faults({.space_left = 3});
  auto out = platform::open_host_file_output(host.fs(), path, error);
  ASSERT_TRUE(out);
  out->write("new text");
  EXPECT_EQ(out->close(), platform::dos_error::kDiskFull);
  EXPECT_EQ(dir.read("sub dir/Out.csv"), "old");
  host.fs().set_faults({});
  out = platform::open_host_file_output(host.fs(), path, error);
  out->write("new text");
  EXPECT_EQ(out->close(), 0);
  EXPECT_EQ(dir.read("sub dir/Out.csv"), "new text");
  EXPECT_EQ(dir.read("sub dir/out.csv"), "other");
  // A directory is refused at open already, with a null output and the error set.
  EXPECT_FALSE(platform::open_host_file_output(host.fs(), path.parent_path(), error));
  EXPECT_EQ(error, platform::dos_error::kAccessDenied);
}

}  // namespace
