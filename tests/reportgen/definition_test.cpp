/*
 * Checks how a report definition is turned into text lines and back. A definition is fourteen
 * lines: seven positions, six criteria and a title. The file tests go through a DosFs on a
 * temporary directory and compare the bytes on disk, while the shape tests hand lines straight to
 * definition_from_lines. Throughout, a read or write that fails must leave the old definition or
 * file as it was.
 */
#include <gtest/gtest.h>

#include "reportgen/definition.h"
#include "tests/harness/headless_host.h"
#include "tests/reportgen/fixture.h"

namespace {

using namespace reportgen;

TEST(DefinitionFile, SaveThenRetrieveGivesEveryEntryBack) {
  harness::TempDir dir;
  const platform::Settings settings = harness::headless_settings(dir.path());
  platform::DosFs fs(settings);
  REPORT_DEFINITION d;
  // Gaps and a repeated 7 are stored as they are; nothing is sorted or merged.
  d.positions = {"2", "", "1", "3", "", "7", "7"};
  d.criteria = {"JS", "A", "12/01/99", "01/31/00", "", "06/30/26"};
  d.title = "Tasks of the winter, with commas, \"quotes\" and  blanks";
  ASSERT_EQ(write_definition(fs, "WINTER.DEF", d), 0);
  // An empty entry still takes a line, because the line number alone tells which entry it is.
  EXPECT_EQ(dir.read("WINTER.DEF"), "2\r\n\r\n1\r\n3\r\n\r\n7\r\n7\r\nJS\r\nA\r\n12/01/99\r\n01/31/00\r\n\r\n06/30/26\r\n" +
                                        d.title + "\r\n");
  REPORT_DEFINITION back;
  ASSERT_EQ(read_definition(fs, "winter.def", 'A', back), Retrieved::kLoaded);
  EXPECT_EQ(back, d);
  EXPECT_EQ(read_definition(fs, "SUMMER.DEF", 'A', back), Retrieved::kNotFound);
  // The failed read must not clear what was loaded before.
  EXPECT_EQ(back, d);
}

TEST(DefinitionFile, WrongShapes) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    char format;
    bool accepted;
  };
  const std::vector<std::string> good = {"1", "2", "3", "", "", "", "", "JS", "A", "12/01/99", "", "", "", "T"};
  auto with = [&](std::size_t i, std::string v) {
    auto l = good;
    l[i] = std::move(v);
    return l;
  };
  const Case cases[] = {
      {"a saved file", good, 'A', true},
      {"missing trailing lines count as empty", {"1", "2"}, 'A', true},
      {"an empty file", {}, 'A', true},
      {"lines past fourteen are ignored", [&] { auto l = good; l.push_back("extra"); return l; }(), 'A', true},
      {"blanks around an entry", with(0, " 1  "), 'A', true},
      {"a date typed without leading zeros is normalised", with(9, "1/2/99"), 'A', true},
      {"a title longer than 60 is cut", with(13, std::string(70, 'x')), 'A', true},
      {"position 0", with(0, "0"), 'A', false},
      {"position 8", with(1, "8"), 'A', false},
      {"position 12", with(2, "12"), 'A', false},
      {"position -3", with(2, "-3"), 'A', false},
      {"a letter as position", with(3, "x"), 'A', false},
      {"responsibility of four", with(7, "ABCD"), 'A', false},
      {"priority of two", with(8, "AB"), 'A', false},
      {"an invalid date", with(9, "13/45/99"), 'A', false},
      {"a date of another format", with(9, "25/12/99"), 'A', false},
      {"the same date in its format", with(9, "25/12/99"), 'E', true},
      {"every year", with(10, "12/25/**"), 'A', false},
      {"garbage as date", with(11, "garbage"), 'A', false},
      {"a blank inside a date", with(9, "5 2/1/30"), 'A', false},
      {"a control character in the title", with(13, "Title\x1B[2J"), 'A', false},
      {"a NUL after a position", with(0, std::string("1\0", 2)), 'A', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    REPORT_DEFINITION d;
    // A marker that shows whether a refused set of lines has touched the definition.
    d.title = "unchanged";
    EXPECT_EQ(definition_from_lines(c.lines, c.format, d), c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(d.title, "unchanged");
    }
  }
  REPORT_DEFINITION d;
  ASSERT_TRUE(definition_from_lines(with(9, "1/2/99"), 'A', d));
  EXPECT_EQ(d.criteria[2], "01/02/99");
  EXPECT_EQ(d.positions[0], "1");
}

TEST(DefinitionFile, Names) {
  struct Case {
    const char* typed;
    const char* file;
  };
  // An empty result means refused: dots, wildcards, inner blanks and device names. Outer blanks
  // are trimmed, case is kept and a name longer than eight characters is not cut.
  const Case cases[] = {{"winter", "winter.DEF"}, {" WINTER ", "WINTER.DEF"}, {"ABCDEFGHIJ", "ABCDEFGHIJ.DEF"},
                        {"", ""},                 {"A.B", ""},              {"A*", ""},
                        {"CON", ""},              {"LPT1", ""},             {"A?B", ""},
                        {"A B", ""}};
  for (const Case& c : cases) EXPECT_EQ(definition_file_name(c.typed), c.file) << c.typed;
}

TEST(DefinitionFile, FullDiskLeavesTheOldFile) {
  harness::TempDir dir;
  const platform::Settings settings = harness::headless_settings(dir.path());
  platform::DosFs fs(settings);
  dir.write("OLD.DEF", "1\r\n");
  platform::FileFaults faults;
  // Ten bytes cannot hold even the title of sixty.
  faults.space_left = 10;
  fs.set_faults(faults);
  REPORT_DEFINITION d = reportgen_test::all_seven();
  d.title = std::string(60, 'x');
  EXPECT_EQ(write_definition(fs, "OLD.DEF", d), platform::dos_error::kDiskFull);
  EXPECT_EQ(dir.read("OLD.DEF"), "1\r\n");
}

}  // namespace
