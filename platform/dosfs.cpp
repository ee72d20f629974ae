#include "platform/dosfs.h"

#include "platform/cleanup.h"
#include "platform/devices.h"
#include "platform/owner.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

int dos_error_from_errno(int err, bool writing) {
  switch (err) {
    case 0: return dos_error::kOk;
    case ENOENT: return dos_error::kFileNotFound;
    case ENOTDIR: return dos_error::kPathNotFound;
    case EMFILE:
    case ENFILE: return dos_error::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST: return dos_error::kAccessDenied;
    case EROFS: return dos_error::kWriteProtected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return dos_error::kDiskFull;
    case EIO: return writing ? dos_error::kWriteFault : dos_error::kReadFault;
    case ELOOP: return dos_error::kLinkLoop;
    default: return dos_error::kWriteFault;
  }
}

namespace {

bool iequal(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// The entry of `dir` named `part`, exact spelling first, else any case.
std::optional<fs::path> find_entry(const fs::path& dir, const std::string& part) {
  std::error_code ec;
  if (fs::exists(dir / part, ec)) return dir / part;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (iequal(it->path().filename().string(), part)) return it->path();
  }
  return std::nullopt;
}

int write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

int close_checked(int fd) {
  // On Linux the descriptor is gone even when close reports EINTR; the data
  // was flushed by fsync before.
  if (::close(fd) != 0 && errno != EINTR) return errno;
  return 0;
}

void sync_directory(const fs::path& dir) {
  if (const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

// The temporary files of writes of `target` are named "." + its name + ".tmp"
// + its writer's proof + a unique tail: hidden from directory searches, never
// taken for a project.
std::string temp_prefix(const fs::path& target) { return "." + target.filename().string() + ".tmp"; }

std::string without_dashes(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '-'), s.end());
  return s;
}

// "-MACHINE-BOOT-BOOTTIME-PIDNS-PID-START-": who writes it, so that a sweep
// removes only a leftover of this machine whose writer is provably gone (a
// flock taken on another client of a shared folder does not stop ours).
std::string writer_tag(const OwnerProof& me = this_process_proof()) {
  return "-" + without_dashes(me.machine) + "-" + without_dashes(me.boot) + "-" + std::to_string(me.boot_time) + "-" +
         me.pid_ns + "-" + std::to_string(me.pid) + "-" + std::to_string(me.start) + "-";
}

// The writer named in a temporary file's name after its prefix; false for
// a name without the whole proof (another program's, or an older one's).
bool writer_of(std::string_view tail, OwnerProof& writer) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  if (tail.empty() || tail[0] != '-') return false;
  for (std::size_t i = 1; i <= tail.size(); ++i) {
    if (i == tail.size() || tail[i] == '-') {
      parts.emplace_back(tail.substr(start + 1, i - start - 1));
      start = i;
    }
  }
  if (parts.size() != 7 || !parts[6].empty()) return false;
  for (std::size_t i = 2; i < 6; ++i)
    if (parts[i].empty() || parts[i].size() > 18 || parts[i].find_first_not_of("0123456789") != std::string::npos)
      return false;
  writer.machine = parts[0];
  writer.boot = parts[1];
  writer.boot_time = std::stoll(parts[2]);
  writer.pid_ns = parts[3];
  writer.pid = static_cast<long>(std::stoll(parts[4]));
  writer.start = std::stoll(parts[5]);
  return !writer.machine.empty() && !writer.boot.empty();
}

// A temporary file next to `target`, created exclusively and locked with
// flock for as long as it is open, so that a sweep of this machine never
// takes it for the leftover of a dead program.
int create_temp(const fs::path& target, fs::path& temp) {
  static std::random_device rd;
  const fs::path dir = target.parent_path();
  const std::string tag = writer_tag();
  for (int attempt = 0; attempt < 50; ++attempt) {
    temp = dir / (temp_prefix(target) + tag + std::to_string(rd() % 1000000));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      // A folder that exists but takes no new names (/proc) is no missing folder.
      struct stat d {};
      if (errno == ENOENT && ::stat(dir.empty() ? "." : dir.c_str(), &d) == 0 && S_ISDIR(d.st_mode)) return -EACCES;
      return -errno;
    }
    int r;
    do r = ::flock(fd, LOCK_EX);
    while (r != 0 && errno == EINTR);
    struct stat st {};
    // A sweep may have removed the file between its creation and the lock.
    if (::fstat(fd, &st) == 0 && st.st_nlink == 0) {
      ::close(fd);
      continue;
    }
    return fd;
  }
  return -EEXIST;
}

void sweep_temporaries(const fs::path& target) {
  const std::string prefix = temp_prefix(target);
  std::error_code ec;
  for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    // Only a leftover of this machine whose writer is provably gone; the
    // flock below then also keeps off a writer that is still at it here.
    OwnerProof writer;
    const std::string_view tail = std::string_view(name).substr(prefix.size());
    if (!writer_of(tail.substr(0, tail.rfind('-') == std::string_view::npos ? 0 : tail.rfind('-') + 1), writer))
      continue;
    OwnerProof me = this_process_proof();
    me.machine = without_dashes(me.machine);
    me.boot = without_dashes(me.boot);
    if (!holder_is_gone(writer, me)) continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    // The lock is free only when no program has the file open for writing.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(it->path().c_str());
    ::close(fd);
  }
}

// The process's umask, read without changing it (umask() would, for a moment).
mode_t current_umask() {
  if (FILE* f = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f)) found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(f);
    if (found) return static_cast<mode_t>(mask);
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// Opens for reading without waiting (a FIFO with no writer would block) and
// refuses anything but a regular file. Returns the descriptor or -errno.
int open_regular(const fs::path& path) {
  // The links were followed by the rule already: one swapped in since is refused.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
  if (fd < 0) return -errno;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -EACCES;
  }
  return fd;
}

// Writes a device or FIFO in place. A FIFO nobody reads is an error at
// once, not a wait.
// Returns the descriptor or -errno.
int open_in_place(const fs::path& target, bool nofollow) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (nofollow ? O_NOFOLLOW : 0));
  if (fd < 0) return -errno;
  if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

// The guard of a remover: ".NAME.brk" beside the file, held with flock. A
// guard file is removed by whoever releases it, so the one locked must be
// the one that still has the name.
class RemoveGuard {
 public:
  explicit RemoveGuard(const fs::path& file)
      : path_(file.parent_path() / ("." + file.filename().string() + ".brk")) {}
  ~RemoveGuard() { release(); }
  RemoveGuard(const RemoveGuard&) = delete;
  RemoveGuard& operator=(const RemoveGuard&) = delete;

  // Tries for a few seconds: a remover that stopped holding it must not
  // freeze everybody else.
  bool acquire() {
    for (int tries = 0; tries < 600; ++tries) {
      fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
      if (fd_ < 0) return false;
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        struct stat held {}, named {};
        if (::fstat(fd_, &held) == 0 && ::stat(path_.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
          ticket_ = remove_on_fatal_signal(path_);
          return true;
        }
      }
      ::close(fd_);
      fd_ = -1;
      ::usleep(5'000);
    }
    return false;
  }
  void release() {
    if (fd_ < 0) return;
    ::unlink(path_.c_str());  // still locked: nobody else holds this name now
    forget_on_fatal_signal(ticket_);
    ::close(fd_);
    fd_ = -1;
  }

 private:
  fs::path path_;
  int fd_ = -1;
  int ticket_ = -1;
};

}  // namespace

DosFs::DosFs(const Settings& settings) : settings_(settings) {}

fs::path DosFs::resolve(std::string_view name, bool must_exist, int& error) const {
  error = dos_error::kOk;
  char drive = settings_.current_drive;
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    drive = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    name.remove_prefix(2);
  }
  const auto root = settings_.drive_root(drive);
  if (!root) {
    error = dos_error::kInvalidDrive;
    return {};
  }
  const bool absolute = !name.empty() && (name[0] == '\\' || name[0] == '/');
  // A drive's current directory is its root, except the current drive's,
  // which is the directory the program was started in.
  fs::path base = (!absolute && drive == settings_.current_drive) ? settings_.current_directory : *root;

  std::vector<std::string> parts;
  // ".." goes up as on DOS, to the drive's root and never above it: within
  // the drive the walk starts at its root, with the folders down to the
  // current one as parts that ".." can take away.
  if (base != *root) {
    const fs::path rel = base.lexically_normal().lexically_relative(root->lexically_normal());
    if (!rel.empty() && *rel.begin() != "..") {
      base = *root;
      for (const fs::path& p : rel)
        if (p != ".") parts.push_back(p.string());
    }
  }
  std::size_t intact = parts.size();  // leading parts still those of the current folder
  bool above_root = false;
  std::string part;
  auto flush_part = [&] {
    if (part == "..") {
      if (parts.empty()) above_root = true;
      else parts.pop_back();
      intact = std::min(intact, parts.size());
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    part.clear();
  };
  for (char c : name) {
    if (c == '\\' || c == '/') flush_part();
    else part += c;
  }
  flush_part();
  if (above_root) {
    error = dos_error::kPathNotFound;
    return {};
  }
  if (parts.empty()) return base;  // the directory itself

  fs::path path = base;
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    // The folders down to the current one are the program's own start: kept as they are spelt.
    if (i < intact) {
      path /= parts[i];
      continue;
    }
    if (auto found = find_entry(path, parts[i])) {
      path = *found;
    } else if (last && !must_exist) {
      path /= parts[i];
    } else {
      error = last ? dos_error::kFileNotFound : dos_error::kPathNotFound;
      return {};
    }
  }
  return path;
}

bool DosFs::faults_apply(const fs::path& dir) const {
  if (faults_.only_in.empty()) return true;
  std::error_code ec;
  return fs::equivalent(dir.empty() ? fs::path(".") : dir, faults_.only_in, ec);
}

int DosFs::write_with_faults(int fd, std::string_view data, bool faulty) const {
  if (faulty && faults_.fail_at == FileFaults::Step::Write) return faults_.error;
  if (faulty && faults_.space_left >= 0) {
    const size_t room = static_cast<size_t>(faults_.space_left);
    const bool fits = data.size() <= room;
    const std::string_view part = fits ? data : data.substr(0, room);
    const int e = write_all(fd, part);
    faults_.space_left -= static_cast<long long>(part.size());
    return e ? e : (fits ? 0 : ENOSPC);
  }
  return write_all(fd, data);
}

int DosFs::read_file(std::string_view name, std::string& out) const {
  bool cut = false;
  const int err = read_file(name, out, kMaxReadBytes, cut);
  return err == dos_error::kOk && cut ? dos_error::kReadFault : err;
}

int DosFs::read_file(std::string_view name, std::string& out, std::size_t max_bytes, bool& cut) const {
  int err;
  out.clear();
  cut = false;
  fs::path path = resolve(name, true, err);
  if (err) return err;
  if ((err = follow_links(path))) return err;
  const int fd = open_regular(path);
  if (fd < 0) return dos_error_from_errno(-fd);
  const long long fail_after = faults_apply(path.parent_path()) ? faults_.read_fails_after : -1;
  char buf[65536];
  for (;;) {
    // One byte more than wanted tells whether there was more.
    const std::size_t want = std::min(sizeof buf, max_bytes + 1 - out.size());
    const ssize_t n = ::read(fd, buf, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      ::close(fd);
      return e == EISDIR ? dos_error::kAccessDenied : dos_error::kReadFault;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
    if (fail_after >= 0 && out.size() > static_cast<size_t>(fail_after)) {
      out.resize(static_cast<size_t>(fail_after));
      ::close(fd);
      return dos_error::kReadFault;
    }
    if (out.size() > max_bytes) {
      out.resize(max_bytes);
      cut = true;
      break;
    }
  }
  ::close(fd);
  return dos_error::kOk;
}

int DosFs::read_text_lines(std::string_view name, std::vector<std::string>& lines, std::size_t max_bytes) const {
  std::string data;
  lines.clear();
  bool cut = false;
  if (const int err = read_file(name, data, max_bytes, cut)) return err;
  if (cut) data.resize(data.find_last_of("\r\n") == std::string::npos ? 0 : data.find_last_of("\r\n"));
  if (const auto eof = data.find('\x1A'); eof != std::string::npos) data.resize(eof);
  size_t start = 0;
  while (start < data.size()) {
    size_t end = data.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.emplace_back(data.substr(start));
      break;
    }
    lines.emplace_back(data.substr(start, end - start));
    start = end + (data.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return cut ? dos_error::kReadFault : dos_error::kOk;
}

int DosFs::write_temporary(const fs::path& target, std::string_view data, mode_t mode, bool faulty, fs::path& temp,
                           int& ticket) const {
  using Step = FileFaults::Step;
  auto injected = [&](Step step) { return faulty && faults_.fail_at == step; };
  const int fd = create_temp(target, temp);
  if (fd < 0) {
    temp.clear();
    return -fd;
  }
  ticket = remove_on_fatal_signal(temp);
  int e = write_with_faults(fd, data, faulty);
  if (!e && ::fchmod(fd, mode) != 0) e = errno;
  if (!e && injected(Step::Sync)) e = faults_.error;
  if (!e && ::fsync(fd) != 0) e = errno;
  if (const int c = close_checked(fd); !e) e = c;
  if (!e && injected(Step::Close)) e = faults_.error;
  return e;
}

int DosFs::write_file_atomic(std::string_view name, std::string_view data, mode_t new_file_mode,
                             bool mode_always) const {
  int err;
  const fs::path target = resolve(name, false, err);
  if (err) return err;
  return write_host_file_atomic(target, data, new_file_mode, mode_always);
}

int DosFs::write_host_file_atomic(fs::path target, std::string_view data, mode_t new_file_mode,
                                  bool mode_always) const {
  std::error_code ec;
  // Absolute, so that the temporary file and the directory flush find the target's directory.
  target = fs::absolute(target, ec);
  if (ec) return dos_error::kPathNotFound;
  mode_t mode = mode_always ? new_file_mode : new_file_mode & ~current_umask();
  fs::path final = target;
  if (const int e = follow_links(final)) return e;
  struct stat st {};
  // Looked at through its links by the system too, which also follows those
  // whose target is no path (/dev/stdout on a pipe).
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return dos_error::kAccessDenied;
    if (!S_ISREG(st.st_mode)) {
      // A device or a FIFO: renaming a file over it would destroy it. It is
      // opened at the end of the links we judged, unless that is no path.
      struct stat end {};
      const bool named = ::lstat(final.c_str(), &end) == 0;
      const int fd = open_in_place(named ? final : target, named);
      if (fd < 0) return -fd == ENXIO ? dos_error::kDeviceWriteFault : dos_error_from_errno(-fd, true);
      int e = write_with_faults(fd, data, faults_apply(final.parent_path()));
      if (const int c = close_checked(fd); !e) e = c;
      return dos_error_from_errno(e, true);
    }
    if (!mode_always) mode = st.st_mode & 07777;
  }
  target = final;
  const fs::path dir = target.parent_path();
  // What the target is before we write: another program (another machine on
  // a shared folder) that replaces it meanwhile is told apart from us.
  struct stat before {};
  const bool existed = ::lstat(target.c_str(), &before) == 0;
  sweep_temporaries(target);
  const bool faulty = faults_apply(dir);
  using Step = FileFaults::Step;
  auto injected = [&](Step step) { return faulty && faults_.fail_at == step; };
  if (injected(Step::Create)) return dos_error_from_errno(faults_.error, true);

  // A sweep by another program can only take our temporary file in the
  // moment between its close and the rename; the rename then finds it gone
  // and the write starts over.
  for (int attempt = 0;; ++attempt) {
    fs::path temp;
    int ticket = -1;
    int e = write_temporary(target, data, mode, faulty, temp, ticket);
    if (temp.empty()) return dos_error_from_errno(e, true);
    if (!e && injected(Step::Rename)) e = faults_.error;
    step("rename");
    // A link put in the target's place meanwhile is refused, not replaced.
    struct stat now {};
    const bool exists_now = ::lstat(target.c_str(), &now) == 0;
    if (!e && exists_now && S_ISLNK(now.st_mode)) e = ELOOP;
    if (!e && existed && exists_now &&
        (now.st_ino != before.st_ino || now.st_dev != before.st_dev || now.st_size != before.st_size ||
         now.st_mtim.tv_sec != before.st_mtim.tv_sec || now.st_mtim.tv_nsec != before.st_mtim.tv_nsec))
      e = ESTALE;
    if (!e && ::rename(temp.c_str(), target.c_str()) != 0) e = errno;
    if (e == ENOENT && attempt < 3 && ::access(temp.c_str(), F_OK) != 0) {
      forget_on_fatal_signal(ticket);
      continue;
    }
    if (e) ::unlink(temp.c_str());
    forget_on_fatal_signal(ticket);
    if (e == ELOOP) return dos_error::kLinkRefused;
    if (e == ESTALE) return dos_error::kChangedMeanwhile;
    if (e) return dos_error_from_errno(e, true);
    break;
  }
  sync_directory(dir);
  return dos_error::kOk;
}

int DosFs::create_new_file(std::string_view name, std::string_view data, mode_t mode) const {
  int err;
  const fs::path target = resolve(name, false, err);
  if (err) return err;
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0) return dos_error::kFileExists;
  if (const int e = folders_allowed(target)) return e;
  mode &= ~current_umask();
  sweep_temporaries(target);
  const fs::path dir = target.parent_path();
  const bool faulty = faults_apply(dir);
  using Step = FileFaults::Step;
  auto injected = [&](Step step) { return faulty && faults_.fail_at == step; };
  if (injected(Step::Create)) return dos_error_from_errno(faults_.error, true);

  // Written whole under a temporary name, then linked to its own name: link
  // fails when the name exists, so of two programs only one creates it.
  // Another program's sweep can take the temporary file between its close
  // and the link, as in write_file_atomic: the link then finds it gone and
  // the creation starts over.
  bool linked = false;
  int e = 0;
  for (int attempt = 0;; ++attempt) {
    fs::path temp;
    int ticket = -1;
    e = write_temporary(target, data, mode, faulty, temp, ticket);
    if (temp.empty()) return dos_error_from_errno(e, true);
    if (!e && injected(Step::Rename)) e = faults_.error;
    if (!e) {
      if (::link(temp.c_str(), target.c_str()) == 0) linked = true;
      else if (errno == EEXIST) e = EEXIST;
      else if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != ENOSYS) e = errno;
    }
    const bool swept = e == ENOENT && ::access(temp.c_str(), F_OK) != 0;
    ::unlink(temp.c_str());
    forget_on_fatal_signal(ticket);
    if (!(swept && attempt < 3)) break;
  }
  if (e == EEXIST) return dos_error::kFileExists;
  if (e) return dos_error_from_errno(e, true);
  if (!linked) {
    // A file system without hard links: an exclusive create, written at once.
    const int nfd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (nfd < 0) return errno == EEXIST ? dos_error::kFileExists : dos_error_from_errno(errno, true);
    e = write_all(nfd, data);
    if (!e && ::fsync(nfd) != 0) e = errno;
    if (const int c = close_checked(nfd); !e) e = c;
    if (e) {
      ::unlink(target.c_str());
      return dos_error_from_errno(e, true);
    }
  }
  sync_directory(dir);
  return dos_error::kOk;
}

int DosFs::remove_if_unchanged(std::string_view name, std::string_view expected,
                               const std::function<bool(std::string_view)>& still_removable) const {
  int err;
  const fs::path path = resolve(name, true, err);
  if (err) return err;
  // Nothing is ever renamed or removed on what was read before: the file is
  // read again while the guard is held, and every remover holds the guard,
  // so between that reading and the removal nobody but the file's holder
  // (proven gone, or we would not be here) can take it away or replace it.
  step("guard");
  RemoveGuard guard(path);
  if (!guard.acquire()) return dos_error::kAccessDenied;
  step("guarded");
  std::string now;
  bool cut = false;
  const int read = read_file(name, now, expected.size() + 1, cut);
  step("checked");
  if (read == dos_error::kFileNotFound || read == dos_error::kPathNotFound) return dos_error::kFileNotFound;
  if (read != dos_error::kOk || cut || now != expected || (still_removable && !still_removable(now)))
    return dos_error::kAccessDenied;
  if (::unlink(path.c_str()) != 0)
    return errno == ENOENT ? dos_error::kFileNotFound : dos_error_from_errno(errno);
  step("removed");
  guard.release();
  sync_directory(path.parent_path());
  return dos_error::kOk;
}

void DosFs::remove_stale_temporaries(std::string_view name) const {
  int err;
  const std::string_view last = name.substr(name.find_last_of("\\/:") + 1);
  if (last.find_first_of("*?") == std::string_view::npos) {
    const fs::path target = resolve(name, false, err);
    fs::path final = target;
    if (!err && !follow_links(final)) sweep_temporaries(final);
    return;
  }
  // Temporaries of every name the pattern matches, whether or not that
  // file exists (a killed copy may never have made it).
  std::string dir_name(name.substr(0, name.size() - last.size()));
  if (dir_name.empty() || dir_name.back() == ':') dir_name += ".";
  const fs::path dir = resolve(dir_name, true, err);
  if (err) return;
  std::error_code ec;
  std::vector<fs::path> targets;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string fname = it->path().filename().string();
    const auto tmp = fname.rfind(".tmp-");  // the writer's tag holds no dot: the last one is ours
    if (fname.size() < 2 || fname[0] != '.' || tmp == std::string::npos) continue;
    const std::string target = fname.substr(1, tmp - 1);
    if (wildcard_match(last, target)) targets.push_back(dir / target);
  }
  for (const fs::path& t : targets) sweep_temporaries(t);
}

int DosFs::remove(std::string_view name) const {
  int err;
  const fs::path path = resolve(name, true, err);
  if (err) return err;
  if ((err = folders_allowed(path))) return err;
  if (::unlink(path.c_str()) != 0) return dos_error_from_errno(errno);
  return dos_error::kOk;
}

bool DosFs::exists(std::string_view name) const {
  int err;
  const fs::path path = resolve(name, true, err);
  std::error_code ec;
  return !err && fs::is_regular_file(path, ec);
}

bool DosFs::wildcard_match(std::string_view pattern, std::string_view name) {
  // Classic backtracking match of * and ?, ignoring case.
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  auto same = [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> DosFs::find(std::string_view pattern) const {
  std::vector<std::string> names;
  // Split off the directory part; it resolves like any other name.
  const size_t cut = pattern.find_last_of("\\/:");
  const std::string_view file_pattern = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
  std::string dir_name = cut == std::string_view::npos ? std::string(".") : std::string(pattern.substr(0, cut + 1));
  if (dir_name.size() == 2 && dir_name[1] == ':') dir_name += ".";
  int err;
  const fs::path dir = resolve(dir_name, true, err);
  if (err) return names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ec2;
    const std::string fname = it->path().filename().string();
    if (fname.empty() || fname[0] == '.') continue;  // hidden and our own temporary files
    if (it->is_regular_file(ec2) && wildcard_match(file_pattern, fname)) names.push_back(fname);
  }
  std::sort(names.begin(), names.end());
  return names;
}

fs::path DosFs::drive_root_of(const fs::path& path) const {
  std::error_code ec;
  const fs::path where = fs::weakly_canonical(path, ec);
  if (ec) return {};
  fs::path best;
  for (char d = 'A'; d <= 'Z'; ++d) {
    const auto root = settings_.drive_root(d);
    if (!root) continue;
    const fs::path r = fs::weakly_canonical(*root, ec);
    if (ec) continue;
    const fs::path rel = where.lexically_relative(r);
    if (rel.empty() || *rel.begin() == "..") continue;
    if (r.native().size() > best.native().size()) best = r;
  }
  return best;
}

int DosFs::link_allowed(const fs::path& where, uid_t owner, const fs::path& next) const {
  if (owner == ::geteuid()) return dos_error::kOk;
  const fs::path dir = where.parent_path();
  struct stat folder {};
  if (::stat(dir.empty() ? "." : dir.c_str(), &folder) != 0) return dos_error::kLinkRefused;
  const bool others_write = (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  if (others_write && (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH)) {
    if (owner != folder.st_uid) return dos_error::kLinkRefused;
  } else if (others_write) {
    // A colleague's link in the group's folder may only lead within the drive it is on.
    std::error_code ec;
    const fs::path root = drive_root_of(dir / ".");
    const fs::path rel = fs::weakly_canonical(next, ec).lexically_relative(root);
    if (root.empty() || ec || rel.empty() || *rel.begin() == "..") return dos_error::kLinkRefused;
  }
  return dos_error::kOk;
}

int DosFs::folders_allowed(const fs::path& path) const {
  // The folders on the way are links the system follows for us: judged by the same rule.
  fs::path folder;
  for (auto part = path.begin(); part != path.end() && std::next(part) != path.end(); ++part) {
    folder /= *part;
    struct stat st {};
    if (!part->has_filename() || *part == "." || *part == ".." || ::lstat(folder.c_str(), &st) != 0 ||
        !S_ISLNK(st.st_mode) || st.st_uid == ::geteuid())
      continue;
    std::error_code ec;
    const fs::path to = fs::read_symlink(folder, ec);
    if (ec) return dos_error::kLinkRefused;
    if (const int e =
            link_allowed(folder, st.st_uid, (to.is_absolute() ? to : folder.parent_path() / to).lexically_normal()))
      return e;
  }
  return dos_error::kOk;
}

int DosFs::follow_links(fs::path& path) const {
  fs::path judged;  // the folder whose way was judged last: a link within it leads through the same folders
  for (int depth = 0;; ++depth) {
    if (depth == 0 || path.parent_path() != judged) {
      if (const int e = folders_allowed(path)) return e;
      judged = path.parent_path();
    }
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return dos_error::kOk;
    if (depth == 40) return dos_error::kLinkLoop;
    std::error_code ec;
    const fs::path to = fs::read_symlink(path, ec);
    if (ec) return dos_error::kLinkRefused;
    const fs::path next = (to.is_absolute() ? to : path.parent_path() / to).lexically_normal();
    if (const int e = link_allowed(path, link.st_uid, next)) return e;
    path = next;
  }
}

void DosFs::depend_on(const std::string& role, std::string_view dos_name) const {
  int err;
  const fs::path path = resolve(dos_name, false, err);
  depend_on_host(role, err ? fs::path() : path);
}

void DosFs::depend_on_host(const std::string& role, const fs::path& path) const {
  std::error_code ec;
  const fs::path absolute = path.empty() ? path : fs::absolute(path, ec);
  for (auto& [r, p] : depends_) {
    if (r == role) {
      p = absolute;
      return;
    }
  }
  depends_.emplace_back(role, absolute);
}

int DosFs::check_target(const fs::path& path, std::string_view own_extension) const {
  fs::path final = path;
  if (const int e = follow_links(final)) return e;
  if (is_reserved_output_name(final.filename().string(), own_extension)) return dos_error::kReservedName;
  struct stat target {};
  if (::stat(final.c_str(), &target) != 0) return dos_error::kOk;  // a new file is nobody's
  for (const auto& [role, depended] : depends_) {
    fs::path file = depended;
    struct stat st {};
    if (file.empty() || follow_links(file) != dos_error::kOk || ::stat(file.c_str(), &st) != 0) continue;
    if (st.st_dev != target.st_dev || st.st_ino != target.st_ino) continue;
    const std::string name = file.filename().string();
    const auto dot = name.rfind('.');
    // A save of the same kind may replace such a file when named as itself,
    // never through a link (a save as onto a link to the open project).
    const bool same_kind = !own_extension.empty() && dot != std::string::npos &&
                           iequal(std::string_view(name).substr(dot + 1), own_extension) && final == path;
    if (!same_kind) return dos_error::kReservedName;
  }
  return dos_error::kOk;
}

int DosFs::check_output(std::string_view dos_name, std::string_view own_extension) const {
  int err;
  const fs::path path = resolve(dos_name, false, err);
  if (err) return err;
  return check_target(path, own_extension);
}

int DosFs::check_host_output(const fs::path& path, std::string_view own_extension) const {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  if (ec) return dos_error::kPathNotFound;
  return check_target(absolute, own_extension);
}

int DosFs::write_output_atomic(std::string_view dos_name, std::string_view data, std::string_view own_extension) const {
  if (const int e = check_output(dos_name, own_extension)) return e;
  return write_file_atomic(dos_name, data);
}

int DosFs::write_host_output_atomic(const fs::path& path, std::string_view data, std::string_view own_extension) const {
  if (const int e = check_host_output(path, own_extension)) return e;
  return write_host_file_atomic(path, data);
}

std::string temporary_name(std::string_view target_name, const OwnerProof& writer, unsigned tail) {
  return temp_prefix(fs::path(std::string(target_name))) + writer_tag(writer) + std::to_string(tail);
}

std::string dos_text(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

}  // namespace platform
