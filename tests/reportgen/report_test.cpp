/*
 * Checks the report generator below the screens: how a task becomes a text or CSV line, which
 * tasks the criteria let through, how headers and pages are laid out, and how an aborted run ends.
 * The fixture's project lines go through report_bytes or run_report, and the bytes are split back
 * into lines and compared; the column, header and selection functions are also called directly.
 * The last two tests hand the CSV to Python, so that an independent reader judges the quoting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "reportgen/report.h"
#include "tests/harness/headless_host.h"
#include "tests/reportgen/fixture.h"
#include "tracker/data/projtext.h"

namespace {

using namespace reportgen;
using reportgen_test::all_seven;
using reportgen_test::project_lines;
using reportgen_test::setup;

// The report's task lines (text or CSV) without headers and form feeds.
std::vector<std::string> task_lines(const ReportSetup& s, const std::vector<std::string>& lines = project_lines()) {
  std::vector<std::string> out;
  for (const std::string& l : tracker::split_project_lines(report_bytes(s, lines))) {
    // CSV output has no headers, so its lines pass untouched; a text report is filtered by what
    // its header lines contain. The length test drops the blank header line and the form feeds,
    // but also task lines of 20 characters or fewer, so a text definition used here must be wider.
    if (s.destination == Destination::kSpreadsheet) out.push_back(l);
    else if (l.size() > 20 && l.find("Page") == std::string::npos && l.find("----") == std::string::npos &&
             l.find("RESP") == std::string::npos && l.find("INTS") == std::string::npos && l.rfind("DEMO", 0) != 0)
      out.push_back(l);
  }
  return out;
}

TEST(ReportLines, AllSevenFieldsAsTextAndCsv) {
  // Text columns are a margin of one blank, widths of 4, 4, 25 and four times 8, and two blanks
  // after each of the seven fields: 1 + 65 + 14 = 80.
  const std::vector<std::string> text = task_lines(setup(all_seven()));
  ASSERT_EQ(text.size(), 5u);
  EXPECT_EQ(text[0], "  JS     A   Order boxes                12/01/99  12/15/99  12/02/99            ");
  EXPECT_EQ(text[1], "  AB     B   Pack, label, move          01/10/00  01/20/00  01/11/00  01/21/00  ");
  for (const std::string& l : text) EXPECT_EQ(l.size(), 80u) << l;

  const std::vector<std::string> csv = task_lines(setup(all_seven(), Destination::kSpreadsheet));
  ASSERT_EQ(csv.size(), 5u);
  // Fields at full width; quoted only where a comma or a quote would break the row.
  EXPECT_EQ(csv[0], "JS ,A,Order boxes              ,12/01/99,12/15/99,12/02/99,        ");
  EXPECT_EQ(csv[0].size(), 3u + 1 + 25 + 4 * 8 + 6);
  EXPECT_EQ(csv[1], "AB ,B,\"Pack, label, move        \",01/10/00,01/20/00,01/11/00,01/21/00");
  // The description holds quotes, so the field is wrapped in quotes and the inner ones are
  // doubled, with the padding kept inside. Blank dates stay eight blanks wide.
  EXPECT_EQ(csv[2], "JS ,A,\"\"\"Quoted\"\" task            \",        ,02/01/00,        ,        ");
}

// Positions are indexed by field in screen order, and their values set the print order. Unlike the
// seven-field report, these lines start with three blanks: the actual end alone gives 3 + 8 + 2 =
// 13 characters, blank because task 1 has no actual end. The CSV line has neither margin nor gaps.
TEST(ReportLines, SubsetOrderAndMargin) {
  struct Case {
    std::array<const char*, 7> positions;
    const char* text;  // task 1
    const char* csv;
    const char* heading4;
  };
  const Case cases[] = {
      // description 2, responsibility 1, priority 3: responsibility, description, priority
      {{"1", "3", "2", "", "", "", ""}, "    JS   Order boxes                  A   ", "JS ,Order boxes              ,A",
       "   RESP            ITEM             PRTY  "},
      // equal positions keep the screen's order
      {{"", "", "1", "1", "", "", ""}, "   Order boxes                12/01/99  ", "Order boxes              ,12/01/99",
       "             ITEM             SCHEDULE  "},
      {{"", "", "", "", "", "", "1"}, "             ", "        ", "    ACTUAL   "},
      // nothing chosen: lines of the margin alone
      {{"", "", "", "", "", "", ""}, "   ", "", "   "},
  };
  for (const Case& c : cases) {
    REPORT_DEFINITION d;
    for (int i = 0; i < 7; ++i) d.positions[static_cast<std::size_t>(i)] = c.positions[static_cast<std::size_t>(i)];
    SCOPED_TRACE(c.text);
    const ReportColumns cols = REPORT_COLUMNS(d);
    tracker::TASK_RECORD t = tracker::record_from_line(project_lines()[0]);
    EXPECT_EQ(task_text_line(cols, t, 'A'), c.text);
    EXPECT_EQ(task_csv_line(cols, t, 'A'), c.csv);
    EXPECT_EQ(page_header_lines(setup(d), cols, 1)[3], c.heading4);
  }
}

TEST(ReportLines, DatesInTheUsersFormat) {
  const char* expected[] = {"  JS     A   Order boxes                12/01/99  12/15/99  12/02/99            ",
                            "  JS     A   Order boxes                01/12/99  15/12/99  02/12/99            ",
                            "  JS     A   Order boxes                99/12/01  99/12/15  99/12/02            "};
  // The formats run in the order of expected. The increment inside EXPECT_EQ works because the
  // macro evaluates its arguments once.
  int i = 0;
  for (char f : {'A', 'E', 'I'}) EXPECT_EQ(task_lines(setup(all_seven(), Destination::kDisk, f))[0], expected[i++]);
}

// Items of the selected tasks, the definition's criteria typed in format f.
std::string selected(std::array<const char*, 6> criteria, char f = 'A') {
  REPORT_DEFINITION d = all_seven();
  for (int i = 0; i < 6; ++i) d.criteria[static_cast<std::size_t>(i)] = criteria[static_cast<std::size_t>(i)];
  // Eight characters mark a date here; initials and priority are shorter and skip the check. It
  // comes before selection_keys, which reads the dates in the same format.
  for (std::string& c : d.criteria)
    if (c.size() == 8) {
      EXPECT_TRUE(check_criterion_date(c, f)) << c;
    }
  const SelectionKeys k = selection_keys(d, f);
  std::string items;
  for (const std::string& l : project_lines()) {
    const tracker::TASK_RECORD t = tracker::record_from_line(l);
    // Collects the last digit of the item, so "13" means tasks 1 and 3.
    if (is_selected(k, t)) items += t.item[3];
  }
  return items;
}

TEST(ReportSelection, CriteriaTable) {
  struct Case {
    std::array<const char*, 6> criteria;
    char format;
    const char* items;
  };
  // Criteria are initials, priority, start from and to, end from and to. Bounds are inclusive:
  // with 12/01/99 to 01/31/00, task 1 starts on the lower bound and stays, while 06/15/95 and
  // 03/01/26 fall outside. From 01/01/95 on, the year 26 counts as 2026 and passes. In the row for
  // ends in 2000, 01/20/00 and 02/01/00 pass.
  const Case cases[] = {
      {{"", "", "", "", "", ""}, 'A', "12345"},
      {{"JS", "", "", "", "", ""}, 'A', "13"},  // "JS" is "JS " exactly, not "JSX"
      {{"XYZ", "", "", "", "", ""}, 'A', "4"},
      {{"", "A", "", "", "", ""}, 'A', "135"},
      {{"JS", "A", "", "", "", ""}, 'A', "13"},
      // across the century: December 1999 and January 2000
      {{"", "", "12/01/99", "01/31/00", "", ""}, 'A', "12"},
      {{"", "", "01/12/99", "31/01/00", "", ""}, 'E', "12"},
      {{"", "", "99/12/01", "00/01/31", "", ""}, 'I', "12"},
      // a lower bound in the 1990s keeps the 2000s; a blank start fails it
      {{"", "", "01/01/95", "", "", ""}, 'A', "1245"},
      // an upper bound alone lets a blank start through
      {{"", "", "", "01/01/00", "", ""}, 'A', "134"},
      {{"", "", "", "", "01/01/00", "12/31/00"}, 'A', "23"},
      {{"", "", "", "", "", "12/31/99"}, 'A', "14"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.criteria[2] << " " << c.criteria[3] << " " << c.format);
    EXPECT_EQ(selected(c.criteria, c.format), c.items);
  }
}

TEST(ReportPages, HeadingPlaces) {
  struct Case {
    int heading_length, page_column, line_length;
  };
  // The heading starts at 41 - H div 2; "Page" follows 70 - (H div 2 + 40) blanks when that is not negative.
  const Case cases[] = {{0, 71, 78}, {7, 72, 79}, {8, 71, 78}, {59, 72, 79}, {60, 71, 78}};
  // Integer division sets odd and even lengths one column apart. Length 7 starts at 41 - 3 = 38
  // and ends before 45; 70 - 43 = 27 blanks then put "Page" at 72. Length 8 starts at 37, also
  // ends before 45, and 26 blanks give 71. At 60 no blanks are left.
  for (const Case& c : cases) {
    ReportSetup s = setup(all_seven());
    s.heading = std::string(static_cast<std::size_t>(c.heading_length), 'H');
    const std::string line = page_header_lines(s, REPORT_COLUMNS(s.definition), 1)[0];
    SCOPED_TRACE(line);
    EXPECT_EQ(line.substr(0, 8), "12/23/26");
    if (c.heading_length > 0) {
      EXPECT_EQ(static_cast<int>(line.find('H')), 41 - c.heading_length / 2);
    }
    EXPECT_EQ(static_cast<int>(line.find("Page")), c.page_column);
    EXPECT_EQ(line.substr(line.size() - 7), "Page  1");
    EXPECT_EQ(static_cast<int>(line.size()), c.line_length);
  }
}

TEST(ReportPages, HeaderLines) {
  // Page 12 fills both places of the page number, where page 1 has a blank. PagingTable takes
  // these six lines off each page.
  ReportSetup s = setup(all_seven());
  s.definition.title = "December";
  const std::vector<std::string> h = page_header_lines(s, REPORT_COLUMNS(s.definition), 12);
  EXPECT_EQ(h[0], "12/23/26                            ACME WORKS                         Page 12");
  EXPECT_EQ(h[1], "DEMO                                December");
  EXPECT_EQ(h[2], " ");
  EXPECT_EQ(h[3], " RESP  PRTY            ITEM             SCHEDULE  SCHEDULE   ACTUAL    ACTUAL   ");
  EXPECT_EQ(h[4], " INTS  CODE         DESCRIPTION          START      END       START      END    ");
  EXPECT_EQ(h[5], " ----  ----  -------------------------  --------  --------  --------  --------  ");
}

// A page takes page_length - 10 tasks, 56 at length 66, and the break comes as soon as it is full,
// before it is known whether another task follows. So 56 tasks give a second page with headers
// alone, 57 put one task on it, and no tasks still give one page of headers.
TEST(ReportPages, PagingTable) {
  struct Case {
    int tasks, page_length, pages;
    bool last_page_empty;
  };
  const Case cases[] = {{56, 66, 2, true},  {57, 66, 2, false}, {51, 66, 1, false}, {55, 66, 1, false},
                        {56, 60, 2, false}, {57, 60, 2, false}, {51, 60, 2, false}, {50, 60, 2, true},
                        {0, 66, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tasks << " tasks, length " << c.page_length);
    std::vector<std::string> lines;
    for (int i = 0; i < c.tasks; ++i) lines.push_back(project_lines()[0]);
    ReportSetup s = setup(all_seven());
    s.page_length = c.page_length;
    const std::string bytes = report_bytes(s, lines);
    // Pages end with a form feed and a line end, the report too.
    std::vector<std::string> pages;
    // Steps over the three bytes of each page end. Text after the last one would not be collected,
    // so the check that the report finishes with a page end is needed too.
    for (std::size_t at = 0, ff; (ff = bytes.find("\f\r\n", at)) != std::string::npos; at = ff + 3)
      pages.push_back(bytes.substr(at, ff - at));
    ASSERT_EQ(static_cast<int>(pages.size()), c.pages);
    EXPECT_EQ(bytes.substr(bytes.size() - 3), "\f\r\n");
    int printed = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      const auto page_lines = tracker::split_project_lines(pages[p]);
      ASSERT_GE(page_lines.size(), 6u);
      EXPECT_EQ(page_lines[0].substr(page_lines[0].size() - 7), "Page " + std::string(p < 9 ? " " : "") + std::to_string(p + 1));
      EXPECT_LE(static_cast<int>(page_lines.size()) - 6, c.page_length - 10);
      printed += static_cast<int>(page_lines.size()) - 6;
    }
    EXPECT_EQ(printed, c.tasks);
    EXPECT_EQ(tracker::split_project_lines(pages.back()).size() == 6u, c.last_page_empty);
  }
}

TEST(ReportRun, SpreadsheetHasNoHeadingsNorFormFeeds) {
  const std::string bytes = report_bytes(setup(all_seven(), Destination::kSpreadsheet), project_lines());
  EXPECT_EQ(bytes.find('\f'), std::string::npos);
  EXPECT_EQ(bytes.rfind("JS ,A,Order boxes", 0), 0u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  // More tasks than a printed page holds: still one line per task, nothing between.
  const struct {
    int tasks, page_length;
  } cases[] = {{57, 66}, {51, 60}, {200, 66}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tasks << " tasks, length " << c.page_length);
    ReportSetup s = setup(all_seven(), Destination::kSpreadsheet);
    s.page_length = c.page_length;
    const std::vector<std::string> lines(static_cast<std::size_t>(c.tasks), project_lines()[0]);
    const std::string many = report_bytes(s, lines);
    EXPECT_EQ(many.find('\f'), std::string::npos);
    const std::vector<std::string> rows = tracker::split_project_lines(many);
    EXPECT_EQ(static_cast<int>(rows.size()), c.tasks);
    // Equal tasks give equal rows, so if the first row occurs once per task, no heading or blank
    // row stands between them.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), rows.front()), c.tasks);
  }
}

TEST(ReportRun, TrackerRulesForLines) {
  // Lines the tracker skips or does not count are not tasks here either; an
  // actual end with a NUL is repaired as the tracker loads it.
  std::vector<std::string> lines = {"EXPORTED BY SOMEONE", std::string(65, '\0'), project_lines()[0]};
  std::string damaged = reportgen_test::line_of({"   9", "Damaged", "A", "JS", "", "", "01/02/00", "01/03/00"});
  damaged[57 + 5] = '\0';
  lines.push_back(damaged);
  const std::vector<std::string> csv = task_lines(setup(all_seven(), Destination::kSpreadsheet), lines);
  // Four lines go in and two rows come out. The 65 NULs are dropped although they have the full
  // length of a task line.
  ASSERT_EQ(csv.size(), 2u);
  EXPECT_EQ(csv[1].substr(csv[1].size() - 8), "01/03/00");
}

TEST(ReportRun, AbortBeforeTheFirstHeaderWritesNothing) {
  StringSink sink;
  const ReportResult r = run_report(setup(all_seven()), project_lines(), sink, [] { return true; });
  EXPECT_EQ(r.end, ReportEnd::kAborted);
  EXPECT_FALSE(sink.opened);
  EXPECT_TRUE(sink.bytes.empty());
}

TEST(ReportRun, AbortLaterKeepsWhatWasWrittenAndEnds) {
  std::vector<std::string> lines(100, project_lines()[0]);
  StringSink sink;
  int asked = 0;
  // The first question, before the header, gets a no and the second a yes. That one comes after
  // kAbortPollLines tasks, so the list has to be at least that long. The page in progress is still
  // closed.
  const ReportResult r = run_report(setup(all_seven()), lines, sink, [&] { return ++asked == 2; });
  EXPECT_EQ(r.end, ReportEnd::kAborted);
  EXPECT_EQ(r.tasks, kAbortPollLines);
  EXPECT_EQ(sink.bytes.substr(sink.bytes.size() - 3), "\f\r\n");
}

// Python's csv module reads our file back into the tasks' fields.
TEST(ReportCsvJudge, PythonCsvReadsTheFields) {
  harness::TempDir dir;
  dir.write("OUT.CSV", report_bytes(setup(all_seven(), Destination::kSpreadsheet), project_lines()));
  const std::string script = (dir.path() / "judge.py").string();
  // The stream is a temporary, so the script is flushed and closed when the statement ends, before
  // Python opens it.
  std::ofstream(script) << "import csv, sys\n"
                           "with open(sys.argv[1], encoding='cp437', newline='') as f:\n"
                           "    for row in csv.reader(f):\n"
                           "        print(len(row), '|'.join(row))\n";
  const std::string cmd = "python3 " + script + " " + (dir.path() / "OUT.CSV").string();
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  ASSERT_EQ(pclose(p), 0) << out;
  // The reader takes off the quoting but not the padding, so the expected fields are filled to
  // their widths and task 3 has single quotes again.
  std::string expected;
  for (const reportgen_test::Task& t : reportgen_test::tasks()) {
    auto fit = [](std::string s, std::size_t n) {
      s.resize(n, ' ');
      return s;
    };
    expected += "7 " + fit(t.responsibility, 3) + "|" + t.priority + "|" + fit(t.description, 25) + "|" +
                fit(t.start, 8) + "|" + fit(t.end, 8) + "|" + fit(t.actual_start, 8) + "|" + fit(t.actual_end, 8) +
                "\n";
  }
  EXPECT_EQ(out, expected);
}

// The README's pandas recipe, as it stands there, reads every file exactly:
// initials that pandas would take for missing values, and the empty file of
// a report that selected nothing.
TEST(ReportCsvJudge, TheReadmePandasRecipeReadsEveryFile) {
  std::ifstream readme(README_FILE);
  std::string recipe, line;
  bool in = false;
  // The recipe runs from the import line to the first line without four leading blanks, so an
  // empty line inside it would cut it short.
  while (std::getline(readme, line)) {
    if (line == "    import pandas") in = true;
    if (in && line.rfind("    ", 0) != 0) break;
    if (in) recipe += line.substr(4) + "\n";
  }
  ASSERT_FALSE(recipe.empty()) << "no pandas recipe in the README";
  harness::TempDir dir;
  const std::string script = (dir.path() / "recipe.py").string();
  // The recipe must leave its rows in a variable named tasks. Python's join takes strings alone,
  // so a field that pandas turned into a missing value makes the script fail.
  std::ofstream(script) << recipe << "print(len(tasks))\n"
                                     "for row in tasks.itertuples(index=False):\n"
                                     "    print('|'.join(row))\n";
  auto run_recipe = [&] {
    // Runs where TASKS.CSV lies, so the recipe can name the file without a path. Error output is
    // merged in for the failure message.
    const std::string cmd = "cd " + dir.path().string() + " && /usr/bin/python3 " + script + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[512];
    while (p && std::fgets(buf, sizeof buf, p)) out += buf;
    EXPECT_EQ(p ? pclose(p) : -1, 0) << "python3-pandas must be installed: " << out;
    return out;
  };
  std::vector<std::string> lines = project_lines();
  // nan, N/A, #NA and NA are texts that pandas reads as missing by default.
  lines.push_back(reportgen_test::line_of({"   6", "nan", "A", "N/A", "", "", "", ""}));
  lines.push_back(reportgen_test::line_of({"   7", "#NA", "B", "NA", "", "", "", ""}));
  REPORT_DEFINITION two;
  two.positions[0] = "1";  // responsibility
  two.positions[2] = "2";  // description
  dir.write("TASKS.CSV", report_bytes(setup(two, Destination::kSpreadsheet), lines));
  const std::string out = run_recipe();
  EXPECT_NE(out.find("N/A|nan                      \n"), std::string::npos) << out;
  EXPECT_NE(out.find("NA |#NA                      \n"), std::string::npos) << out;
  // Five fixture tasks and the two added ones; 6 would mean that the first row was taken for
  // column names.
  EXPECT_EQ(out.substr(0, 2), "7\n");
  // The same recipe now has to read a file of zero bytes as no rows.
  dir.write("TASKS.CSV", "");
  EXPECT_EQ(run_recipe(), "0\n");
}

}  // namespace
