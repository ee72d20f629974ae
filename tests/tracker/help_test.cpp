/*
 * Checks the help viewer, the command-line tool that builds its file from text pages, and F10 help
 * at the program's questions. Screen tests queue keys and checks on a headless host and then call
 * the code under test; a queued check runs when that code waits for a key, so the script must be
 * complete before the call. The file layout appears here twice, independently of the viewer:
 * record() writes it for the viewer tests, and lines_of() reads back what the tool wrote. The tool
 * runs as a separate process and is judged by its exit status, its messages and the file it
 * leaves.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "console/attrmap.h"
#include "tests/harness/headless_host.h"
#include "tests/tracker/grid_fixture.h"
#include "tests/tracker/help_fixture.h"
#include "tracker/help.h"
#include "tracker/settings.h"

namespace {

namespace fs = std::filesystem;
namespace key = platform::key;
using harness::HeadlessHost;
using tracker::kHelpRecordBytes;
using tracker::kHelpSlotBytes;

// The quotes belong to the message. It is 28 characters long, which the 26 blanks expected on
// either side of it rely on.
const std::string kMissing = "\"MILEPOST.HLP\" file missing!";

// A record in the file's layout; `filler` fills what the lengths leave unused,
// so a viewer that ignores a length shows it.
std::string record(const std::vector<std::string>& lines, char filler = ' ') {
  std::string r(kHelpRecordBytes, filler);
  // Every slot starts with a length byte, so all 18 are zeroed first; lines not given then count
  // as empty although filler follows them.
  for (size_t k = 0; k < 18; ++k) r[k * kHelpSlotBytes] = 0;
  for (size_t k = 0; k < lines.size(); ++k) {
    // The text replaces as many bytes as it has itself, so the record keeps its size and later
    // slots do not shift. Callers must pass at most 18 lines, each short enough for its slot.
    r[k * kHelpSlotBytes] = static_cast<char>(lines[k].size());
    r.replace(k * kHelpSlotBytes + 1, lines[k].size(), lines[k]);
  }
  return r;
}

std::vector<std::string> numbered_lines(int page) {
  std::vector<std::string> lines;
  for (int k = 1; k <= 18; ++k) lines.push_back("PAGE " + std::to_string(page) + " LINE " + std::to_string(k));
  return lines;
}

// A help file whose page n tells its number on every line.
std::string numbered_file(int pages) {
  std::string f;
  for (int n = 1; n <= pages; ++n) f += record(numbered_lines(n));
  return f;
}

std::string blanks(size_t n) { return std::string(n, ' '); }

std::string repeat(const std::string& s, int n) {
  std::string r;
  while (n-- > 0) r += s;
  return r;
}

// Two separate folders let a test tell where the viewer found its file. The order of the members
// matters: host is built from dir and con from host.
struct Help : ::testing::Test {
  harness::TempDir dir;          // drive C: and the current directory
  harness::TempDir program_dir;  // where the program is installed
  HeadlessHost host{dir.path()};
  console::Console con{host};
  console::ATTR_MAP map;

  // Shows a page; `seen` runs while the page waits for its key.
  void show(std::uint16_t page, const std::function<void()>& seen, platform::KeyCode k = 'x') {
    // Queued ahead of the key, so it runs while the page is still up. It holds seen by reference,
    // which is sound because the script is used up before show() returns.
    host.check([&] {
      SCOPED_TRACE(host.dump());
      seen();
    });
    host.key(k);
    tracker::SHOW_HELP(con, page, map, "22/12/26", program_dir.path());
    // Fails if the viewer returned without waiting, since the check or the key would then be left
    // in the script.
    EXPECT_TRUE(host.script_done());
  }
  std::vector<std::string> rows(int first, int last) const {
    std::vector<std::string> r;
    for (int row = first; row <= last; ++row) r.push_back(host.row_text(row));
    return r;
  }
};

TEST_F(Help, TwentyFourRecordsShowPagesOneToTwentyFourAndNoMore) {
  dir.write("MILEPOST.HLP", numbered_file(24));
  for (int page = 1; page <= 24; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    show(static_cast<std::uint16_t>(page), [&] {
      const auto lines = numbered_lines(page);
      // The 18 lines take rows 4 to 21. Comparing the full 80 columns also proves that nothing
      // from the previous page remains to the right of the text.
      for (int k = 1; k <= 18; ++k) EXPECT_EQ(host.row_text(3 + k), lines[k - 1] + blanks(80 - lines[k - 1].size()));
      EXPECT_EQ(host.row_text(15).find(kMissing), std::string::npos);
    });
  }
  // Beyond the end, before the first page, and a record cut short.
  dir.write("MILEPOST.HLP", numbered_file(24) + record(numbered_lines(25)).substr(0, 700));
  // 700 bytes of record 25 hold eight whole 82-byte slots and part of a ninth. The page must still
  // count as missing rather than show those eight lines. 65535 is the largest page number the
  // parameter can carry.
  for (int page : {25, 0, 65535}) {
    SCOPED_TRACE("page " + std::to_string(page));
    show(static_cast<std::uint16_t>(page), [&] {
      // The message stands centred on row 15: 26 blanks, 28 characters, 26 blanks.
      EXPECT_EQ(host.row_text(15), blanks(26) + kMissing + blanks(80 - 26 - kMissing.size()));
      for (int row = 4; row <= 21; ++row) {
        if (row == 15) continue;
        EXPECT_EQ(host.row_text(row), blanks(80)) << "row " << row;
      }
    });
  }
}

TEST_F(Help, LineLengthsDecideWhatShows) {
  // Exactly 80 wide, with different end characters, so that losing the first or the last column
  // would show.
  const std::string full = "<" + std::string(78, '=') + ">";
  std::string r = record({"", full, "short", "x"}, 'Z');
  // The fourth slot holds "x" followed by filler. A length of 200 must be cut to the 80 text
  // columns, giving "x" and 79 Z's, and must not run on into the next slot.
  r[3 * kHelpSlotBytes] = static_cast<char>(200);  // a damaged length shows the slot, no more
  dir.write("MILEPOST.HLP", r);
  show(1, [&] {
    EXPECT_EQ(host.row_text(4), blanks(80));
    EXPECT_EQ(host.row_text(5), full);
    EXPECT_EQ(host.row_text(6), "short" + blanks(75));
    EXPECT_EQ(host.row_text(7), "x" + std::string(79, 'Z'));
    // These 14 slots are full of Z's but have length zero, so any Z here means that a length byte
    // was ignored.
    for (int row = 8; row <= 21; ++row) EXPECT_EQ(host.row_text(row), blanks(80)) << "row " << row;
  });
}

TEST_F(Help, TheScreenCellForCell) {
  std::vector<std::string> lines = numbered_lines(3);
  dir.write("MILEPOST.HLP", numbered_file(2) + record(lines));
  const struct {
    bool colour;
    std::uint8_t head, body;  // what 0x03 and 0x06 become
  } cases[] = {{true, 0x03, 0x06}, {false, 0x07, 0x07}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour ? "colour" : "monochrome");
    console::BUILD_ATTR_MAP(map, c.colour);
    // Cells the viewer fails to write keep their X or their 0x4F attribute, so the comparisons
    // below also cover the blank areas.
    con.FILL_WINDOW(0x4F, 0, 0, 24, 79, 'X');  // whatever the caller had on the screen
    std::vector<std::string> expected(25, blanks(80));
    expected[0].replace(0, 17, "MILEPOST  -  HELP");
    expected[1].replace(0, 8, "22/12/26");
    expected[3] = std::string(80, '\xCD');
    for (int k = 1; k <= 18; ++k) expected[static_cast<size_t>(3 + k)].replace(0, lines[k - 1].size(), lines[k - 1]);
    // The prompt fills columns 32 to 46, which puts the waiting cursor at column 47.
    expected[23].replace(32, 15, "Press any key: ");
    show(3, [&] {
      EXPECT_EQ(rows(0, 24), expected);
      // Rows 0 to 3, down to the double rule, use the heading attribute and the rest the body
      // attribute. In monochrome both map to 0x07.
      for (int row = 0; row <= 24; ++row)
        EXPECT_TRUE(host.attrs_are(row, 0, 80, row <= 3 ? c.head : c.body)) << "row " << row;
      EXPECT_EQ(host.screen().cursor_row, 23);
      EXPECT_EQ(host.screen().cursor_col, 47);
      EXPECT_EQ(host.screen().shape, (platform::CursorShape{6, 7}));
    });
    // The cursor is visible while the page waits and must be hidden again once the viewer has
    // returned.
    EXPECT_TRUE(host.screen().shape.hidden());
  }
}

TEST_F(Help, AnyKeyReturnsAndOnlyOneIsTaken) {
  dir.write("MILEPOST.HLP", numbered_file(1));
  for (platform::KeyCode k : {key::Esc, key::F(8), key::F(10), key::F(1), key::AltF(10), key::Enter,
                              platform::KeyCode{'q'}, key::Up}) {
    SCOPED_TRACE("key " + std::to_string(k));
    // The 'z' is a marker: if it is the next key polled after the viewer returns, exactly one key
    // was taken, whichever key closed the page.
    host.key(k).key('z');
    tracker::SHOW_HELP(con, 1, map, "22/12/26", program_dir.path());
    EXPECT_EQ(con.POLL_KEY(), 'z');
  }
}

TEST_F(Help, TheCurrentDirectoryFirstThenTheProgramFolder) {
  const std::string here = record({"FROM THE CURRENT DIRECTORY"});
  const std::string installed = record({"FROM THE PROGRAM FOLDER"});
  const struct {
    const char* name;
    const char* here_as;       // name of the file in the current directory, or none
    const char* installed_as;  // name of the file beside the program, or none
    std::string line;          // the first line shown
  } cases[] = {
      {"both", "MILEPOST.HLP", "MILEPOST.HLP", "FROM THE CURRENT DIRECTORY"},
      {"any case here", "milepost.hlp", "MILEPOST.HLP", "FROM THE CURRENT DIRECTORY"},
      {"program folder only", nullptr, "MILEPOST.HLP", "FROM THE PROGRAM FOLDER"},
      {"any case there", nullptr, "Milepost.Hlp", "FROM THE PROGRAM FOLDER"},
      {"neither", nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both folders are emptied for each case, or a file from the case before could answer the
    // lookup.
    for (const auto* d : {&dir, &program_dir})
      for (const auto& e : fs::directory_iterator(d->path())) fs::remove(e.path());
    if (c.here_as) dir.write(c.here_as, here);
    if (c.installed_as) program_dir.write(c.installed_as, installed);
    show(1, [&] {
      EXPECT_EQ(host.text(4, 0, static_cast<int>(c.line.size())), c.line);
      // The message must appear exactly when no line is expected. This carries the "neither" case,
      // where the text comparison above compares two empty strings.
      EXPECT_EQ(host.row_text(15).find(kMissing) != std::string::npos, c.line.empty());
    });
  }
  // A short file in the current directory is the user's: its missing pages
  // are not taken from the installed one.
  dir.write("MILEPOST.HLP", here);
  // The installed file does have a second record, so the message for page 2 proves that the two
  // files are not combined.
  program_dir.write("MILEPOST.HLP", here + installed);
  show(2, [&] { EXPECT_NE(host.row_text(15).find(kMissing), std::string::npos); });
}

TEST(ProgramDirectory, IsWhereTheRunningProgramIs) {
  // Depends on the test executable being named help_test; renaming the build target breaks this
  // check.
  EXPECT_TRUE(fs::is_regular_file(platform::program_directory() / "help_test"));
}

// --- the tool that builds the help file ---------------------------------------

struct ToolRun {
  // The tool's exit status, or -1 when it did not exit normally, for instance when a signal ended
  // it.
  int status;
  std::string messages;
};

ToolRun mkhelp(const fs::path& pages, const fs::path& out) {
  // The log goes beside the output file, not among the pages, where the tool would come across it.
  // That folder must exist before the call, because the shell opens the log before it starts the
  // tool.
  const fs::path log = out.parent_path() / "mkhelp.log";
  const std::string cmd = std::string("'") + MKHELP_PROGRAM + "' '" + pages.string() + "' '" + out.string() + "' 2>'" +
                          log.string() + "'";
  const int raw = std::system(cmd.c_str());
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

std::string read_all(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines of record n (from 1) as the viewer would show them; checks that
// unused places are blank.
std::vector<std::string> lines_of(const std::string& file, int n) {
  std::vector<std::string> lines;
  // Records count from 1, so record 3 starts after two whole records.
  const std::string r = file.substr(static_cast<size_t>(n - 1) * kHelpRecordBytes, kHelpRecordBytes);
  for (int k = 0; k < 18; ++k) {
    const std::string slot = r.substr(static_cast<size_t>(k) * kHelpSlotBytes, kHelpSlotBytes);
    // Read as unsigned, so that a length byte above 127 does not turn negative and slip under the
    // limit of 80.
    const auto len = static_cast<unsigned char>(slot[0]);
    EXPECT_LE(len, 80) << "record " << n << " slot " << k + 1;
    // A slot is 82 bytes: the length, 80 columns of text and one spare byte. With length 5, the 76
    // bytes after the text must be blank. The length is capped at 80 because the check above does
    // not stop the test, and a larger value could put substr out of range.
    EXPECT_EQ(slot.substr(1 + std::min<size_t>(len, 80)), blanks(81 - std::min<size_t>(len, 80)))
        << "record " << n << " slot " << k + 1;
    lines.push_back(slot.substr(1, len));
  }
  return lines;
}

// Adds empty strings up to the 18 lines that lines_of() returns, so a test need write out only the
// lines that hold text.
std::vector<std::string> padded(std::vector<std::string> lines) {
  lines.resize(18);
  return lines;
}

// Sources and output have separate folders, so the tool's results never mix with its input. file
// is derived from out and must stay declared after it.
struct MkHelp : ::testing::Test {
  harness::TempDir pages, out;
  fs::path file = out.path() / "MILEPOST.HLP";
};

TEST_F(MkHelp, PagesBecomeRecordsInOrder) {
  const std::string eighty(80, '8');
  // Covers CR LF line ends, an empty line inside the page, leading blanks that must stay and
  // trailing blanks that must go. The name has no leading zero, unlike 03.txt.
  pages.write("1.txt", "FIRST PAGE\r\n\r\n  indented line   \r\n");
  std::string full;
  std::vector<std::string> full_lines;
  for (int k = 1; k <= 18; ++k) {
    full_lines.push_back(k == 2 ? "" : k == 18 ? eighty : "line " + std::to_string(k) + " \xC4\xCD\xB3");
    full += full_lines.back() + "\n";
  }
  pages.write("03.txt", full + "\n\n   \n");  // empty lines at the end do not count
  pages.write("30.txt", "LAST");                 // no line end at all
  pages.write("notes.md", "not a page");
  pages.write("03.txt~", "an editor's backup");

  const ToolRun run = mkhelp(pages.path(), file);
  ASSERT_EQ(run.status, 0) << run.messages;
  const std::string data = read_all(file);
  // Three sources give 30 records: pages without a source become blank records, so that page n is
  // still found at record n.
  ASSERT_EQ(data.size(), 30u * kHelpRecordBytes);
  for (int n = 1; n <= 30; ++n) {
    SCOPED_TRACE("record " + std::to_string(n));
    const auto lines = lines_of(data, n);
    switch (n) {
      case 1: EXPECT_EQ(lines, padded({"FIRST PAGE", "", "  indented line"})); break;
      case 3: EXPECT_EQ(lines, full_lines); break;
      case 30: EXPECT_EQ(lines, padded({"LAST"})); break;
      default: EXPECT_EQ(lines, padded({}));
    }
  }
}

TEST_F(MkHelp, RefusesWhatCannotBeShown) {
  // Each limit is passed by one: 81 characters, 19 lines, page number 0. The last case names page
  // 7 twice, as 7.txt and as 07.txt.
  const struct {
    std::vector<std::pair<std::string, std::string>> files;
    std::string message;
  } cases[] = {
      {{{"02.txt", "ok\n" + std::string(81, 'x') + "\n"}}, "02.txt:2: line is 81 characters long; at most 80"},
      {{{"05.txt", repeat("a\n", 19)}},
       "05.txt: page has 19 lines; at most 18"},
      {{{"04.txt", "a\tb\n"}}, "04.txt:1: control character 9 in column 2"},
      {{{"intro.txt", "x\n"}}, "intro.txt: a page source is named by its page number"},
      {{{"0.txt", "x\n"}}, "0.txt: a page source is named by its page number"},
      {{{"7.txt", "x\n"}, {"07.txt", "y\n"}}, "already comes from"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    for (const auto& e : fs::directory_iterator(pages.path())) fs::remove(e.path());
    for (const auto& [name, text] : c.files) pages.write(name, text);
    // Removed before each run, so that a file found afterwards can only come from the run that
    // should have refused.
    fs::remove(file);
    const ToolRun run = mkhelp(pages.path(), file);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.messages.find(c.message), std::string::npos) << run.messages;
    EXPECT_FALSE(fs::exists(file));
  }
}

// The help file the build puts beside the tracker: every page a screen asks
// for, each from its source, readable by the viewer.
TEST(BuiltHelpFile, HoldsEveryPageFromItsSource) {
  const std::string data = read_all(BUILT_HELP_FILE);
  ASSERT_EQ(data.size(), static_cast<std::size_t>(tracker::kHelpPages) * kHelpRecordBytes);
  for (int n = 1; n <= tracker::kHelpPages; ++n) {
    SCOPED_TRACE("page " + std::to_string(n));
    char name[16];
    std::snprintf(name, sizeof name, "%02d.txt", n);
    std::ifstream src(fs::path(HELP_PAGES_DIR) / name);
    std::string first;
    ASSERT_TRUE(std::getline(src, first));
    const auto lines = lines_of(data, n);
    // getline keeps a carriage return and trailing blanks, so this also requires the first line of
    // each source to have neither.
    EXPECT_EQ(lines[0], first);
  }

  // This current directory stays empty, so the viewer has to fall back on the program folder,
  // given below as the folder of the built file.
  harness::TempDir dir;
  HeadlessHost host{dir.path()};
  console::Console con{host};
  host.check([&] { EXPECT_EQ(host.text(4, 0, 15), "THE MASTER MENU") << host.dump(); }).key(key::Esc);
  tracker::SHOW_HELP(con, 1, console::ATTR_MAP{}, "12/22/26", fs::path(BUILT_HELP_FILE).parent_path());
}

// --- F10 at every question of the update screen ---------------------------------

struct PromptCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  std::string name;
  std::vector<platform::KeyCode> keys;  // from the grid to the question
  int page;
};

struct PromptHelp : grid_test::GridFixture, ::testing::WithParamInterface<PromptCase> {};

// F10 shows the question's page and gives the question back: the key after
// the page still belongs to it.
TEST_P(PromptHelp, ShowsItsPage) {
  const PromptCase& c = GetParam();
  dir.write("MILEPOST.HLP", help_test::numbered_help_file());
  load({grid_test::line(1, "A")});
  // Rows 22 and 23 are compared as they stood before and after the help page, which shows that the
  // same question is back.
  std::string before, shown, after;
  for (platform::KeyCode k : c.keys) host.key(k);
  host.check([&] { before = host.row_text(22) + host.row_text(23); });
  host.key(key::F(10)).check([&] { shown = host.text(4, 0, 8); });
  host.key(key::Esc).check([&] { after = host.row_text(22) + host.row_text(23); });
  EXPECT_FALSE(run());
  // Eight columns are read, so page 1 gives "PAGE 1" and two blanks, page 11 gives "PAGE 11" and
  // one. The blank keeps page 1 from matching page 11.
  EXPECT_EQ(shown, "PAGE " + std::to_string(c.page) + std::string(c.page < 10 ? 2 : 1, ' ')) << host.dump();
  EXPECT_EQ(after, before);
}

namespace F = platform::key;
// Where a command asks two questions, the extra keys answer the first: '2' and Enter get past the
// sort columns, so that F10 meets the sort direction.
const PromptCase kPromptCases[] = {
    {"SortColumns", {F::F(1)}, tracker::kSortSearchHelpPage},
    {"SortDirection", {F::F(1), '2', F::Enter}, tracker::kSortSearchHelpPage},
    {"SearchString", {F::F(2)}, tracker::kSortSearchHelpPage},
    {"SearchColumns", {F::F(2), 'A', F::Enter}, tracker::kSortSearchHelpPage},
    {"MonthPrompt", {F::F(5)}, 11},
    {"ScrollingCalendar", {F::CtrlF(5)}, 11},
    {"SaveAsName", {F::CtrlF(7)}, tracker::kSaveAsHelpPage},
    {"SaveAsType", {F::CtrlF(7), 'X', F::Enter}, tracker::kSaveAsHelpPage},
    {"Stamp", {F::F(9), F::F(6)}, 8},
    {"Restore", {'x', F::F(9), F::F(9)}, 8},
    {"Calculator", {F::F(9), F::F(5)}, tracker::kCalculatorHelpPage},
};
INSTANTIATE_TEST_SUITE_P(Table, PromptHelp, ::testing::ValuesIn(kPromptCases),
                         [](const auto& p) { return p.param.name; });

TEST(ReportHeadingsHelp, F10ShowsItsPageAndKeepsTheField) {
  harness::TempDir dir;
  HeadlessHost host{dir.path()};
  console::Console con{host};
  tracker::Tracker t{con};
  dir.write("MILEPOST.HLP", help_test::numbered_help_file());
  std::string shown;
  // X is typed before the page opens and Y after it closes. The first Esc closes the page and the
  // second ends the headings, so "XY" shows that neither the text nor the typing position was
  // lost.
  host.keys("X").key(key::F(10)).check([&] { shown = host.text(4, 0, 7); }).key(key::Esc).keys("Y").key(key::Esc);
  tracker::GET_TITLE(t);
  EXPECT_EQ(shown, "PAGE " + std::to_string(tracker::kReportHeadingsHelpPage));
  EXPECT_EQ(t.params.report_heading.substr(0, 2), "XY");
}

}  // namespace
