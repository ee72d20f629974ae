/*
 * Finds text in the columns of the task table and works out which page shows a hit. Typed answers
 * become column flags or sort keys, SCAN_TASKS() looks through the flagged columns from a given
 * place, and page_for_hit() turns the task position found into a top position and a screen row.
 */
#include "tracker/search.h"

namespace tracker {

namespace {
constexpr int kPageRows = 13;
constexpr int kFirstRow = 3;
}  // namespace

std::string upper_ascii(std::string_view text) {
  std::string s(text);
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return s;
}

std::string search_columns_from_answer(std::string_view answer) {
  std::string flags(kNoSearchColumns);
  for (char ch : answer)
    if (ch >= '1' && ch <= '8') flags[static_cast<std::size_t>(ch - '1')] = '1';
  return flags;
}

// The place in the answer counts: a character other than 1 to 8 leaves the key at that place at
// its default.
SortKeys sort_keys_from_answer(std::string_view answer) {
  SortKeys keys = kItemNumberKeys;
  for (std::size_t i = 0; i < keys.size() && i < answer.size(); ++i)
    if (answer[i] >= '1' && answer[i] <= '8') keys[i] = answer[i] - '0';
  return keys;
}

// The table text is put in upper case but the needle is not, so the caller must pass it in upper
// case. To go on after a hit, start from its place plus one.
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
      const std::string text = upper_ascii(GET_COLUMN(table, p, c, date_format));
      if (from >= text.size()) continue;
      const std::size_t at = text.find(needle, from);
      if (at != std::string::npos) return SearchPlace{p, c, static_cast<int>(at) + 1};
    }
    if (p == start.position) {
      if (start_seen) return std::nullopt;
      start_seen = true;
    }
    // Wraps after the last task. The start task is scanned again from column 1, as the first pass
    // may have skipped its beginning: with 3 tasks and start 2 the order is 2, 3, 1, 2.
    p = p % count + 1;
    k = 1;
    from = 0;
  }
}

// Places count from 0 here, and hits may overlap: "AA" in "AAA" gives 0 and 1.
std::vector<int> hit_places(std::string_view text, std::string_view needle) {
  std::vector<int> places;
  if (needle.empty()) return places;
  for (std::size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1))
    places.push_back(static_cast<int>(at));
  return places;
}

HitPage page_for_hit(int hit_position, int top_position, int count) {
  if (hit_position >= top_position && hit_position < top_position + kPageRows)
    return {top_position, hit_position - top_position + kFirstRow, false};
  if (count < kPageRows + 1) return {1, hit_position + kFirstRow - 1, true};
  // Near the end the page stops with one row free below the last task: with 20 tasks, hit 15 gives
  // top 9 and row 9, and task 20 stands in row 14.
  if (hit_position > count - (kPageRows - 2))
    return {count - (kPageRows - 2), hit_position - count + kFirstRow + kPageRows - 2, true};
  return {hit_position, kFirstRow, true};
}

}  // namespace tracker
