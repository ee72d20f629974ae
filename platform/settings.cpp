/*
 * Gathers the platform settings from environment variables and finds the host directory behind a
 * drive letter. A variable that is unset or empty leaves its member's default in place. The drive
 * lookup uses the mappings and current drive collected here but reads HOME afresh at each
 * fallback.
 */
#include "platform/settings.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {
const char* env(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return (v && *v) ? v : nullptr;
}
}  // namespace

Settings Settings::from_environment() {
  Settings s;
  // With an error code, a working directory that cannot be determined gives an empty path instead
  // of an exception.
  std::error_code ec;
  s.current_directory = std::filesystem::current_path(ec);
  for (int i = 0; i < 26; ++i) {
    if (const char* v = env(std::string("DOSTERM_DRIVE_") + static_cast<char>('A' + i))) s.drives[i] = v;
  }
  if (const char* v = env("DOSTERM_DRIVE"); v && std::isalpha(static_cast<unsigned char>(v[0])))
    s.current_drive = static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])));
  for (int i = 0; i < 3; ++i) {
    if (const char* v = env("DOSTERM_LPT" + std::to_string(i + 1))) s.printers[i] = v;
  }
  if (const char* v = env("DOSTERM_MONO")) s.monochrome = std::string_view(v) != "0";
  // Tested after DOSTERM_MONO, so a non-empty NO_COLOR wins even over DOSTERM_MONO=0.
  if (std::getenv("NO_COLOR") && *std::getenv("NO_COLOR")) s.monochrome = true;
  if (const char* v = env("DOSTERM_COLORS")) {
    std::string_view c(v);
    if (c == "16") s.colors = ColorPreference::Ansi16;
    else if (c == "truecolor" || c == "24bit") s.colors = ColorPreference::TrueColor;
  }
  if (const char* v = env("DOSTERM_BLINK")) s.terminal_blink = std::string_view(v) == "terminal";
  if (const char* v = env("DOSTERM_ESC_MS")) {
    int ms = std::atoi(v);
    // Text without a leading number becomes 0 in atoi, fails the lower bound and keeps the
    // default.
    if (ms >= 5 && ms <= 1000) s.esc_timeout_ms = ms;
  }
  return s;
}

std::optional<std::filesystem::path> Settings::drive_root(char letter) const {
  // Either case works: 'c' gives 2, while '1' gives -16 and is refused.
  const int i = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  if (i < 0 || i >= 26) return std::nullopt;
  if (drives[i]) return drives[i];
  if (std::toupper(static_cast<unsigned char>(letter)) == current_drive) {
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home);
    return std::filesystem::path("/");
  }
  return std::nullopt;
}

}  // namespace platform
