// DOS file names on the host: "\" or "/" separate, drive letters map to host
// directories (Settings), names resolve case-insensitively, text files are
// written with CR LF and read with CR LF or LF. Errors are DOS error numbers.
#pragma once
#include <cerrno>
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
constexpr int kDiskFull = 39;      // no space left on the volume (or over quota)
constexpr int kInvalidDrive = 15;
constexpr int kFileExists = 80;
constexpr int kReadFault = 100;    // disk read error
constexpr int kWriteFault = 101;   // disk write error
constexpr int kWriteProtected = 150;
constexpr int kDeviceWriteFault = 160;
}  // namespace dos_error

int dos_error_from_errno(int err);

// Faults the file operations meet, so that tests try the failure paths for
// real. Nothing is injected unless set; a set fault stays until replaced.
struct FileFaults {
  // Only files in this host directory meet the faults; empty: every file.
  std::filesystem::path only_in;
  // Bytes that can still be written before the volume is full (ENOSPC), used
  // up over every write; negative: no limit.
  long long space_left = -1;
  enum class Step { None, Create, Write, Sync, Close, Rename };
  Step fail_at = Step::None;  // this step of every write fails with `error`
  int error = EIO;
  // A read fails (EIO) once this many bytes of a file have been read; negative: never.
  long long read_fails_after = -1;
};

class DosFs {
 public:
  explicit DosFs(const Settings& settings);

  // The host path of a DOS name. With must_exist false the last part may be
  // missing (a file about to be created); earlier parts must exist. On
  // failure returns an empty path and sets error.
  std::filesystem::path resolve(std::string_view dos_name, bool must_exist, int& error) const;

  // On a read error `out` keeps the bytes read before it.
  int read_file(std::string_view dos_name, std::string& out) const;
  // Lines without their ends; a Ctrl-Z ends the text, as DOS editors wrote it.
  int read_text_lines(std::string_view dos_name, std::vector<std::string>& lines) const;
  // Replaces the file whole, or leaves the old one untouched on any failure.
  // The data goes to a temporary file created exclusively in the target's own
  // directory (a symbolic link is followed, so it stays a link), is written
  // in full, flushed and closed with every result checked, and only then
  // renamed over the target; the directory is flushed last. A replaced file
  // keeps its permissions unless `mode_always` is set. Temporary files left
  // by a program that was killed while writing this target are removed first.
  int write_file_atomic(std::string_view dos_name, std::string_view data, mode_t new_file_mode = 0644,
                        bool mode_always = false) const;
  // Creates a file that must not exist yet, appearing with its whole content
  // at once, so that nobody reads it half written. kFileExists when it exists.
  int create_new_file(std::string_view dos_name, std::string_view data, mode_t mode = 0644) const;
  // Removes the file only if it still holds exactly `expected`, even when
  // other programs try the same at the same moment (it is first renamed
  // aside, checked, and put back when it changed). kOk when removed,
  // kFileNotFound when it was gone, kAccessDenied when it had changed.
  int remove_if_unchanged(std::string_view dos_name, std::string_view expected) const;
  // Removes the temporary files of writes of this target that a killed
  // program left behind (a write in progress is never touched).
  void remove_stale_temporaries(std::string_view dos_name) const;
  int remove(std::string_view dos_name) const;
  bool exists(std::string_view dos_name) const;
  // Names (as stored) of the plain files matching a pattern such as "*.PJT"
  // or "B:*.PJT", case-insensitively, sorted.
  std::vector<std::string> find(std::string_view pattern) const;

  static bool wildcard_match(std::string_view pattern, std::string_view name);

  void set_faults(FileFaults faults) { faults_ = std::move(faults); }
  const FileFaults& faults() const { return faults_; }

 private:
  bool faults_apply(const std::filesystem::path& dir) const;
  int write_with_faults(int fd, std::string_view data, bool faulty) const;
  // Writes the data in full into a new temporary file beside the target,
  // flushed and closed, registered for removal on a fatal signal (ticket).
  // Returns errno, 0 when complete; temp is left empty when nothing was created.
  int write_temporary(const std::filesystem::path& target, std::string_view data, mode_t mode, bool faulty,
                      std::filesystem::path& temp, int& ticket) const;

  const Settings& settings_;
  mutable FileFaults faults_;
};

// Lines joined with CR LF after each, as DOS text files hold them.
std::string dos_text(const std::vector<std::string>& lines);

}  // namespace platform
