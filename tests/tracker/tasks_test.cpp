/*
 * Checks the task record, the item number helpers and the task table reached through GET_COLUMN
 * and PUT_COLUMN. The record tests cut a fixed-width line into fields and join it again, expecting
 * the same text back. The table tests share a fixture that is built anew for each test, so what
 * one test swaps, marks or overwrites never reaches the next.
 */
#include <gtest/gtest.h>

#include "tracker/data/tasks.h"

namespace {

using namespace tracker;

// One file line: item, description, priority, responsibility, scheduled
// start and end, actual end, actual start.
const std::string kLine = "  12Order the new desks      AJDS11/30/8912/04/8912/31/8912/01/89";

TEST(TaskRecord, LineFieldsByWidthAndBackUnchanged) {
  // The widths add up to 4 + 25 + 1 + 3 + 4 x 8 = 65. With a line of another length the field
  // checks below would mean nothing, so the test stops here.
  ASSERT_EQ(kLine.size(), kLineWidth);
  const TASK_RECORD t = record_from_line(kLine);
  EXPECT_EQ(stored_field(t, column::ITEM), "  12");
  EXPECT_EQ(stored_field(t, column::DESCRIPTION), "Order the new desks      ");
  EXPECT_EQ(stored_field(t, column::PRIORITY), "A");
  EXPECT_EQ(stored_field(t, column::RESPONSIBILITY), "JDS");
  EXPECT_EQ(stored_field(t, column::SCHEDULED_START), "11/30/89");
  EXPECT_EQ(stored_field(t, column::SCHEDULED_END), "12/04/89");
  // The line holds actual end before actual start; column 7 is the last field.
  EXPECT_EQ(stored_field(t, column::ACTUAL_END), "12/31/89");
  EXPECT_EQ(stored_field(t, column::ACTUAL_START), "12/01/89");
  EXPECT_TRUE(t.completed());
  EXPECT_EQ(project_line(t), kLine);
}

TEST(TaskRecord, ShortAndLongLines) {
  const TASK_RECORD shorter = record_from_line("   7Plan");
  EXPECT_EQ(project_line(shorter), "   7Plan" + std::string(57, ' '));
  EXPECT_FALSE(shorter.completed());
  EXPECT_EQ(project_line(record_from_line(kLine + "trailing junk")), kLine);
}

// Completed once the actual end holds more than the empty date.
TEST(TaskRecord, CompletedByTheActualEnd) {
  TASK_RECORD t = record_from_line(kLine);
  // Blanks count as no date, with or without the slashes. The lone slash in first place matches
  // neither empty form, so it already makes the task completed.
  for (const auto& [end, done] : {std::pair<const char*, bool>{"        ", false}, {"  /  /  ", false},
                                  {"/       ", true}, {"12/31/89", true}}) {
    store_field(t, column::ACTUAL_END, end);
    EXPECT_EQ(t.completed(), done) << end;
  }
}

// Blanks on either side and a minus sign are accepted; text that is not wholly a number, like 1x2,
// gives 0 just as an empty field does. The other way round, numbers are set right in 4 columns and
// 12345 keeps its first 4 digits.
TEST(TaskRecord, ItemNumbers) {
  const struct {
    std::string text;
    int value;
  } cases[] = {{"  12", 12}, {"    ", 0}, {"   0", 0}, {"9999", 9999}, {" 12 ", 12}, {"12  ", 12},
               {"  -5", -5}, {" 1x2", 0}, {std::string(4, '\0'), 0}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(item_number_value(c.text), c.value) << "'" << c.text << "'";
  EXPECT_EQ(item_number_text(7), "   7");
  EXPECT_EQ(item_number_text(2000), "2000");
  EXPECT_EQ(item_number_text(12345), "1234");
}

struct Table : ::testing::Test {
  TASK_TABLE table;
  void SetUp() override {
    table.allocate_blocks(2);
    // A block holds 100 records, so 150 tasks reach into the second one. The order starts with
    // position and record equal, and the item number repeats the record number, which lets a test
    // see which record a position led to.
    for (int r = 1; r <= 150; ++r) {
      table.order[static_cast<std::size_t>(r)] = static_cast<std::int16_t>(r);
      store_field(table.record(r), column::ITEM, item_number_text(r));
    }
    table.CURRENT_TASKS = 150;
  }
};

TEST_F(Table, BlocksBoundMaximumTasks) {
  EXPECT_EQ(table.MAXIMUM_TASKS, 200);
  EXPECT_EQ(table.allocate_blocks(), 2000);
  // 25 blocks would make 2500 tasks, but the table stops at 2000. Shrinking to one block also cuts
  // CURRENT_TASKS from 150 to 100, so the list never counts past its storage.
  EXPECT_EQ(table.allocate_blocks(25), 2000);
  EXPECT_EQ(table.allocate_blocks(1), 100);
  EXPECT_EQ(table.CURRENT_TASKS, 100);
}

TEST_F(Table, PositionsGoThroughOrderAndDeletedMarksTravelWithTheRecord) {
  // Record 101 lives in the second block; swap it with record 3 in the list.
  std::swap(table.order[3], table.order[101]);
  // The deleted array goes by record number, is_deleted by list position. After the swap position
  // 3 leads to record 101 and reads as deleted, while position 101 leads to the unmarked record 3.
  table.deleted[101] = 1;
  EXPECT_EQ(GET_COLUMN(table, 3, column::ITEM, 'A'), " 101");
  EXPECT_EQ(GET_COLUMN(table, 101, column::ITEM, 'A'), "   3");
  EXPECT_TRUE(table.is_deleted(3));
  EXPECT_FALSE(table.is_deleted(101));
  MARK_POSITION(table, 3);
  EXPECT_EQ(table.record(101).work_number, 3);
  EXPECT_EQ(GET_COLUMN(table, 3, column::WORK_NUMBER, 'A'), "   3");
}

TEST_F(Table, DatesInEveryFormat) {
  const struct {
    char format;
    const char* shown;
  } cases[] = {{'A', "12/31/89"}, {'E', "31/12/89"}, {'I', "89/12/31"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    for (int col : {column::SCHEDULED_START, column::SCHEDULED_END, column::ACTUAL_START, column::ACTUAL_END}) {
      PUT_COLUMN(table, 5, col, c.shown, c.format);
      EXPECT_EQ(stored_field(table.task(5), col), "12/31/89") << col;
      EXPECT_EQ(GET_COLUMN(table, 5, col, c.format), c.shown) << col;
    }
    PUT_COLUMN(table, 5, column::ACTUAL_END, "  /  /  ", c.format);
    EXPECT_EQ(GET_COLUMN(table, 5, column::ACTUAL_END, c.format), "  /  /  ");
    PUT_COLUMN(table, 5, column::ACTUAL_END, "", c.format);
    EXPECT_EQ(stored_field(table.task(5), column::ACTUAL_END), "        ");
  }
  // Actual start and actual end are different fields despite their order in the record.
  PUT_COLUMN(table, 6, column::ACTUAL_START, "01/02/03", 'A');
  // The actual end begins at 4 + 25 + 1 + 3 + 8 + 8 = 49 and the actual start at 57, so the blanks
  // come first.
  EXPECT_EQ(project_line(table.task(6)).substr(49), std::string(8, ' ') + "01/02/03");
}

TEST_F(Table, TextsAreCutOrPaddedAndColumnNineIsReadOnly) {
  PUT_COLUMN(table, 1, column::DESCRIPTION, "A description longer than twenty-five", 'A');
  EXPECT_EQ(GET_COLUMN(table, 1, column::DESCRIPTION, 'E'), "A description longer than");
  PUT_COLUMN(table, 1, column::RESPONSIBILITY, "K", 'A');
  EXPECT_EQ(GET_COLUMN(table, 1, column::RESPONSIBILITY, 'A'), "K  ");
  PUT_COLUMN(table, 1, column::PRIORITY, "BC", 'A');
  EXPECT_EQ(GET_COLUMN(table, 1, column::PRIORITY, 'A'), "B");
  const std::string before = project_line(table.task(1));
  PUT_COLUMN(table, 1, column::WORK_NUMBER, "  77", 'A');
  EXPECT_EQ(project_line(table.task(1)), before);
  EXPECT_EQ(table.task(1).work_number, 0);
  EXPECT_FALSE(table.PROJECT_MODIFIED);  // callers set it
}

}  // namespace
