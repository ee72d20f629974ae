/*
 * Pins down how the 45 lines of MILEPOST.PRM become a PARAM_RECORD and go back to disk, including
 * short files, earlier layouts, odd values and failures. Most tests alter one of two reference
 * files, load it with LOAD_PARAMETERS, and compare either single fields or the lines that
 * parameter_lines or SAVE_PARAMETERS give back. Comparing whole files also shows a value that
 * strays into another line. The case tables count lines from 1 as the file does, while indexes
 * into Lines count from 0, hence the many "line - 1". The last test covers the separate, smaller
 * reader of the report generator.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/owner.h"

#include <filesystem>

#include "platform/dosfs.h"
#include "tests/harness/headless_host.h"
#include "tracker/data/params.h"

namespace {

using tracker::PARAM_RECORD;
using Lines = std::vector<std::string>;

// A fixed day, so that the values derived from today can be compared: 12/22/26 as text and 261222
// as key.
const platform::DateTime kNow{2026, 12, 22};

// Every line gets its CR LF, the last one too, because the saved file is compared byte for byte.
std::string crlf(const Lines& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// The file a run without a parameter file leaves behind.
const Lines kDefaultFile = {
    "DEMO.PJT", std::string(18, 'N'), "MILEPOST", "LPT1", "             0", "NYYYYYN", "",
    "  /  /  ", "  /  /  ", "  /  /  ", "  /  /  ", "N", "419", "S", "A",
    "  /  /  ", "  /  /  ", "  /  /  ", "  /  /  ", "  /  /  ", "  /  /  ", "  /  /  ", "  /  /  ",
    "  /  /  ", "  /  /  ", "  /  /  ", "1", "L", "000 000 000 000 000 000", "000 000 000 000 000 000",
    "RESPONSIBILITY LIST", "OVERDUE LIST", "PRIORITY LIST", "DUE DATE LIST", "ACTIVITY LIST",
    "COMPLETED ITEMS LIST", "SCHEDULE START", "SCHEDULE  END", " ACTUAL  START", " ACTUAL   END",
    "N", "N", "N", "N", "N"};

// A full file with a value of its own on every line, so that a field read
// from or written to the wrong line shows.
const Lines kFullFile = {
    "B:\\PLANS\\OFFICE.PJT",          // 1
    "YNNYNNNNYYYNYNNNNNNNNNNNYN",      // 2
    "ACME CORPORATION - PLANNING",     // 3
    "LPT3",                            // 4
    "           144",                  // 5
    "YYYYYYN",                         // 6
    "B:\\PLANS",                       // 7
    "15/01/**", "14/02/99", "17/03/00", "01/04/**",  // 8-11
    "n",                               // 12
    "419",                             // 13
    "w",                               // 14
    "E",                               // 15
    "05/05/**", "06/06/06", "07/07/07", "08/08/**", "09/09/09", "10/10/10", "11/11/**", "12/12/12",
    "13/01/13", "14/02/14", "15/03/**",  // 16-26
    "2",                               // 27
    "S",                               // 28
    "027 015 000 000 000 001",         // 29
    "018 000 000 000 000 002",         // 30
    "WHO DOES WHAT", "LATE", "FIRST THINGS FIRST", "COMING UP", "EVERYTHING", "DONE",  // 31-36
    "PLANNED  BEGIN", "PLANNED   END", "  BEGUN", "FINISHED",                         // 37-40
    "a", "b", "c", "d", "e"};          // 41-45

// The default file as it reads back: the holiday flags in today's layout.
Lines current_defaults() {
  // Loading turns the 18 holiday flags of the default file into 26; the other 44 lines read back
  // as they were written.
  Lines l = kDefaultFile;
  l[1] = std::string(26, 'N');
  return l;
}

// The order of the members matters: settings is built from the path of dir, and fs from settings,
// and C++ initialises members in the order they are declared.
struct ParamFileTest : ::testing::Test {
  harness::TempDir dir;
  platform::Settings settings = harness::headless_settings(dir.path());
  platform::DosFs fs{settings};

  Lines saved_lines() const {
    Lines lines;
    EXPECT_EQ(fs.read_text_lines("MILEPOST.PRM", lines), 0);
    return lines;
  }
};

TEST_F(ParamFileTest, NoFileStartsWithDefaultsAndSavesTheDefaultFile) {
  const PARAM_RECORD p = tracker::LOAD_PARAMETERS(fs, kNow);
  EXPECT_EQ(p.current_project, "DEMO.PJT");
  EXPECT_EQ(p.date_settings.work_days, "NYYYYYN");
  EXPECT_EQ(p.date_settings.holiday_flags.find('Y'), std::string::npos);
  EXPECT_EQ(p.date_settings.date_format, 'A');
  EXPECT_EQ(p.printer_port, "LPT1");
  EXPECT_EQ(p.printer_number, 0);
  EXPECT_EQ(p.colour, '1');
  EXPECT_EQ(p.print_lines, 60);
  EXPECT_EQ(p.today.date_text, "12/22/26");
  EXPECT_EQ(p.today.date_key, "261222");

  // A record made without a file still carries the 18-flag layout, so the first save writes 18
  // flags; the conversion comes only when that file is read.
  ASSERT_EQ(tracker::SAVE_PARAMETERS(p, fs), 0);
  EXPECT_EQ(dir.read("MILEPOST.PRM"), crlf(kDefaultFile));
  // Read again, the earlier holiday layout of the first save becomes today's.
  EXPECT_EQ(tracker::LOAD_PARAMETERS(fs, kNow).date_settings.holiday_flags, std::string(26, 'N'));
}

TEST_F(ParamFileTest, EveryLineLandsInItsFieldAndTheFileRoundTripsByteForByte) {
  dir.write("MILEPOST.PRM", crlf(kFullFile));
  PARAM_RECORD p = tracker::LOAD_PARAMETERS(fs, kNow);
  const dates::DateSettings& d = p.date_settings;
  EXPECT_EQ(p.current_project, kFullFile[0]);
  EXPECT_EQ(d.holiday_flags, kFullFile[1]);
  EXPECT_EQ(p.report_heading, kFullFile[2]);
  EXPECT_EQ(p.printer_port, "LPT3");
  EXPECT_EQ(p.printer_number, 2);
  EXPECT_EQ(p.printer_ready_code, 144);
  EXPECT_EQ(d.work_days, "YYYYYYN");
  EXPECT_EQ(p.alternate_drive, "B:\\PLANS");
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(d.user_holidays[k], kFullFile[7 + k]);
  EXPECT_EQ(p.network, 'n');
  EXPECT_EQ(p.printer_width, 'w');
  EXPECT_EQ(d.date_format, 'E');
  for (size_t k = 4; k < 15; ++k) EXPECT_EQ(d.user_holidays[k], kFullFile[11 + k]);
  EXPECT_EQ(p.colour, '2');
  EXPECT_EQ(p.page_length, 'S');
  EXPECT_EQ(p.print_lines, 54);
  EXPECT_EQ(p.compress_codes, kFullFile[28]);
  EXPECT_EQ(p.normal_codes, kFullFile[29]);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(p.report_titles[i], kFullFile[30 + i]);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(p.date_descriptions[i], kFullFile[36 + i]);
  EXPECT_EQ(std::string({p.gantt_extended_ascii, p.gantt_vertical_grid, p.gantt_horizontal_grid,
                         p.gantt_show_weekends, p.gantt_page_breaks}),
            "abcde");
  // Derived in the loaded format.
  EXPECT_EQ(p.today.date_text, "22/12/26");
  EXPECT_EQ(d.user_holiday_year_days[0], "84015");
  EXPECT_EQ(d.user_holiday_year_days[1], "99045");
  EXPECT_EQ(d.user_holiday_keys[1], 99045);
  // A description of up to 16 characters is cut into two headings of eight, each padded with
  // blanks: "PLANNED  BEGIN" gives "PLANNED " and " BEGIN  ".
  EXPECT_EQ(p.date_headings[0], (tracker::DateHeading{"PLANNED ", " BEGIN  "}));
  EXPECT_EQ(p.date_headings[2], (tracker::DateHeading{"  BEGUN ", "        "}));

  ASSERT_EQ(tracker::SAVE_PARAMETERS(p, fs), 0);
  EXPECT_EQ(dir.read("MILEPOST.PRM"), crlf(kFullFile));
}

// A file that ends early keeps what it has; the rest takes defaults, with the
// earlier layouts' rules for a file without line 14 and for titles and
// descriptions, which count only all together.
TEST_F(ParamFileTest, AFileEndingEarlyKeepsItsLinesAndDefaultsTheRest) {
  // The lengths lie on both sides of the limits at 14 and 40 lines, and also cut inside the blocks
  // of holidays, titles and descriptions.
  for (size_t n : {0, 1, 4, 13, 14, 20, 30, 31, 39, 40, 44}) {
    SCOPED_TRACE(n);
    Lines want = current_defaults();
    for (size_t i = 0; i < n; ++i) want[i] = kFullFile[i];
    if (n < 14) {
      want[0] = "DEMO.PJT";
      want[1] = std::string(18, 'N');
    }
    // With 39 lines, nine of the ten titles and descriptions are present, and all nine are
    // dropped.
    if (n < 40)
      for (size_t i = 30; i < 40; ++i) want[i] = kDefaultFile[i];
    const Lines file(kFullFile.begin(), kFullFile.begin() + static_cast<long>(n));
    const PARAM_RECORD p = tracker::LOAD_PARAMETERS(file, kNow);
    EXPECT_EQ(tracker::parameter_lines(p), want);
  }
}

TEST_F(ParamFileTest, EarlierLayoutsAreConverted) {
  // Only a text of exactly the old length is converted: 18 characters for the flags, 8 for the
  // printer codes. "27 15 00" becomes three-digit codes filled up to six, while the seven
  // characters of "27 15 0" stay as they are. Anything longer than the field is cut, flags at 26
  // characters and codes at 30.
  const struct {
    size_t line;
    std::string text, loaded;
  } cases[] = {
      {2, "YYYYYYABNNNNNNNNNN", "YYYYYY" + std::string(20, 'N')},  // 18 flags: 7 and 8 go, ten "N" come
      {2, "YYYYYYNNNNNNNNNNNNY", "YYYYYYNNNNNNNNNNNNY"},            // 19: as it stands
      {2, "YYYYYYNNNNNNNNNNN", "YYYYYYNNNNNNNNNNN"},                // 17: as it stands
      {2, std::string(30, 'Y'), std::string(26, 'Y')},
      {29, "27 15 00", "027 015 000 000 000 000"},  // three two-digit codes
      {30, "01 02 03", "001 002 003 000 000 000"},
      {29, "27 15 0", "27 15 0"},
      {30, "127 015 000 000 000 000 000 001", "127 015 000 000 000 000 000 00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Lines file = current_defaults();
    // The other lines stay in place, so the file keeps its full 45 lines and the rules for short
    // files do not interfere.
    file[c.line - 1] = c.text;
    EXPECT_EQ(tracker::parameter_lines(tracker::LOAD_PARAMETERS(file, kNow))[c.line - 1], c.loaded);
  }
}

// Any line gives its field a value: cut to the field's width, the first
// character of a flag, or the default where nothing can be read.
TEST_F(ParamFileTest, OddLinesGiveTheFieldsWidthOrDefault) {
  const std::string long_text(300, 'X');
  const struct {
    size_t line;
    std::string text, loaded;
  } cases[] = {
      {1, long_text, std::string(32, 'X')},
      {3, long_text, std::string(50, 'X')},
      {4, "LPT2:", "LPT2"},
      {5, "27", "            27"},
      {5, "   -1  ", "            -1"},
      {5, "", "             0"},
      {5, "27abc", "             0"},
      {5, "99999", "             0"},
      {5, "32768", "             0"},
      {5, "-32768", "        -32768"},
      {5, "0x90", "             0"},
      {6, "NYYYYYNNN", "NYYYYYN"},
      {7, long_text, std::string(60, 'X')},
      {8, "12/25/**xyz", "12/25/**"},
      {12, "YES", "Y"},
      {12, "", "N"},
      {13, "420", "419"},
      {15, "", "A"},
      {15, "Q", "Q"},  // kept as it stands; the date operations read it as "A"
      {27, "", "1"},
      {31, std::string("OVERDUE LIST") + "        ", "OVERDUE LIST"},
      {32, std::string("LATE ONES\t\r \x01"), "LATE ONES"},
      {33, std::string(19, 'T') + "   ", std::string(19, 'T')},
      {34, "", ""},
      {37, "PLANNED START   ", "PLANNED START   "},  // descriptions keep their blanks
      {38, long_text, std::string(16, 'X')},
      {45, "", "N"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "line " << c.line << " '" << c.text << "'");
    const Lines base = current_defaults();
    Lines file = base;
    file[c.line - 1] = c.text;
    const Lines out = tracker::parameter_lines(tracker::LOAD_PARAMETERS(file, kNow));
    EXPECT_EQ(out[c.line - 1], c.loaded);
    // No line disturbs another.
    for (size_t i = 0; i < out.size(); ++i)
      if (i != c.line - 1) {
        EXPECT_EQ(out[i], base[i]) << "line " << i + 1;
      }
  }
}

TEST_F(ParamFileTest, DerivedValues) {
  // The printer number is the digit of the port less one, and 0 when there is no digit. Only 'L'
  // gives 60 lines a page; the unknown 'x' gives 54 just as 'S' does.
  const struct {
    const char* port;
    char page_length;
    int printer_number, print_lines;
  } cases[] = {{"LPT1", 'L', 0, 60}, {"LPT2", 'S', 1, 54}, {"LPT3", 'x', 2, 54}, {"LPT", 'L', 0, 60}, {"", 'L', 0, 60}};
  for (const auto& c : cases) {
    Lines file = kDefaultFile;
    file[3] = c.port;
    file[27] = std::string(1, c.page_length);
    const PARAM_RECORD p = tracker::LOAD_PARAMETERS(file, kNow);
    EXPECT_EQ(p.printer_number, c.printer_number) << c.port;
    EXPECT_EQ(p.print_lines, c.print_lines) << c.page_length;
  }
  Lines file = kDefaultFile;
  file[14] = "I";
  file[7] = "**/07/04";
  file[36] = "";
  // Only the first 16 of these 21 characters count, which gives the headings "FIRST HA" and "LF
  // AND S".
  file[37] = "FIRST HALF AND SECOND";
  const PARAM_RECORD p = tracker::LOAD_PARAMETERS(file, kNow);
  EXPECT_EQ(p.today.date_text, "26/12/22");
  EXPECT_EQ(p.today.date_key, "261222");
  // Year 84 is a leap year, so 4 July is day 182 + 4 = 186.
  EXPECT_EQ(p.date_settings.user_holiday_year_days[0], "84186");
  EXPECT_EQ(p.date_settings.user_holiday_keys[0], 84186);
  // A holiday without a date derives to five blanks and key 0.
  EXPECT_EQ(p.date_settings.user_holiday_year_days[1], "     ");
  EXPECT_EQ(p.date_settings.user_holiday_keys[1], 0);
  EXPECT_EQ(p.date_headings[0], (tracker::DateHeading{"        ", "        "}));
  EXPECT_EQ(p.date_headings[1], (tracker::DateHeading{"FIRST HA", "LF AND S"}));
  EXPECT_EQ(p.date_headings[3], (tracker::DateHeading{" ACTUAL ", "  END   "}));
}

TEST_F(ParamFileTest, HolidayDatesFollowAChangeOfDateFormat) {
  PARAM_RECORD p = tracker::LOAD_PARAMETERS(Lines{}, kNow);
  auto& d = p.date_settings;
  d.user_holidays[0] = "07/04/**";
  d.user_holidays[1] = "12/31/99";
  d.user_holidays[3] = "";  // an empty line in a hand-edited file
  // Only flags 11 and 12 are switched on, so the holiday lookups below depend on these two.
  tracker::set_holiday_flag(p, 11, true);
  tracker::set_holiday_flag(p, 12, true);
  // Each step starts from the texts the step before left, and the third returns to the first
  // format, so a loss in any conversion shows at the end.
  const struct {
    char from, to;
    const char* first;
    const char* second;
  } steps[] = {
      {'A', 'I', "**/07/04", "99/12/31"}, {'I', 'E', "04/07/**", "31/12/99"}, {'E', 'A', "07/04/**", "12/31/99"}};
  for (const auto& s : steps) {
    // The new format goes into the record first; the conversion is handed only the old one and
    // finds the new one there.
    d.date_format = s.to;
    tracker::CONVERT_HOLIDAY_FORMATS(p, s.from);
    EXPECT_EQ(d.user_holidays[0], s.first);
    EXPECT_EQ(d.user_holidays[1], s.second);
    EXPECT_EQ(d.user_holidays[2], "  /  /  ");
    EXPECT_EQ(d.user_holidays[3], "");
    // The keys hold year and day of the year, so they must not change with the format: 84186 for 4
    // July of an open year, 99365 for 31 December 99.
    EXPECT_EQ(d.user_holiday_keys[0], 84186);
    EXPECT_EQ(d.user_holiday_keys[1], 99365);
    // Saved and read again, as after the change, the holidays still fall on their days.
    ASSERT_EQ(tracker::SAVE_PARAMETERS(p, fs), 0);
    const PARAM_RECORD again = tracker::LOAD_PARAMETERS(fs, kNow);
    EXPECT_TRUE(dates::HOLIDAY_ON_DATE(7, 4, 1, 4, again.date_settings)) << s.to;
    EXPECT_TRUE(dates::HOLIDAY_ON_DAY(99, 365, 6, again.date_settings)) << s.to;
    // A holiday with a year of its own counts in that year only: day 365 of 99 is one, day 365 of
    // 98 is not.
    EXPECT_FALSE(dates::HOLIDAY_ON_DAY(98, 365, 5, again.date_settings)) << s.to;
  }
}

TEST_F(ParamFileTest, ChoosingAHolidayUpgradesTheEarlierFlagLayout) {
  PARAM_RECORD p = tracker::LOAD_PARAMETERS(Lines{}, kNow);  // 18 flags, as without a file
  // Flag numbers count from 1. The old layout has no flag 25, so the record must be brought to 26
  // flags before this one is set.
  tracker::set_holiday_flag(p, 25, true);
  tracker::set_holiday_flag(p, 7, true);
  EXPECT_EQ(p.date_settings.holiday_flags, "NNNNNNY" + std::string(17, 'N') + "YN");
  p.date_settings.holiday_flags = "YYYYYYABYYYYYYYYYY";
  // The seventh and eighth flags, A and B, are dropped and ten N added, which leaves 16 + 10 = 26;
  // then flag 1 is cleared.
  tracker::set_holiday_flag(p, 1, false);
  EXPECT_EQ(p.date_settings.holiday_flags, "NYYYYYYYYYYYYYYY" + std::string(10, 'N'));
}

TEST_F(ParamFileTest, AFailedSaveIsReportedAndLeavesTheOldFile) {
  const PARAM_RECORD p = tracker::LOAD_PARAMETERS(Lines{}, kNow);
  // MILEPOST.PRM is a directory.
  std::filesystem::create_directory(dir.path() / "MILEPOST.PRM");
  // A directory cannot be replaced by a file, so the save has to report the error.
  EXPECT_EQ(tracker::SAVE_PARAMETERS(p, fs), platform::dos_error::kAccessDenied);
  std::filesystem::remove(dir.path() / "MILEPOST.PRM");

  // The current directory is gone.
  dir.write("MILEPOST.PRM", crlf(kFullFile));
  platform::Settings gone = settings;
  gone.current_directory = dir.path() / "NOWHERE";
  const platform::DosFs lost{gone};
  EXPECT_NE(tracker::SAVE_PARAMETERS(p, lost), 0);

  EXPECT_EQ(dir.read("MILEPOST.PRM"), crlf(kFullFile));
  // A failed save must also remove any temporary file it made; the parameter file is the only
  // entry allowed to remain.
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename(), "MILEPOST.PRM") << "left behind";
}

// Defaults are for a missing or malformed file; one that is there but cannot
// be read is left alone.
TEST_F(ParamFileTest, AFileThatCannotBeReadIsNeverReplacedByDefaults) {
  // In both cases something called MILEPOST.PRM exists but gives no lines, which must not be taken
  // for a missing file.
  const struct {
    const char* what;
    std::function<void()> make;
    int error;
  } cases[] = {
      {"a read error", [&] { fs.set_faults({.read_fails_after = 0}); }, platform::dos_error::kReadFault},
      {"a FIFO", [&] {
         std::filesystem::remove(dir.path() / "MILEPOST.PRM");
         ASSERT_EQ(::mkfifo((dir.path() / "MILEPOST.PRM").c_str(), 0600), 0);
       }, platform::dos_error::kAccessDenied},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("MILEPOST.PRM", crlf(kFullFile));
    c.make();
    const PARAM_RECORD p = tracker::LOAD_PARAMETERS(fs, kNow);
    // The fault is lifted before the save, so a refusal now can only come from the error the
    // record remembers in unreadable, not from a disk that still fails.
    fs.set_faults({});
    EXPECT_EQ(p.current_project, "DEMO.PJT");  // the defaults, for this run only
    EXPECT_EQ(p.unreadable, c.error);
    EXPECT_EQ(tracker::SAVE_PARAMETERS(p, fs), c.error);
    // In the FIFO case there is no regular file whose content could be compared.
    if (std::filesystem::is_regular_file(dir.path() / "MILEPOST.PRM")) {
      EXPECT_EQ(dir.read("MILEPOST.PRM"), crlf(kFullFile));
    }
  }
  std::filesystem::remove(dir.path() / "MILEPOST.PRM");
  EXPECT_EQ(tracker::LOAD_PARAMETERS(fs, kNow).unreadable, 0);  // missing: defaults, saved
}

// What a report, a chart or a dBase file killed at its rename leaves is gone at the next start.
TEST_F(ParamFileTest, TheStartSweepsLeftoversWhoseWriterIsGone) {
  platform::OwnerProof killed = platform::this_process_proof();
  // The child ends at once and is waited for, so its PID belongs to no process any more; without
  // the wait it would remain as a zombie and still count as existing. It uses _exit so that the
  // test program's exit handlers do not run twice.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  killed.pid = child;
  const std::string names[] = {platform::temporary_name("REPORT.TXT", killed, 1),
                               platform::temporary_name("TEAM.DBF", killed, 2)};
  // This name carries the proof of the running test itself, so the sweep must leave it alone.
  const std::string live = platform::temporary_name("MINE.TXT", platform::this_process_proof(), 3);
  for (const auto& n : names) dir.write(n, "whole output");
  dir.write(live, "being written");
  // Called only for the sweep it does; the loaded record is not needed.
  tracker::LOAD_PARAMETERS(fs, kNow);
  for (const auto& n : names) EXPECT_FALSE(std::filesystem::exists(dir.path() / n)) << n;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / live));
}

TEST_F(ParamFileTest, ReportGeneratorReadsItsFiveLines) {
  // Builds a file from the first n lines of the full one and then replaces single lines, numbered
  // from 1. A replaced line must lie within those n, as nothing here extends the file.
  auto with = [](size_t n, std::initializer_list<std::pair<size_t, std::string>> changes) {
    Lines file(kFullFile.begin(), kFullFile.begin() + static_cast<long>(n));
    for (const auto& [line, text] : changes) file[line - 1] = text;
    return tracker::read_report_generator_params(file);
  };
  using R = tracker::ReportGeneratorParams;
  // Fewer than four lines, or no file, give the default value, in which stop is set.
  const R stop{};
  EXPECT_EQ(with(0, {}), stop);
  EXPECT_EQ(with(3, {}), stop);
  EXPECT_EQ(with(4, {}), (R{false, "B:\\PLANS\\OFFICE", "ACME CORPORATION - PLANNING", "LPT3", 'A', 66}));
  EXPECT_EQ(with(27, {}), (R{false, "B:\\PLANS\\OFFICE", "ACME CORPORATION - PLANNING", "LPT3", 'E', 66}));
  EXPECT_EQ(with(45, {}), (R{false, "B:\\PLANS\\OFFICE", "ACME CORPORATION - PLANNING", "LPT3", 'E', 60}));
  EXPECT_EQ(with(28, {{1, "DEMO.PJT"}, {3, std::string(70, 'H')}, {4, "LPT2:"}, {15, ""}, {28, "  S  "}}),
            (R{false, "DEMO", std::string(60, 'H'), "LPT2", 'A', 60}));
  EXPECT_EQ(with(28, {{1, "DEMO"}, {28, "L"}}).project_name, "DEMO");
  EXPECT_EQ(with(28, {{1, std::string(40, 'P')}, {28, "s"}}),
            (R{false, std::string(28, 'P'), "ACME CORPORATION - PLANNING", "LPT3", 'E', 66}));

  EXPECT_TRUE(tracker::read_report_generator_params(fs).stop);  // no file
  dir.write("MILEPOST.PRM", crlf(kFullFile));
  // Reading through the file system must give the same result as passing the lines directly.
  EXPECT_EQ(tracker::read_report_generator_params(fs), with(45, {}));
}

}  // namespace
