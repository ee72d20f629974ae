// The batch schedule running on the whole program, on the headless host's
// fake clock: the menu and the signs hand over to the entry due next.
#include <gtest/gtest.h>

#include <cstdio>

#include "doorsign/menu.h"
#include "tests/harness/headless_host.h"

namespace {

using harness::HeadlessHost;
namespace key = platform::key;

struct Schedule : ::testing::Test {
  harness::TempDir dir;
  HeadlessHost host{dir.path()};
  console::Console con{host};

  void run() {
    doorsign::run_doorsign(con);
    EXPECT_TRUE(host.script_done());
  }
  bool menu_shown() const {
    return host.text(7, 51, 19) == "BACK LATER      - 1" && host.text(24, 70, 10) == "Esc - EXIT";
  }
  // Page 1 of PAGE ME: its letters alone, black on green.
  bool page_me_shown() const { return host.ch(5, 25) == 206 && host.attr(5, 25) == 0x20; }
  bool back_later_shown() const {
    return host.ch(1, 15) == 0xDA && host.attr(1, 15) == 0x1E && host.ch(3, 24) == 219 && host.attr(0, 0) == 0x1F;
  }
  std::string clock() const {
    const platform::DateTime t = const_cast<HeadlessHost&>(host).now();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d", t.hour, t.minute);
    return buf;
  }
  auto clock_reached(int hour, int minute) {
    return [this, hour, minute] {
      const platform::DateTime t = host.now();
      return t.hour * 60 + t.minute >= hour * 60 + minute;
    };
  }
};

TEST_F(Schedule, TwoEntriesChainWithoutDialogsAndOneKeyEndsBoth) {
  host.set_time(2026, 12, 22, 8, 59, 50);
  host.key(key::F(3)).key('1').key(key::Tab).keys("900").key(key::Enter);
  host.key('6').key(key::Tab).keys("1200").key(key::Esc);
  // A dialog would wait for its answers and never show the sign.
  host.idle_until([&] { return back_later_shown(); }).check([&] { EXPECT_EQ(clock(), "9:00"); });
  // It goes on into its cycle rather than being started again for entry 1.
  host.idle_ms(16000).check([&] {
    EXPECT_EQ(host.text(21, 25, 31), "Press F1 to leave me a message.") << host.dump();
    host.set_time(2026, 12, 22, 11, 59, 50);
  });
  host.idle_until([&] { return page_me_shown(); }).check([&] { EXPECT_EQ(clock(), "12:00"); });
  host.key('x').check([&] {
    EXPECT_TRUE(menu_shown()) << host.dump();
    EXPECT_EQ(host.attr(24, 34), 0x0C);  // the batch mark went with the restored menu
  });
  host.key(key::Esc);
  run();
}

TEST_F(Schedule, OnlyTheSecondEntryFilledNeverStarts) {
  host.set_time(2026, 12, 22, 8, 59, 50);
  host.key(key::F(3)).key(key::Down).key('1').key(key::Tab).keys("900").key(key::Esc);
  host.idle_until(clock_reached(9, 1)).check([&] {
    EXPECT_TRUE(menu_shown()) << host.dump();
    EXPECT_TRUE(host.attrs_are(24, 34, 10, 0x0F));  // the schedule is active
  });
  host.key(key::Esc);
  run();
}

TEST_F(Schedule, AnEntryThatRanWaitsForAMenuKeyBeforeItStartsAgain) {
  host.set_time(2026, 12, 22, 13, 29, 50);  // the schedule's clock has no am or pm
  host.key(key::F(3)).key('6').key(key::Tab).keys("130").key(key::Esc);
  host.idle_until([&] { return page_me_shown(); }).check([&] { EXPECT_EQ(clock(), "13:30"); });
  host.key('x').check([&] { EXPECT_TRUE(menu_shown()) << host.dump(); });
  host.idle_ms(20000).check([&] {
    EXPECT_TRUE(menu_shown()) << host.dump();
    EXPECT_EQ(clock(), "13:30");
  });
  // Any key the menu handles starts the watch from entry 1 again; the
  // minute still holds, so the sign is back at once.
  host.key(key::Home).check([&] { EXPECT_TRUE(page_me_shown()) << host.dump(); });
  host.key('x').check([&] { EXPECT_TRUE(menu_shown()) << host.dump(); });
  host.key(key::Esc);
  run();
}

}  // namespace
