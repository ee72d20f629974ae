// The task record, the project table every tracker screen works on, and the
// fields' access by column number in the user's date format.
//
// Positions (list order) and record numbers count from 1. A position p
// reaches its record through order[p]; the deleted mark belongs to the
// record, so it travels with it when the list is re-ordered.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tracker {

inline constexpr int kTasksPerBlock = 100;
inline constexpr int kMaxBlocks = 20;
inline constexpr int kMaxTasks = kTasksPerBlock * kMaxBlocks;
// A project file line without its CR LF.
inline constexpr std::size_t kLineWidth = 65;

// Column numbers of the screens, sorting, searching and reports. The record
// (and the file line) holds actual end before actual start.
namespace column {
inline constexpr int ITEM = 1;
inline constexpr int DESCRIPTION = 2;
inline constexpr int PRIORITY = 3;
inline constexpr int RESPONSIBILITY = 4;
inline constexpr int SCHEDULED_START = 5;
inline constexpr int SCHEDULED_END = 6;
inline constexpr int ACTUAL_START = 7;
inline constexpr int ACTUAL_END = 8;
inline constexpr int WORK_NUMBER = 9;  // read only
}  // namespace column

// One task: fixed-width texts, blank padded; dates stored as MM/DD/YY or
// eight blanks, whatever the user's date format.
struct TASK_RECORD {
  std::array<char, 4> item;
  std::array<char, 25> description;
  std::array<char, 1> priority;
  std::array<char, 3> responsibility;
  std::array<char, 8> scheduled_start;
  std::array<char, 8> scheduled_end;
  std::array<char, 8> actual_end;
  std::array<char, 8> actual_start;
  // The list position the reports and charts mark (MARK_POSITION); never in a file.
  std::int16_t work_number = 0;

  TASK_RECORD() { clear(); }
  void clear();
  bool completed() const;  // the actual end is not blank
  bool operator==(const TASK_RECORD&) const = default;
};

// The field of a column (1-8) as stored, and its width.
std::string_view stored_field(const TASK_RECORD& t, int column);
std::size_t field_width(int column);
void store_field(TASK_RECORD& t, int column, std::string_view text);  // cut or blank padded

// The 65 characters of a project file line, in file order.
std::string project_line(const TASK_RECORD& t);
// A line cut into the eight fields by their widths; a short line leaves the
// missing fields blank, anything past 65 characters is ignored.
TASK_RECORD record_from_line(std::string_view line);

// The integer of an item number text; blanks around it are allowed, anything
// else that is not a number gives 0.
int item_number_value(std::string_view text);
// Right-aligned in four columns (a longer number keeps its first four digits).
std::string item_number_text(int n);
// Item numbers have four places.
inline constexpr int kMaxItemNumber = 9999;

// The lock file this program holds for its current project.
struct ProjectLock {
  std::string dos_name;                 // as built from the project's name
  std::filesystem::path host_path;      // resolved when it was created
  std::string content;                  // what was written into it
  int cleanup_ticket = -1;              // its place in the fatal-signal registry
  bool held() const { return !dos_name.empty(); }
};

struct TASK_TABLE {
  std::array<std::unique_ptr<std::array<TASK_RECORD, kTasksPerBlock>>, kMaxBlocks> blocks;
  int MAXIMUM_TASKS = 0;
  int CURRENT_TASKS = 0;
  std::array<std::int16_t, kMaxTasks + 1> order{};    // [position] -> record number
  std::array<std::int16_t, kMaxTasks + 1> deleted{};  // [record number] -> 1 deleted, 0 live
  int LAST_ITEM_NUMBER = 0;
  bool PROJECT_MODIFIED = false;
  bool PROJECT_READ_ONLY = false;
  std::string lock_holder;  // who holds the project when another's lock made it read-only
  bool PROJECT_NATIVE = true;
  ProjectLock lock;
  // How many ListOrderGuards are alive: the list is then in a report's or a
  // chart's order, to be given back before the table is saved.
  int list_order_marks = 0;

  TASK_TABLE() = default;
  TASK_TABLE(const TASK_TABLE&) = delete;
  TASK_TABLE& operator=(const TASK_TABLE&) = delete;

  // Takes blocks of 100 records one at a time while memory lasts, up to
  // `wanted` (at most 20); MAXIMUM TASKS follows. Returns MAXIMUM TASKS.
  int allocate_blocks(int wanted = kMaxBlocks);
  void release_blocks();

  TASK_RECORD& record(int r) { return (*blocks[(r - 1) / kTasksPerBlock])[(r - 1) % kTasksPerBlock]; }
  const TASK_RECORD& record(int r) const { return (*blocks[(r - 1) / kTasksPerBlock])[(r - 1) % kTasksPerBlock]; }
  TASK_RECORD& task(int position) { return record(order[position]); }
  const TASK_RECORD& task(int position) const { return record(order[position]); }
  bool is_deleted(int position) const { return deleted[order[position]] != 0; }
};

// The field of the task at a list position, up to 25 characters: texts as
// stored, dates in the date format ('A' MM/DD/YY, 'E' DD/MM/YY, 'I'
// YY/MM/DD), column 9 as the work number right-aligned in 4 columns.
std::string GET_COLUMN(const TASK_TABLE& table, int position, int column, char date_format);
// Stores a text into columns 1-8, dates first turned back into MM/DD/YY.
// Leaves PROJECT_MODIFIED to the caller.
void PUT_COLUMN(TASK_TABLE& table, int position, int column, std::string_view text, char date_format);
// The position into the task's work number.
void MARK_POSITION(TASK_TABLE& table, int position);

// A stored MM/DD/YY date in the date format, and back.
std::string date_for_display(std::string_view stored, char date_format);
std::string date_for_storing(std::string_view shown, char date_format);

}  // namespace tracker
