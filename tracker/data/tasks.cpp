/*
 * Keeps a task in its three forms: the blank-padded record in memory, the line of the project file
 * and the text shown in the user's date format. Screen access goes from a list position to its
 * record and then by column number to a field, with dates converted on the way. File lines are
 * built and cut through one shared table of places, so both directions agree. allocate_blocks has
 * to provide the records before a position can be used.
 */
#include "tracker/data/tasks.h"

#include <algorithm>
#include <charconv>
#include <new>

#include "dates/mldate.h"

namespace tracker {

namespace {

template <std::size_t N>
std::string_view view(const std::array<char, N>& a) {
  return {a.data(), N};
}

// Blanking first keeps the tail of a longer old text from showing through. It also means the text
// must not be a view of the same field, which would be blank before it is copied.
template <std::size_t N>
void put(std::array<char, N>& a, std::string_view text) {
  a.fill(' ');
  std::copy_n(text.begin(), std::min(N, text.size()), a.begin());
}

// Columns 1-8 in record order, which is also the file line's order.
struct Place {
  int column;
  std::size_t width;
};
// The widths add up to kLineWidth, and a field's offset is the sum of those before it: scheduled
// start at 33, actual end at 49, actual start at 57. Changing an entry changes the file format.
constexpr std::array<Place, 8> kFileOrder = {{{column::ITEM, 4},
                                               {column::DESCRIPTION, 25},
                                               {column::PRIORITY, 1},
                                               {column::RESPONSIBILITY, 3},
                                               {column::SCHEDULED_START, 8},
                                               {column::SCHEDULED_END, 8},
                                               {column::ACTUAL_END, 8},
                                               {column::ACTUAL_START, 8}}};

// The date conversions index up to the eighth character, so a shorter text has to be padded before
// they cut it.
std::string fitted(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, std::min(width, text.size())));
  s.resize(width, ' ');
  return s;
}

bool is_date_column(int c) { return c >= column::SCHEDULED_START && c <= column::ACTUAL_END; }

}  // namespace

void TASK_RECORD::clear() {
  item.fill(' ');
  description.fill(' ');
  priority.fill(' ');
  responsibility.fill(' ');
  scheduled_start.fill(' ');
  scheduled_end.fill(' ');
  actual_end.fill(' ');
  actual_start.fill(' ');
  work_number = 0;
}

bool TASK_RECORD::completed() const { return !dates::is_blank_date(view(actual_end)); }

std::string_view stored_field(const TASK_RECORD& t, int c) {
  switch (c) {
    case column::ITEM: return view(t.item);
    case column::DESCRIPTION: return view(t.description);
    case column::PRIORITY: return view(t.priority);
    case column::RESPONSIBILITY: return view(t.responsibility);
    case column::SCHEDULED_START: return view(t.scheduled_start);
    case column::SCHEDULED_END: return view(t.scheduled_end);
    case column::ACTUAL_START: return view(t.actual_start);
    case column::ACTUAL_END: return view(t.actual_end);
    default: return {};
  }
}

// Measured on a blank temporary record; a column outside 1-8 gives 0.
std::size_t field_width(int c) { return stored_field(TASK_RECORD{}, c).size(); }

void store_field(TASK_RECORD& t, int c, std::string_view text) {
  switch (c) {
    case column::ITEM: put(t.item, text); break;
    case column::DESCRIPTION: put(t.description, text); break;
    case column::PRIORITY: put(t.priority, text); break;
    case column::RESPONSIBILITY: put(t.responsibility, text); break;
    case column::SCHEDULED_START: put(t.scheduled_start, text); break;
    case column::SCHEDULED_END: put(t.scheduled_end, text); break;
    case column::ACTUAL_START: put(t.actual_start, text); break;
    case column::ACTUAL_END: put(t.actual_end, text); break;
    default: break;
  }
}

std::string project_line(const TASK_RECORD& t) {
  std::string line;
  line.reserve(kLineWidth);
  for (const Place& p : kFileOrder) line += stored_field(t, p.column);
  return line;
}

TASK_RECORD record_from_line(std::string_view line) {
  TASK_RECORD t;
  std::size_t at = 0;
  for (const Place& p : kFileOrder) {
    // substr throws when it starts past the end, hence the test. A 40-character line still gives
    // scheduled start its 7 characters, padded to 8, and leaves the later dates blank.
    if (at < line.size()) store_field(t, p.column, line.substr(at, p.width));
    at += p.width;
  }
  return t;
}

int item_number_value(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The number must fill the whole text: "12A" gives 0, as does a value too large for an int. A
  // leading minus is accepted, so the result can be negative.
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  return n;
}

// The left padding makes these texts sort as numbers up to 9999, since a blank compares below a
// digit: "  99" comes before " 100".
std::string item_number_text(int n) {
  std::string s = std::to_string(n);
  if (s.size() < 4) s.insert(0, 4 - s.size(), ' ');
  return s.substr(0, 4);
}

// Blocks already there are kept with their records and count towards the wanted number. Asking for
// 3 when 5 exist frees the last two and cuts CURRENT_TASKS to at most 300; asking for 0 still
// means one block.
int TASK_TABLE::allocate_blocks(int wanted) {
  wanted = std::clamp(wanted, 1, kMaxBlocks);
  int got = 0;
  for (auto& b : blocks) {
    if (got == wanted) break;
    if (!b) {
      b.reset(new (std::nothrow) std::array<TASK_RECORD, kTasksPerBlock>);
      if (!b) break;
    }
    ++got;
  }
  // record() computes the block from the record number, so the filled blocks must run from 0
  // without a gap.
  for (int i = got; i < kMaxBlocks; ++i) blocks[static_cast<std::size_t>(i)].reset();
  MAXIMUM_TASKS = kTasksPerBlock * got;
  CURRENT_TASKS = std::min(CURRENT_TASKS, MAXIMUM_TASKS);
  return MAXIMUM_TASKS;
}

void TASK_TABLE::release_blocks() {
  for (int i = kMaxBlocks - 1; i >= 0; --i) blocks[static_cast<std::size_t>(i)].reset();
  MAXIMUM_TASKS = 0;
  CURRENT_TASKS = 0;
}

// The separators stay at their places and only the digit pairs move, so a blank date stays blank.
// 03/15/95 becomes 15/03/95 for 'E' and 95/03/15 for 'I'.
std::string date_for_display(std::string_view stored, char date_format) {
  const std::string s = fitted(stored, 8);
  switch (date_format) {
    case 'E': return s.substr(3, 2) + s[2] + s.substr(0, 2) + s[5] + s.substr(6, 2);
    case 'I': return s.substr(6, 2) + s[2] + s.substr(0, 2) + s[5] + s.substr(3, 2);
    default: return s;
  }
}

// Swapping day and month undoes itself, so 'E' matches date_for_display. 'I' rotates three pairs
// and needs the opposite rotation: 95/03/15 goes back to 03/15/95. The date itself is not checked.
std::string date_for_storing(std::string_view shown, char date_format) {
  const std::string s = fitted(shown, 8);
  switch (date_format) {
    case 'E': return s.substr(3, 2) + s[2] + s.substr(0, 2) + s[5] + s.substr(6, 2);
    case 'I': return s.substr(3, 2) + s[2] + s.substr(6, 2) + s[5] + s.substr(0, 2);
    default: return s;
  }
}

std::string GET_COLUMN(const TASK_TABLE& table, int position, int c, char date_format) {
  const TASK_RECORD& t = table.task(position);
  if (c == column::WORK_NUMBER) return item_number_text(t.work_number);
  if (is_date_column(c)) return date_for_display(stored_field(t, c), date_format);
  return std::string(stored_field(t, c));
}

// The work number column falls through to store_field, which ignores it.
void PUT_COLUMN(TASK_TABLE& table, int position, int c, std::string_view text, char date_format) {
  TASK_RECORD& t = table.task(position);
  if (is_date_column(c)) store_field(t, c, date_for_storing(text, date_format));
  else store_field(t, c, text);
}

// Positions end at kMaxTasks, 2000, so the narrowing to 16 bits loses nothing.
void MARK_POSITION(TASK_TABLE& table, int position) {
  table.task(position).work_number = static_cast<std::int16_t>(position);
}

}  // namespace tracker
