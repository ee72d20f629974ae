#include "platform/owner.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string first_line(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

// Field 22 of /proc/PID/stat: the start in ticks since boot; nullopt when
// unreadable. The command name (field 2) may hold spaces and parentheses.
std::optional<long long> start_from_stat(const std::string& path) {
  const std::string stat = first_line(path.c_str());
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream rest(stat.substr(close + 2));
  std::string field;
  for (int i = 3; i < 22 && (rest >> field); ++i) {
  }
  long long start = 0;
  if (!(rest >> start)) return std::nullopt;
  return start;
}

std::string ns_of(const std::string& proc_dir) {
  char buf[64] = {};
  const ssize_t n = ::readlink((proc_dir + "/ns/pid").c_str(), buf, sizeof buf - 1);
  if (n <= 0) return {};
  // "pid:[4026531836]" -> the number.
  std::string s(buf, static_cast<std::size_t>(n));
  const auto open = s.find('['), close = s.find(']');
  return open == std::string::npos || close == std::string::npos ? std::string() : s.substr(open + 1, close - open - 1);
}

// The PID of a process in its innermost namespace: the last NSpid number.
long inner_pid(const std::string& proc_dir) {
  std::ifstream in(proc_dir + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("NSpid:", 0) != 0) continue;
    std::istringstream nums(line.substr(6));
    long pid = 0, last = 0;
    while (nums >> pid) last = pid;
    return last;
  }
  return 0;
}

// The initial PID namespace has this fixed inode number.
constexpr const char* kInitialPidNs = "4026531836";

ProcessProbe make_probe() {
  ProcessProbe p;
  p.start_of = [](long pid) -> std::optional<long long> {
    if (pid <= 0) return std::nullopt;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return std::nullopt;
    // Running (or not ours to signal): its start tells a reused PID apart.
    if (auto start = start_from_stat("/proc/" + std::to_string(pid) + "/stat")) return start;
    return -1;  // there, start unknown
  };
  // In the initial namespace, and allowed to look into others' (the first process's at least).
  p.sees_every_namespace = ns_of("/proc/self") == kInitialPidNs && !ns_of("/proc/1").empty();
  p.runs_in = [](const std::string& pid_ns, long pid, long long start) {
    DIR* d = ::opendir("/proc");
    if (!d) return true;
    bool found = false;
    while (const dirent* e = ::readdir(d)) {
      if (e->d_name[0] < '1' || e->d_name[0] > '9') continue;
      const std::string dir = std::string("/proc/") + e->d_name;
      const std::string ns = ns_of(dir);
      // A process we cannot look into may be the one.
      if (ns.empty()) {
        found = true;
        break;
      }
      if (ns != pid_ns || inner_pid(dir) != pid) continue;
      const auto s = start_from_stat(dir + "/stat");
      if (!s || *s == start) {
        found = true;
        break;
      }
    }
    ::closedir(d);
    return found;
  };
  return p;
}

OwnerProof make_proof() {
  OwnerProof me;
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) == 0) me.host = host;
  me.machine = first_line("/etc/machine-id");
  if (me.machine.empty()) me.machine = first_line("/var/lib/dbus/machine-id");
  me.boot = first_line("/proc/sys/kernel/random/boot_id");
  std::ifstream stat("/proc/stat");
  std::string line;
  while (std::getline(stat, line))
    if (line.rfind("btime ", 0) == 0) me.boot_time = std::atoll(line.c_str() + 6);
  me.pid_ns = ns_of("/proc/self");
  me.pid = static_cast<long>(::getpid());
  me.start = start_from_stat("/proc/self/stat").value_or(0);
  return me;
}

}  // namespace

const OwnerProof& this_process_proof() {
  // The PID changes in a forked child: read again there.
  static thread_local OwnerProof proof;
  if (proof.pid != static_cast<long>(::getpid())) proof = make_proof();
  return proof;
}

const ProcessProbe& this_kernel() {
  static const ProcessProbe probe = make_probe();
  return probe;
}

bool holder_is_gone(const OwnerProof& holder, const OwnerProof& me, const ProcessProbe& probe) {
  if (holder.boot.empty() || me.boot.empty()) return false;
  if (holder.boot != me.boot) {
    // Another kernel: gone only if it is an earlier boot of this very machine.
    return !holder.machine.empty() && holder.machine == me.machine && holder.boot_time > 0 && me.boot_time > 0 &&
           holder.boot_time < me.boot_time;
  }
  // This kernel: the process is looked for in its own namespace.
  if (holder.pid_ns.empty() || holder.pid <= 0 || holder.start <= 0) return false;
  if (holder.pid_ns == me.pid_ns) {
    const auto start = probe.start_of(holder.pid);
    return !start || (*start >= 0 && *start != holder.start);
  }
  return probe.sees_every_namespace && !probe.runs_in(holder.pid_ns, holder.pid, holder.start);
}

}  // namespace platform
