// The search's scan (start place, wrap, the start task seen twice, case,
// dates in the user's format), the places the highlight colours, where the
// page goes for a hit, and the sort command's keys.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "tests/tracker/task_fixture.h"
#include "tracker/grid/search.h"

namespace {

using tracker::SearchPlace;

struct Task {
  std::string description;
  std::string responsibility = "   ";
  std::string start = "        ";  // MM/DD/YY as stored
};

struct Table {
  tracker::TASK_TABLE t;
  explicit Table(const std::vector<Task>& tasks) {
    t.allocate_blocks();
    for (const Task& task : tasks)
      task_test::append_task(t, {.item = (t.CURRENT_TASKS + 1) * 10,
                                 .description = task.description,
                                 .responsibility = task.responsibility,
                                 .scheduled_start = task.start});
  }
};

const std::vector<Task> kList = {
    {"Order xAB parts", "ABE", "05/10/89"},  // 1
    {"Nothing here", "JDS", "12/31/99"},     // 2
    {"ab ab and abab", "   ", "01/05/00"},   // 3
    {"Last one: ab", "KAB", "        "},     // 4
};

struct ScanCase {
  const char* name;
  SearchPlace start;
  const char* string;
  const char* columns;  // the answer typed
  char date_format;
  int repeats;          // Ctrl-F2 presses after the first hit
  std::optional<SearchPlace> hit;
};
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

class Scan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(Scan, FindsThePlace) {
  const ScanCase& c = GetParam();
  Table table(kList);
  const std::string flags = tracker::search_columns_from_answer(c.columns);
  std::optional<SearchPlace> hit = tracker::SCAN_TASKS(table.t, c.date_format, c.string, flags, c.start);
  for (int i = 0; i < c.repeats && hit; ++i)
    hit = tracker::SCAN_TASKS(table.t, c.date_format, c.string, flags, {hit->position, hit->column, hit->place + 1});
  EXPECT_EQ(hit, c.hit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Scan,
    ::testing::Values(
        // The cursor's place in the description is 1: the search begins at place 2.
        ScanCase{"CaseIgnoredFromAfterTheCursor", {1, 2, 2}, "AB", "2", 'A', 0, SearchPlace{1, 2, 8}},
        ScanCase{"SkipsWhatLiesBeforeTheStartPlace", {1, 2, 9}, "AB", "2", 'A', 0, SearchPlace{3, 2, 1}},
        ScanCase{"OverlappingHitsOneByOne", {3, 2, 1}, "AB", "2", 'A', 3, SearchPlace{3, 2, 13}},
        ScanCase{"ColumnByColumnThenRowByRow", {3, 2, 14}, "AB", "24", 'A', 1, SearchPlace{4, 4, 2}},
        ScanCase{"RestOfTheRowFirst", {4, 2, 12}, "AB", "24", 'A', 0, SearchPlace{4, 4, 2}},
        ScanCase{"WrapsPastTheEnd", {4, 4, 3}, "AB", "24", 'A', 0, SearchPlace{1, 2, 8}},
        ScanCase{"OnlyHitComesBackAfterTheWrap", {2, 2, 2}, "NOTHING", "2", 'A', 1, SearchPlace{2, 2, 1}},
        ScanCase{"NoHit", {2, 2, 1}, "ZZ", "2345678", 'A', 0, std::nullopt},
        ScanCase{"BlankColumnsSearchNothing", {1, 2, 1}, "AB", "", 'A', 0, std::nullopt},
        ScanCase{"ItemNumber", {1, 2, 1}, "30", "1", 'A', 0, SearchPlace{3, 1, 3}},
        // From an unsearched column the next searched one starts at its first place.
        ScanCase{"PlaceResetOnAnotherColumn", {1, 2, 20}, "ABE", "4", 'A', 0, SearchPlace{1, 4, 1}},
        ScanCase{"DateInTheUserFormat", {1, 2, 1}, "31/12", "5", 'E', 0, SearchPlace{2, 5, 1}},
        ScanCase{"DateNotInAnotherFormat", {1, 2, 1}, "31/12", "5", 'A', 0, std::nullopt},
        ScanCase{"TwentyEightMeansDescriptionAndActualEnd", {1, 2, 1}, "JDS", "28", 'A', 0, std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Scan, EmptyListOrEmptyStringFindsNothing) {
  Table empty({});
  EXPECT_FALSE(tracker::SCAN_TASKS(empty.t, 'A', "A", "11111111", {1, 1, 1}));
  Table table(kList);
  EXPECT_FALSE(tracker::SCAN_TASKS(table.t, 'A', "", "11111111", {1, 1, 1}));
}

TEST(HitPlaces, CountOverlappingOccurrences) {
  EXPECT_EQ(tracker::hit_places("AAAA", "AA"), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(tracker::hit_places("AB AB", "AB"), (std::vector<int>{0, 3}));
  EXPECT_TRUE(tracker::hit_places("AB", "ABC").empty());
}

struct PageCase {
  int hit, top, count;
  tracker::HitPage page;
};

TEST(PageForHit, KeepsThePageOrMovesIt) {
  const std::vector<PageCase> cases = {
      {5, 1, 40, {1, 7, false}},     // on the page: only the row changes
      {15, 3, 40, {3, 15, false}},   // the page's last row
      {20, 1, 40, {20, 3, true}},    // below: the hit on the top row
      {2, 10, 40, {2, 3, true}},     // above
      {38, 1, 40, {29, 12, true}},   // near the end: the last page
      {29, 1, 40, {29, 3, true}},
      {12, 1, 13, {1, 14, false}},
      {13, 2, 13, {2, 14, false}},
      {1, 2, 13, {1, 3, true}},      // fewer than 14 tasks: from the first
  };
  for (const PageCase& c : cases) {
    const tracker::HitPage p = tracker::page_for_hit(c.hit, c.top, c.count);
    EXPECT_EQ(p.top, c.page.top) << c.hit << " " << c.top;
    EXPECT_EQ(p.cursor_row, c.page.cursor_row) << c.hit << " " << c.top;
    EXPECT_EQ(p.redraw, c.page.redraw) << c.hit << " " << c.top;
  }
}

TEST(SortAnswer, DigitsAreKeysInTurnTheRestItemNumber) {
  EXPECT_EQ(tracker::sort_keys_from_answer("52"), (tracker::SortKeys{5, 2, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(tracker::sort_keys_from_answer("3 6"), (tracker::SortKeys{3, 1, 6, 1, 1, 1, 1, 1}));
  EXPECT_EQ(tracker::sort_keys_from_answer("876543219"), (tracker::SortKeys{8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(tracker::search_columns_from_answer("28 2"), "01000001");
}

}  // namespace
