// Tasks put straight into a table for the tests, field by field as stored
// (dates MM/DD/YY or blank); a field not given is blank.
#pragma once
#include <cstdint>
#include <string>

#include "tracker/data/tasks.h"

namespace task_test {

struct TaskFields {
  int item = 0;
  std::string description, priority, responsibility;
  std::string scheduled_start, scheduled_end, actual_start, actual_end;
};

// Appends the task to the list in a record of its own; its position.
inline int append_task(tracker::TASK_TABLE& table, const TaskFields& f) {
  using namespace tracker::column;
  const int p = ++table.CURRENT_TASKS;
  table.order[p] = static_cast<std::int16_t>(p);
  tracker::TASK_RECORD& r = table.task(p);
  r.clear();
  tracker::store_field(r, ITEM, tracker::item_number_text(f.item));
  tracker::store_field(r, DESCRIPTION, f.description);
  tracker::store_field(r, PRIORITY, f.priority);
  tracker::store_field(r, RESPONSIBILITY, f.responsibility);
  tracker::store_field(r, SCHEDULED_START, f.scheduled_start);
  tracker::store_field(r, SCHEDULED_END, f.scheduled_end);
  tracker::store_field(r, ACTUAL_START, f.actual_start);
  tracker::store_field(r, ACTUAL_END, f.actual_end);
  return p;
}

}  // namespace task_test
