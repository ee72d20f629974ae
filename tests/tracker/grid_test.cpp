/*
 * Drives the task grid, its prompts and the main program with scripted keys, and compares the
 * screen, the cursor, the task table and the project file with what is expected. A test queues
 * keys and checks in the order they are to happen; they take effect when run(), run_milepost() or
 * READ_LINE() consumes them, so a check sees the state between the keys before and after it. The
 * single-key rules and the line editor are covered by two tables, and longer sequences have tests
 * of their own. Dates and stamps rest on a fixed today of 12/22/26, a Tuesday, so changing the
 * fixture's clock changes many expected values.
 */
#include <gtest/gtest.h>

#include "tests/tracker/grid_fixture.h"
#include "tracker/mastermenu.h"

namespace {

using namespace grid_test;
using tracker::column::ACTUAL_END;
using tracker::column::ACTUAL_START;
using tracker::column::DESCRIPTION;
using tracker::column::ITEM;
using tracker::column::SCHEDULED_END;
using tracker::column::SCHEDULED_START;
namespace F = platform::key;

// One expected grid cell. The position counts tasks from 1 in table order and is not the item
// number: after Ctrl-F3 on task 1, position 1 holds item 2 and position 2 holds item 1.
struct Cell {
  int position, column;
  std::string text;
};

// One row of the key table: the project to load, the keys to play, and the state they must leave
// behind.
struct KeyCase {
  // Becomes the suffix of the gtest name, so it must be unique in the table and made of letters
  // and digits.
  std::string name;
  // Date order for the case: 'A' is month/day/year, 'E' is day/month/year and 'I' is
  // year/month/day. Typed dates and expected cells must both be written in it.
  char format;
  // Tasks loaded before the keys. An empty list leaves just the END OF FILE row, which is then
  // screen row 3.
  std::vector<std::string> lines;
  std::vector<Act> acts;
  std::vector<Cell> cells;
  // Screen coordinates from 0. Task rows start at 3, the description at column 9, and columns 5 to
  // 8 at 43, 52, 61 and 70. Eight characters typed into column 5 therefore leave the cursor at 51,
  // and Tab from column 6 lands on 61.
  int cursor_row, cursor_col;  // where the cursor waits after the script
  int count = -1;              // tasks afterwards (-1: as loaded)
};

// Keys that reach a field: Tab steps fields from the description.
Act to_field(int column) {
  // The keys are right only if the cursor is still in the description when they are played, for
  // they are counted from there and not from where the cursor is.
  Act a;
  // to_field(5) gives three Tabs, through columns 3 and 4 to 5; to_field(DESCRIPTION) gives none.
  for (int c = DESCRIPTION; c < column; ++c) a.keys.push_back(F::Tab);
  return a;
}

// A "+" entry counts Monday to Friday. Without a stored end, the start is day one: Monday 01/02/89
// with +5 ends on Friday 01/06/89, and +1 is the start itself even on Saturday 01/07/89. With a
// stored end, counting begins the day after: 01/06/89 with +3 skips the weekend and gives
// 01/11/89. With neither, today becomes the start, so +5 from 12/22/26 gives 12/28/26. At most
// four digits are taken: +123456 counts 1234 days to 09/23/93. Two-digit years cross the century,
// so 01/05/00 comes after 12/30/99.
const std::vector<KeyCase> kKeyCases = {
    {"EmptyProjectEnterAddsTaskOne", 'A', {}, {K(F::Enter)}, {{1, ITEM, "   1"}}, 3, 9, 1},
    {"EndOnEmptyProjectStaysOnEndOfFile", 'A', {}, {K(F::End)}, {}, 3, 9, 0},
    {"YearCompletionA", 'A', {line(1, "A")}, {to_field(5), T("12/25"), K(F::Tab)},
     {{1, SCHEDULED_START, "12/25/26"}}, 3, 52},
    {"YearCompletionE", 'E', {line(1, "A")}, {to_field(5), T("25/12"), K(F::Tab)},
     {{1, SCHEDULED_START, "25/12/26"}}, 3, 52},
    // Format I puts today's year in front of a typed month and day.
    {"YearCompletionI", 'I', {line(1, "A")}, {to_field(5), T("05/10"), K(F::Enter)},
     {{1, SCHEDULED_START, "26/05/10"}}, 4, 9, 2},
    {"YearCompletionOneDigitParts", 'A', {line(1, "A")}, {to_field(7), T("1/2"), K(F::Tab)},
     {{1, ACTUAL_START, "01/02/26"}}, 3, 70},
    {"EndWithBlankStartFillsStart", 'A', {line(1, "A")}, {to_field(6), T("03/04/89"), K(F::Tab)},
     {{1, SCHEDULED_START, "03/04/89"}, {1, SCHEDULED_END, "03/04/89"}}, 3, 61},
    {"PlusFromStart", 'A', {line(1, "A", "01/02/89")}, {to_field(6), T("+5"), K(F::Tab)},
     {{1, SCHEDULED_END, "01/06/89"}}, 3, 61},
    {"PlusFromEnd", 'A', {line(1, "A", "01/02/89", "01/06/89")}, {to_field(6), T("+3"), K(F::Down)},
     {{1, SCHEDULED_END, "01/11/89"}}, 4, 54},
    {"PlusFromToday", 'A', {line(1, "A")}, {to_field(6), T("+5"), K(F::Tab)},
     {{1, SCHEDULED_START, "12/22/26"}, {1, SCHEDULED_END, "12/28/26"}}, 3, 61},
    {"PlusOneIsTheStartDay", 'A', {line(1, "A", "01/07/89")}, {to_field(6), T("+1"), K(F::Tab)},
     {{1, SCHEDULED_END, "01/07/89"}}, 3, 61},
    {"PlusInFormatE", 'E', {line(1, "A", "01/02/89")}, {to_field(6), T("+5"), K(F::Tab)},
     {{1, SCHEDULED_END, "06/01/89"}}, 3, 61},
    {"PlusTakesFourDigits", 'A', {line(1, "A", "01/02/89")}, {to_field(6), T("+123456"), K(F::Tab)},
     {{1, SCHEDULED_END, "09/23/93"}}, 3, 61},
    {"PlusPastTheWindowRefused", 'A', {line(1, "A", "12/20/39")},
     {to_field(6), T("+20"), K(F::Tab), A("INVALID DATE"), K(F::Backspace), K(F::Backspace), K(F::Backspace)},
     {{1, SCHEDULED_END, "        "}, {1, SCHEDULED_START, "12/20/39"}}, 3, 52},
    {"BackspaceAndDelActOnTheEntry", 'A', {line(1, "A", "01/02/89", "01/06/89")},
     {to_field(6), T("+12"), K(F::Backspace), K(F::Del), K(F::Tab)}, {{1, SCHEDULED_END, "01/09/89"}}, 3, 61},
    {"BackspaceOverPlusKeepsStoredEnd", 'A', {line(1, "A", "01/02/89", "01/06/89")},
     {to_field(6), T("+1"), K(F::Backspace), K(F::Backspace), K(F::Tab)}, {{1, SCHEDULED_END, "01/06/89"}}, 3, 61},
    {"CenturyAccepted", 'A', {line(1, "A", "12/30/99")}, {to_field(6), T("01/05/00"), K(F::Tab)},
     {{1, SCHEDULED_END, "01/05/00"}}, 3, 61},
    {"CenturyRefused", 'A', {line(1, "A", "01/05/00")},
     {to_field(6), T("12/29/99"), K(F::Tab), A("END BEFORE START")}, {{1, SCHEDULED_END, "12/29/99"}}, 3, 60},
    {"EndBeforeStartInFormatI", 'I', {line(1, "A", "05/10/89")},
     {to_field(6), T("89/04/20"), K(F::Enter), A("END BEFORE START")}, {}, 3, 60},
    {"InvalidDateKeepsCursorAndText", 'A', {line(1, "A")},
     {to_field(5), T("13/45/89"), K(F::Down), A("INVALID DATE")}, {{1, SCHEDULED_START, "13/45/89"}}, 3, 51},
    // F3, F4 and F9 act only once the cell passes its check.
    {"BadDateBlocksAdd", 'A', {line(1, "A")}, {to_field(5), T("99/99/99"), K(F::F(3)), A("INVALID DATE")}, {}, 3, 51,
     1},
    {"BadDateBlocksDelete", 'A', {line(1, "A")}, {to_field(5), T("02/30/89"), K(F::F(4)), A("INVALID DATE")}, {}, 3,
     51, 1},
    {"LeftOnFirstTaskStays", 'A', {line(1, "A")}, {K(F::Left), K(F::ShiftTab)}, {}, 3, 9},
    {"LeftWrapsToPreviousRow", 'A', {line(1, "A"), line(2, "B")}, {K(F::Down), K(F::Left)}, {}, 3, 77},
    {"ShiftTabMidFieldGoesToFieldStart", 'A', {line(1, "ABCDEF")}, {T("xy"), K(F::ShiftTab)}, {}, 3, 9},
    {"ShiftTabMidFieldGoesToFieldStartInADate", 'A', {line(1, "A")}, {to_field(5), T("01/02/89"), K(F::ShiftTab)},
     {}, 3, 43},
    // Anywhere in the description: the actual end of the row above.
    {"ShiftTabMidDescriptionGoesToRowAbove", 'A', {line(1, "A"), line(2, "BCDEF")},
     {K(F::Down), T("xy"), K(F::ShiftTab)}, {}, 3, 70},
    // Only the eight blanks (or the empty date) are blank: a "/" is checked.
    {"SlashAloneIsNoDate", 'A', {line(1, "A")}, {K(F::CtrlEnd), T("/"), K(F::Down), A("INVALID DATE")},
     {{1, ACTUAL_END, "/       "}}, 3, 71},
    {"TwoSlashesAreNoDate", 'A', {line(1, "A")}, {K(F::CtrlEnd), T("//"), K(F::F(7)), A("INVALID DATE")}, {}, 3, 72},
    // The forms without slashes carry their own year: Tab and Enter check them as typed.
    {"FourDigitsTabbed", 'A', {line(1, "A")}, {to_field(7), T("1289"), K(F::Tab)}, {{1, ACTUAL_START, "01/02/89"}}, 3,
     70},
    {"FiveDigitsEntered", 'A', {line(1, "A")}, {to_field(7), T("12589"), K(F::Enter)}, {{1, ACTUAL_START, "01/25/89"}},
     4, 9, 2},
    {"DownKeepsColumnWithinText", 'A', {line(1, "A long description"), line(2, "Short")},
     {K(F::End), K(F::Up), K(F::CtrlEnd), K(F::CtrlHome), T("A long desc"), K(F::Down)}, {}, 4, 14},
    {"TypingInsertMode", 'A', {line(1, "ABC")}, {K(F::Ins), T("xy")}, {{1, DESCRIPTION, "xyABC"}}, 3, 11},
    {"TypingOverwrite", 'A', {line(1, "ABC")}, {T("xy")}, {{1, DESCRIPTION, "xyC"}}, 3, 11},
    {"BlankAfterFieldMovesOn", 'A', {line(1, "A")}, {K(F::Tab), T("B "), T("C")}, {{1, 4, "CDS"}}, 3, 40},
    {"DelClosesUp", 'A', {line(1, "ABC")}, {K(F::Del)}, {{1, DESCRIPTION, "BC"}}, 3, 9},
    {"EnterOnLastTaskAddsOne", 'A', {line(7, "A")}, {K(F::Enter)}, {{2, ITEM, "   8"}}, 4, 9, 2},
    {"F3InsertsAtCursor", 'A', {line(1, "A"), line(2, "B")}, {K(F::Down), K(F::F(3))},
     {{2, ITEM, "   3"}, {3, DESCRIPTION, "B"}}, 4, 9, 3},
    {"CtrlF3Duplicates", 'A', {line(1, "A", "01/02/89")}, {K(F::CtrlF(3))},
     {{1, ITEM, "   2"}, {1, DESCRIPTION, "A"}, {1, SCHEDULED_START, "01/02/89"}, {2, ITEM, "   1"}}, 3, 9, 2},
    {"CtrlF3OnEndOfFile", 'A', {line(1, "A")}, {K(F::Down), K(F::CtrlF(3)), A("CANNOT DUPLICATE")}, {}, 4, 9, 1},
    {"ItemNumbersRunOut", 'A', {line(9999, "A")}, {K(F::F(3)), A("ITEM NUMBER WOULD EXCEED 9999 - RENUMBER FIRST")},
     {}, 3, 9, 1},
    {"CtrlDCopiesFromAbove", 'A', {line(1, "Alpha"), line(2, "B")}, {K(F::Down), K(F::CtrlD)},
     {{2, DESCRIPTION, "Alpha"}}, 4, 9},
    {"AltDCopiesAndTabs", 'A', {line(1, "Alpha"), line(2, "B")}, {K(F::Down), K(F::alt_letter('D'))},
     {{2, DESCRIPTION, "Alpha"}}, 4, 36},
    {"CtrlF4BlanksToEnd", 'A', {line(1, "ABCDEF")}, {K(F::Right), K(F::Right), K(F::CtrlF(4))},
     {{1, DESCRIPTION, "AB"}}, 3, 11},
    {"StampIntoDescription", 'A', {line(1, "ABCDEF")}, {K(F::Right), K(F::F(6))}, {{1, DESCRIPTION, "A12/22/26"}}, 3,
     10},
    {"StampNoRoom", 'A', {line(1, "A")}, {to_field(3), K(F::F(6)), A("NOT ENOUGH SPACE AVAILABLE")}, {}, 3, 36},
    {"StampIntoDurationRefused", 'A', {line(1, "A", "01/02/89")},
     {to_field(6), T("+"), K(F::F(6)), A("STAMP NOT DATE"), T("2"), K(F::Tab)}, {{1, SCHEDULED_END, "01/03/89"}},
     3, 61},
    {"TypingOnEndOfFileIgnored", 'A', {line(1, "A")}, {K(F::Down), T("xyz"), K(F::Del), K(F::Tab)}, {}, 4, 9, 1},
    {"PgDnClampsToEndOfFile", 'A', {line(1, "A"), line(2, "B"), line(3, "C")}, {K(F::PgDn)}, {}, 6, 9},
};

// Joins the grid fixture to gtest's parameter interface, so each table row gets a fresh fixture
// and no case sees the tasks or settings of another.
class GridKeys : public GridFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(GridKeys, CellsAndCursor) {
  const KeyCase& c = GetParam();
  // Comes before load() and the keys, so that everything in the case is read and shown in one date
  // order.
  set_format(c.format);
  load(c.lines);
  script(c.acts);
  // Neither value can be a real cursor place, so the comparisons below fail if the check never
  // ran.
  int row = -1, col = -1;
  // Queued behind the last act, so it reads the cursor where the grid waits for the next key. The
  // values are kept in locals and compared after run(), next to the other results.
  host.check([&] {
    row = host.screen().cursor_row;
    col = host.screen().cursor_col;
  });
  // False because the keys ran out while the grid was still open; in these tests run() is true
  // only where F8 really left it.
  EXPECT_FALSE(run());
  SCOPED_TRACE(host.dump());
  // Only the start of the cell is compared, so a table row need not spell out the padding: "BC"
  // matches a description filled with blanks. The loop variable hides the fixture's cell(), hence
  // this->.
  for (const Cell& cell : c.cells) EXPECT_EQ(this->cell(cell.position, cell.column).substr(0, cell.text.size()), cell.text)
      << "position " << cell.position << " column " << cell.column;
  EXPECT_EQ(row, c.cursor_row);
  EXPECT_EQ(col, c.cursor_col);
  EXPECT_EQ(t.tasks.CURRENT_TASKS, c.count == -1 ? static_cast<int>(c.lines.size()) : c.count);
}

INSTANTIATE_TEST_SUITE_P(Table, GridKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& p) { return p.param.name; });

// --- the screen ---------------------------------------------------------------

TEST_F(GridFixture, OpensWithHeadingLegendCountsAndCalendar) {
  // One task is the smallest list that shows a task row and, right below it on row 4, the END OF
  // FILE row.
  load({line(1, "First task", "01/02/89", "01/06/89")});
  // Eleven characters fit between "F6-" and the next legend entry, so "A STAMP LON" is what
  // remains.
  t.STAMP = "A STAMP LONGER THAN ITS PLACE";
  host.check([this] {
    SCOPED_TRACE(host.dump());
    EXPECT_EQ(host.text(0, 0, 3), "ACT");
    EXPECT_EQ(host.text(0, 17, 8), "ACTIVITY");
    EXPECT_EQ(host.text(1, 16, 11), "DESCRIPTION");
    EXPECT_EQ(host.text(0, 43, 35), "SCHEDULE SCHEDULE  ACTUAL   ACTUAL ");
    EXPECT_EQ(host.text(2, 0, 42), "--1-     ------------2------------ -3- -4-");
    EXPECT_EQ(host.text(2, 43, 35), "---5---- ---6---- ---7---- ---8----");
    EXPECT_EQ(host.text(3, 0, 60), "   1     First task" + std::string(17, ' ') + "A  JDS 01/02/89 01/06/89");
    EXPECT_EQ(host.text(4, 9, 27), std::string(tracker::END_OF_FILE_TEXT));
    EXPECT_EQ(host.attr(4, 0), 0x0C);
    EXPECT_EQ(host.attr(3, 0), 0x07);
    EXPECT_EQ(host.ch(16, 0), 0xC4);
    EXPECT_EQ(host.ch(16, 24), 0xC2);
    EXPECT_EQ(host.ch(16, 39), 0xC2);
    EXPECT_EQ(host.text(17, 2, 19), "MAXIMUM TASKS: 2000");
    EXPECT_EQ(host.text(18, 2, 19), "CURRENT TASKS:    1");
    EXPECT_EQ(host.text(17, 27, 8), "  TEST  ");
    EXPECT_EQ(host.attr(17, 27), 0x1E);
    // The stamp is cut to its place; Ctrl-D stays readable.
    EXPECT_EQ(host.text(20, 0, 39), " F1-SORT       F6-A STAMP LON Ctrl-D   ");
    EXPECT_EQ(host.text(21, 1, 38), "F2-SEARCH     F7-SAVE FILE   DUP FIELD");
    EXPECT_EQ(host.text(24, 1, 38), "F5-CALENDAR   F10-HELP       DUP & TAB");
    EXPECT_EQ(host.attr(20, 1), 0x02);
    EXPECT_EQ(host.text(17, 54, 13), "DECEMBER '26 ");
    EXPECT_EQ(host.screen().cursor_row, 3);
    EXPECT_EQ(host.screen().cursor_col, 9);
  });
  run();
}

TEST_F(GridFixture, DeletedAndOverdueColours) {
  // The last two arguments of line() are the actual start and end. The second task has an actual
  // end and so counts as completed, though its scheduled end is just as long past.
  load({line(1, "Late", "01/02/89", "01/06/89"), line(2, "Done", "01/02/89", "01/06/89", "", "01/06/89"),
        line(3, "Gone", "01/02/89", "01/06/89")});
  // Deletes the third task while overdue marking is still off, so the first check sees the
  // deletion colours alone.
  script({K(F::Down), K(F::Down), K(F::F(4))});
  host.check([this] {
    EXPECT_EQ(host.attr(5, 0), 0x84);
    EXPECT_EQ(host.attr(5, 10), 0x04);
    EXPECT_EQ(host.attr(3, 0), 0x07);
  });
  // F4 in the utilities menu behind F9 switches overdue marking; the same key on the grid deletes.
  script({K(F::F(9)), K(F::F(4))});
  host.check([this] {
    SCOPED_TRACE(host.dump());
    // Overdue adds 0x08 to whatever the cell had: 0x07 becomes 0x0F here, and on the deleted row
    // 0x84 becomes 0x8C and 0x04 becomes 0x0C.
    EXPECT_EQ(host.attr(3, 0), 0x0F);  // open and past its end
    EXPECT_EQ(host.attr(3, 10), 0x0F);
    EXPECT_EQ(host.attr(4, 10), 0x07);  // completed
    EXPECT_EQ(host.attr(5, 0), 0x8C);
    EXPECT_EQ(host.attr(5, 10), 0x0C);
  });
  // F4 twice on the same task gives it back.
  script({K(F::F(4))});
  // Undeleted but still open and past its end, so the row takes the overdue colour and not the
  // plain 0x07.
  host.check([this] { EXPECT_EQ(host.attr(5, 0), 0x0F); });
  EXPECT_FALSE(run());
  EXPECT_FALSE(t.tasks.is_deleted(3));
  EXPECT_TRUE(t.OVERDUE_MARKING);
}

TEST_F(GridFixture, TipBoxesFollowTheCursor) {
  load({line(1, "A")});
  host.check([this] {
    EXPECT_EQ(host.text(6, 7, 41), "Press F3 to add a new task.  Whenever the");
    EXPECT_EQ(host.ch(5, 5), 0xDA);
  });
  // Each of the three fields visited has its own box at its own place, so leaving one must also
  // restore what it covered.
  script({to_field(5)});
  host.check([this] {
    EXPECT_EQ(host.text(6, 22, 50), "If a task starts and ends on the same day, you can");
    EXPECT_EQ(host.text(13, 22, 37), "serted in Scheduled Start Date field.");
    EXPECT_EQ(host.text(6, 7, 5), "     ");  // the previous box is gone
  });
  script({K(F::Tab)});
  host.check([this] {
    EXPECT_EQ(host.text(6, 24, 50), "Enter a date here or \"+\" followed by a duration in");
    EXPECT_EQ(host.text(10, 24, 48), "Otherwise, duration is added to Scheduled Start.");
    // While the cursor is in the scheduled end, the heading above that column carries a "+" as a
    // reminder that a duration is accepted.
    EXPECT_EQ(host.ch(1, 52), '+');
    EXPECT_EQ(host.attr(1, 52), 0xF0);
    EXPECT_EQ(host.ch(3, 51), '=');  // the start is blank: the end will fill it
  });
  script({K(F::Tab)});
  // The year named in the tip is today's, the same one that completes a typed month and day.
  host.check([this] { EXPECT_EQ(host.text(14, 4, 43), "off.  MILEPOST will append a \"/26\" onto it."); });
  run();
}

TEST_F(GridFixture, NoTipBoxWithThreeTasks) {
  load({line(1, "A"), line(2, "B"), line(3, "C")});
  // With three tasks the END OF FILE row is 3 + 3 = 6, where the box text would start. The
  // comparison covers all 80 columns, 9 blanks + 27 of text + 44 blanks, so any remnant of a box
  // would show.
  host.check([this] { EXPECT_EQ(host.text(6, 0, 80), std::string(tracker::END_OF_FILE_TEXT).insert(0, 9, ' ') + std::string(44, ' ')); });
  run();
}

TEST_F(GridFixture, FullTable) {
  // Shrinks the table to a single block, which holds 100 tasks, so that it can be filled with a
  // short loop. It has to happen before load().
  t.tasks.release_blocks();
  t.tasks.allocate_blocks(1);
  std::vector<std::string> lines;
  for (int i = 1; i <= 100; ++i) lines.push_back(line(i, "T"));
  load(lines);
  // Tries both ways of adding: F3 on a task, then Enter on the END OF FILE row that End and Down
  // lead to.
  script({K(F::F(3)), A("FILE IS FULL"), K(F::End), K(F::Down), K(F::Enter), A("FILE IS FULL")});
  EXPECT_FALSE(run());
  EXPECT_EQ(t.tasks.CURRENT_TASKS, 100);
}

TEST_F(GridFixture, PagingKeepsTheInvariants) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 40; ++i) lines.push_back(line(i, "Task " + std::to_string(i)));
  load(lines);
  // More pages than 40 tasks need, so the last PgDn has to be limited.
  script({K(F::PgDn), K(F::PgDn), K(F::PgDn)});
  host.check([this] {
    // The last page: TOP stops where the END OF FILE row is the bottom one.
    EXPECT_EQ(host.text(3, 0, 4), "  29");
    EXPECT_EQ(host.text(15, 9, 27), std::string(tracker::END_OF_FILE_TEXT));
    EXPECT_EQ(host.screen().cursor_row, 14);
  });
  script({K(F::PgUp), K(F::Home)});
  host.check([this] { EXPECT_EQ(host.text(3, 0, 4), "   1"); });
  script({K(F::End)});
  host.check([this] {
    // End puts the last task itself on the bottom row, one line less far than PgDn: the END OF
    // FILE row is out of sight until Down scrolls to it.
    EXPECT_EQ(host.text(15, 0, 4), "  40");
    EXPECT_EQ(host.screen().cursor_row, 15);
  });
  script({K(F::Down), K(F::Down)});  // scrolls to the END OF FILE row, no further
  host.check([this] {
    EXPECT_EQ(host.text(14, 0, 4), "  40");
    EXPECT_EQ(host.text(15, 9, 5), "* * *");
  });
  run();
}

// --- saving -------------------------------------------------------------------

TEST_F(GridFixture, InvalidDateNeverReachesTheFile) {
  load({line(1, "A", "01/02/89", "01/06/89")});
  const std::string before = file();
  // The end lies before the stored start of 01/02/89. F7, F8 and Esc are tried in turn because
  // each is a way to save or leave, and each must be held back by the cell's check.
  script({to_field(6), T("01/01/88"), K(F::F(7)), A("END BEFORE START"), K(F::F(8)),
          A("END BEFORE START"), K(F::Esc), A("END BEFORE START")});
  EXPECT_FALSE(run());
  EXPECT_EQ(file(), before);
}

TEST_F(GridFixture, UndeleteAfterSaveWritesTheTaskAgain) {
  load({line(1, "A"), line(2, "B"), line(3, "C")});
  // Deleting marks the task and keeps it in the table; saving skips marked tasks without removing
  // them, which is why it can still come back later.
  script({K(F::Down), K(F::F(4)), K(F::F(7))});
  host.check([this] {
    EXPECT_EQ(file(), platform::dos_text({line(1, "A"), line(3, "C")}));
    EXPECT_EQ(host.attr(4, 0), 0x84);  // still shown, still marked
  });
  // After the delete and save the cursor is on the task below, so Up is needed to reach B again;
  // without it F4 would mark C.
  script({K(F::Up), K(F::F(4)), K(F::F(8))});
  EXPECT_TRUE(run());
  EXPECT_EQ(file(), platform::dos_text({line(1, "A"), line(2, "B"), line(3, "C")}));
}

TEST_F(GridFixture, ReadOnlyProjectSaysNothingWasWritten) {
  // A colleague's lock: who holds it, and since when, shows under READ ONLY.
  dir.write("TEST.LOK", "FILE LOCKED\r\nHOST alices-pc\r\nSINCE 2027-01-04 09:30\r\n");
  // The lock must exist before this call, for loading is what finds it and sets PROJECT_READ_ONLY.
  load({line(1, "A")});
  ASSERT_TRUE(t.tasks.PROJECT_READ_ONLY);
  const std::string before = file();
  host.check([this] {
    EXPECT_EQ(host.text(18, 27, 11), " READ ONLY ");
    // The year of the SINCE line is dropped: 2027-01-04 09:30 shows as 01-04 09:30.
    EXPECT_EQ(host.text(19, 2, 30), "BY alices-pc SINCE 01-04 09:30");
  });
  script({T("x"), K(F::F(7)), A("READ ONLY - NOT SAVED - USE Ctrl-F7 TO SAVE AS"), K(F::F(8)),
          A("READ ONLY - NOT SAVED - USE Ctrl-F7 TO SAVE AS")});
  // A read-only project does not trap the user: F8 warns and then leaves, with the changes still
  // marked as unsaved.
  EXPECT_TRUE(run());
  EXPECT_EQ(file(), before);
  EXPECT_TRUE(t.tasks.PROJECT_MODIFIED);
}

TEST_F(GridFixture, SaveInPlaceOnLeaving) {
  load({line(1, "A")});
  // "B" overwrites the one-letter description and keeps the cursor in that field, so to_field()
  // still counts correctly.
  script({T("B"), to_field(5), T("01/02"), K(F::Tab), K(F::F(8))});
  EXPECT_TRUE(run());
  EXPECT_EQ(file(), platform::dos_text({line(1, "B", "01/02/26")}));
  EXPECT_FALSE(t.tasks.PROJECT_MODIFIED);
}

// --- F5, the month ------------------------------------------------------------

TEST_F(GridFixture, MonthPromptTakesFiveCharacters) {
  load({line(1, "A")});
  script({K(F::F(5))});
  host.check([this] {
    EXPECT_EQ(host.text(23, 1, 26), "ENTER MONTH (MM/YY): 12/26");
    EXPECT_EQ(host.attr(23, 1), 0x0C);
    // The answer is edited with the cursor in sight.
    EXPECT_FALSE(host.screen().shape.hidden());
    EXPECT_EQ(host.screen().cursor_row, 23);
    // The prompt starts at column 1 and is 21 characters long, so the answer begins at 22, on the
    // month already filled in.
    EXPECT_EQ(host.screen().cursor_col, 22);
  });
  script({T("12/1989"), K(F::Enter)});  // "12/19" is what fits
  host.check([this] { EXPECT_EQ(host.text(17, 54, 12), "DECEMBER '19"); });
  // Five Dels empty the filled-in answer. A month alone takes today's year, so "3" means March '26
  // although the calendar stood at '19.
  script({K(F::F(5)), K(F::Del), K(F::Del), K(F::Del), K(F::Del), K(F::Del), T("3"), K(F::Enter)});
  host.check([this] {
    EXPECT_EQ(host.text(17, 54, 12), "  MARCH '26 ");
    EXPECT_EQ(t.CALENDAR_DATE, "03/01/26");
  });
  script({K(F::F(5)), T("13/26"), K(F::Enter), A("INVALID DATE")});
  run();
}

// --- the utilities ------------------------------------------------------------

TEST_F(GridFixture, UtilitiesMenuAndRenumber) {
  // Item numbers run against the table order, so the result shows that renumbering follows
  // position and does not sort.
  load({line(5, "A"), line(3, "B", "", "", "", ""), line(1, "C")});
  // Marks the second task as deleted; the list is indexed from 1 like the positions. It must still
  // use up a number, or the third task would become 2.
  t.tasks.deleted[2] = 1;
  script({K(F::F(9))});
  host.check([this] {
    EXPECT_EQ(host.text(20, 1, 30), "F1-AUTO ADJUST    F6-SET STAMP");
    EXPECT_EQ(host.text(23, 1, 29), "F4-OVERDUE        F9-RESTORE ");
    EXPECT_EQ(host.attr(23, 4), 0x02);
  });
  script({K(F::F(3))});
  host.check([this] {
    EXPECT_EQ(host.text(20, 1, 17), "F1-SORT       F6-");  // the grid's legend is back
    EXPECT_EQ(host.text(5, 0, 4), "   3");
  });
  EXPECT_FALSE(run());
  EXPECT_EQ(cell(1, ITEM), "   1");
  EXPECT_EQ(cell(2, ITEM), "   2");
  EXPECT_EQ(cell(3, ITEM), "   3");
  EXPECT_TRUE(t.tasks.PROJECT_MODIFIED);
}

TEST_F(GridFixture, RenumberKeepsTheNextNumberFree) {
  load({line(1, "A"), line(1, "B"), line(1, "C")});
  // The first F3 renumbers from the menu and the second adds a task on the grid. Three tasks
  // numbered 1 become 1, 2 and 3, so the new one at the cursor must get 4.
  script({K(F::F(9)), K(F::F(3)), K(F::F(3))});
  EXPECT_FALSE(run());
  EXPECT_EQ(cell(1, ITEM), "   4");
}

TEST_F(GridFixture, SetStamp) {
  load({line(1, "A")});
  script({K(F::F(9)), K(F::F(6))});
  host.check([this] {
    EXPECT_EQ(host.text(22, 0, 11), "NEW STAMP: ");
    EXPECT_EQ(host.attr(22, 0), 0x0F);
    EXPECT_EQ(host.attr(22, 12), 0x0C);
  });
  // The control character in the middle must be dropped by the line editor, or it would end up in
  // the stamp. F6 then writes the new stamp to show that the grid uses it.
  script({T("DONE"), K(0x1A), K(F::Enter), K(F::End), K(F::F(6))});
  EXPECT_FALSE(run());
  EXPECT_EQ(t.STAMP, "DONE");
  EXPECT_EQ(cell(1, DESCRIPTION).substr(0, 4), "DONE");
}

TEST_F(GridFixture, StampCancelledKeepsTheOld) {
  load({line(1, "A")});
  script({K(F::F(9)), K(F::F(6)), T("X"), K(F::Esc)});
  EXPECT_FALSE(run());
  EXPECT_EQ(t.STAMP, "12/22/26");
}

TEST_F(GridFixture, RestoreAsksAndReloads) {
  load({line(1, "A"), line(2, "B")});
  // "Z" is an unsaved change, so it shows whether a reload took place: N must leave it, and Y
  // below must bring back "A".
  script({T("Z"), K(F::F(9)), K(F::F(9)), T("N"), K(F::Enter)});
  host.check([this] { EXPECT_EQ(cell(1, DESCRIPTION).substr(0, 1), "Z"); });
  // Down moves off the first task beforehand, so the check on row 3 proves that a restore resets
  // the cursor.
  script({K(F::Down), K(F::F(9)), K(F::F(9)), T("Y"), K(F::Enter)});
  host.check([this] {
    EXPECT_EQ(host.text(3, 9, 1), "A");
    EXPECT_EQ(host.screen().cursor_row, 3);
  });
  EXPECT_FALSE(run());
  EXPECT_EQ(cell(1, DESCRIPTION).substr(0, 1), "A");
  EXPECT_FALSE(t.tasks.PROJECT_MODIFIED);
}

// The empty date as a stamp is no date: the file keeps its eight blanks and
// the task stays open.
TEST_F(GridFixture, EmptyDateStampStaysBlank) {
  load({line(1, "A")});
  t.STAMP = "  /  /  ";
  script({K(F::CtrlEnd), K(F::F(6)), K(F::Tab), K(F::F(8))});
  EXPECT_TRUE(run());
  EXPECT_EQ(cell(1, ACTUAL_END), "        ");
  EXPECT_EQ(file(), platform::dos_text({line(1, "A")}));
  EXPECT_FALSE(t.tasks.task(1).completed());
}

TEST_F(GridFixture, ImportAppendsAndMarksModified) {
  dir.write("OTHER.PJT", platform::dos_text({line(1, "Imported")}));
  // The highest item here is 40, so the imported task must drop its own number 1 and take 41.
  load({line(40, "A")});
  script({K(F::F(9)), K(F::F(7))});
  // The file picker lists DEMO-less names in order: OTHER, TEST. Enter takes the first.
  script({K(F::Enter)});
  EXPECT_FALSE(run());
  ASSERT_EQ(t.tasks.CURRENT_TASKS, 2);
  EXPECT_EQ(cell(2, ITEM), "  41");
  EXPECT_EQ(cell(2, DESCRIPTION).substr(0, 8), "Imported");
  EXPECT_TRUE(t.tasks.PROJECT_MODIFIED);
}

// --- READ_LINE ----------------------------------------------------------------

struct LineCase {
  const char* name;
  // Chooses the characters accepted. 'G' takes digits and slashes, 'N' the digits 1 to 8, 'F'
  // letters, digits and hyphens, and '*' free text without control characters. Refused keys are
  // skipped, so "0192" under 'N' gives "12".
  char kind;
  int width;
  std::vector<platform::KeyCode> keys;
  // The text answered, or a one-character code for a special ending: "\x08" for cancel, "\x0A" for
  // a request for help, and "D" for Down under kind 'B'.
  std::string result;
};

std::vector<platform::KeyCode> typed(std::string_view s, std::vector<platform::KeyCode> then) {
  std::vector<platform::KeyCode> k;
  // Through unsigned char, so that a character above 127 does not become a negative key code where
  // char is signed.
  for (char c : s) k.push_back(static_cast<unsigned char>(c));
  k.insert(k.end(), then.begin(), then.end());
  return k;
}

// Enter returns the text up to the cursor, not all that was typed: "12/31/99" and two Lefts give
// "12/31/", and a Right takes one more character back in. That is why the insert and delete cases
// step right before Enter. F9 writes today's date only for kind 'G' at width 8; at width 5 it does
// nothing.
const std::vector<LineCase> kLineCases = {
    {"UpToTheCursor", 'G', 8, typed("12/31/99", {F::Left, F::Left, F::Enter}), "12/31/"},
    {"RightRecoversTheLast", 'G', 8, typed("12/31/99", {F::Left, F::Right, F::Enter}), "12/31/99"},
    {"KindGRefusesLetters", 'G', 8, typed("1a/2", {F::Enter}), "1/2"},
    {"KindNDigitsOneToEight", 'N', 8, typed("0192", {F::Enter}), "12"},
    {"KindF", 'F', 8, typed("A-b_1", {F::Enter}), "A-b1"},
    {"NoControlCharacters", '*', 10, typed("a\x1A\x0B" "b", {F::Tab}), "ab"},
    {"WidthLimit", '*', 3, typed("abcd", {F::Enter}), "abc"},
    {"InsertMode", '*', 5, typed("ac", {F::Left, F::Ins, 'b', F::Right, F::Enter}), "abc"},
    {"DelClosesUp", '*', 5, typed("abc", {F::Left, F::Left, F::Left, F::Del, F::Right, F::Right, F::Enter}), "bc"},
    {"BackspaceBlanks", '*', 5, typed("abc", {F::Backspace, F::Enter}), "ab"},
    {"EscCancels", '*', 5, typed("abc", {F::Esc}), "\x08"},
    {"F8Cancels", 'G', 5, typed("1", {F::F(8)}), "\x08"},
    {"F10AsksForHelp", 'N', 5, {F::F(10)}, "\x0A"},
    {"F10AsksForHelpForFreeTextToo", '*', 5, typed("a", {F::F(10)}), "\x0A"},
    {"UpDownForKindB", 'B', 5, {F::Down}, "D"},
    {"UpIgnoredOtherwise", 'H', 5, {F::Up, '7', F::Enter}, "7"},
    {"F9WritesTodayForDates", 'G', 8, {F::F(9)}, "12/22/26"},
    {"F9NotForSortColumns", 'N', 8, {F::F(9), '5', F::Enter}, "5"},
    {"F9NotIntoNarrowDates", 'G', 5, {F::F(9), '1', F::Enter}, "1"},
};

class ReadLine : public GridFixture, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ReadLine, Answer) {
  const LineCase& c = GetParam();
  // All keys are queued first, because READ_LINE takes them while it runs and returns only with an
  // answer.
  for (platform::KeyCode k : c.keys) host.key(k);
  EXPECT_EQ(tracker::READ_LINE(t, 22, 10, c.width, c.kind), c.result);
}

INSTANTIATE_TEST_SUITE_P(Table, ReadLine, ::testing::ValuesIn(kLineCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(GridFixture, AskLineShowsHelpAndAsksAgain) {
  // READ_LINE merely reports F10 to its caller; ask_line is the layer that shows the page and then
  // asks again.
  host.key(F::F(10)).key(' ');  // the help page, then any key
  host.keys("34").key(F::Enter);
  const auto answer = tracker::ask_line(t, 22, 17, 8, 'N', 2);
  // Stops here if the prompt was cancelled, since the next line reads the value.
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, "34");
}

TEST_F(GridFixture, LinkedProjectSaysNothingWasWritten) {
  load({line(1, "A")});
  // The flag alone makes the project count as linked; load() has already put a file on disk, which
  // is what the comparison at the end watches.
  t.tasks.PROJECT_NATIVE = false;
  const std::string before = file();
  host.check([this] { EXPECT_EQ(host.text(18, 27, 11), "  LINKED   "); });
  script({T("x"), K(F::F(7)), A("LINKED - NOT SAVED - USE Ctrl-F7 TO SAVE AS")});
  EXPECT_FALSE(run());
  EXPECT_EQ(file(), before);
}

// A linked list exists only in memory: F7 and F8 warn alike, edited or not;
// an unedited read-only project has nothing to lose, and both keys are silent.
TEST_F(GridFixture, LinkedAndReadOnlySpeakAlikeOnF7AndF8) {
  for (const int fn : {7, 8}) {
    SCOPED_TRACE("F" + std::to_string(fn));
    load({line(1, "A")});
    t.tasks.PROJECT_NATIVE = false;
    script({K(F::F(fn)), A("LINKED - NOT SAVED - USE Ctrl-F7 TO SAVE AS")});
    // Both keys warn, but F8 still leaves the grid while F7 stays on it.
    EXPECT_EQ(run(), fn == 8);
    EXPECT_TRUE(host.script_done());
    // Loads afresh so that the linked state of the first half is gone; otherwise its warning would
    // appear here too.
    load({line(1, "A")});
    t.tasks.PROJECT_READ_ONLY = true;
    std::string message;
    script({K(F::F(fn))});
    host.check([&] { message = host.row_text(11); });
    EXPECT_EQ(run(), fn == 8);
    EXPECT_EQ(message.find("NOT SAVED"), std::string::npos);
  }
}

// Leaving the program with unsaveable changes asks first; No keeps it running.
TEST_F(GridFixture, ExitWithReadOnlyChangesAsks) {
  dir.write("DEMO.PJT", platform::dos_text({line(1, "A")}));
  // A lock without holder or time is enough to make the project read-only. It is written before
  // the program starts, which loads DEMO by itself.
  dir.write("DEMO.LOK", "FILE LOCKED\r\n");
  const std::string before = dir.read("DEMO.PJT");
  // This runs the whole program: "1" opens the grid from the main menu, F8 returns to the menu
  // with the change still in memory, and Esc there asks to leave.
  script({T("1"), T("x"), K(F::F(8)), A("READ ONLY - NOT SAVED - USE Ctrl-F7 TO SAVE AS"), K(F::Esc),
          A("READ ONLY - CHANGES NOT SAVED")});
  host.check([this] {
    EXPECT_EQ(host.text(20, 5, 58), "Keep them with Ctrl-F7 on ACTIVITY UPDATE.  Leave anyway? ") << host.dump();
  });
  script({T("n"), K(F::Enter)});
  host.check([this] { EXPECT_EQ(host.text(19, 32, 15), "Your Selection?") << host.dump(); });
  script({K(F::Esc), A("READ ONLY - CHANGES NOT SAVED"), T("y"), K(F::Enter)});
  // Returns normally because the last answer ends the program. Tests that stop inside it expect
  // ScriptEnded instead.
  tracker::run_milepost(con);
  EXPECT_TRUE(host.script_done());
  EXPECT_EQ(dir.read("DEMO.PJT"), before);
  EXPECT_EQ(host.text(0, 0, 19), "MILEPOST has ended.");
}

TEST_F(GridFixture, SaveAsNameIsTypedWithTheCursorShown) {
  load({line(1, "A")});
  script({K(F::CtrlF(7))});
  host.check([this] {
    EXPECT_EQ(host.text(21, 1, 13), "New Filename:") << host.dump();
    EXPECT_FALSE(host.screen().shape.hidden());
    EXPECT_EQ(host.screen().cursor_row, 21);
    EXPECT_EQ(host.screen().cursor_col, 14);
  });
  // The keys run out with the name prompt open, so the grid was never left.
  EXPECT_FALSE(run());
}

// Choosing another project would drop read-only changes: it asks first, and
// No keeps them.
TEST_F(GridFixture, ProjectSelectionWithReadOnlyChangesAsks) {
  dir.write("DEMO.PJT", platform::dos_text({line(1, "A")}));
  dir.write("DEMO.LOK", "FILE LOCKED\r\n");
  const std::string before = dir.read("DEMO.PJT");
  // "4" on the main menu chooses another project, the second way, besides leaving the program, in
  // which the changes could be lost.
  script({T("1"), T("x"), K(F::F(8)), A("READ ONLY - NOT SAVED - USE Ctrl-F7 TO SAVE AS"), T("4"),
          A("READ ONLY - CHANGES NOT SAVED")});
  host.check([this] {
    EXPECT_EQ(host.text(20, 5, 58), "Keep them with Ctrl-F7 on ACTIVITY UPDATE.  Leave anyway? ") << host.dump();
  });
  script({T("n"), K(F::Enter)});
  host.check([this] { EXPECT_EQ(host.text(19, 32, 15), "Your Selection?") << host.dump(); });
  // Opens the grid again to see that the refused selection left the edited task in memory.
  script({T("1")});
  host.check([this] { EXPECT_EQ(host.text(3, 9, 1), "x") << host.dump(); });
  script({K(F::F(8)), A("READ ONLY - NOT SAVED - USE Ctrl-F7 TO SAVE AS"), T("4"),
          A("READ ONLY - CHANGES NOT SAVED"), T("y"), K(F::Enter)});
  host.check([this] { EXPECT_EQ(host.text(1, 33, 13), "YOUR PROJECTS") << host.dump(); });
  EXPECT_THROW(tracker::run_milepost(con), harness::ScriptEnded);
  EXPECT_EQ(dir.read("DEMO.PJT"), before);
}

// The settings screen shows TODAY in each format it steps through; a stamp
// that was TODAY still follows.
TEST_F(GridFixture, StampFollowsAFormatChosenOnTheSettingsScreen) {
  dir.write("DEMO.PJT", platform::dos_text({line(1, "A")}));
  script({T("5")});
  // Six steps down reach the date format among the settings.
  for (int i = 0; i < 6; ++i) script({K(F::Down)});
  // Each Right is a format change of its own, so the stamp has to follow twice; missing the first
  // step would leave it looking like a text of the user's.
  script({K(F::Right), K(F::Right), K(F::Esc), T("1")});  // YY/MM/DD
  host.check([this] { EXPECT_EQ(host.text(20, 1, 25), "F1-SORT       F6-26/12/22") << host.dump(); });
  EXPECT_THROW(tracker::run_milepost(con), harness::ScriptEnded);
}

TEST_F(GridFixture, StampFollowsTheDateFormatWhileItIsToday) {
  tracker::start_up(t);
  EXPECT_EQ(t.STAMP, "12/22/26");
  t.params.date_settings.date_format = 'E';
  // start_up() reads the settings back from disk, so the new format must be saved before the next
  // call can see it.
  ASSERT_EQ(tracker::SAVE_PARAMETERS(t.params, host.fs()), 0);
  tracker::start_up(t);
  EXPECT_EQ(t.STAMP, "22/12/26");
  EXPECT_EQ(t.CALENDAR_DATE, "22/12/26");
  // A stamp that is not today's date belongs to the user and must survive another start unchanged.
  t.STAMP = "OK";
  tracker::start_up(t);
  EXPECT_EQ(t.STAMP, "OK");
}

TEST_F(GridFixture, ScrollingCalendarAndHelpGiveTheScreenBack) {
  load({line(1, "A"), line(2, "B"), line(3, "C")});
  script({K(F::CtrlF(5))});
  host.check([this] {
    EXPECT_EQ(host.text(21, 7, 24), "Scroll the calendar with");
    EXPECT_EQ(host.text(23, 7, 22), "other key to continue.");
  });
  // Right moves on one month, over the turn of the year, and Enter closes the calendar.
  script({K(F::Right), K(F::Enter)});
  host.check([this] {
    EXPECT_EQ(host.text(17, 54, 12), " JANUARY '27");
    EXPECT_EQ(host.text(20, 1, 17), "F1-SORT       F6-");
    EXPECT_EQ(t.CALENDAR_DATE, "01/01/27");
  });
  // Both blanks must be taken by the help; one that reached the grid would overwrite the "A"
  // checked below.
  script({K(F::F(10)), K(' '), K(' ')});
  host.check([this] {
    EXPECT_EQ(host.text(3, 9, 1), "A");
    EXPECT_EQ(host.text(20, 1, 17), "F1-SORT       F6-");
  });
  EXPECT_FALSE(run());
}

// A save given up on the disk-full screen keeps the user on the grid with
// the changes, and the old file stays.
TEST_F(GridFixture, FullDiskOnLeavingStaysOnTheGrid) {
  load({line(1, "A")});
  const std::string before = file();
  // Set after load(), which itself needs room to write the project file.
  host.fs().set_faults({.space_left = 0});
  script({T("B"), K(F::F(8))});
  host.check([this] { EXPECT_EQ(host.text(6, 32, 16), "DISK VOLUME FULL") << host.dump(); });
  // On the disk-full screen F8 gives up the save instead of leaving the grid, which is why run()
  // is false below.
  script({K(F::F(8))});
  host.check([this] {
    EXPECT_EQ(host.text(20, 1, 17), "F1-SORT       F6-") << host.dump();
    EXPECT_EQ(host.text(3, 9, 1), "B");
  });
  EXPECT_FALSE(run());
  EXPECT_EQ(file(), before);
  EXPECT_TRUE(t.tasks.PROJECT_MODIFIED);
}

}  // namespace
