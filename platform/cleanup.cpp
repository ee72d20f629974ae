#include "platform/cleanup.h"

#include <atomic>
#include <cstring>
#include <unistd.h>

namespace platform {

namespace {

// Static storage, no allocation: a signal handler reads it at any moment.
constexpr int kPlaces = 16;
constexpr std::size_t kPathMax = 4096;
struct Place {
  char path[kPathMax];
  std::atomic<int> used{0};
};
Place g_places[kPlaces];
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

int remove_on_fatal_signal(const std::filesystem::path& path) {
  const std::string& text = path.native();
  if (text.empty() || text.size() >= kPathMax) return -1;
  for (int i = 0; i < kPlaces; ++i) {
    Place& p = g_places[i];
    if (p.used.load() != 0) continue;
    std::memcpy(p.path, text.c_str(), text.size() + 1);
    // The path is complete before the handler can see the place in use.
    p.used.store(1);
    return i;
  }
  return -1;
}

void forget_on_fatal_signal(int ticket) {
  if (ticket >= 0 && ticket < kPlaces) g_places[ticket].used.store(0);
}

void remove_files_on_fatal_signal() {
  for (Place& p : g_places) {
    if (p.used.exchange(0) != 0) ::unlink(p.path);
  }
}

}  // namespace platform
