// DOS file names on the host: "\" or "/" separate, drive letters map to host
// directories (Settings), names resolve case-insensitively, text files are
// written with CR LF and read with CR LF or LF. Errors are DOS error numbers.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "platform/settings.h"

namespace platform {

namespace dos_error {
constexpr int kOk = 0;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kInvalidDrive = 15;
constexpr int kReadFault = 100;    // disk read error
constexpr int kWriteFault = 101;   // disk write error (also: disk full)
constexpr int kWriteProtected = 150;
constexpr int kDeviceWriteFault = 160;
}  // namespace dos_error

int dos_error_from_errno(int err);

class DosFs {
 public:
  explicit DosFs(const Settings& settings);

  // The host path of a DOS name. With must_exist false the last part may be
  // missing (a file about to be created); earlier parts must exist. On
  // failure returns an empty path and sets error.
  std::filesystem::path resolve(std::string_view dos_name, bool must_exist, int& error) const;

  int read_file(std::string_view dos_name, std::string& out) const;
  // Lines without their ends; a Ctrl-Z ends the text, as DOS editors wrote it.
  int read_text_lines(std::string_view dos_name, std::vector<std::string>& lines) const;
  // Replaces the file whole, or leaves the old one untouched on any failure.
  // A replaced file keeps its permissions unless `mode_always` is set.
  int write_file_atomic(std::string_view dos_name, std::string_view data, mode_t new_file_mode = 0644,
                        bool mode_always = false) const;
  int remove(std::string_view dos_name) const;
  bool exists(std::string_view dos_name) const;
  // Names (as stored) of the plain files matching a pattern such as "*.PJT"
  // or "B:*.PJT", case-insensitively, sorted.
  std::vector<std::string> find(std::string_view pattern) const;

  static bool wildcard_match(std::string_view pattern, std::string_view name);

 private:
  const Settings& settings_;
};

// Lines joined with CR LF after each, as DOS text files hold them.
std::string dos_text(const std::vector<std::string>& lines);

}  // namespace platform
