#include "tracker/data/sort.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/common.h"
#include "dates/window.h"

namespace tracker {

namespace {

bool is_date_column(int c) { return c >= column::SCHEDULED_START && c <= column::ACTUAL_END; }

// Every key of one task joined: each column's text has a fixed width, so the
// joined texts compare exactly as the keys compared one after the other.
std::string sort_key(const TASK_RECORD& t, const SortKeys& keys) {
  std::string key;
  for (int c : keys) {
    if (c < 1 || c > column::WORK_NUMBER) c = column::ITEM;
    if (c == column::WORK_NUMBER) key += item_number_text(t.work_number);
    else if (is_date_column(c)) key += dates::windowed_date_key(stored_field(t, c), 'A');
    else key += stored_field(t, c);
  }
  return console::UPCASE(std::move(key));
}

}  // namespace

void SORT_TASKS(TASK_TABLE& table, int first, int last, const SortKeys& keys, char direction) {
  first = std::max(first, 1);
  last = std::min(last, table.CURRENT_TASKS);
  const int n = last - first + 1;
  if (n < 2) return;
  const int b = first - 1;

  // Each task's key is built once, by record number.
  std::vector<std::string> key_of(static_cast<std::size_t>(table.MAXIMUM_TASKS) + 1);
  for (int p = first; p <= last; ++p) key_of[static_cast<std::size_t>(table.order[p])] = sort_key(table.task(p), keys);
  const bool descending = direction == 'D';
  auto out_of_order = [&](int upper, int lower) {
    const int c = key_of[static_cast<std::size_t>(table.order[upper])].compare(
        key_of[static_cast<std::size_t>(table.order[lower])]);
    return descending ? c < 0 : c > 0;
  };

  for (int h = n - 1; h >= 1; h /= 2) {
    for (int j = 1; j <= n - h; ++j) {
      int i = j;
      while (out_of_order(b + i, b + i + h)) {
        std::swap(table.order[b + i], table.order[b + i + h]);
        i -= h;
        if (i < 2) i = 1;
      }
    }
  }
}

void mark_list_order(TASK_TABLE& table) {
  for (int p = 1; p <= table.CURRENT_TASKS; ++p) MARK_POSITION(table, p);
}

void restore_list_order(TASK_TABLE& table) {
  SORT_TASKS(table, 1, table.CURRENT_TASKS, {column::WORK_NUMBER, 1, 1, 1, 1, 1, 1, 1}, 'A');
}

}  // namespace tracker
