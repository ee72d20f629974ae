// The grid's sort command, search, range modes, automatic adjustment and
// move of tasks, driven by keys on the headless screen.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/tracker/grid_fixture.h"

namespace {

using namespace grid_test;
using tracker::column::DESCRIPTION;
using tracker::column::ITEM;
using tracker::column::SCHEDULED_END;
using tracker::column::SCHEDULED_START;
namespace F = platform::key;

// Overwrites the single character at offset 29 of a task record, so the record must already be at
// least 30 characters long. The record is taken by value, and the caller's own copy keeps its old
// priority.
std::string with_priority(std::string l, char priority) {
  l[29] = priority;
  return l;
}

// Packs n presses of one key into a single Act, so that a long walk stays one entry in a table of
// cases. n must not be negative, because the cast would turn it into a huge count.
Act repeat(platform::KeyCode k, int n) {
  Act a;
  a.keys.assign(static_cast<std::size_t>(n), k);
  return a;
}

struct Tools : GridFixture {
  // Reads the item number shown at each position from 1 to CURRENT_TASKS, so one vector comparison
  // checks the whole order of the list. Sorting and moving change which task stands at a position,
  // while the item number stays with its task.
  std::vector<int> items() const {
    std::vector<int> v;
    for (int p = 1; p <= t.tasks.CURRENT_TASKS; ++p) v.push_back(tracker::item_number_value(cell(p, ITEM)));
    return v;
  }
  // Only queues the check: it runs when the script reaches this point during run(). That is why
  // row and col are captured by value, since the call has long returned by then.
  void expect_cursor(int row, int col) {
    host.check([this, row, col] {
      EXPECT_EQ(host.screen().cursor_row, row) << host.dump();
      EXPECT_EQ(host.screen().cursor_col, col) << host.dump();
    });
  }
};

// --- the sort command ---------------------------------------------------------------

struct SortCommandCase {
  std::string name;
  std::vector<std::string> lines;
  // Keys in the order they are pressed, starting with the cursor on the first task.
  std::vector<Act> acts;
  // Item numbers expected from the top of the list downwards after the run.
  std::vector<int> order;
  // Expected PROJECT_MODIFIED; false where the command is cancelled or leaves the order as it was.
  bool modified;
};
// gtest finds this overload by the argument's type and prints the case name in a failure, instead
// of the raw bytes of the struct.
void PrintTo(const SortCommandCase& c, std::ostream* os) { *os << c.name; }

// Ascending by start date gives 3, 4, 2, 5, 1: the blank date, then 45 read as 1945, then the two
// tasks of 12/30/99, then 00 read as 2000. Items 2 and 5 share a date but not a description (c and
// a), so a second sort column swaps them, while without one they stay in item order.
const std::vector<std::string> kDated = {
    line(1, "d", "01/05/00"), line(2, "c", "12/30/99"), line(3, "b"), line(4, "a", "06/01/45"),
    line(5, "a", "12/30/99")};

// F1 asks for the columns, one digit each, then for the direction, where a bare Enter takes the
// ascending default. With a marked range the direction question is left out, because the way the
// range was marked decides it. Marking from position 2 down to 4 and sorting by description turns
// c, b, a into items 4, 3, 2; marking from 4 up to 2 and sorting by item number descends, which
// gives 4, 3, 2 as well. A range drawn onto the END OF FILE row stops at the last task, so
// positions 2 to 5 become 4, 5, 3, 2.
const std::vector<SortCommandCase> kSortCommandCases = {
    {"MixedCasePriorityTiesByItem",
     {with_priority(line(3, "x"), 'B'), with_priority(line(2, "y"), 'a'), with_priority(line(1, "z"), 'A')},
     {K(F::F(1)), T("3"), K(F::Enter), K(F::Enter)}, {1, 2, 3}, true},
    {"BlankDateFirstThenAcrossTheCentury", kDated, {K(F::F(1)), T("5"), K(F::Enter), T("a")}, {3, 4, 2, 5, 1}, true},
    {"Descending", kDated, {K(F::F(1)), T("5"), K(F::Enter), T("D")}, {1, 5, 2, 4, 3}, true},
    // 5 is the scheduled start; ties then go by the description.
    {"StartThenDescription", kDated, {K(F::F(1)), T("52"), K(F::Enter), K(F::Enter)}, {3, 4, 5, 2, 1}, true},
    {"RangeMarkedDownwardsAscends", kDated,
     {K(F::Down), K(F::CtrlF(1)), K(F::Down), K(F::Down), K(F::CtrlF(1)), T("2"), K(F::Enter)}, {1, 4, 3, 2, 5},
     true},
    {"RangeMarkedUpwardsDescendsWithoutAsking", kDated,
     {K(F::Down), K(F::Down), K(F::Down), K(F::CtrlF(1)), K(F::Up), K(F::Up), K(F::F(1)), T("1"), K(F::Enter)},
     {1, 4, 3, 2, 5}, true},
    {"RangeOverTheEndOfFileRow", kDated,
     {K(F::Down), K(F::CtrlF(1)), repeat(F::Down, 5), K(F::CtrlF(1)), T("2"), K(F::Enter)}, {1, 4, 5, 3, 2}, true},
    {"RangeCannotStartOnTheEndOfFileRow", kDated,
     {K(F::End), K(F::Down), K(F::CtrlF(1)), K(F::Up)}, {1, 2, 3, 4, 5}, false},
    {"EmptyAnswerChangesNothing", kDated, {K(F::F(1)), K(F::Enter)}, {1, 2, 3, 4, 5}, false},
    {"EscAtTheAnswer", kDated, {K(F::F(1)), T("2"), K(F::Esc)}, {1, 2, 3, 4, 5}, false},
    {"EscAtTheDirection", kDated, {K(F::F(1)), T("2"), K(F::Enter), T("x"), K(F::Esc)}, {1, 2, 3, 4, 5}, false},
    // F10 shows the help and asks again; it never sorts by item number.
    {"HelpAtTheAnswer", kDated, {K(F::F(1)), K(F::F(10)), K(' '), T("2"), K(F::Enter), K(F::F(10)), K(' '), T("a")},
     {4, 5, 3, 2, 1}, true},
    // F9 does not write today's date into the columns answer.
    {"F9AtTheAnswerTypesNothing", kDated, {K(F::F(1)), K(F::F(9)), T("2"), K(F::Enter), K(F::Enter)}, {4, 5, 3, 2, 1},
     true},
    {"AlreadyInOrder", kDated, {K(F::F(1)), T("1"), K(F::Enter), K(F::Enter)}, {1, 2, 3, 4, 5}, false},
};

// WithParamInterface adds the parameter without a second test base class; TestWithParam would
// bring one, and Tools is a test fixture already.
class SortCommand : public Tools, public ::testing::WithParamInterface<SortCommandCase> {};

TEST_P(SortCommand, GivesTheOrder) {
  const SortCommandCase& c = GetParam();
  load(c.lines);
  script(c.acts);
  EXPECT_FALSE(run());
  EXPECT_EQ(items(), c.order) << host.dump();
  // A completed sort that finds the tasks already in order must leave the project unmodified, so
  // this flag depends on the result and not on the command having run.
  EXPECT_EQ(t.tasks.PROJECT_MODIFIED, c.modified);
  // Holds for the cancelled and the ranged cases alike: no path through the sort may leave a range
  // mode switched on.
  EXPECT_FALSE(t.range.any_mode());
}

// The case names become part of the test names, so they must be unique within the table and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, SortCommand, ::testing::ValuesIn(kSortCommandCases),
                         [](const auto& p) { return p.param.name; });

TEST_F(Tools, SortQuestionsAndTheFirstTaskAfterwards) {
  std::vector<std::string> lines;
  // Item i is loaded at position 31 - i, so an ascending sort by item number reverses the whole
  // list and brings item 1 from the last position to the first.
  for (int i = 30; i >= 1; --i) lines.push_back(line(i, "Task"));
  load(lines);
  // The page down moves the view away from the top first; otherwise the later check that the grid
  // returns to the first task would pass without the sort doing anything about it.
  script({K(F::PgDn), K(F::F(1))});
  host.check([this] {
    SCOPED_TRACE(host.dump());
    // The prompt fills columns 1 to 16, so the answer's red area and the cursor both begin at
    // column 17.
    EXPECT_EQ(host.text(21, 1, 16), "SORT BY COLUMN: ");
    EXPECT_EQ(host.attr(21, 1), 0x0E);
    EXPECT_EQ(host.attr(21, 17), 0x0C);
    // Dark grey: the legend on row 20 is dimmed as long as the question stands.
    EXPECT_EQ(host.attr(20, 1), 0x08);
    EXPECT_EQ(host.screen().cursor_row, 21);
    EXPECT_EQ(host.screen().cursor_col, 17);
  });
  script({T("1"), K(F::Enter)});
  host.check([this] {
    // The prompt is 22 characters long from column 1, which puts the default A at column 23 with
    // the cursor on it. Enter alone therefore accepts ascending.
    EXPECT_EQ(host.text(22, 1, 23), "ASCEND/DESCEND (A/D): A");
    EXPECT_EQ(host.attr(22, 23), 0x0C);
    EXPECT_EQ(host.screen().cursor_row, 22);
    EXPECT_EQ(host.screen().cursor_col, 23);
  });
  script({K(F::Enter)});
  // Row 3 is the first task row and column 9 the start of the description.
  expect_cursor(3, 9);
  host.check([this] {
    EXPECT_EQ(host.text(3, 0, 4), "   1");
    EXPECT_EQ(host.text(20, 1, 17), "F1-SORT       F6-");
  });
  EXPECT_FALSE(run());
}

// --- the range modes -------------------------------------------------------------------

TEST_F(Tools, RangeFollowsTheCursorWithItsLegendAndColour) {
  // Position p is shown on row p + 2 while the page starts at the first task. The range is started
  // at position 2 and the cursor goes on to position 4, so rows 4 to 6 must carry the range
  // colour.
  load({line(1, "A"), line(2, "B"), line(3, "C"), line(4, "D")});
  script({K(F::Down), K(F::CtrlF(1)), K(F::Down), K(F::Down)});
  host.check([this] {
    SCOPED_TRACE(host.dump());
    // All 39 columns are compared, 13 of text and 26 blanks, so a remnant of the longer normal
    // legend would show.
    EXPECT_EQ(host.text(20, 0, 39), " F1-RANGE END" + std::string(26, ' '));
    EXPECT_EQ(host.text(22, 0, 39), std::string(19, ' ') + "F8-EXIT" + std::string(13, ' '));
    EXPECT_EQ(host.text(24, 0, 39), std::string(39, ' '));
    EXPECT_TRUE(host.attrs_are(3, 0, 6, 0x07));
    for (int row : {4, 5, 6}) EXPECT_TRUE(host.attrs_are(row, 0, 6, 0x78)) << row;
    // The range colour covers columns 0 to 5 only; the cell after them keeps its own.
    EXPECT_EQ(host.attr(4, 6), 0x07);
    EXPECT_EQ(host.attr(7, 0), 0x0C);  // the END OF FILE row is never part of a range
  });
  // Only movements, the mode's keys, F8/Esc and F10 act: typing, F3 and F4 do nothing.
  script({T("x"), K(F::F(3)), K(F::F(4)), K(F::F(2)), K(F::Enter), K(F::F(9))});
  host.check([this] {
    EXPECT_EQ(t.tasks.CURRENT_TASKS, 4);
    EXPECT_FALSE(t.tasks.is_deleted(4));
    // The typed x must not have reached the description under the cursor.
    EXPECT_EQ(cell(4, DESCRIPTION).substr(0, 1), "D");
    // Start and end are list positions, not item numbers or screen rows.
    EXPECT_EQ(t.range.RANGE_START, 2);
    EXPECT_EQ(t.range.RANGE_END, 4);
  });
  // Esc cancels: marks cleared, colours and legend back.
  script({K(F::Esc)});
  host.check([this] {
    EXPECT_TRUE(host.attrs_are(5, 0, 6, 0x07));
    EXPECT_EQ(host.text(20, 1, 17), "F1-SORT       F6-");
    EXPECT_FALSE(t.range.any_mode());
    // Positions count from 1, so 0 means that no range is marked.
    EXPECT_EQ(t.range.RANGE_START, 0);
  });
  EXPECT_FALSE(run());
  EXPECT_FALSE(t.tasks.PROJECT_MODIFIED);
}

TEST_F(Tools, CtrlF1DoesNothingInAnotherMode) {
  // Both tasks carry a scheduled start because the adjustment in the second half refuses a task
  // without one and its mode would never begin.
  load({line(1, "A", "01/02/89"), line(2, "B", "01/02/89")});
  script({K(F::F(9)), K(F::F(2)), K(F::CtrlF(1))});
  host.check([this] {
    // This mode is a number rather than a flag: 1 is the stage in which the end of the source
    // range is still to be marked.
    EXPECT_EQ(t.range.MOVE_RANGE_MODE, 1);
    EXPECT_FALSE(t.range.SORT_RANGE_MODE);
  });
  // F8 has to leave the move first. The adjustment mode begins only once a valid new start date
  // has been entered, so Ctrl-F1 is pressed after that Enter.
  script({K(F::F(8)), K(F::F(9)), K(F::F(1)), T("01/03/89"), K(F::Enter), K(F::CtrlF(1))});
  host.check([this] {
    EXPECT_TRUE(t.range.ADJUST_RANGE_MODE);
    EXPECT_FALSE(t.range.SORT_RANGE_MODE);
  });
  EXPECT_FALSE(run());
}

// --- the search -----------------------------------------------------------------------

struct SearchCommandCase {
  std::string name;
  std::vector<Act> acts;
  // position is the place in the list of the task under the cursor; cursor_row and cursor_col are
  // screen coordinates. The same position can stand on different rows, depending on which task
  // tops the page.
  int position, cursor_row, cursor_col;
  // Whether the hits stay coloured afterwards; a failed, cancelled or forgotten search leaves this
  // off.
  bool highlight;
};
void PrintTo(const SearchCommandCase& c, std::ostream* os) { *os << c.name; }

// Thirty tasks; "ab" in the descriptions of 2 (twice), 20 and 29, "JOE" as 17's responsibility.
std::vector<std::string> search_lines() {
  std::vector<std::string> lines;
  for (int i = 1; i <= 30; ++i) {
    // The description starts at screen column 9, so a hit at offset n puts the cursor at 9 + n. In
    // "xAB and ab" the hits at offsets 1 and 8 give columns 10 and 17, "Lab work" gives 10 and
    // "abc" gives 9. The mixed case shows that the search ignores it.
    std::string description = i == 2 ? "xAB and ab" : i == 20 ? "Lab work" : i == 29 ? "abc" : "Task";
    std::string l = line(i, description, i == 5 ? "12/31/99" : "");
    // Three characters replace three, so the length of the record and the place of every later
    // field stay the same.
    if (i == 17) l.replace(30, 3, "JOE");
    lines.push_back(l);
  }
  return lines;
}

// Types a complete search: F2, the string, Enter, the column digits, Enter. Cases that stop or ask
// for help halfway spell out their keys instead, because this helper always answers both
// questions.
Act new_search(const std::string& string, const std::string& columns) {
  Act a = K(F::F(2));
  // The cast keeps a character above 127 from becoming a negative key code.
  for (char c : string) a.keys.push_back(static_cast<unsigned char>(c));
  a.keys.push_back(F::Enter);
  for (char c : columns) a.keys.push_back(static_cast<unsigned char>(c));
  a.keys.push_back(F::Enter);
  return a;
}

// The expected rows follow from a page of 13 rows, 3 to 15. "task" is first found at 3, and 14
// more hits lead to 17; the hit at 14 was off the page and went to row 3, so 17 stands on row 6. A
// hit at 20 cannot go to the top, because 30 tasks and the END OF FILE row make 31 rows and the
// last page starts at 19: 20 lands on row 4 and 29 on row 13. Wrapping back to 2 leaves that page
// and puts 2 on row 3.
const std::vector<SearchCommandCase> kSearchCases = {
    {"FromAfterTheCursor", {new_search("ab", "2")}, 2, 4, 10, true},
    {"OverlapsRowByRow", {new_search("ab", "2"), K(F::CtrlF(2))}, 2, 4, 17, true},
    // Off the page: the hit's task is shown on the top row.
    // Off the page: the hit's task on the top row, and the next ones below it.
    {"PageFollowsTheHits", {K(F::F(2)), T("task"), K(F::Enter), T("2"), K(F::Enter), repeat(F::CtrlF(2), 14)}, 17, 6,
     9, true},
    // Near the end: the last page, the hit's row as far down as it lies.
    {"OffThePageNearTheEnd", {new_search("ab", "2"), K(F::CtrlF(2)), K(F::CtrlF(2))}, 20, 4, 10, true},
    {"OnThePage", {new_search("ab", "2"), repeat(F::CtrlF(2), 3)}, 29, 13, 9, true},
    {"WrapsToTheTop", {new_search("ab", "2"), repeat(F::CtrlF(2), 4)}, 2, 3, 10, true},
    {"DateInTheUserFormat", {new_search("12/31", "5")}, 5, 7, 43, true},
    {"ColumnsAnswerSelectsOnly", {new_search("joe", "28"), A("STRING NOT FOUND")}, 1, 3, 9, false},
    {"OffThePage", {new_search("joe", "4")}, 17, 3, 39, true},
    // A hit in the item number puts the cursor on the description, and the
    // next search goes on from the hit, not from the cursor.
    {"ItemNumberHit", {new_search("3", "12")}, 3, 5, 9, true},
    {"NextAfterAnItemNumberHit", {new_search("3", "12"), K(F::CtrlF(2))}, 13, 15, 9, true},
    {"NotFound", {K(F::Down), new_search("zz", "2345678"), A("STRING NOT FOUND")}, 2, 4, 9, false},
    {"BlankStringCancels", {K(F::Down), K(F::F(2)), T("  "), K(F::Enter)}, 2, 4, 9, false},
    {"EscAtTheColumns", {K(F::F(2)), T("ab"), K(F::Enter), K(F::Esc)}, 1, 3, 9, false},
    {"HelpAtTheColumnsAsksAgain", {K(F::F(2)), T("ab"), K(F::Enter), T("2"), K(F::F(10)), K(' '), T("2"), K(F::Enter)},
     2, 4, 10, true},
    {"NoPreviousSearch", {K(F::CtrlF(2)), A("NO PREVIOUS SEARCH PERFORMED")}, 1, 3, 9, false},
    {"ForgottenByABlankString",
     {new_search("ab", "2"), K(F::F(2)), T(" "), K(F::Enter), K(F::CtrlF(2)), A("NO PREVIOUS SEARCH PERFORMED")}, 2,
     4, 10, false},
};

class SearchCommand : public Tools, public ::testing::WithParamInterface<SearchCommandCase> {};

TEST_P(SearchCommand, PutsTheCursorOnTheHit) {
  const SearchCommandCase& c = GetParam();
  load(search_lines());
  script(c.acts);
  int position = 0, row = 0, col = 0;
  // Captures the locals by reference, which works because run() carries out the check before this
  // function ends. They hold their values only after run().
  host.check([&] {
    row = host.screen().cursor_row;
    col = host.screen().cursor_col;
    position = t.tasks.CURRENT_TASKS;  // replaced below from the screen
    // The position is worked out from the screen: the item number on row 3 plus the cursor's
    // distance from that row. With 14 on top and the cursor on row 6 it is 14 + 6 - 3 = 17. This
    // relies on search_lines() numbering its items 1 to 30 in order, so that item number and
    // position agree.
    const int top = tracker::item_number_value(host.text(3, 0, 4));
    position = top + row - 3;
    // The normal legend must be back, whether the search ended with a hit, a message or a
    // cancelled question.
    EXPECT_EQ(host.text(20, 1, 17), "F1-SORT       F6-") << host.dump();
  });
  EXPECT_FALSE(run());
  EXPECT_EQ(position, c.position) << host.dump();
  EXPECT_EQ(row, c.cursor_row);
  EXPECT_EQ(col, c.cursor_col);
  EXPECT_EQ(t.SEARCH_HIGHLIGHT, c.highlight);
}

INSTANTIATE_TEST_SUITE_P(Table, SearchCommand, ::testing::ValuesIn(kSearchCases),
                         [](const auto& p) { return p.param.name; });

TEST_F(Tools, SearchPromptsAndHighlight) {
  std::vector<std::string> lines = search_lines();
  lines[2] = line(3, "ab ABab", "01/02/89");
  load(lines);
  // order maps a list position to a task's index in deleted, so this marks the task at position 3,
  // shown on row 5. It is set directly, after load() has filled both arrays.
  t.tasks.deleted[static_cast<std::size_t>(t.tasks.order[3])] = 1;
  script({K(F::F(2))});
  host.check([this] {
    EXPECT_EQ(host.text(22, 0, 8), "STRING: ");
    EXPECT_EQ(host.attr(22, 0), 0x0E);
    EXPECT_EQ(host.attr(22, 8), 0x0C);
    // The answer starts at column 8, so column 32 is its 25th place, as many as the description
    // has.
    EXPECT_EQ(host.attr(22, 32), 0x0C);
  });
  script({T("ab"), K(F::Enter)});
  host.check([this] {
    EXPECT_EQ(host.text(23, 0, 16), "SEARCH COLUMNS: ");
    // The red area is the answer's own eight places.
    EXPECT_EQ(host.attr(23, 16), 0x0E);
    EXPECT_TRUE(host.attrs_are(23, 17, 8, 0x0C));
    EXPECT_EQ(host.attr(23, 25), 0x0E);
  });
  script({T("2"), K(F::Enter)});
  host.check([this] {
    SCOPED_TRACE(host.dump());
    // Row 4: "xAB and ab"; every hit in the base colour less one, a mark at column 6.
    EXPECT_TRUE(host.attrs_are(4, 10, 2, 0x06));
    // The five cells of " and " between the two hits keep the base colour; the search colours the
    // hits, not the whole field.
    EXPECT_TRUE(host.attrs_are(4, 12, 5, 0x07));
    EXPECT_TRUE(host.attrs_are(4, 17, 2, 0x06));
    EXPECT_EQ(host.ch(4, 6), 16);
    EXPECT_EQ(host.attr(4, 6), 0x0F);
    // The deleted row 5: "ab ABab" with overlapping-free hits at 0, 3 and 5.
    EXPECT_TRUE(host.attrs_are(5, 9, 2, 0x03));
    // A deleted task has the base colour 0x04, so its hits show as 0x03. The hits at offsets 3 and
    // 5 touch and form one run of four cells from column 12, while the space at column 11 between
    // the first two hits keeps 0x04.
    EXPECT_EQ(host.attr(5, 11), 0x04);
    EXPECT_TRUE(host.attrs_are(5, 12, 4, 0x03));
    // 0x84 is the same red with the blink bit 0x80 set; the search leaves the item number's colour
    // alone.
    EXPECT_EQ(host.attr(5, 0), 0x84);
    // A row without a hit: column 6 blank.
    EXPECT_EQ(host.ch(3, 6), ' ');
    EXPECT_EQ(host.attr(3, 6), 0x07);
  });
  // A failed search switches the colours off.
  script({new_search("zz", "2"), A("STRING NOT FOUND")});
  host.check([this] {
    // All 25 places of the description are compared, so no hit colour may remain anywhere in it.
    EXPECT_TRUE(host.attrs_are(4, 9, 25, 0x07));
    EXPECT_EQ(host.ch(4, 6), ' ');
  });
  EXPECT_FALSE(run());
}

// The columns typed right after the string's Enter are the next answer, not
// stale keys.
TEST_F(Tools, SearchColumnsTypedAheadAreKept) {
  load(search_lines());
  script({K(F::F(2)), T("j")});
  // From here the keys arrive without a pause, so the columns answer is already waiting when its
  // question appears. If the program emptied the keyboard before asking, the 4 would be lost and
  // the search would not reach task 17. The pause is set back afterwards for the rest of the
  // script.
  host.typing_pause(0);
  script({T("oe"), K(F::Enter), T("4"), K(F::Enter)});
  host.typing_pause(5);
  // Task 17 is off the first page, so it comes to the top row; its responsibility starts at column
  // 39.
  expect_cursor(3, 39);
  EXPECT_FALSE(run());
  EXPECT_EQ(t.SEARCH_STRING, "JOE");
  // One flag per column from the left: the answer 4 sets the fourth of eight. The string beside it
  // is kept in capitals although it was typed small.
  EXPECT_EQ(t.SEARCH_COLUMNS, "00010000");
  EXPECT_TRUE(t.SEARCH_HIGHLIGHT);
}

TEST_F(Tools, SearchDeniedWithoutTasks) {
  load({});
  // The message comes in place of the string question, so no further keys are needed to leave the
  // search.
  script({K(F::F(2)), A("SEARCH DENIED - NO ACTIVITIES")});
  EXPECT_FALSE(run());
  EXPECT_FALSE(t.SEARCH_HIGHLIGHT);
}

// --- AUTO ADJUST ---------------------------------------------------------------------

TEST_F(Tools, AutoAdjustMovesTheMarkedRange) {
  // 01/02/89 is a Monday and 01/06/89 a Friday. Task 2 has an actual start but no scheduled end,
  // to show which dates move and that a blank one stays blank. Task 4 repeats the date of task 3
  // but lies outside the range.
  load({line(1, "A", "01/02/89", "01/03/89"), line(2, "B", "01/06/89", "", "01/06/89"),
        line(3, "C", "01/02/89", "01/02/89"), line(4, "D", "01/02/89")});
  script({K(F::Down), K(F::Down), K(F::F(9)), K(F::F(1))});
  host.check([this] {
    SCOPED_TRACE(host.dump());
    EXPECT_EQ(host.text(21, 0, 27), "ENTER NEW SCHEDULED START: ");
    EXPECT_EQ(host.attr(21, 0), 0x0F);
    EXPECT_EQ(host.attr(21, 27), 0x0C);
    // Blinking yellow marks the item number and the scheduled start of the task being asked about,
    // here position 3 on row 5.
    EXPECT_TRUE(host.attrs_are(5, 0, 4, 0x8E));
    EXPECT_TRUE(host.attrs_are(5, 43, 8, 0x8E));
    EXPECT_EQ(host.screen().cursor_col, 27);
  });
  // Monday to Wednesday: two work days later.
  script({T("01/04/89"), K(F::Enter)});
  host.check([this] {
    EXPECT_EQ(host.text(20, 1, 12), "F1-RANGE END");
    EXPECT_TRUE(host.attrs_are(5, 0, 6, 0x78));
    // The shift is kept in work days, not calendar days, and is then applied to each task of the
    // range from that task's own dates.
    EXPECT_EQ(t.range.ADJUST_SHIFT, 2);
  });
  // The range is closed above its starting point: from position 3 up to 1, so tasks 1 to 3 move
  // whichever end was marked first.
  script({K(F::Up), K(F::Up), K(F::F(1))});
  host.check([this] {
    EXPECT_EQ(host.text(20, 1, 17), "F1-SORT       F6-");
    EXPECT_FALSE(t.range.any_mode());
  });
  EXPECT_FALSE(run());
  EXPECT_EQ(cell(1, SCHEDULED_START), "01/04/89");
  EXPECT_EQ(cell(1, SCHEDULED_END), "01/05/89");
  EXPECT_EQ(cell(2, SCHEDULED_START), "01/10/89");  // Friday + 2: Tuesday
  EXPECT_EQ(cell(2, SCHEDULED_END), "        ");
  // Only the scheduled dates are shifted; the actual start records what has happened and stays.
  EXPECT_EQ(cell(2, tracker::column::ACTUAL_START), "01/06/89");
  EXPECT_EQ(cell(3, SCHEDULED_START), "01/04/89");
  EXPECT_EQ(cell(4, SCHEDULED_START), "01/02/89");  // outside the range
  EXPECT_TRUE(t.tasks.PROJECT_MODIFIED);
}

TEST_F(Tools, AutoAdjustOutOfTheWindowChangesNothing) {
  // 39 is the last year of the two-digit window. Moving the start from 12/01 to 12/02 is one work
  // day, but the same day added to the end, Friday 12/30, leads into the next year. Neither date
  // may change then, not even the start, which would have fitted.
  load({line(1, "A", "12/01/39", "12/30/39")});
  script({K(F::F(9)), K(F::F(1)), T("12/02/39"), K(F::Enter), K(F::F(1))});
  // Queued ahead of the message, so it sees the bottom row with PROCESSING on it, blinking, before
  // the message is dealt with.
  host.check([this] {
    EXPECT_EQ(host.text(24, 14, 10), "PROCESSING");
    EXPECT_EQ(host.attr(24, 14), 0x8C);
    EXPECT_EQ(host.attr(24, 0), 0x0C);
  });
  script({A("INVALID DATE")});
  EXPECT_FALSE(run());
  EXPECT_EQ(cell(1, SCHEDULED_START), "12/01/39");
  EXPECT_EQ(cell(1, SCHEDULED_END), "12/30/39");
  EXPECT_FALSE(t.range.any_mode());
  EXPECT_FALSE(t.tasks.PROJECT_MODIFIED);
}

TEST_F(Tools, AutoAdjustRefusals) {
  load({line(1, "A"), line(2, "B", "01/02/89")});
  // The two refusals come at different moments: a task without a scheduled start is turned away
  // before any question, while 02/30/89 is rejected only after it was entered. Neither may leave
  // the mode on.
  script({K(F::F(9)), K(F::F(1)), A("SCHEDULED START DATE REQUIRED"), K(F::Down), K(F::F(9)), K(F::F(1)),
          T("02/30/89"), K(F::Enter), A("INVALID DATE")});
  host.check([this] {
    EXPECT_FALSE(t.range.any_mode());
    EXPECT_TRUE(host.attrs_are(4, 0, 4, 0x07));
  });
  // Cancelled: nothing starts, the colours come back.
  script({K(F::F(9)), K(F::F(1)), K(F::Esc)});
  host.check([this] {
    EXPECT_FALSE(t.range.any_mode());
    EXPECT_TRUE(host.attrs_are(4, 43, 8, 0x07));
  });
  // On the END OF FILE row nothing happens.
  script({K(F::Down), K(F::F(9)), K(F::F(1))});
  host.check([this] { EXPECT_FALSE(t.range.any_mode()); });
  EXPECT_FALSE(run());
  EXPECT_FALSE(t.tasks.PROJECT_MODIFIED);
}

// --- MOVE TASKS -------------------------------------------------------------------------

struct MoveCommandCase {
  std::string name;
  std::vector<Act> acts;
  // Expected item numbers from the top; the expected modified flag is derived from them and needs
  // no field of its own.
  std::vector<int> order;
};
void PrintTo(const MoveCommandCase& c, std::ostream* os) { *os << c.name; }

// Three presses of F2 make a move: start of the source, end of the source, destination. The block
// goes in before the destination row, so tasks 2 and 3 dropped on task 1 give 2, 3, 1, 4, 5, and
// dropped on the END OF FILE row they go last. The block is taken in the order it was marked: from
// 3 up to 2 and dropped on 5, it arrives as 3, 2 and gives 1, 4, 3, 2, 5.
const std::vector<MoveCommandCase> kMoveCases = {
    {"ToTheEndOfFileRow", {K(F::Down), K(F::F(9)), K(F::F(2)), K(F::Down), K(F::F(2)), repeat(F::Down, 3), K(F::F(2))},
     {1, 4, 5, 2, 3}},
    {"ToTheFirstTask", {K(F::Down), K(F::F(9)), K(F::F(2)), K(F::Down), K(F::F(2)), K(F::Home), K(F::F(2))},
     {2, 3, 1, 4, 5}},
    {"MarkedUpwardsArrivesReversed",
     {K(F::Down), K(F::Down), K(F::F(9)), K(F::F(2)), K(F::Up), K(F::F(2)), K(F::End), K(F::F(2))}, {1, 4, 3, 2, 5}},
    // Refused inside the source; the mode stays and the next place is taken.
    {"InsideRefusedThenMoved",
     {K(F::Down), K(F::F(9)), K(F::F(2)), K(F::Down), K(F::F(2)), K(F::F(2)), A("DESTINATION WITHIN SOURCE RANGE"),
      K(F::Up), K(F::F(2)), A("DESTINATION WITHIN SOURCE RANGE"), K(F::Up), K(F::F(2))},
     {2, 3, 1, 4, 5}},
    {"CancelledWithF8", {K(F::Down), K(F::F(9)), K(F::F(2)), K(F::Down), K(F::F(2)), K(F::Home), K(F::F(8))},
     {1, 2, 3, 4, 5}},
    {"NotFromTheEndOfFileRow", {K(F::End), K(F::Down), K(F::F(9)), K(F::F(2)), K(F::Home), K(F::F(2))},
     {1, 2, 3, 4, 5}},
};

class MoveCommand : public Tools, public ::testing::WithParamInterface<MoveCommandCase> {};

TEST_P(MoveCommand, GivesTheOrder) {
  const MoveCommandCase& c = GetParam();
  load({line(1, "A"), line(2, "B"), line(3, "C"), line(4, "D"), line(5, "E")});
  script(c.acts);
  // Checked while the grid is still running, so the keys themselves must have ended the mode and
  // not the leaving of the grid.
  host.check([this] { EXPECT_FALSE(t.range.any_mode()) << host.dump(); });
  EXPECT_FALSE(run());
  EXPECT_EQ(items(), c.order);
  // The project counts as modified exactly when the order differs from the loaded one; a cancelled
  // or unstarted move must not set the flag.
  EXPECT_EQ(t.tasks.PROJECT_MODIFIED, c.order != std::vector<int>({1, 2, 3, 4, 5}));
}

INSTANTIATE_TEST_SUITE_P(Table, MoveCommand, ::testing::ValuesIn(kMoveCases),
                         [](const auto& p) { return p.param.name; });

TEST_F(Tools, MoveLegendAndTheSourceStaysMarked) {
  load({line(1, "A"), line(2, "B"), line(3, "C"), line(4, "D"), line(5, "E")});
  script({K(F::F(9)), K(F::F(2))});
  host.check([this] { EXPECT_EQ(host.text(21, 1, 12), "F2-RANGE END"); });
  script({K(F::Down), K(F::F(2))});
  host.check([this] { EXPECT_EQ(host.text(21, 1, 14), "F2-DESTINATION"); });
  // With the source fixed at positions 1 and 2, the cursor walks on to position 4. The marked rows
  // must stay 3 and 4 and RANGE_END must stay 2, although the range did follow the cursor in the
  // stage before.
  script({K(F::Down), K(F::Down)});
  host.check([this] {
    SCOPED_TRACE(host.dump());
    EXPECT_TRUE(host.attrs_are(3, 0, 6, 0x78));
    EXPECT_TRUE(host.attrs_are(4, 0, 6, 0x78));
    EXPECT_TRUE(host.attrs_are(5, 0, 6, 0x07));
    EXPECT_TRUE(host.attrs_are(6, 0, 6, 0x07));
    EXPECT_EQ(t.range.RANGE_END, 2);
  });
  EXPECT_FALSE(run());
}

}  // namespace

namespace {

// --- the calculator from the utilities ------------------------------------------------

TEST_F(Tools, UtilitiesF5OpensTheCalculatorAwayFromTheCursorAndRestoresTheGrid) {
  load({line(1, "A", "01/02/89"), line(2, "B", "01/02/89")});
  // Filled by the first check and compared by a later one; it lives in the test body because both
  // run during run().
  std::string grid_row;
  host.check([&] { grid_row = host.text(3, 0, 80); });
  // From the description the calculator stands right; its display at row 6.
  script({K(F::F(9)), K(F::F(5)), T("2+3=")});
  host.check([this] {
    // The display is 14 places wide with the number set to the right and one blank after it: 12
    // blanks, the 5 and the blank.
    EXPECT_EQ(host.text(6, 57, 14), std::string(12, ' ') + "5 ") << host.dump();
    EXPECT_EQ(host.text(20, 0, 39), std::string(39, ' '));
  });
  script({K(F::Esc)});
  host.check([&] { EXPECT_EQ(host.text(3, 0, 80), grid_row) << host.dump(); });
  // From a date column it stands left.
  script({K(F::CtrlEnd), K(F::F(9)), K(F::F(5)), T("7")});
  host.check([this] { EXPECT_EQ(host.text(6, 8, 14), std::string(12, ' ') + "7 ") << host.dump(); });
  script({K(F::F(8))});
  EXPECT_FALSE(run());
}

}  // namespace

namespace {

// One work-day index serves the grid and the chart; a change of the settings
// (here on the settings screen's work days) must reach it at once.
TEST_F(Tools, TheWorkDayIndexFollowsTheSettings) {
  const int friday = dates::serial_of_date("12/31/99", 'A');
  // This first call matters even though it shows only the default: it makes the index work with
  // the old settings, so that one kept from here would give wrong answers below. Friday plus one
  // work day skips the weekend and gives Monday 01/03/00.
  EXPECT_EQ(dates::date_of_serial(t.work_days().add_work_days(friday, 1), 'A'), "01/03/00");
  // One flag per weekday, Sunday first. With only Sunday free, Saturday 01/01/00 becomes the next
  // work day.
  t.params.date_settings.work_days = "NYYYYYY";
  EXPECT_EQ(dates::date_of_serial(t.work_days().add_work_days(friday, 1), 'A'), "01/01/00");
  t.params.date_settings.holiday_flags[0] = 'Y';  // New Year's Day
  // Saturday is now a holiday and Sunday is free, so the answer is Monday again, this time for a
  // different reason than at the start.
  EXPECT_EQ(dates::date_of_serial(t.work_days().add_work_days(friday, 1), 'A'), "01/03/00");
}

}  // namespace
