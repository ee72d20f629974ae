// DOS file names on the host: "\" or "/" separate, drive letters map to host
// directories (Settings), names resolve case-insensitively, text files are
// written with CR LF and read with CR LF or LF. Errors are DOS error numbers.
#pragma once
#include <cerrno>
#include <filesystem>
#include <functional>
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
// Our own, above DOS's numbers: an output refused for what it would really
// write (a name the suite keeps, a device, a file the program depends on),
// a link another user planted, a chain of links that never ends, a file
// another program changed while we wrote it.
constexpr int kReservedName = 1000;
constexpr int kLinkRefused = 1001;
constexpr int kLinkLoop = 1002;
// A file replaced by another program while we wrote it: theirs is kept.
constexpr int kChangedMeanwhile = 1003;
}  // namespace dos_error

// The DOS error of a failed call; `writing` tells a write fault from a read
// fault for an I/O error.
int dos_error_from_errno(int err, bool writing = false);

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
  // Called at each step of breaking a stale file (remove_if_unchanged) and of
  // the callers' protocols around it (DosFs::step), so that a test can pause
  // there and force the interleavings of several programs.
  std::function<void(std::string_view step)> pause;
};

class DosFs {
 public:
  explicit DosFs(const Settings& settings);

  // --- the output guard ---
  // Files the program has open or depends on (the project, the settings,
  // the help file, the definition in use), by role; a later call for the
  // same role replaces the file. No output the user names may replace one.
  // (Const: no file changes; a reader of the file names it.)
  void depend_on(const std::string& role, std::string_view dos_name) const;
  void depend_on_host(const std::string& role, const std::filesystem::path& path) const;
  // The one check of an output written on a name the user gave: the name
  // (a DOS name, or a host path) is resolved through every link, under the
  // link rule below, and the file it really writes is refused by its name
  // (a tracker file, a definition, a device: kReservedName) and by its
  // identity against the files depended on (kReservedName). `own_extension`
  // is the one reserved extension this output may carry ("PJT" for a save
  // as, "DBF", "DEF"); a file depended on that carries it may be replaced
  // when named as itself, not through a link.
  // kOk, or the error the write would meet.
  int check_output(std::string_view dos_name, std::string_view own_extension = {}) const;
  int check_host_output(const std::filesystem::path& path, std::string_view own_extension = {}) const;
  // check_output, then write_file_atomic; the host form likewise.
  int write_output_atomic(std::string_view dos_name, std::string_view data, std::string_view own_extension = {}) const;
  int write_host_output_atomic(const std::filesystem::path& path, std::string_view data,
                               std::string_view own_extension = {}) const;

  // The link rule for every read and write: a symbolic link owned by
  // another user is not followed from a folder others can write. From a
  // sticky world-writable folder only the folder owner's links are followed
  // (the kernel's protected-symlinks rule, which never sees links we follow
  // ourselves); from another such folder (a group's project folder) only
  // links whose target stays inside the same mapped drive. The folders on
  // the way are judged alike. Replaces `path`
  // with the file at the end of its links. kOk, kLinkRefused or kLinkLoop.
  int follow_links(std::filesystem::path& path) const;

  // The host path of a DOS name. With must_exist false the last part may be
  // missing (a file about to be created); earlier parts must exist. On
  // failure returns an empty path and sets error.
  std::filesystem::path resolve(std::string_view dos_name, bool must_exist, int& error) const;

  // On a read error `out` keeps the bytes read before it. Only a regular
  // file is read (a FIFO or a device is kAccessDenied, never waited on), and
  // at most max_bytes of it: `cut` tells whether it held more.
  int read_file(std::string_view dos_name, std::string& out, std::size_t max_bytes, bool& cut) const;
  // The same up to kMaxReadBytes; a longer file is a read fault.
  int read_file(std::string_view dos_name, std::string& out) const;
  static constexpr std::size_t kMaxReadBytes = 16u << 20;
  // Lines without their ends (CR LF, LF or CR alone); a Ctrl-Z ends the
  // text, as DOS editors wrote it. A file of more than max_bytes is a read
  // fault (the lines before the limit are kept): these are settings files.
  int read_text_lines(std::string_view dos_name, std::vector<std::string>& lines,
                      std::size_t max_bytes = kMaxTextBytes) const;
  static constexpr std::size_t kMaxTextBytes = 1u << 20;
  // Replaces the file whole, or leaves the old one untouched on any failure.
  // The data goes to a temporary file created exclusively in the target's own
  // directory (a symbolic link is followed, so it stays a link), is written
  // in full, flushed and closed with every result checked, and only then
  // renamed over the target; the directory is flushed last. A replaced file
  // keeps its permissions unless `mode_always` is set; a new one takes
  // new_file_mode less the umask (mode_always: exactly new_file_mode).
  // Temporary files left by a program that was killed while writing this
  // target are removed first. A target that is not a regular file (a
  // device, a FIFO) is written directly, never replaced.
  int write_file_atomic(std::string_view dos_name, std::string_view data, mode_t new_file_mode = 0644,
                        bool mode_always = false) const;
  // The same for a path of this system, taken as it is (relative to the
  // working directory): the output file a script names.
  int write_host_file_atomic(std::filesystem::path target, std::string_view data, mode_t new_file_mode = 0644,
                             bool mode_always = false) const;
  // Creates a file that must not exist yet, appearing with its whole content
  // at once, so that nobody reads it half written. kFileExists when it exists.
  // Its mode is `mode` less the umask; temporaries of a killed creation of
  // the same name are removed first.
  int create_new_file(std::string_view dos_name, std::string_view data, mode_t mode = 0644) const;
  // Removes the file only if it still holds exactly `expected` and, when
  // given, `still_removable` agrees on what it holds now, even when other
  // programs try the same at the same moment: every remover holds a guard
  // (a hidden file beside it, locked with flock) and reads the file again
  // under it, so a file put there meanwhile is never touched. kOk when
  // removed, kFileNotFound when it was gone, kAccessDenied when it had
  // changed or the guard stayed taken for seconds. The guard's flock
  // excludes programs of this machine only (over NFS, SMB or sshfs another
  // client's flock does not exclude ours); that is enough, since a file is
  // only removed here for a holder of this machine proven gone, and only
  // programs of this machine can prove that.
  int remove_if_unchanged(std::string_view dos_name, std::string_view expected,
                          const std::function<bool(std::string_view content)>& still_removable = {}) const;
  // Removes the temporary files of writes of this target that a killed
  // program left behind (a write in progress is never touched). The name's
  // last part may be a pattern ("*.PJT"): then those of every match.
  void remove_stale_temporaries(std::string_view dos_name) const;
  // A step of a protocol over shared files, for FileFaults::pause.
  void step(std::string_view what) const {
    if (faults_.pause) faults_.pause(what);
  }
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

  // The mapped drive's root holding `path`, or empty.
  std::filesystem::path drive_root_of(const std::filesystem::path& path) const;
  int check_target(const std::filesystem::path& path, std::string_view own_extension) const;
  // The link rule for one link at `where`, owned by `owner`, leading to `next`.
  int link_allowed(const std::filesystem::path& where, uid_t owner, const std::filesystem::path& next) const;
  // The rule for the links among the folders leading to `path` (not its last part).
  int folders_allowed(const std::filesystem::path& path) const;

  const Settings& settings_;
  mutable FileFaults faults_;
  mutable std::vector<std::pair<std::string, std::filesystem::path>> depends_;  // role, host path
};

struct OwnerProof;
// The name a write of `target_name` by `writer` gives its temporary file.
std::string temporary_name(std::string_view target_name, const OwnerProof& writer, unsigned tail);

// Lines joined with CR LF after each, as DOS text files hold them.
std::string dos_text(const std::vector<std::string>& lines);

}  // namespace platform
