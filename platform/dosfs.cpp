#include "platform/dosfs.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

int dos_error_from_errno(int err) {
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
    case EFBIG: return dos_error::kWriteFault;
    case EIO: return dos_error::kReadFault;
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
    data.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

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
  std::string part;
  auto flush_part = [&] {
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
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
  if (parts.empty()) return base;  // the directory itself

  fs::path path = base;
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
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

int DosFs::read_file(std::string_view name, std::string& out) const {
  int err;
  const fs::path path = resolve(name, true, err);
  if (err) return err;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return dos_error_from_errno(errno);
  out.clear();
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      ::close(fd);
      return e == EISDIR ? dos_error::kAccessDenied : dos_error::kReadFault;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return dos_error::kOk;
}

int DosFs::read_text_lines(std::string_view name, std::vector<std::string>& lines) const {
  std::string data;
  lines.clear();
  if (const int err = read_file(name, data)) return err;
  if (const auto eof = data.find('\x1A'); eof != std::string::npos) data.resize(eof);
  size_t start = 0;
  while (start < data.size()) {
    size_t end = data.find('\n', start);
    const bool has_end = end != std::string::npos;
    if (!has_end) end = data.size();
    size_t stop = end;
    if (stop > start && data[stop - 1] == '\r') --stop;
    lines.emplace_back(data.substr(start, stop - start));
    start = has_end ? end + 1 : end;
  }
  return dos_error::kOk;
}

int DosFs::write_file_atomic(std::string_view name, std::string_view data, mode_t new_file_mode,
                             bool mode_always) const {
  int err;
  fs::path target = resolve(name, false, err);
  if (err) return err;
  std::error_code ec;
  // Replace what a link points at, so the link stays a link.
  if (fs::is_symlink(target, ec)) {
    const fs::path real = fs::weakly_canonical(target, ec);
    if (!ec) target = real;
  }
  mode_t mode = new_file_mode;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return dos_error::kAccessDenied;
    if (!mode_always) mode = st.st_mode & 07777;
  }
  const fs::path dir = target.parent_path();
  std::random_device rd;
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 20 && fd < 0; ++attempt) {
    temp = dir / ("." + target.filename().string() + ".tmp" + std::to_string(rd() % 1000000));
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return dos_error_from_errno(errno);
  }
  if (fd < 0) return dos_error::kAccessDenied;
  int e = write_all(fd, data);
  if (!e && ::fchmod(fd, mode) != 0) e = errno;
  if (!e && ::fsync(fd) != 0) e = errno;
  if (::close(fd) != 0 && !e) e = errno;
  if (!e && ::rename(temp.c_str(), target.c_str()) != 0) e = errno;
  if (e) {
    ::unlink(temp.c_str());
    return dos_error_from_errno(e);
  }
  if (const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return dos_error::kOk;
}

int DosFs::remove(std::string_view name) const {
  int err;
  const fs::path path = resolve(name, true, err);
  if (err) return err;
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

std::string dos_text(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

}  // namespace platform
