// Who a lock or a temporary file belongs to, recorded so that a later program
// can tell for certain that its holder is gone. Only a holder of this machine
// can ever be proven gone: a process of another machine (or of a PID
// namespace we cannot see into) is taken to be alive, since a lock on a shared
// folder cannot be checked from here. Everything missing or unreadable counts
// as alive too.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace platform {

struct OwnerProof {
  std::string host;       // the host name, for people to read
  std::string machine;    // /etc/machine-id
  std::string boot;       // the kernel's boot id: one per boot of one kernel
  long long boot_time = 0;  // when that boot began (seconds since 1970)
  std::string pid_ns;     // the PID namespace's inode number
  long pid = 0;           // in that namespace
  long long start = 0;    // the process's start, in clock ticks since boot
};

// This process, read once.
const OwnerProof& this_process_proof();

// What the probe of this kernel's processes answers; replaced in tests.
struct ProcessProbe {
  // The start time of a process of our own PID namespace, nullopt when
  // there is none; throws nothing.
  std::function<std::optional<long long>(long pid)> start_of;
  // Whether we see every process of this boot (the initial PID namespace).
  bool sees_every_namespace = false;
  // With that: whether a process of the given namespace, PID there and
  // start time still runs.
  std::function<bool(const std::string& pid_ns, long pid, long long start)> runs_in;
};
const ProcessProbe& this_kernel();

// True only when the holder is provably gone: the same boot of this machine
// and no process with its PID and start time in its namespace, or an
// earlier boot of this same machine.
bool holder_is_gone(const OwnerProof& holder, const OwnerProof& me, const ProcessProbe& probe = this_kernel());

}  // namespace platform
