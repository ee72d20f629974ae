// Every setting of the platform layer comes from an environment variable
// beginning with DOSTERM_ (see README). Read once at start.
#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

enum class ColorPreference { Auto, Ansi16, TrueColor };

struct Settings {
  // Drive letters A..Z mapped to host directories (DOSTERM_DRIVE_A ... _Z).
  std::array<std::optional<std::filesystem::path>, 26> drives;
  char current_drive = 'C';                 // DOSTERM_DRIVE
  std::filesystem::path current_directory;  // the process's working directory
  // LPT1..LPT3 (DOSTERM_LPT1..3): "|command" pipes to a command, anything else
  // names a file that is appended to. Empty means not connected.
  std::array<std::string, 3> printers;
  bool monochrome = false;                  // DOSTERM_MONO=1 or NO_COLOR set
  ColorPreference colors = ColorPreference::Auto;  // DOSTERM_COLORS=16|truecolor, else COLORTERM
  bool terminal_blink = false;              // DOSTERM_BLINK=terminal
  int esc_timeout_ms = 35;                  // DOSTERM_ESC_MS

  static Settings from_environment();
  // The host directory of a drive: its mapping, or for the current drive the
  // user's home directory (so \DS.PRM lives there).
  std::optional<std::filesystem::path> drive_root(char letter) const;
};

}  // namespace platform
