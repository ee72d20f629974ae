/*
 * Scripts keys for the screen that pairs sign numbers with times, and checks both what is drawn
 * and what is stored. Two plain tests first pin down the time texts it relies on. The fixture
 * brings the program up at a fixed 14:07, and edit() queues the keys, adds Esc and then runs the
 * screen, which consumes the queue. Checks put between keys run when the script reaches them, so
 * they have to be queued before the screen runs. The last test goes through the whole program,
 * because the mark it looks for is on the menu's key line.
 */
#include <gtest/gtest.h>

#include "doorsign/batch.h"
#include "doorsign/menu.h"
#include "tests/harness/headless_host.h"

namespace {

using harness::HeadlessHost;
using platform::KeyCode;
namespace key = platform::key;

TEST(BatchClock, TwelveHourTextWithoutLeadingZero) {
  // Hour 0 and hour 12 both read 12, and 13 reads 1. Minutes keep two digits, so 13:07 gives
  // "1:07".
  const struct {
    int hour, minute;
    const char* text;
  } cases[] = {{9, 5, "9:05"}, {0, 30, "12:30"}, {12, 0, "12:00"}, {13, 7, "1:07"}, {23, 59, "11:59"}, {10, 45, "10:45"}};
  for (const auto& c : cases) {
    platform::DateTime t;
    t.hour = c.hour;
    t.minute = c.minute;
    EXPECT_EQ(doorsign::CLOCK_TEXT(t), c.text) << c.hour << ":" << c.minute;
  }
}

TEST(BatchTime, TypedTimesAreNormalised) {
  // One or two digits are an hour and get ":00". With three or four, the last two are the minutes,
  // so "945" becomes "9:45". A text with a colon stays as it is, and an empty one becomes ":00".
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {{"945", "9:45"}, {"10", "10:00"}, {"9", "9:00"}, {"1045", "10:45"}, {"10:45", "10:45"}, {"", ":00"},
               {"13:00", "13:00"}};
  for (const auto& c : cases) EXPECT_EQ(doorsign::normalise_batch_time(c.typed), c.stored) << c.typed;
}

// Members are built in this order, and each of the last three takes the one before it.
struct BatchScreen : ::testing::Test {
  harness::TempDir dir;
  HeadlessHost host{dir.path()};
  console::Console con{host};
  doorsign::DoorSign ds{con};
  void SetUp() override {
    // The clock is set before start-up so that the screen reads 2:07.
    host.set_time(2026, 12, 22, 14, 7, 0);
    doorsign::start_up(ds);
    // Takes the first-start hint off, leaving the plain menu under the screen.
    con.RESTORE_SCREEN(0);
  }
  // Runs the screen on the keys; Esc at the end leaves it.
  void edit(std::vector<KeyCode> keys) {
    for (KeyCode k : keys) host.key(k);
    host.key(key::Esc);
    doorsign::BATCH_SCREEN(ds);
    EXPECT_TRUE(host.script_done());
  }
  std::pair<int, int> cursor() const { return {host.screen().cursor_row, host.screen().cursor_col}; }
};

TEST_F(BatchScreen, IsDrawnOverTheMenu) {
  // Index 1 is the second entry, drawn on row 15; the first is on row 14.
  ds.batch.entries[1] = {"4", "12:00"};
  host.check([&] {
    SCOPED_TRACE(host.dump());
    EXPECT_EQ(host.text(11, 13, 14), "MSG.      TIME");
    EXPECT_EQ(host.text(12, 13, 18), " #    (e.g. 10:45)");
    EXPECT_EQ(host.text(13, 11, 22), "\xC6\xCD\xCD\xCD\xCD\xCD\xD1" + std::string(14, '\xCD') + "\xB5");
    EXPECT_EQ(host.text(18, 11, 22), "\xC3" + std::string(5, '\xC4') + "\xC1" + std::string(14, '\xC4') + "\xB4");
    EXPECT_EQ(host.text(20, 11, 22), "\xC0" + std::string(20, '\xC4') + "\xD9");
    EXPECT_EQ(host.ch(15, 17), 0xB3);
    EXPECT_TRUE(host.attrs_are(13, 11, 22, 0x5A));
    EXPECT_TRUE(host.attrs_are(11, 13, 18, 0x5B));
    EXPECT_EQ(host.text(19, 15, 13), "TIME IS  2:07");
    EXPECT_TRUE(host.attrs_are(19, 13, 18, 0x5F));
    // The number at column 14 and the time at column 21 are joined, "4" and "12:00", to be
    // compared at once.
    EXPECT_EQ(host.text(15, 14, 1) + host.text(15, 21, 5), "412:00");
    EXPECT_EQ(host.attr(21, 10), 0x07);  // the shadow
    EXPECT_EQ(host.attr(21, 9), 0x07);
    EXPECT_EQ(host.attr(14, 9), 0x1F);
    EXPECT_TRUE(host.attrs_are(17, 51, 18, 0x4F));
    EXPECT_EQ(host.text(17, 52, 15), std::string(15, ' '));
    EXPECT_EQ(host.text(24, 0, 66), "Pick the message by number (1 thru 9) to be displayed in sequence.");
    EXPECT_TRUE(host.attrs_are(24, 0, 70, 0x0B));
    // Editing starts in the first entry's number.
    EXPECT_EQ(cursor(), std::make_pair(14, 14));
    EXPECT_FALSE(host.screen().shape.hidden());
  });
  edit({});
  EXPECT_TRUE(host.screen().shape.hidden());
}

TEST_F(BatchScreen, FieldsAreFilledAndMovedBetween) {
  // Holds the cursor's row and column at each where(), in order. Column 14 is the number and
  // column 21 the time, on rows 14 to 17.
  std::vector<std::pair<int, int>> seen;
  auto where = [&] { host.check([&] { seen.push_back(cursor()); }); };
  host.key('6');
  host.key(key::Tab);  // a number was typed: on to the time
  where();
  host.keys("945").key(key::Enter);  // Enter in a time: next entry's number
  where();
  host.key(key::Tab);  // empty number: stays
  where();
  host.key('0').key('7');  // "0" is refused, 7 is typed
  host.key(key::Up);   // back to entry 1, whose number is set: the column stays
  where();
  host.key(key::Tab);  // from the number to the time
  // Up from the first entry wraps round to the fourth, on row 17.
  host.key(key::Up);   // entry 4 is empty: number column
  where();
  host.key(key::Tab).key(key::Tab);  // empty number: stays
  where();
  // The first Down wraps from entry 4 to entry 1, the second reaches entry 2.
  host.key(key::Down).key(key::Down).key(key::Tab);  // entry 2 holds 7: into its time
  host.key(key::Enter);  // the empty time becomes :00
  edit({});
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{14, 21}, {15, 14}, {15, 14}, {14, 14}, {17, 14}, {17, 14}}));
  EXPECT_EQ(ds.batch.entries[0].sign, "6");
  EXPECT_EQ(ds.batch.entries[0].time, "9:45");
  EXPECT_EQ(ds.batch.entries[1].sign, "7");
  EXPECT_EQ(ds.batch.entries[1].time, ":00");
  EXPECT_EQ(host.text(15, 21, 5), ":00  ");
  // The refused "0" must not have slipped into another entry.
  EXPECT_EQ(ds.batch.entries[2].sign, "");
}

TEST_F(BatchScreen, TimeFieldRefusesLettersAndMarks) {
  // The first Tab does nothing, as the number is still empty. After '1' the next Tab reaches the
  // time, where 'a' and '.' are dropped.
  edit({key::Tab, '1', key::Tab, '1', 'a', '.', '2', ':', '3', '0', key::Enter});
  EXPECT_EQ(ds.batch.entries[0].time, "12:30");
}

TEST(BatchMenu, MarkShowsOnlyWithACompleteEntry) {
  harness::TempDir dir;
  HeadlessHost host(dir.path());
  console::Console con(host);
  host.key(key::F(3)).key('5').key(key::Esc);  // a sign without a time
  host.idle_ms(20).check([&] { EXPECT_TRUE(host.attrs_are(24, 34, 10, 0x0C)) << host.dump(); });
  // The number 5 is still there from the first visit, so Tab goes straight to the time and the
  // entry is completed.
  host.key(key::F(3)).key(key::Tab).keys("1100").key(key::Esc);  // not due at 10:00
  host.idle_ms(20).check([&] {
    EXPECT_EQ(host.text(24, 34, 10), "F3 - BATCH");
    EXPECT_TRUE(host.attrs_are(24, 34, 10, 0x0F)) << host.dump();
    // The cell before the label keeps the key line's colour: the mark covers the ten characters
    // and no more.
    EXPECT_EQ(host.attr(24, 33), 0x0C);
  });
  host.key(key::Esc);
  doorsign::run_doorsign(con);
  EXPECT_TRUE(host.script_done());
}

}  // namespace
