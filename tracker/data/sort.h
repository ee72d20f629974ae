// Ordering the task list: the Shell sort on up to eight key columns that the
// update grid, the standard reports and the Gantt charts share.
#pragma once
#include <array>

#include "tracker/data/tasks.h"

namespace tracker {

// Column numbers compared in turn; a key not chosen is column 1 (item number).
using SortKeys = std::array<int, 8>;
inline constexpr SortKeys kItemNumberKeys = {1, 1, 1, 1, 1, 1, 1, 1};

// Sorts list positions first..last (clamped to 1..CURRENT_TASKS; nothing
// happens when fewer than two remain) by the keys, direction 'A' ascending
// or 'D' descending. Texts compare upper-cased (a-z only) as byte strings,
// dates (columns 5-8) through the century window with blank dates first.
// Only the list order changes. Pairs equal on every key stay as the Shell
// sort leaves them.
void SORT_TASKS(TASK_TABLE& table, int first, int last, const SortKeys& keys, char direction);

// Numbers every task with its list position (MARK_POSITION), so that the
// order can be given back after a report's or chart's own sort.
void mark_list_order(TASK_TABLE& table);
// Gives the list back the order mark_list_order saw: a whole-list sort on
// the work number.
void restore_list_order(TASK_TABLE& table);

// While alive, the list order is restored when the scope is left by any way
// (finish, abort, error, exception). Marks the positions on construction.
class ListOrderGuard {
 public:
  explicit ListOrderGuard(TASK_TABLE& table) : table_(table) {
    mark_list_order(table_);
    ++table_.list_order_marks;
  }
  ~ListOrderGuard() {
    restore_list_order(table_);
    --table_.list_order_marks;
  }
  ListOrderGuard(const ListOrderGuard&) = delete;
  ListOrderGuard& operator=(const ListOrderGuard&) = delete;

 private:
  TASK_TABLE& table_;
};

}  // namespace tracker
