/*
 * Locates the running executable through Linux's /proc symlink.
 */
#include "platform/paths.h"

#include <system_error>

namespace platform {

std::filesystem::path program_directory() {
  std::error_code ec;
  // With ec, a failed read sets an error instead of throwing.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

}  // namespace platform
