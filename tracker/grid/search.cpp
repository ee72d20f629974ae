/*
 * Finds text in the task list and sorts the list or a marked range, asking its questions in the
 * lower left of the screen. The functions that take no Grid work on plain values: they turn an
 * answer into column flags or sort keys, scan the table and place a hit on a page. The commands
 * change the task order or the remembered search only once their questions are answered. A hit is
 * kept in search_hit so that a repeat can go on just behind it; a sort clears it, because its
 * position may now hold another task.
 */
#include "tracker/grid/search.h"

#include <algorithm>

#include "console/common.h"
#include "tracker/alert.h"
#include "tracker/grid/grid.h"
#include "tracker/grid/reschedule.h"
#include "tracker/grid/utilities.h"

namespace tracker {

namespace {
// Together with kFirstRow this puts a page on screen rows 3 to 15.
constexpr int kPageRows = 13;
constexpr int kFirstRow = 3;
}  // namespace

// Order and repeats do not matter: "31" and "133" both give "10100000". An answer without a digit
// selects no column, and SCAN_TASKS then finds nothing.
std::string search_columns_from_answer(std::string_view answer) {
  std::string flags(kNoSearchColumns);
  for (char ch : answer)
    if (ch >= '1' && ch <= '8') flags[static_cast<std::size_t>(ch - '1')] = '1';
  return flags;
}

// Unlike the search columns, the place of a digit counts: "35" sorts by column 3 first and by
// column 5 within it.
SortKeys sort_keys_from_answer(std::string_view answer) {
  SortKeys keys = kItemNumberKeys;
  for (std::size_t i = 0; i < keys.size() && i < answer.size(); ++i)
    if (answer[i] >= '1' && answer[i] <= '8') keys[i] = answer[i] - '0';
  return keys;
}

// The start task is read twice: first from the start place on, then after the wrap from column 1,
// so that text before the start is found last. With 3 tasks and a start at 2 the order is 2, 3, 1,
// 2, and the second miss on task 2 ends the loop.
std::optional<SearchPlace> SCAN_TASKS(const TASK_TABLE& table, char date_format, std::string_view needle,
                                      std::string_view flags, SearchPlace start) {
  const int count = table.CURRENT_TASKS;
  if (count < 1 || needle.empty() || start.position < 1 || start.position > count) return std::nullopt;
  int p = start.position, k = std::max(start.column, 1);
  std::size_t from = static_cast<std::size_t>(std::max(start.place, 1) - 1);
  bool start_seen = false;
  for (;;) {
    for (int c = k; c <= 8; ++c, from = 0) {  // another column: from its first place
      if (!column_searched(flags, c)) continue;
      const std::string text = console::UPCASE(GET_COLUMN(table, p, c, date_format));
      // A repeat starts one place behind the last hit, which can lie past the end of the text.
      if (from >= text.size()) continue;
      const std::size_t at = text.find(needle, from);
      if (at != std::string::npos) return SearchPlace{p, c, static_cast<int>(at) + 1};
    }
    if (p == start.position) {
      if (start_seen) return std::nullopt;
      start_seen = true;
    }
    // With 3 tasks, 2 leads to 3 and 3 to 1; a single task leads back to itself.
    p = p % count + 1;
    k = 1;
    from = 0;
  }
}

std::vector<int> hit_places(std::string_view text, std::string_view needle) {
  std::vector<int> places;
  if (needle.empty()) return places;
  // Going on one character later, not behind the whole hit, keeps overlapping hits: "AA" in "AAA"
  // gives 0 and 1.
  for (std::size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1))
    places.push_back(static_cast<int>(at));
  return places;
}

HitPage page_for_hit(int hit_position, int top_position, int count) {
  if (hit_position >= top_position && hit_position < top_position + kPageRows)
    return {top_position, hit_position - top_position + kFirstRow, false};
  // Up to 13 tasks fit on one page, so the page starts at 1 and position 5 lands on row 7.
  if (count < kPageRows + 1) return {1, hit_position + kFirstRow - 1, true};
  // Near the end the page stops where the row after the last task is its bottom row. With 20 tasks
  // and a hit at 18 the top is 9 and the cursor row 12; row 15 then shows position 21.
  if (hit_position > count - (kPageRows - 2))
    return {count - (kPageRows - 2), hit_position - count + kFirstRow + kPageRows - 2, true};
  return {hit_position, kFirstRow, true};
}

}  // namespace tracker

// --- the grid's commands -------------------------------------------------------

namespace tracker {

namespace key = platform::key;

namespace {

bool blank_text(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// "ASCEND/DESCEND (A/D): A": 'A' or 'D', or 0 when cancelled.
char ask_direction(Tracker& t) {
  auto& con = t.con;
  con.CLEAR_WINDOW(t.map[0x0E], 22, 1, 22, 23);
  con.CLEAR_WINDOW(t.map[0x0C], 22, 23, 22, 23);
  con.WRITE_AT(22, 1, "ASCEND/DESCEND (A/D): A");
  for (;;) {
    con.SET_CURSOR(22, 23);
    con.show_cursor();
    const platform::KeyCode k = con.WAIT_KEY();
    con.hide_cursor();
    // Stays 0 for a key that is no answer and after the help page, so the loop waits for another
    // key.
    char answer = 0;
    if (k == key::Enter || k == 'a' || k == 'A') answer = 'A';
    else if (k == 'd' || k == 'D') answer = 'D';
    else if (k == key::Esc || k == key::F(8)) return 0;
    else if (k == key::F(10)) show_help_page(t, kSortSearchHelpPage);
    if (answer != 0) {
      con.WRITE_AT(22, 23, std::string(1, answer));
      return answer;
    }
  }
}

}  // namespace

void SORT_COMMAND(Grid& g, bool range) {
  Tracker& t = g.t;
  auto& con = t.con;
  const auto& m = t.map;
  con.hide_cursor();
  con.CLEAR_WINDOW(m[0x08], 20, 1, 24, 38);
  con.CLEAR_WINDOW(m[0x0E], 21, 1, 21, 23);
  con.CLEAR_WINDOW(m[0x0C], 21, 17, 21, 30);
  con.WRITE_AT(21, 1, "SORT BY COLUMN: ");
  const std::optional<std::string> answer = ask_line(t, 21, 17, 9, 'N', kSortSearchHelpPage);
  // The marks must go on a cancel too, or the range would stay coloured; a sort of the whole list
  // has none to clear.
  auto cancelled = [&] {
    if (range) {
      t.range.clear();
      g.recolour_rows();
    }
    g.SHOW_LEGEND();
  };
  if (!answer || blank_text(*answer)) return cancelled();
  const SortKeys keys = sort_keys_from_answer(*answer);

  int first = 1, last = g.count();
  char direction = 'A';
  if (range) {
    const PositionRange r = clamped_range(t.range.RANGE_START, t.range.RANGE_END, g.count());
    first = r.first, last = r.last;
    // Read from the raw marks, because clamped_range returns them in ascending order and so loses
    // the direction of marking.
    direction = t.range.RANGE_START <= t.range.RANGE_END ? 'A' : 'D';
  } else {
    direction = ask_direction(t);
    if (direction == 0) return cancelled();
  }
  con.SET_ATTR(m[0x8C], 24, 0, 24, 38);
  con.WRITE_AT(24, 15, "SORTING");

  // A copy, compared after the sort: a list that was already in order does not become modified,
  // and a flag set earlier stays set.
  const auto before = t.tasks.order;
  SORT_TASKS(t.tasks, first, last, keys, direction);
  if (t.tasks.order != before) t.tasks.PROJECT_MODIFIED = true;
  t.range.clear();
  t.search_hit = {};
  g.show_page_at(1, 1, g.column_on_row(1, g.cursor_col), true);
  g.SHOW_LEGEND();
  con.FLUSH_KEYS();
}

void SEARCH_TASKS(Grid& g, char mode) {
  Tracker& t = g.t;
  auto& con = t.con;
  const auto& m = t.map;
  auto colours_off = [&] {
    t.SEARCH_HIGHLIGHT = false;
    con.CLEAR_WINDOW(m[0x06], kGridTop, 6, kGridBottom, 6);
    g.recolour_rows();
  };
  if (g.count() < 1) {
    SHOW_ALERT(con, m, "SEARCH DENIED - NO ACTIVITIES");
    return colours_off();
  }
  auto cancelled = [&] {
    colours_off();
    g.SHOW_LEGEND();
  };

  SearchPlace start{1, column::ITEM, 1};
  const int f = g.field();
  // Place 1 stands at the field's start column, so + 2 begins one character right of the cursor.
  // Text under the cursor itself is found only after the whole list was passed.
  if (!g.on_end_of_file() && f != 0)
    start = {g.CURRENT_POSITION, f, g.cursor_col - kGridFields[static_cast<std::size_t>(f)].start + 2};
  // The recorded place is used rather than the cursor's, because a hit left of kFirstEditColumn
  // has its cursor moved right. Once the cursor has left the hit, or the list has become shorter
  // than its position, the start worked out above holds.
  const Tracker::SearchHitMark& last = t.search_hit;
  if (mode == 'A' && last.position == g.CURRENT_POSITION && last.cursor_col == g.cursor_col &&
      last.position <= g.count())
    start = {last.position, last.column, last.place + 1};

  con.hide_cursor();
  if (mode == 'M') {
    con.CLEAR_WINDOW(m[0x0E], 20, 0, 24, 38);
    con.CLEAR_WINDOW(m[0x0C], 22, 8, 22, 32);
    con.WRITE_AT(22, 0, "STRING: ");
    const std::optional<std::string> typed = ask_line(t, 22, 8, 25, '*', kSortSearchHelpPage);
    if (!typed) return cancelled();
    const std::string needle = console::UPCASE(console::RTRIM(*typed));
    // An empty string forgets the last search, so that a repeat reports none; Esc or F8 at either
    // question keeps it.
    if (needle.empty()) {
      t.SEARCH_STRING.clear();
      return cancelled();
    }
    // The red area is the answer's own places.
    con.CLEAR_WINDOW(m[0x0C], 23, 17, 23, 24);
    con.WRITE_AT(23, 0, "SEARCH COLUMNS: ");
    // Keys typed after the string's Enter answer this question: keep them.
    const std::optional<std::string> columns =
        ask_line(t, 23, 17, 8, 'N', kSortSearchHelpPage, /*empty_type_ahead=*/false);
    if (!columns) return cancelled();
    t.SEARCH_COLUMNS = search_columns_from_answer(*columns);
    t.SEARCH_STRING = needle;
  } else if (t.SEARCH_STRING.empty()) {
    con.CLEAR_WINDOW(m[0x0C], 20, 0, 24, 38);
    SHOW_ALERT(con, m, "NO PREVIOUS SEARCH PERFORMED");
    return cancelled();
  }

  const std::optional<SearchPlace> hit =
      SCAN_TASKS(t.tasks, g.format(), t.SEARCH_STRING, t.SEARCH_COLUMNS, start);
  if (!hit) {
    SHOW_ALERT(con, m, "STRING NOT FOUND");
    return cancelled();
  }
  t.SEARCH_HIGHLIGHT = true;
  // A hit may begin left of the columns the cursor may stand in; search_hit keeps the true place
  // beside this moved column.
  const int col = std::max(kGridFields[static_cast<std::size_t>(hit->column)].start + hit->place - 1, kFirstEditColumn);
  const HitPage page = page_for_hit(hit->position, g.TOP_POSITION, g.count());
  if (page.redraw) {
    g.show_page_at(page.top, hit->position, col, true);
  } else {
    g.CURRENT_POSITION = hit->position;
    g.cursor_row = page.cursor_row;
    g.cursor_col = col;
    g.recolour_rows();
  }
  t.search_hit = {hit->position, hit->column, hit->place, col};
  g.SHOW_LEGEND();
}

}  // namespace tracker
