/*
 * Checks the choice of where a report goes: the pictures for the destinations, the F1 cycle,
 * printer readiness, the disk reminder and typed file names. The screen tests draw through a
 * console bound to a headless host, then read characters and attributes back from that host.
 * Printers are paths in a temporary folder, and a test makes one fail by leaving out the folder
 * its path lies in. The remaining tests compare the results of plain functions with tables.
 */
#include <gtest/gtest.h>

#include "tests/harness/headless_host.h"
#include "tracker/reports/destination.h"

namespace {

using harness::HeadlessHost;
using tracker::DRAW_PICTURE;

// Builds a string from byte codes for frame characters. Codes avoid the trap of hex escapes, which
// take in every hex digit that follows: the row with "Alternate" is split after \xBA because its A
// would otherwise join the escape.
std::string cp(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

// Members are built in the order declared, so the folder exists before the host that gets its
// path, and the host before the console.
struct Pictures : ::testing::Test {
  harness::TempDir dir;
  HeadlessHost host{dir.path()};
  console::Console con{host};
  console::ATTR_MAP map;
  // A cell that a picture leaves alone keeps 0x07 and can be told from one it paints.
  void SetUp() override { con.CLEAR_WINDOW(0x07, 0, 0, 24, 79); }
};

TEST_F(Pictures, EachKindAtTheTopLeftCorner) {
  const std::string h9(9, '\xC4'), d7(7, '\xCD');
  const struct {
    int kind;
    std::vector<std::string> rows;  // 13 columns from column 0, row by row
  } cases[] = {
      {0,
       {"             ", "   _______   ", " " + cp({218}) + "(_______(" + cp({191}) + " ",
        cp({222, 181}) + "  LPT2   " + cp({198, 221}), " " + cp({192}) + h9 + cp({217}) + " ", "   PRINTER   "}},
      {1,
       {"             ", " " + cp({201}) + d7 + cp({209, 205, 187}) + " ",
        " " + cp({186}) + "       " + cp({179}) + ":" + cp({186}) + " ",
        " " + cp({186}) + "       " + cp({179}) + " " + cp({186}) + " ",
        " " + cp({200}) + d7 + cp({207, 205, 188}) + " ", "    SCREEN   "}},
      {2,
       {"  " + cp({218}) + std::string(7, '\xC4') + cp({191}) + "  ", "  \xB3   _   \xB3  ", "  \xB3  (_)  \xB3  ",
        "  \xB3   o   \xB3  ", "  " + cp({192}) + std::string(7, '\xC4') + cp({217}) + "  ", "     DISK    "}},
      {3,
       {cp({201}) + std::string(9, '\xCD') + cp({187}) + "  ", "\xBA    \xDC\xDC   \xBA  ", "\xBA    \xC4\xC4   \xBA  ",
        "\xBA         \xBA  ", cp({200}) + std::string(9, '\xCD') + cp({188}) + "  ", "  Current    ", "  Project    ",
        "   File      "}},
      {4,
       {cp({201}) + std::string(9, '\xCD') + cp({187}) + "  ", "\xBA Default \xBA  ", "\xBA    \xC4\xC4   \xBA  ",
        "\xBA         \xBA  ", cp({204}) + std::string(9, '\xCD') + cp({185}) + "  ", "\xBA" "Alternate\xBA  ",
        "\xBA    \xC4\xC4   \xBA  ", "\xBA         \xBA  ", cp({200}) + std::string(9, '\xCD') + cp({188}) + "  ",
        "  Current    ", "  Project    ", "   File      "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    // The pictures differ in height, from six rows for kind 0 to twelve for kind 4, so the last
    // one must go before the next is drawn.
    con.CLEAR_WINDOW(0x07, 0, 0, 24, 79);
    DRAW_PICTURE(con, map, c.kind, 0, 0, "LPT2");
    for (size_t r = 0; r < c.rows.size(); ++r)
      EXPECT_EQ(host.text(static_cast<int>(r), 0, 13), c.rows[r]) << "row " << r << "\n" << host.dump();
  }
}

TEST_F(Pictures, ColoursOfTheAreas) {
  DRAW_PICTURE(con, map, 0, 0, 0, "LPT1");
  EXPECT_TRUE(host.attrs_are(1, 0, 13, 0x0A));
  EXPECT_TRUE(host.attrs_are(3, 4, 4, 0x0C));  // the port text
  EXPECT_EQ(host.attr(3, 3), 0x0A);
  EXPECT_TRUE(host.attrs_are(5, 0, 13, 0x0F));
  EXPECT_EQ(host.attr(5, 13), 0x07);
  // Drawn away from the corner, the offsets add up: row 9 is the picture's row 1, column 67 its
  // column 1, and the second panel's text is at row 8 + 5 = 13. The frame ends at row 16 and the
  // three caption rows are 17 to 19.
  DRAW_PICTURE(con, map, 4, 8, 66, "");
  EXPECT_TRUE(host.attrs_are(9, 67, 9, 0x06));   // the two drive panels
  EXPECT_TRUE(host.attrs_are(13, 67, 9, 0x06));
  EXPECT_TRUE(host.attrs_are(16, 66, 13, 0x0A));
  EXPECT_TRUE(host.attrs_are(17, 66, 13, 0x0F));
  EXPECT_TRUE(host.attrs_are(19, 66, 13, 0x0F));
  // An unknown kind only clears the two areas.
  con.CLEAR_WINDOW(0x07, 0, 0, 24, 79);
  // The x lies in the upper area, rows 0 to 4, so its absence afterwards shows that the area was
  // blanked and not just recoloured.
  con.WRITE_AT(2, 2, "x");
  DRAW_PICTURE(con, map, 9, 0, 0, "");
  EXPECT_EQ(host.text(2, 0, 13), std::string(13, ' '));
  EXPECT_TRUE(host.attrs_are(4, 0, 13, 0x0A));
  EXPECT_TRUE(host.attrs_are(5, 0, 13, 0x0F));
  EXPECT_EQ(host.attr(6, 0), 0x07);
}

TEST(Destination, F1CyclesBackToTheScreen) {
  using tracker::Destination;
  Destination d = Destination::Screen;
  d = tracker::next_destination(d);
  EXPECT_EQ(d, Destination::Printer);
  d = tracker::next_destination(d);
  EXPECT_EQ(d, Destination::Disk);
  EXPECT_EQ(tracker::next_destination(d), Destination::Screen);
}

TEST(PrinterReadiness, TaughtCodeOrTheUsualAnswers) {
  harness::TempDir dir;
  platform::Settings s = harness::headless_settings(dir.path());
  s.printers[1] = (dir.path() / "offline" / "lpt2").string();  // its folder is missing: failing
  s.printers[2].clear();                                        // not connected
  HeadlessHost host(dir.path(), s);
  console::Console con(host);
  const struct {
    // With code 0 the usual answers decide; another code is judged in their place. So printer 1
    // fails with 0 yet counts as ready with 0x08, and printer 0 is ready with 0 but not with 0xD0.
    int printer, code;
    bool ready;
  } cases[] = {{0, 0, true}, {0, 0x90, true}, {0, 0xD0, false}, {1, 0, false}, {1, 0x08, true},
               {2, 0, false}, {2, 0x30, true}};
  for (const auto& c : cases) {
    std::uint8_t status = 0;
    EXPECT_EQ(tracker::printer_ready(con, c.printer, c.code, status), c.ready) << c.printer << " " << c.code;
  }
}

TEST(PrinterReadiness, MarkFollowsThePrinterWithoutAKey) {
  harness::TempDir dir;
  platform::Settings s = harness::headless_settings(dir.path());
  // Just the path is made here; the folder is left out until later so that the printer starts as
  // not ready.
  const auto spool = dir.path() / "spool";
  s.printers[0] = (spool / "lpt1").string();
  HeadlessHost host(dir.path(), s);
  console::Console con(host);
  console::ATTR_MAP map;
  con.CLEAR_WINDOW(0x07, 0, 0, 24, 79);
  DRAW_PICTURE(con, map, 0, 0, 0, "LPT1");
  tracker::PrinterMark mark;
  mark.start(con, 0, 0);
  EXPECT_FALSE(mark.update(con, map, 0, 0));  // the folder is missing: not ready, drawn at once
  EXPECT_EQ(host.text(0, 0, 13), "  NOT READY  ");
  EXPECT_TRUE(host.attrs_are(0, 0, 13, 0x8C));
  EXPECT_EQ(host.screen().cursor_row, 19);
  EXPECT_EQ(host.screen().cursor_col, 49);
  con.WRITE_AT(0, 0, "x");  // no change, no redraw
  mark.update(con, map, 0, 0);
  EXPECT_EQ(host.text(0, 0, 1), "x");
  // Creating the folder is enough to make the printer ready, and the next update must notice it
  // and blank the mark.
  std::filesystem::create_directory(spool);
  EXPECT_TRUE(mark.update(con, map, 0, 0));
  EXPECT_EQ(host.text(0, 0, 13), std::string(13, ' '));
  EXPECT_TRUE(host.attrs_are(0, 0, 13, 0x00));
}

TEST(DiskReminder, ShownAndBlanked) {
  harness::TempDir dir;
  HeadlessHost host(dir.path());
  console::Console con(host);
  tracker::show_disk_reminder(con, true);
  EXPECT_EQ(host.text(22, 21, 38), "      BE SURE THE DISK IS READY       ");
  tracker::show_disk_reminder(con, false);
  EXPECT_EQ(host.text(22, 21, 38), std::string(38, ' '));
}

}  // namespace

// The reports and the Gantt charts take a typed name and name a failure the same way.
TEST(OutputFiles, NamesAsTypedAndFailureMessages) {
  // Blanks before the name are skipped, the name ends at the next blank, and letters become
  // capitals, so "ab cd" gives "AB". Nothing but blanks gives an empty name.
  const struct {
    std::string typed, name;
  } names[] = {
      {"report.txt  ", "REPORT.TXT"},   {"   chart.txt", "CHART.TXT"}, {"ab cd", "AB"},
      {std::string(19, ' '), ""},      {"", ""},                     {"b:\\work\\x.txt", "B:\\WORK\\X.TXT"},
  };
  for (const auto& c : names) EXPECT_EQ(tracker::output_file_name(c.typed), c.name) << c.typed;
  namespace e = platform::dos_error;
  const struct {
    int error;
    std::string_view message;
  } messages[] = {
      {e::kDiskFull, "DISK FULL"},
      {e::kFileNotFound, "INVALID FILENAME"},
      {e::kPathNotFound, "INVALID FILENAME"},
      {e::kAccessDenied, "INVALID FILENAME"},
      {e::kInvalidDrive, "INVALID FILENAME"},  // a drive the chart's name gives that does not exist
      {e::kWriteFault, "UNDEFINED ERROR - CHECK MEDIA"},
      {e::kDeviceWriteFault, "UNDEFINED ERROR - CHECK MEDIA"},
  };
  for (const auto& c : messages) EXPECT_EQ(tracker::output_error_message(c.error), c.message) << c.error;
}
