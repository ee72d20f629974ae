#include "tracker/data/projfile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <unistd.h>

#include "platform/cleanup.h"

namespace tracker {

namespace {

namespace dos_error = platform::dos_error;

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool process_runs(long pid) {
  if (pid <= 0) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The value after "KEY " on a line of the lock text, if there is such a line.
bool lock_value(std::string_view content, std::string_view key, std::string& value) {
  for (const std::string& line : split_project_lines(content)) {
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

// Decides PROJECT_READ_ONLY and, on a network, takes the lock. False when
// the lock could not be written (the project is then read-only).
bool lock_protocol(const platform::DosFs& fs, const PARAM_RECORD& params, TASK_TABLE& table) {
  const std::string name = lock_file_name(params.current_project);
  // A reload of the project this table already holds keeps its own lock.
  if (table.lock.held() && same_name(table.lock.dos_name, name) && fs.exists(name)) {
    table.PROJECT_READ_ONLY = false;
    return true;
  }
  release_project_lock(fs, table);
  const LockOwner me = this_process();

  std::string found;
  bool cut = false;
  int err = fs.read_file(name, found, kMaxLockBytes, cut);
  fs.step("read");
  if (err == dos_error::kOk) {
    if (cut || !lock_is_stale(found, me)) {
      table.PROJECT_READ_ONLY = true;  // someone else holds the project
      return true;
    }
    // Left behind by a tracker that died here: ignored, and on a network
    // cleared out of the way, unless someone has replaced it meanwhile
    // (read again, and proven stale again, under the remover's guard).
    if (params.network == 'Y' &&
        fs.remove_if_unchanged(name, found, [&](std::string_view now) { return lock_is_stale(now, me); }) ==
            dos_error::kAccessDenied) {
      table.PROJECT_READ_ONLY = true;
      return true;
    }
  } else if (err != dos_error::kFileNotFound && err != dos_error::kPathNotFound) {
    table.PROJECT_READ_ONLY = true;  // a lock we cannot even read is still a lock
    return true;
  }
  table.PROJECT_READ_ONLY = false;
  if (params.network != 'Y') return true;

  const std::string content = lock_text(me);
  fs.step("create");
  err = fs.create_new_file(name, content);
  if (err == dos_error::kFileExists) {
    // Another tracker took it at the same moment.
    table.PROJECT_READ_ONLY = true;
    return true;
  }
  std::string back;
  if (err == dos_error::kOk && fs.read_file(name, back) == dos_error::kOk && back == content) {
    hold_lock(table, fs, name, content);
    return true;
  }
  if (err == dos_error::kOk && fs.read_file(name, back) != dos_error::kOk) fs.remove(name);
  table.PROJECT_READ_ONLY = true;
  return false;
}

}  // namespace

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
  if (lock_mode == 'Y') result.lock_failed = !lock_protocol(fs, params, table);

  fs.depend_on("project", params.current_project);
  fs.remove_stale_temporaries(params.current_project);
  fs.remove_stale_temporaries(lock_file_name(params.current_project));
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
  if (renumber) {
    for (int p = 1; p <= count; ++p) {
      TASK_RECORD& t = table.task(p);
      const std::string_view item(t.item.data(), t.item.size());
      if (item == "    " || item == "   0") {
        ++table.LAST_ITEM_NUMBER;
        store_field(t, column::ITEM, item_number_text(table.LAST_ITEM_NUMBER));
      }
    }
  }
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
  int count = table.CURRENT_TASKS;
  bool full = false;
  for (const std::string& line : text.lines) {
    if (is_skipped_line(line)) continue;
    if (count >= table.MAXIMUM_TASKS) {
      full = true;
      break;
    }
    const int r = count + 1;
    TASK_RECORD& t = place_line(table, r, line);
    const int item = item_number_value(std::string_view(t.item.data(), t.item.size())) + offset;
    store_field(t, column::ITEM, item_number_text(item));
    if (item > table.LAST_ITEM_NUMBER) table.LAST_ITEM_NUMBER = item;
    count = r;
  }
  table.CURRENT_TASKS = count;
  result.table_full = full || text.cut;
  if (!result.table_full) result.file_error = text.read_error;
  table.PROJECT_MODIFIED = false;
  result.count = count;
  return result;
}

LockOwner this_process() {
  LockOwner me;
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) == 0) me.host = host;
  std::ifstream boot("/proc/sys/kernel/random/boot_id");
  std::getline(boot, me.boot);
  me.pid = static_cast<long>(::getpid());
  return me;
}

std::string lock_text(const LockOwner& owner) {
  return platform::dos_text(
      {"FILE LOCKED", "HOST " + owner.host, "BOOT " + owner.boot, "PID " + std::to_string(owner.pid)});
}

bool lock_is_stale(std::string_view content, const LockOwner& me) {
  const std::vector<std::string> lines = split_project_lines(content);
  if (lines.empty() || lines[0] != "FILE LOCKED") return false;
  std::string host, boot, pid_text;
  if (!lock_value(content, "HOST", host) || !lock_value(content, "BOOT", boot) ||
      !lock_value(content, "PID", pid_text))
    return false;
  if (host != me.host || me.host.empty()) return false;
  if (boot != me.boot) return !me.boot.empty() && !boot.empty();
  long pid = 0;
  try {
    std::size_t used = 0;
    pid = std::stol(pid_text, &used);
    if (used != pid_text.size()) return false;
  } catch (const std::exception&) {
    return false;
  }
  return !process_runs(pid);
}

}  // namespace tracker
