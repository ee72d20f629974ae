// The owner proof: a holder is gone only when that is certain, and only a
// holder of this machine can be.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/owner.h"

namespace {

using platform::OwnerProof;

// The observer's own proof. Each case below starts from a copy of it and changes just the fields
// its description speaks of.
OwnerProof me() {
  OwnerProof p;
  p.host = "office";
  p.machine = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
  p.boot = "11111111-1111-1111-1111-111111111111";
  p.boot_time = 1'800'000'000;
  p.pid_ns = "4026531836";
  p.pid = 100;
  p.start = 5000;
  return p;
}

// This kernel as the table sees it: PID 200 runs (started at tick 7000) in
// our namespace, PID 1 (started at tick 9000) in namespace 4026532000.
platform::ProcessProbe probe(bool sees_every_namespace) {
  platform::ProcessProbe p;
  // An empty result means that no process has this PID. A start tick that differs from the
  // holder's means that the PID has been reused.
  p.start_of = [](long pid) -> std::optional<long long> {
    if (pid == 200) return 7000;
    return std::nullopt;
  };
  p.sees_every_namespace = sees_every_namespace;
  p.runs_in = [](const std::string& ns, long pid, long long start) {
    return ns == "4026532000" && pid == 1 && start == 9000;
  };
  return p;
}

TEST(OwnerProof, OnlyAHolderOfThisMachineProvenGoneIsGone) {
  // The changes are lambdas without captures, so they convert to plain function pointers. A row
  // that leaves out gone_unseen expects "not gone" when some namespaces are hidden.
  const struct {
    const char* what;
    void (*change)(OwnerProof&);
    bool gone;
    bool gone_unseen = false;  // when we cannot see every PID namespace
  } cases[] = {
      {"this machine and boot, a live process", [](OwnerProof& h) { h.pid = 200, h.start = 7000; }, false},
      {"this machine and boot, a dead process", [](OwnerProof& h) { h.pid = 300; }, true, true},
      {"this machine and boot, its PID taken by another", [](OwnerProof& h) { h.pid = 200, h.start = 6000; }, true,
       true},
      {"the same host name on another machine",
       [](OwnerProof& h) {
         h.machine = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
         h.boot = "22222222-2222-2222-2222-222222222222";
         // PID 300 does not run here, but that says nothing about a process on another machine.
         h.pid = 300;
       },
       false},
      {"another machine booted before ours, same host name",
       [](OwnerProof& h) {
         h.machine = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
         h.boot = "22222222-2222-2222-2222-222222222222";
         // One day (86400 s) earlier. An older boot time counts for nothing while the machine ids
         // differ.
         h.boot_time -= 86400;
       },
       false},
      {"an earlier boot of this machine",
       [](OwnerProof& h) {
         // No process outlives a reboot, so the same machine with an earlier boot settles it,
         // whatever namespaces can be seen.
         h.boot = "33333333-3333-3333-3333-333333333333";
         h.boot_time -= 86400;
       },
       true, true},
      {"another boot of this machine, not earlier (a clone)",
       [](OwnerProof& h) {
         h.boot = "33333333-3333-3333-3333-333333333333";
         // With a boot time 60 s after ours, the holder may be a running system that shares our
         // machine id.
         h.boot_time += 60;
       },
       false},
      {"no machine id, another boot", [](OwnerProof& h) { h.machine.clear(), h.boot = "x", h.boot_time -= 1; }, false},
      {"no boot", [](OwnerProof& h) { h.boot.clear(), h.pid = 300; }, false},
      {"no start time", [](OwnerProof& h) { h.start = 0, h.pid = 300; }, false},
      {"no PID namespace", [](OwnerProof& h) { h.pid_ns.clear(), h.pid = 300; }, false},
      {"PID 1 of a container that still runs", [](OwnerProof& h) { h.pid_ns = "4026532000", h.pid = 1, h.start = 9000; },
       false},
      {"PID 1 of a container that has ended", [](OwnerProof& h) { h.pid_ns = "4026532001", h.pid = 1, h.start = 9000; },
       true, false},
  };
  for (const auto& c : cases) {
    // A fresh copy for each row keeps one row's changes out of the next.
    OwnerProof holder = me();
    c.change(holder);
    EXPECT_EQ(platform::holder_is_gone(holder, me(), probe(true)), c.gone) << c.what;
    EXPECT_EQ(platform::holder_is_gone(holder, me(), probe(false)), c.gone_unseen) << c.what << " (namespaces unseen)";
  }
}

TEST(OwnerProof, ThisKernelTellsALiveProcessFromAnEndedOne) {
  const OwnerProof& self = platform::this_process_proof();
  // A proof without a boot id or start time never shows a holder gone, as the table above has it,
  // so the checks below need both.
  ASSERT_FALSE(self.boot.empty());
  ASSERT_GT(self.start, 0);
  EXPECT_FALSE(platform::holder_is_gone(self, self));
  const pid_t child = ::fork();
  // _exit() ends the child at once, without running the exit handlers and stream flushes inherited
  // from the test program.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  OwnerProof ended = self;
  // The parent's start time is kept. Once waitpid() has reaped the child, its PID is free, and
  // even a new process given that number would have another start time.
  ended.pid = child;
  EXPECT_TRUE(platform::holder_is_gone(ended, self));
  // A process of a PID namespace that no longer exists, seen from the initial one.
  if (platform::this_kernel().sees_every_namespace) {
    // PID 1 does run in our own namespace, so the answer must come from looking for the holder's
    // namespace and not from the bare PID.
    OwnerProof contained = self;
    contained.pid_ns = "1";
    contained.pid = 1;
    EXPECT_TRUE(platform::holder_is_gone(contained, self));
  }
}

}  // namespace
