#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/cp437.h"
#include "tests/tracker/gantt_fixture.h"
#include "tests/tracker/gantt_output_fixture.h"
#include "tracker/gantt/output.h"

namespace {

using tracker::ChartPrint;
using tracker::Destination;

struct PrintedChart : ::testing::Test {
  tracker::TASK_TABLE table;
  tracker::CHART_TABLE chart;

  void load(const std::vector<std::string>& lines) {
    gantt_test::fill_table(table, lines);
    chart.allocate_blocks();
    tracker::PREPARE_CHART_TABLE(table, chart, dates::serial_of_date("03/15/89", 'A'));
  }
  void load_nine() {
    table.allocate_blocks();
    table.CURRENT_TASKS = 0;
    gantt_test::add_tasks(table, gantt_test::nine_tasks());
    chart.allocate_blocks();
    tracker::PREPARE_CHART_TABLE(table, chart, dates::serial_of_date("03/15/89", 'A'));
  }
  static ChartPrint monthly(int periods = 2) {
    ChartPrint c;
    c.destination = Destination::Disk;
    c.start_month = 3;
    c.start_year = 89;
    c.periods = periods;
    c.responsibility = "   ";
    c.today = "03/15/89";
    return c;
  }
  std::string text(const ChartPrint& c) { return tracker::chart_text(c, chart, table); }
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(text.substr(from, at - from));
  return lines;
}

// CP437 bytes as UTF-8 and CR LF as LF, so that a golden reads in an editor.
std::string readable(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    if (b >= 0x80)
      platform::append_utf8(out, platform::cp437_to_unicode(b));
    else
      out += static_cast<char>(b);
  }
  return out;
}

void expect_golden(const std::string& name, const std::string& bytes) {
  const std::string path = std::string(GOLDEN_DIR) + "/" + name;
  const std::string got = readable(bytes);
  if (std::getenv("UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << got;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "missing golden " << path;
  std::stringstream want;
  want << in.rdbuf();
  EXPECT_EQ(got, want.str()) << "golden " << name << "; got:\n" << got;
}

// ----- widths, maxima, codes -----

TEST(GanttWidths, MaximumAndDescriptionWidthFollowPrinterCodesTypeAndMonth) {
  struct Case {
    Destination d;
    char width;
    bool codes;
    bool annual;
    int month;
    int maximum;
    // At the maximum: periods written, compressed, description width.
    int total;
    bool compressed;
    int desc;
  };
  const Case cases[] = {
      {Destination::Printer, 'S', false, false, 3, 2, 2, false, 13},
      {Destination::Printer, 'S', true, false, 3, 3, 3, true, 25},
      {Destination::Printer, 'L', false, false, 3, 3, 3, false, 25},
      {Destination::Printer, 'L', true, false, 3, 6, 6, true, 25},
      {Destination::Printer, 'S', false, true, 1, 1, 1, false, 21},
      {Destination::Printer, 'S', true, true, 1, 2, 2, true, 21},
      {Destination::Printer, 'L', false, true, 1, 2, 2, false, 21},
      {Destination::Printer, 'L', true, true, 1, 3, 3, true, 21},
      // The extra period of a chart from March counts against the maximum.
      {Destination::Printer, 'S', true, true, 3, 1, 2, true, 21},
      {Destination::Printer, 'L', true, true, 3, 2, 3, true, 21},
      {Destination::Printer, 'S', false, true, 3, 0, 1, false, 21},
      {Destination::Disk, 'S', true, false, 3, 12, 12, false, 25},
      {Destination::Disk, 'L', false, true, 1, 12, 12, false, 25},
      {Destination::Disk, 'S', false, true, 2, 11, 12, false, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << " codes " << c.codes << " annual " << c.annual
                                    << " month " << c.month << " destination " << static_cast<int>(c.d));
    const int most = tracker::max_periods(c.d, c.width, c.codes, c.annual, c.month);
    EXPECT_EQ(most, c.maximum);
    if (most == 0) continue;
    const int total = tracker::total_periods(c.annual, c.month, most);
    EXPECT_EQ(total, c.total);
    const bool compressed = tracker::compressed(c.d, c.width, c.codes, c.annual, total);
    EXPECT_EQ(compressed, c.compressed);
    const int desc = tracker::description_width(c.d, c.width, c.annual, total, compressed);
    EXPECT_EQ(desc, c.desc);
    // The line fits the printer: 80 or 132 columns, about 136 or 233 compressed.
    const int line = desc + 2 + total * (c.annual ? 54 : 32);
    if (c.d == Destination::Printer) {
      EXPECT_LE(line, c.width == 'L' ? (compressed ? 233 : 132) : (compressed ? 136 : 80));
    }
  }
  // Within the normal width the codes are never sent, though the printer has them.
  EXPECT_FALSE(tracker::compressed(Destination::Printer, 'S', true, false, 2));
  EXPECT_EQ(tracker::description_width(Destination::Printer, 'S', false, 2, false), 13);
  EXPECT_EQ(tracker::description_width(Destination::Printer, 'S', false, 1, false), 25);
}

TEST(GanttWidths, PrinterCodesParseAsSixBytesOrNothing) {
  EXPECT_EQ(tracker::parse_printer_codes("027 015 000 000 000 000"), (tracker::PrinterCodes{27, 15, 0, 0, 0, 0}));
  EXPECT_EQ(tracker::parse_printer_codes("27 15 0 0 0 255"), (tracker::PrinterCodes{27, 15, 0, 0, 0, 255}));
  for (const char* bad : {"", "027 015", "027 015 000 000 000 000 001", "256 000 000 000 000 000",
                          "02A 000 000 000 000 000", "0270 00 000 000 000 000"})
    EXPECT_FALSE(tracker::parse_printer_codes(bad).has_value()) << bad;
  tracker::PARAM_RECORD p;
  EXPECT_FALSE(tracker::has_compress_codes(p));
  p.compress_codes = "015 000 000 000 000 000";
  EXPECT_TRUE(tracker::has_compress_codes(p));
  p.compress_codes = "015 000";
  EXPECT_FALSE(tracker::has_compress_codes(p));
}

// ----- the chart's text -----

TEST_F(PrintedChart, GoldenPlainMonthlyOnANarrowPrinterWithGridsAndWeekends) {
  load_nine();
  ChartPrint c = monthly();
  c.destination = Destination::Printer;
  c.desc_width = 13;
  c.vertical_grid = c.horizontal_grid = c.show_weekends = true;
  const std::string t = text(c);
  for (const std::string& l : lines_of(t)) EXPECT_LE(l.size(), 80u) << l;
  expect_golden("gantt_monthly_plain.txt", t);
}

TEST_F(PrintedChart, GoldenExtendedMonthlyOnDisk) {
  load_nine();
  ChartPrint c = monthly();
  c.extended = true;
  expect_golden("gantt_monthly_extended.txt", text(c));
}

TEST_F(PrintedChart, GoldenPlainAnnualOnDisk) {
  load_nine();
  ChartPrint c = monthly(1);
  c.annual = true;
  c.start_month = 1;
  expect_golden("gantt_annual_plain.txt", text(c));
}

// The chart columns of each task row (between the description and the right border).
std::vector<std::string> bars(const std::string& text, int desc_width) {
  std::vector<std::string> rows;
  const auto lines = lines_of(text);
  for (std::size_t i = 6; i < lines.size() && lines[i][1] != '-'; ++i)
    rows.push_back(lines[i].substr(static_cast<std::size_t>(desc_width + 2), lines[i].size() - desc_width - 3));
  return rows;
}

TEST_F(PrintedChart, RowsFollowTheBarRulesWithLinesFromTheLeftEdge) {
  load(gantt_test::print_cases());
  const auto rows = bars(text(monthly()), 25);
  ASSERT_EQ(rows.size(), 9u);
  auto from = [&](int task, int day) { return rows[static_cast<std::size_t>(task - 1)].substr(static_cast<std::size_t>(day - 1)); };
  EXPECT_EQ(from(1, 6).substr(0, 11), "I-x-I=====x");
  EXPECT_EQ(from(2, 6).substr(0, 12), "Ix------x--I");
  EXPECT_EQ(from(3, 20).substr(0, 3), "IXI");
  EXPECT_EQ(from(4, 2).substr(0, 8), "x   I--I");
  // Into May, after the second month: the line runs to the last column, no end mark.
  EXPECT_EQ(rows[4].substr(32 + 19), "I" + std::string(11, '-'));
  // Only a scheduled end: a line from the left edge to its mark.
  EXPECT_EQ(from(6, 1).substr(0, 25), std::string(23, '-') + "I ");
  // Scheduled 20-24 March, only an actual end on the 23rd: the late line from the left edge.
  EXPECT_EQ(from(7, 1).substr(0, 24), std::string(19, '=') + "I--xI");
  EXPECT_EQ(rows[7], std::string(rows[7].size(), ' '));  // a start without an end
  EXPECT_EQ(rows[8], std::string(rows[8].size(), ' '));
}

TEST_F(PrintedChart, FiltersCompareUpperCased) {
  load(gantt_test::print_cases());
  ChartPrint c = monthly();
  c.responsibility = "DE ";  // typed "de", made upper case by the screen
  auto descriptions = [&](const ChartPrint& print) {
    std::vector<std::string> d;
    const auto lines = lines_of(text(print));
    for (std::size_t i = 6; i < lines.size() && lines[i][1] != '-'; ++i) d.push_back(lines[i].substr(1, 25));
    return d;
  };
  auto kept = descriptions(c);
  ASSERT_EQ(kept.size(), 4u);  // tasks 1, 3 ("de"), 6 and 8; never "DEF"
  EXPECT_EQ(kept[1].substr(0, 15), "Done on one day");
  c.responsibility = "   ";
  c.priority = 'B';
  kept = descriptions(c);
  ASSERT_EQ(kept.size(), 4u);
  EXPECT_EQ(kept[0].substr(0, 15), "Done on one day");
  EXPECT_EQ(kept[3].substr(0, 12), "No dates yet");
}

// Splits the chart at its form feeds: pages and what follows the last one.
std::vector<std::string> pages(const std::string& text) {
  std::vector<std::string> p;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find('\f', from)) != std::string::npos; from = at + 1) p.push_back(text.substr(from, at - from));
  p.push_back(text.substr(from));
  return p;
}

int task_rows(const std::string& page) {
  int n = 0;
  for (const std::string& l : lines_of(page))
    if (l.rfind(":Task ", 0) == 0) ++n;
  return n;
}

TEST_F(PrintedChart, PageBreaksGivePagesOf45AndNoEmptyLastPage) {
  load(gantt_test::filler_tasks(70));
  ChartPrint c = monthly();
  c.page_breaks = true;
  auto p = pages(text(c));
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[2], "");
  EXPECT_EQ(task_rows(p[0]), 45);
  EXPECT_EQ(task_rows(p[1]), 25);
  for (const std::string& page : {p[0], p[1]}) {
    const auto l = lines_of(page);
    EXPECT_EQ(l[0], std::string(82, ' ') + "03/15/89");  // each page starts with the date line and headings
    EXPECT_NE(l[2].find("MARCH'89"), std::string::npos);
  }
  EXPECT_EQ(p[0].find("Scheduled date range"), std::string::npos);
  EXPECT_NE(p[1].find("Scheduled date range"), std::string::npos);

  load(gantt_test::filler_tasks(45));
  p = pages(text(c));
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(task_rows(p[0]), 45);
  EXPECT_NE(p[0].find("Scheduled date range"), std::string::npos);

  load(gantt_test::filler_tasks(70));
  c.page_breaks = false;
  p = pages(text(c));
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(task_rows(p[0]), 70);
}

TEST_F(PrintedChart, CodesComeFirstAndNormalCodesBeforeTheFormFeedAlsoOnAbort) {
  load(gantt_test::print_cases());
  tracker::PARAM_RECORD p;
  p.compress_codes = "015 000 000 000 000 000";
  p.normal_codes = "018 027 064 000 000 000";
  p.today.date_text = "03/15/89";
  ChartPrint c = tracker::make_chart_print(p, Destination::Printer, false, 3, 89, 3, "   ", ' ');
  ASSERT_TRUE(c.send_codes);
  const std::string compress("\x0F\0\0\0\0\0", 6), normal("\x12\x1B\x40\0\0\0", 6);
  std::string t = text(c);
  EXPECT_EQ(t.substr(0, 6), compress);
  EXPECT_EQ(t.substr(t.size() - 7), normal + "\f");

  // Stopped before the third task row: the normal codes still close it.
  std::string out;
  int rows = 0;
  const bool whole = tracker::emit_chart(c, chart, table, [&](std::string_view s, bool task_row) {
    if (task_row) return ++rows < 3;
    out.append(s);
    return true;
  });
  EXPECT_FALSE(whole);
  EXPECT_EQ(out.substr(out.size() - 6), normal);
  EXPECT_EQ(out.find("Scheduled date range"), std::string::npos);

  // Two months fit the narrow line: no codes at all.
  c = tracker::make_chart_print(p, Destination::Printer, false, 3, 89, 2, "   ", ' ');
  EXPECT_FALSE(c.send_codes);
  EXPECT_EQ(text(c).substr(0, 57), std::string(57, ' '));
  // A disk file never gets codes.
  c = tracker::make_chart_print(p, Destination::Disk, false, 3, 89, 6, "   ", ' ');
  EXPECT_FALSE(c.send_codes);
}

TEST_F(PrintedChart, AnnualChartFromMarchHasTheRestOfTheYearAndTheMonthsBefore) {
  load(gantt_test::print_cases());
  ChartPrint c = monthly(1);
  c.annual = true;
  const auto l = lines_of(text(c));
  // 21 + 2 + 2 * 54 columns; the years head their parts.
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[1].size(), 25u + 2 + 108);
  EXPECT_NE(l[2].find("1989"), std::string::npos);
  EXPECT_NE(l[2].find("1990"), std::string::npos);
  // The first part starts on Wednesday 1 March 1989: the 4th is in column 1,
  // the 5th (a Sunday) in column 2; so task 1 (6 to 10 March) is in column 2.
  const auto rows = bars(text(c), 25);
  EXPECT_EQ(rows[0].substr(0, 4), " xx ");  // actual marks win over the scheduled ones
  // Months of 1990 before March only: J and F in the second part, no M.
  const std::string second_upper = l[3].substr(27 + 54, 53);
  EXPECT_NE(second_upper.find('J'), std::string::npos);
  EXPECT_NE(second_upper.find('F'), std::string::npos);
  EXPECT_EQ(second_upper.find('M'), std::string::npos);
}

}  // namespace
