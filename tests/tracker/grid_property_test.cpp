// The grid's date rules against independent answers, and random editing
// sessions that must keep the list and the file sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/dates/date_judge.h"
#include "tests/tracker/grid_fixture.h"

namespace {

using namespace grid_test;
using tracker::column::SCHEDULED_END;
using tracker::column::SCHEDULED_START;
namespace F = platform::key;

// --- END BEFORE START across the century --------------------------------------

struct CenturyCase {
  const char* start;
  const char* end;
  char format;
  bool refused;
};

TEST(EndBeforeStart, ThroughTheCenturyWindow) {
  const CenturyCase cases[] = {
      {"12/30/99", "01/05/00", 'A', false},  // 1999 to 2000
      {"12/30/99", "12/29/99", 'A', true},
      {"01/05/00", "12/29/99", 'A', true},   // a 2000 start with a 1999 end
      {"12/30/39", "01/02/40", 'A', true},   // 40 is 1940, before 2039
      {"01/02/40", "12/30/39", 'A', false},
      {"05/10/89", "04/20/89", 'A', true},
      {"05/10/89", "05/10/89", 'A', false},
      {"89/05/10", "89/04/20", 'I', true},
      {"99/12/30", "00/01/05", 'I', false},
      {"30/12/99", "05/01/00", 'E', false},
      {"05/01/00", "30/12/99", 'E', true},
      {"05/10/89", "        ", 'A', false},  // a blank end counts as the start
      {"  /  /  ", "04/20/89", 'A', false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tracker::end_before_start(c.start, c.end, c.format), c.refused) << c.start << " " << c.end;
}

TEST(YearCompletion, ByFormat) {
  struct Case {
    const char* typed;
    const char* today;
    char format;
    const char* completed;
  } cases[] = {
      {"12/25   ", "12/22/26", 'A', "12/25/26"}, {"25/12   ", "22/12/26", 'E', "25/12/26"},
      {"05/10   ", "26/12/22", 'I', "26/05/10"}, {"1/2     ", "12/22/26", 'A', "1/2/26"},
      {"12/25/89", "12/22/26", 'A', "12/25/89"},  // nothing missing
      {"        ", "12/22/26", 'A', "        "},  // nothing typed
      // The forms without slashes have a year of their own; the check reads them.
      {"1225    ", "12/22/26", 'A', "1225    "}, {"12589   ", "12/22/26", 'A', "12589   "},
      {"12/25/  ", "12/22/26", 'A', "12/25/  "},  // a year part begun
  };
  for (const auto& c : cases) EXPECT_EQ(tracker::complete_year(c.typed, c.today, c.format), c.completed) << c.typed;
}

// --- "+N" against a day-by-day count -------------------------------------------

struct DurationFixture : GridFixture {};

TEST_F(DurationFixture, PlusNMatchesADayByDayCount) {
  using namespace std::chrono;
  std::mt19937 rng(20261222);
  const sys_days first{year{1940} / January / 1}, last{year{2039} / December / 31};
  int outside_cases = 0, from_end_cases = 0;
  for (int round = 0; round < 80; ++round) {
    // Settings: a work week that is never empty, some holiday rules, a user holiday.
    std::string week(7, 'N');
    for (char& c : week) c = rng() % 4 == 0 ? 'N' : 'Y';
    if (week == "NNNNNNN") week[2] = 'Y';
    auto& s = t.params.date_settings;
    s.work_days = week;
    s.holiday_flags = std::string(26, 'N');
    std::vector<int> standard;
    for (int k = 1; k <= 10; ++k)
      if (rng() % 2) s.holiday_flags[static_cast<std::size_t>(k - 1)] = 'Y', standard.push_back(k);
    s.holiday_flags[10] = 'Y';
    s.user_holidays[0] = "07/14/**";
    dates::derive_user_holidays(s);
    const std::vector<judge::UserHolidayCase> users = {{"07/14/**", true, judge::every_year(7, 14)}};
    auto work = [&](sys_days d) {
      return week[static_cast<std::size_t>(judge::weekday_number(d) - 1)] == 'Y' &&
             !judge::is_holiday(year_month_day{d}, standard, users);
    };

    // Some bases near the window's end, where a long duration leaves it.
    const sys_days from = round % 5 == 0 ? last - days{800} : first;
    const sys_days base = from + days{static_cast<int>(rng() % static_cast<unsigned>((last - from).count()))};
    const bool from_end = rng() % 2;
    const int n = rng() % 8 == 0 ? static_cast<int>(rng() % 10000) : static_cast<int>(rng() % 300);
    // The judge: from an end, n work days later; from a start, the start is day 1.
    int left = from_end ? n : n - 1;
    sys_days answer = base;
    while (left > 0 && answer <= last) {
      answer += days{1};
      if (work(answer)) --left;
    }
    const std::string base_text = judge::text_of(year_month_day{base}, 'A');
    load({from_end ? line(1, "T", base_text, base_text) : line(1, "T", base_text)});
    script({K(F::Tab), K(F::Tab), K(F::Tab), K(F::Tab), T("+" + std::to_string(n)), K(F::Tab)});
    const bool outside = answer > last;
    outside_cases += outside;
    from_end_cases += from_end;
    if (outside) script({A("INVALID DATE")});
    EXPECT_FALSE(run());
    const std::string got = cell(1, SCHEDULED_END);
    if (outside) EXPECT_EQ(got, from_end ? base_text : "        ") << base_text << " +" << n;
    else EXPECT_EQ(got, judge::text_of(year_month_day{answer}, 'A')) << base_text << " +" << n << " " << week;
    EXPECT_EQ(cell(1, SCHEDULED_START), base_text);
  }
  EXPECT_GT(outside_cases, 0);
  EXPECT_GT(from_end_cases, 0);
}

// --- random sessions -------------------------------------------------------------

// Random adds, duplicates, deletes, undeletes, Enter on the END OF FILE row,
// movements and saves; afterwards the order is a permutation of the records
// and the file holds exactly the live tasks in list order.
TEST_F(GridFixture, RandomSessionsKeepTheListAndTheFileSound) {
  std::mt19937 rng(4242);
  for (int session = 0; session < 8; ++session) {
    std::vector<std::string> lines;
    const int start_count = static_cast<int>(rng() % 6);
    for (int i = 1; i <= start_count; ++i) lines.push_back(line(i, "Task " + std::to_string(i), "01/02/89"));
    load(lines);
    const platform::KeyCode keys[] = {F::F(3),  F::CtrlF(3), F::F(4), F::F(4),   F::Enter, F::End,
                                      F::Down,  F::Up,       F::PgDn, F::PgUp,   F::Home,  F::F(7),
                                      F::Right, F::Left,     F::Tab,  F::ShiftTab};
    std::vector<platform::KeyCode> script_keys;
    for (int i = 0; i < 300; ++i) {
      const platform::KeyCode k = keys[rng() % std::size(keys)];
      script_keys.push_back(k);
      if (rng() % 10 == 0) script_keys.push_back(static_cast<platform::KeyCode>('a' + rng() % 26));
    }
    // Alerts (a full table cannot happen here; CANNOT DUPLICATE can) take any key:
    // the next scripted key acknowledges them, which is fine for this test.
    for (platform::KeyCode k : script_keys) {
      host.key(k);
      host.check([this] {
        const auto& tasks = t.tasks;
        std::vector<int> seen(static_cast<std::size_t>(tasks.CURRENT_TASKS), 0);
        for (int p = 1; p <= tasks.CURRENT_TASKS; ++p) {
          const int r = tasks.order[static_cast<std::size_t>(p)];
          ASSERT_GE(r, 1);
          ASSERT_LE(r, tasks.CURRENT_TASKS);
          ++seen[static_cast<std::size_t>(r - 1)];
        }
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int v) { return v == 1; }));
      });
    }
    host.key(F::Home).key(F::F(4)).key(F::F(4)).key(F::F(8));  // a change, then save and leave
    EXPECT_TRUE(run()) << host.dump();
    std::vector<std::string> live;
    for (int p = 1; p <= t.tasks.CURRENT_TASKS; ++p)
      if (!t.tasks.is_deleted(p)) live.push_back(tracker::project_line(t.tasks.task(p)));
    if (live.empty()) continue;  // nothing to write: the file is removed
    EXPECT_EQ(file(), platform::dos_text(live));
    // Read back, the file gives the same tasks.
    tracker::TASK_TABLE again;
    again.allocate_blocks();
    ASSERT_EQ(tracker::LOAD_PROJECT(con, t.map, t.params, again, 'N'), static_cast<int>(live.size()));
    for (int p = 1; p <= again.CURRENT_TASKS; ++p)
      EXPECT_EQ(tracker::project_line(again.task(p)), live[static_cast<std::size_t>(p - 1)]);
  }
}

}  // namespace
