#include "tracker/data/projfile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include "platform/cleanup.h"
#include "platform/clock.h"

namespace tracker {

namespace {

namespace dos_error = platform::dos_error;

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The value after "KEY " on a line of the lock text, if there is such a line.
bool lock_value(const std::vector<std::string>& lines, std::string_view key, std::string& value) {
  for (const std::string& line : lines) {
    if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == ' ') {
      value = line.substr(key.size() + 1);
      return true;
    }
  }
  return false;
}

void hold_lock(TASK_TABLE& table, const platform::DosFs& fs, const std::string& name, const std::string& content) {
  int err;
  table.lock.dos_name = name;
  table.lock.host_path = fs.resolve(name, true, err);
  table.lock.content = content;
  table.lock.cleanup_ticket = err ? -1 : platform::remove_on_fatal_signal(table.lock.host_path);
}

// A lock file is a few short lines; one longer than this is no lock of ours.
constexpr std::size_t kMaxLockBytes = 4096;

// Puts a project line's task at list position and record r, live.
TASK_RECORD& place_line(TASK_TABLE& table, int r, const std::string& line) {
  table.order[static_cast<std::size_t>(r)] = static_cast<std::int16_t>(r);
  table.deleted[static_cast<std::size_t>(r)] = 0;
  TASK_RECORD& t = table.record(r);
  t = record_from_line(line);
  return t;
}

// Decides PROJECT_READ_ONLY and, on a network, takes the lock. The DOS error
// when the lock could not be written (the project is then read-only), 0
// otherwise.
int lock_protocol(const platform::DosFs& fs, const PARAM_RECORD& params, TASK_TABLE& table) {
  const std::string name = lock_file_name(params.current_project);
  // A reload of the project this table already holds keeps its own lock.
  if (table.lock.held() && same_name(table.lock.dos_name, name) && fs.exists(name)) {
    table.PROJECT_READ_ONLY = false;
    return 0;
  }
  release_project_lock(fs, table);
  const LockOwner me = this_process();

  std::string found;
  bool cut = false;
  int err = fs.read_file(name, found, kMaxLockBytes, cut);
  fs.step("read");
  table.lock_holder.clear();
  if (err == dos_error::kOk) {
    if (cut || !lock_is_stale(found, me)) {
      table.PROJECT_READ_ONLY = true;  // someone else holds the project
      table.lock_holder = holder_text(found);
      return 0;
    }
    // Left behind by a tracker that died here: ignored, and on a network
    // cleared out of the way, unless someone has replaced it meanwhile
    // (read again, and proven stale again, under the remover's guard).
    if (params.network == 'Y' &&
        fs.remove_if_unchanged(name, found, [&](std::string_view now) { return lock_is_stale(now, me); }) ==
            dos_error::kAccessDenied) {
      table.PROJECT_READ_ONLY = true;
      return 0;
    }
  } else if (err != dos_error::kFileNotFound && err != dos_error::kPathNotFound) {
    table.PROJECT_READ_ONLY = true;  // a lock we cannot even read is still a lock
    return 0;
  }
  table.PROJECT_READ_ONLY = false;
  if (params.network != 'Y') return 0;

  const std::string content = lock_text(me);
  fs.step("create");
  err = fs.create_new_file(name, content);
  if (err == dos_error::kFileExists) {
    // Another tracker took it at the same moment.
    table.PROJECT_READ_ONLY = true;
    return 0;
  }
  table.PROJECT_READ_ONLY = true;
  if (err != dos_error::kOk) return err;
  std::string back;
  const int read = fs.read_file(name, back);
  if (read == dos_error::kOk && back == content) {
    hold_lock(table, fs, name, content);
    table.PROJECT_READ_ONLY = false;
    return 0;
  }
  // Replaced by another tracker's lock meanwhile: theirs, read-only as any other.
  if (read == dos_error::kOk) {
    table.lock_holder = holder_text(back);
    return 0;
  }
  // Gone under us (a shared folder's server, another machine): said as it is.
  return read;
}

}  // namespace

void number_blank_items(TASK_TABLE& table, int from, int to) {
  std::vector<bool> used;
  int lowest_free = 1;
  for (int p = from; p <= to; ++p) {
    TASK_RECORD& t = table.task(p);
    const std::string_view item(t.item.data(), t.item.size());
    if (item != "    " && item != "   0") continue;
    if (table.LAST_ITEM_NUMBER < kMaxItemNumber) {
      ++table.LAST_ITEM_NUMBER;
      store_field(t, column::ITEM, item_number_text(table.LAST_ITEM_NUMBER));
      continue;
    }
    // No number is left above the last: the lowest one no task carries.
    if (used.empty()) {
      used.assign(kMaxItemNumber + 1, false);
      for (int q = 1; q <= std::max(table.CURRENT_TASKS, to); ++q) {
        const TASK_RECORD& other = table.task(q);
        const int n = item_number_value(std::string_view(other.item.data(), other.item.size()));
        if (n > 0 && n <= kMaxItemNumber) used[static_cast<std::size_t>(n)] = true;
      }
    }
    while (lowest_free < kMaxItemNumber && used[static_cast<std::size_t>(lowest_free)]) ++lowest_free;
    used[static_cast<std::size_t>(lowest_free)] = true;
    store_field(t, column::ITEM, item_number_text(lowest_free));
  }
}

std::string lock_file_name(std::string_view project) {
  const std::size_t name_start = project.find_last_of("\\/:") == std::string_view::npos
                                     ? 0
                                     : project.find_last_of("\\/:") + 1;
  const std::size_t dot = project.find('.', name_start);
  if (dot == std::string_view::npos) return std::string(project) + ".LOK";
  std::string name(project.substr(0, dot + 1));
  name += "LOK";
  if (dot + 4 < project.size()) name += project.substr(dot + 4);
  return name;
}

void release_project_lock(const platform::DosFs& fs, TASK_TABLE& table) {
  if (!table.lock.held()) return;
  // Only our own lock: a file someone put there after us stays.
  std::string content;
  if (fs.read_file(table.lock.dos_name, content) == dos_error::kOk && content == table.lock.content)
    fs.remove(table.lock.dos_name);
  platform::forget_on_fatal_signal(table.lock.cleanup_ticket);
  table.lock = ProjectLock{};
}

ProjectLoad load_project(const platform::DosFs& fs, const PARAM_RECORD& params, TASK_TABLE& table, char lock_mode) {
  ProjectLoad result;
  table.LAST_ITEM_NUMBER = 0;
  int count = 0;
  bool renumber = false;
  if (lock_mode == 'Y') result.lock_error = lock_protocol(fs, params, table);

  fs.depend_on("project", params.current_project);
  // A reader from the command line leaves the folder as it is: a temporary
  // may be another tracker's save in progress.
  if (lock_mode != 'R') {
    fs.remove_stale_temporaries(params.current_project);
    fs.remove_stale_temporaries(lock_file_name(params.current_project));
  }
  const ProjectText text = read_project_text(fs, params.current_project);
  int error = text.read_error;
  if (!text.opened && text.open_error != dos_error::kFileNotFound && text.open_error != dos_error::kPathNotFound &&
      text.open_error != dos_error::kInvalidDrive) {
    // There but unreadable: an empty table saved in place would replace it.
    error = text.open_error;
  }
  bool full = false;
  for (const std::string& line : text.lines) {
    if (is_skipped_line(line)) continue;
    if (count == table.MAXIMUM_TASKS) {
      full = true;
      break;
    }
    const int r = count + 1;
    TASK_RECORD& t = place_line(table, r, line);
    const int item = item_number_value(std::string_view(t.item.data(), t.item.size()));
    if (item > table.LAST_ITEM_NUMBER) table.LAST_ITEM_NUMBER = item;
    if (item == 0) renumber = true;
    repair_actual_end(t);
    // A line of NULs is no task; its slot takes the next line.
    if (!line.empty() && line[0] == '\0') continue;
    ++count;
  }
  // More than any table could hold is a full table too.
  if (full || text.cut) {
    table.PROJECT_READ_ONLY = true;
    result.table_full = true;
  } else if (error) {
    // Everything read before the error stays, but the shortened list must
    // never be saved over the file.
    result.file_error = error;
    table.PROJECT_READ_ONLY = true;
  }
  if (renumber) number_blank_items(table, 1, count);
  table.CURRENT_TASKS = count;
  table.PROJECT_MODIFIED = false;
  table.PROJECT_NATIVE = true;
  result.count = count;
  return result;
}

ProjectImport import_project(const platform::DosFs& fs, TASK_TABLE& table, std::string_view import_name) {
  ProjectImport result;
  const ProjectText text = read_project_text(fs, import_name);
  const int offset = table.LAST_ITEM_NUMBER;
  const int first = table.CURRENT_TASKS + 1;
  int count = table.CURRENT_TASKS;
  int last = offset, unnumbered = 0;
  bool full = false;
  // The records past the current count are free: the lines go there first,
  // and count only once their numbers are known to fit.
  for (const std::string& line : text.lines) {
    if (is_skipped_line(line)) continue;
    if (count >= table.MAXIMUM_TASKS) {
      full = true;
      break;
    }
    const int r = count + 1;
    TASK_RECORD& t = place_line(table, r, line);
    const int number = item_number_value(std::string_view(t.item.data(), t.item.size()));
    if (number == 0) {
      ++unnumbered;  // numbered after the others, as a load does
      store_field(t, column::ITEM, "    ");
    } else {
      store_field(t, column::ITEM, item_number_text(number + offset));
      last = std::max(last, number + offset);
    }
    count = r;
  }
  if (last + unnumbered > kMaxItemNumber) {
    result.numbers_run_out = true;
    result.count = table.CURRENT_TASKS;
    return result;
  }
  table.LAST_ITEM_NUMBER = last;
  number_blank_items(table, first, count);
  table.CURRENT_TASKS = count;
  result.table_full = full || text.cut;
  if (!result.table_full) result.file_error = text.read_error;
  // The flag is the caller's: the changes made before stay unsaved work while an error box waits.
  result.count = count;
  return result;
}

LockOwner this_process() {
  LockOwner me;
  static_cast<platform::OwnerProof&>(me) = platform::this_process_proof();
  const platform::DateTime now = platform::local_now();
  char since[32];
  std::snprintf(since, sizeof since, "%04d-%02d-%02d %02d:%02d", now.year, now.month, now.day, now.hour, now.minute);
  me.since = since;
  return me;
}

std::string lock_text(const LockOwner& o) {
  // The first four lines are those earlier trackers wrote and read.
  std::vector<std::string> lines = {"FILE LOCKED", "HOST " + o.host, "BOOT " + o.boot, "PID " + std::to_string(o.pid)};
  if (!o.machine.empty()) lines.push_back("MACHINE " + o.machine);
  if (o.boot_time > 0) lines.push_back("BOOTTIME " + std::to_string(o.boot_time));
  if (!o.pid_ns.empty()) lines.push_back("PIDNS " + o.pid_ns);
  if (o.start > 0) lines.push_back("START " + std::to_string(o.start));
  if (!o.since.empty()) lines.push_back("SINCE " + o.since);
  return platform::dos_text(lines);
}

LockOwner lock_holder(std::string_view content) {
  LockOwner o;
  const std::vector<std::string> lines = split_project_lines(content);
  if (lines.empty() || lines[0] != "FILE LOCKED") return o;
  auto number = [&](std::string_view key) -> long long {
    std::string text;
    if (!lock_value(lines, key, text) || text.empty() || text.size() > 18) return 0;
    for (char c : text)
      if (c < '0' || c > '9') return 0;
    return std::stoll(text);
  };
  lock_value(lines, "HOST", o.host);
  lock_value(lines, "BOOT", o.boot);
  lock_value(lines, "MACHINE", o.machine);
  lock_value(lines, "PIDNS", o.pid_ns);
  lock_value(lines, "SINCE", o.since);
  o.pid = static_cast<long>(number("PID"));
  o.boot_time = number("BOOTTIME");
  o.start = number("START");
  return o;
}

bool lock_is_stale(std::string_view content, const LockOwner& me, const platform::ProcessProbe& probe) {
  const LockOwner holder = lock_holder(content);
  // Every line of the proof, or the lock is live.
  if (holder.machine.empty() || holder.boot.empty() || holder.pid <= 0 || holder.pid_ns.empty() ||
      holder.start <= 0 || holder.boot_time <= 0)
    return false;
  return platform::holder_is_gone(holder, me, probe);
}

std::string holder_text(std::string_view content) {
  const LockOwner holder = lock_holder(content);
  if (holder.host.empty()) return {};
  std::string text = "BY " + holder.host.substr(0, 16);
  if (holder.since.size() == 16) text += " SINCE " + holder.since.substr(5);
  return text;
}

}  // namespace tracker
