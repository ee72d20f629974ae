// Visitor messages: the form, the owner's list, the printout and the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

#include "doorsign/menu.h"
#include "doorsign/messages.h"
#include "doorsign/signs.h"
#include "tests/doorsign/sign_fixture.h"

namespace {

using signs_test::SignFixture;
using doorsign::VisitorMessage;
namespace key = platform::key;
using Flag = VisitorMessage::Flag;

// Date and time are fixed so that whole rows can be compared. The time is always eight wide, hence
// its leading blank.
VisitorMessage message(std::string name, std::string phone, std::vector<Flag> flags = {}, std::string text = "") {
  VisitorMessage m;
  m.date = "12-22-26";
  m.time = " 2:05 pm";
  m.name = std::move(name);
  m.phone = std::move(phone);
  m.message = std::move(text);
  for (Flag f : flags) m.flags[f] = true;
  return m;
}

TEST(MessageTexts, FirstRowOfAListedMessage) {
  // The trimmed name is followed by one blank, and " AT " brings its own, which is why two stand
  // between JOHN and AT. AT also needs a phone number: ANN has none and gets nothing after her
  // name. Without any name the row is still a single blank.
  const std::vector<std::pair<VisitorMessage, std::string>> cases = {
      {message("JOHN", "555-1234", {Flag::kCallMe}), "CALL JOHN  AT 555-1234"},
      {message("ANN", "", {Flag::kComeSeeMe}), "GO SEE ANN "},
      {message(" BOB ", "12", {Flag::kUrgent}), "BOB  AT 12"},
      {message("SUE", "99"), "SUE 99"},  // no AT without CALL ME or URGENT
      {message("MAX", "", {Flag::kWillCallYou}), "MAX  WILL CALL YOU "},
      {message("AL", "1", {Flag::kCallMe, Flag::kWillComeBack}), "CALL AL  AT 1 WILL COME BACK "},
      {message("", "", {Flag::kNoRush}), " "},
  };
  for (const auto& [m, row] : cases) EXPECT_EQ(doorsign::message_heading(m), row) << m.name;
}

TEST(MessageTexts, TimesOnTheTwelveHourClock) {
  // Midnight's hour reads 12 am and noon's 12 pm. One-digit hours are padded with a blank, so the
  // texts line up in a list.
  const std::vector<std::tuple<int, int, std::string>> cases = {
      {12, 30, "12:30 pm"}, {0, 10, "12:10 am"}, {14, 5, " 2:05 pm"}, {11, 59, "11:59 am"}, {23, 0, "11:00 pm"},
  };
  for (const auto& [hour, minute, text] : cases) {
    platform::DateTime t;
    t.hour = hour;
    t.minute = minute;
    EXPECT_EQ(doorsign::form_time_text(t), text);
  }
}

struct MessageTest : SignFixture {
  // Names the messages M1 to Mn and marks the even-numbered ones urgent, since i is one less than
  // the number. The count must fit the store, which is full at 49.
  void fill(int n) {
    for (int i = 0; i < n; ++i)
      ds.messages.items[static_cast<size_t>(i)] =
          message("M" + std::to_string(i + 1), "", i % 2 ? std::vector<Flag>{Flag::kUrgent} : std::vector<Flag>{},
                  "text " + std::to_string(i + 1));
    ds.messages.count = n;
  }
  // Splits on the carriage return and line feed pair. At the end, start equals the file's size
  // only if the last line was closed too; an unclosed rest is reported and not returned. An empty
  // file gives no lines.
  std::vector<std::string> lines_of(const std::string& file) {
    std::vector<std::string> lines;
    const std::string data = dir.read(file);
    size_t start = 0;
    for (size_t end; (end = data.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(data.substr(start, end - start));
    EXPECT_EQ(start, data.size()) << "the last line is not ended";
    return lines;
  }
};

TEST_F(MessageTest, FormTakesAMessageWithExclusiveFlags) {
  // The form takes its date and time from this clock.
  h().set_time(2026, 12, 22, 14, 5, 0);
  h().check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(3, 31, 18), "WHILE YOU WERE OUT");
    // The blank after "TIME:" is the padding of " 2:05 pm", the same text that is stored later.
    EXPECT_EQ(h().text(5, 23, 35), "DATE: 12-22-26        TIME: 2:05 pm");
    EXPECT_EQ(h().text(8, 15, 50), "F1 - CALL ME      \xB3 \xB3     F4 - I'LL CALL YOU   \xB3 \xB3");
    EXPECT_EQ(h().text(23, 38, 29), "Press Esc to end your message");
    EXPECT_TRUE(h().attrs_are(23, 44, 3, 0xE0));
    EXPECT_EQ(h().attr(23, 43), 0x60);
    EXPECT_EQ(h().ch(1, 13), 0xDA);
    EXPECT_EQ(h().ch(24, 67), 0xD9);
    EXPECT_FALSE(h().screen().shape.hidden());
    // The cursor starts in the name field, so typing can begin at once.
    EXPECT_EQ(h().video().cursor_row, 17);
    EXPECT_EQ(h().video().cursor_col, 24);
  });
  // F1 and F4 share one choice: setting either takes the tick, 0xFB, off the other.
  h().keys("Ann").key(key::F(1)).check([&] { EXPECT_EQ(h().ch(8, 34), 0xFB); });
  h().key(key::F(4)).check([&] {
    EXPECT_EQ(h().ch(8, 34), ' ');
    EXPECT_EQ(h().ch(8, 63), 0xFB);
  });
  h().key(key::F(1)).check([&] {
    EXPECT_EQ(h().ch(8, 34), 0xFB);
    EXPECT_EQ(h().ch(8, 63), ' ');
  });
  h().key(key::F(3)).key(key::F(3));  // set and cleared again
  // Enter goes from the name to the phone. The first Up returns to the name and the second wraps
  // round to the message text on row 21.
  h().key(key::Enter).keys("555").key(key::Up).key(key::Up).check([&] { EXPECT_EQ(h().video().cursor_row, 21); });
  // Down from the last field wraps to the name again. Esc then ends the form and stores the
  // message.
  h().keys("back at 3").key(key::Down).check([&] { EXPECT_EQ(h().video().cursor_row, 17); }).key(key::Esc);
  doorsign::MESSAGE_ENTRY(ds);
  expect_script_used();
  ASSERT_EQ(ds.messages.count, 1);
  const VisitorMessage& m = ds.messages.items[0];
  EXPECT_EQ(m.name, "Ann");
  EXPECT_EQ(m.phone, "555");
  EXPECT_EQ(m.message, "back at 3");
  EXPECT_EQ(m.date, "12-22-26");
  EXPECT_EQ(m.time, " 2:05 pm");
  // F1 is the one flag left: F4 was displaced by it, and F3 was pressed twice.
  EXPECT_EQ(m.flags, (std::array<bool, 6>{true, false, false, false, false, false}));
}

TEST_F(MessageTest, AFullStoreTellsTheVisitorAndKeepsEveryMessage) {
  fill(49);
  // A copy, to compare with after the sign has ended.
  const auto before = ds.messages.items;
  h().key(key::F(1));  // the dialog: show the sign
  // Lets the sign run a few frames first, so that the next F1 reaches the running sign and not the
  // dialog.
  until_frame(5);
  h().key(key::F(1)).check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(11, 21, 33), "Sorry, no more messages fit here.");
    EXPECT_NE(h().text(3, 31, 18), "WHILE YOU WERE OUT");
  });
  h().key('q');  // dismisses the box; it does not end the sign
  // That the sign gets this far shows that 'q' went to the box alone. The shade and the sign's own
  // character are back where the box stood.
  until_frame(20).check([&] {
    EXPECT_EQ(h().text(11, 21, 5), "     ");
    EXPECT_EQ(h().ch(9, 18), 0xB0);
    EXPECT_EQ(h().ch(5, 25), 206);
  });
  // Left alone, the box goes by itself after a few seconds.
  h().key(key::F(1));
  until_frame(40).check([&] {
    EXPECT_EQ(h().text(11, 21, 5), "     ");
    EXPECT_EQ(h().ch(9, 18), 0xB0);
  });
  // With no box open, a key does end the sign.
  h().key('x');
  doorsign::SHOW_SIGN(ds, doorsign::kPageMe);
  expect_script_used();
  EXPECT_EQ(ds.messages.count, 49);
  for (int i = 0; i < 49; ++i) EXPECT_EQ(ds.messages.items[i].name, before[i].name);
}

TEST_F(MessageTest, EightMessagesPageBySeven) {
  fill(8);
  // Seven messages fit, three rows apart: the heading of the first is on row 2 and that of the
  // seventh on row 20. The time and text are one row below each heading.
  auto shows = [&](int first) {
    SCOPED_TRACE(h().dump());
    for (int i = 0; i < 7; ++i) {
      const int n = first + i;
      EXPECT_EQ(h().text(2 + 3 * i, 2, 4), "M" + std::to_string(n) + "  ");
      EXPECT_EQ(h().text(3 + 3 * i, 5, 8), " 2:05 pm");
      EXPECT_EQ(h().text(3 + 3 * i, 20, 7), "text " + std::to_string(n) + " ");
      EXPECT_EQ(h().text(2 + 3 * i, 70, 7), n % 2 == 0 ? "URGENT " : "       ");
    }
    EXPECT_EQ(h().row_text(23), std::string(80, ' '));
  };
  h().check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().row_text(0), "MESSAGES" + std::string(63, ' ') + "12-22-26 ");
    EXPECT_EQ(h().row_text(1), std::string(79, '-') + " ");
    EXPECT_EQ(h().text(24, 0, 18), "PgUp,PgDn - SCROLL");
    EXPECT_TRUE(h().attrs_are(24, 0, 80, 0x0C));
    for (int r = 0; r < 24; ++r) EXPECT_TRUE(h().attrs_are(r, 0, 80, 0x70)) << r;
    shows(1);
  });
  // A page is seven messages, but with eight in the store the list can move by one at most, so it
  // shows M2 to M8.
  h().key(key::PgDn).check([&] { shows(2); });
  h().key(key::Down).check([&] { shows(2); });  // the last one is shown already
  h().key(key::PgUp).check([&] { shows(1); });
  h().key(key::Up).check([&] { shows(1); });
  // The 'x' is ignored, and Esc leaves the list.
  h().key('x').key(key::Esc);
  doorsign::LIST_MESSAGES(ds);
  expect_script_used();
  // Reading the messages does not remove them, unlike printing or filing.
  EXPECT_EQ(ds.messages.count, 8);
}

TEST_F(MessageTest, TwentyMessagesPrintWithOnePageBreak) {
  fill(20);
  h().check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(20, 27, 10), "LPT1  LPT2");
    EXPECT_TRUE(h().attrs_are(20, 26, 6, 0x1E));
    EXPECT_TRUE(h().attrs_are(20, 32, 6, 0x4F));
  });
  // The bar moves between the ports, and the choice is kept in the settings once Enter is pressed.
  h().key(key::Right).check([&] { EXPECT_TRUE(h().attrs_are(20, 32, 6, 0x1E)); });
  h().key(key::Left).key(key::Enter).idle_ms(1000);  // the printout polls for Esc before each message
  EXPECT_TRUE(doorsign::PRINT_MESSAGES(ds));
  // A finished printout empties the store.
  EXPECT_EQ(ds.messages.count, 0);
  EXPECT_EQ(ds.params.printer_port, "LPT1");

  // The host writes what is sent to the port into this file.
  const std::vector<std::string> lines = lines_of("LPT1.OUT");
  const std::string title = "MESSAGES" + std::string(63, ' ') + "12-22-26";
  const std::string rule(79, '-');
  // Title and rule, three lines for each message, a form feed, title and rule again, and the
  // closing form feed: 66 in all.
  ASSERT_EQ(lines.size(), 2u + 20 * 3 + 1 + 2 + 1);
  EXPECT_EQ(lines[0], title);
  EXPECT_EQ(lines[1], rule);
  EXPECT_EQ(lines[2], "M1 ");
  EXPECT_EQ(lines[3], std::string(9, ' ') + " 2:05 pm   text 1");
  EXPECT_EQ(lines[4], "");
  // URGENT takes the place of the first six of the nine blanks, so the times stay in one column.
  EXPECT_EQ(lines[6], "URGENT    2:05 pm   text 2");
  // After the 18th message the count has passed 55: a new page with the title.
  EXPECT_EQ(lines[2 + 18 * 3], "\f");
  EXPECT_EQ(lines[3 + 18 * 3], title);
  EXPECT_EQ(lines[4 + 18 * 3], rule);
  EXPECT_EQ(lines[5 + 18 * 3], "M19 ");
  EXPECT_EQ(lines.back(), "\f");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "\f"), 2);
}

TEST_F(MessageTest, EscAbortsThePrintoutAndKeepsTheStore) {
  fill(20);
  int polls = 0;
  // The condition comes true on the sixth poll. With one poll before each message, five are
  // printed and Esc is found before M6.
  h().key(key::Enter).idle_until([&] { return ++polls > 5; }).key(key::Esc);
  // True comes back from an abort as well, so the result alone does not tell whether the store was
  // emptied.
  EXPECT_TRUE(doorsign::PRINT_MESSAGES(ds));
  expect_script_used();
  EXPECT_EQ(ds.messages.count, 20);
  const std::vector<std::string> lines = lines_of("LPT1.OUT");
  // Title and rule, five messages, then a blank line, the notice and a form feed.
  ASSERT_EQ(lines.size(), 2u + 5 * 3 + 3);
  EXPECT_EQ(lines[2 + 4 * 3], "M5 ");
  EXPECT_EQ(lines[17], "");
  EXPECT_EQ(lines[18], "*** Report Aborted ***");
  EXPECT_EQ(lines[19], "\f");
}

TEST_F(MessageTest, FileIsWrittenUnderTheTypedNameReplacingAnOldOne) {
  fill(2);
  // An older file of the same name, whose text must not survive in front of the new lines.
  dir.write("MSGS.TXT", "old contents\r\n");
  // Refused characters are not typed; the drive letter and case resolve as DOS does.
  h().check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(20, 27, 19), "Enter the filename:");
    EXPECT_EQ(h().ch(19, 25), 0xDA);
    EXPECT_EQ(h().ch(22, 47), 0xD9);
    EXPECT_EQ(h().video().cursor_row, 21);
  });
  // The star, the blank, the semicolon, the question mark and the comma are dropped, which leaves
  // a valid name in lower case.
  h().keys("c:\\ms*g s;.t?x,t").check([&] { EXPECT_EQ(h().text(21, 27, 14), "c:\\msgs.txt   "); });
  h().key(key::Enter).idle_ms(1000);
  EXPECT_TRUE(doorsign::FILE_MESSAGES(ds));
  EXPECT_EQ(ds.messages.count, 0);
  const std::vector<std::string> lines = lines_of("MSGS.TXT");
  ASSERT_EQ(lines.size(), 2u + 2 * 3 + 1);
  EXPECT_EQ(lines[3], std::string(9, ' ') + " 2:05 pm  text 1");  // two blanks before the text in a file
  EXPECT_EQ(lines[6], "URGENT    2:05 pm  text 2");
  // The existing upper-case file was reused, so no second one appears beside it.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "msgs.txt"));
}

TEST_F(MessageTest, AFileThatCannotBeWrittenShowsTheErrorAndKeepsTheStore) {
  fill(3);
  // The directory does not exist, so the file cannot be opened.
  h().keys("NODIR\\X.TXT").key(key::Enter).check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(13, 7, 23), "I/O ERROR WHILE WRITING");
    EXPECT_EQ(h().text(14, 7, 22), "NODIR\\X.TXT.  ABORTED.");
    EXPECT_EQ(h().text(15, 7, 15), "Press any key: ");
    EXPECT_TRUE(h().attrs_are(13, 6, 26, 0x70));
  });
  h().key('x');
  EXPECT_TRUE(doorsign::FILE_MESSAGES(ds));
  expect_script_used();
  // Nothing reached the disk, so the messages stay for another try.
  EXPECT_EQ(ds.messages.count, 3);
}

TEST_F(MessageTest, MenuMovesItsBarAndComesBackFromTheBoxes) {
  fill(1);
  h().check([&] {
    SCOPED_TRACE(h().dump());
    EXPECT_EQ(h().text(21, 21, 6), "SCREEN");
    EXPECT_EQ(h().text(23, 21, 4), "DISK");
    // The bar starts on SCREEN; 0x1F marks the chosen line and 0x31 the others.
    EXPECT_TRUE(h().attrs_are(21, 20, 9, 0x1F));
    EXPECT_TRUE(h().attrs_are(22, 20, 9, 0x31));
    EXPECT_TRUE(h().attrs_are(24, 0, 19, 0x0C));
  });
  h().key(key::Up).check([&] {
    EXPECT_TRUE(h().attrs_are(23, 20, 9, 0x1F));  // wrapped round to DISK
    EXPECT_TRUE(h().attrs_are(21, 20, 9, 0x31));
  });
  // Enter opens the file box and Esc closes it without a name. The menu is then back as it was,
  // with the messages still in the store.
  h().key(key::Enter).key(key::Esc).check([&] {
    EXPECT_EQ(h().text(20, 30, 10), std::string(10, ' '));  // the file box has gone
    EXPECT_EQ(h().text(23, 21, 4), "DISK");
  });
  h().key(key::Esc);
  doorsign::MESSAGE_MENU(ds);
  expect_script_used();
  EXPECT_EQ(ds.messages.count, 1);
}

TEST_F(MessageTest, WithoutMessagesTheMenuSaysSoAndReturns) {
  // No key is scripted, so the notice has to go by itself.
  doorsign::MESSAGE_MENU(ds);
  EXPECT_EQ(h().text(19, 7, 11), "No Messages");
  EXPECT_TRUE(h().attrs_are(19, 6, 13, 0x5E));
  EXPECT_TRUE(h().attrs_are(24, 0, 80, 0x0C));
  EXPECT_GE(h().elapsed_us(), 2'000'000);  // it waited its two seconds
}

// The whole road on the program: a visitor leaves a message on PAGE ME, the
// owner prints it from the menu, and the exit check no longer asks.
TEST_F(MessageTest, MessageLeftOnASignIsPrintedFromTheMenu) {
  // The 6 picks the sign and F1 answers its dialog.
  h().key('6').key(key::F(1));                            // PAGE ME, shown at once
  // This F1 comes while the sign is running, so it opens the message form. Esc stores the message
  // and returns to the sign.
  h().key(key::F(1)).keys("Ann").key(key::Esc);            // a visitor
  h().key('x');                                            // the owner ends the sign
  // Down moves from SCREEN to the printer, the first Enter opens the choice of port and the second
  // accepts LPT1.
  h().key(key::F(2)).key(key::Down).key(key::Enter).key(key::Enter).idle_ms(100);
  // A single Esc is enough only if the store is empty; otherwise the program would still be
  // waiting for an answer.
  h().key(key::Esc);                                       // no messages pending: no question
  doorsign::run_doorsign(con);
  expect_script_used();
  const std::vector<std::string> lines = lines_of("LPT1.OUT");
  // Stops here if the printout is too short, before the third line is read.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2], "Ann ");
}

}  // namespace
