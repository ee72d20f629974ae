/*
 * Turns a printer number, a DOS name or a host path into a TextOutput that callers fill with
 * write() and finish with close(). Printer numbers go through Printers, which checks the mapping
 * with status() and then appends to a file or pipes to a command as the text arrives. Ordinary
 * files go through replace_file_output, which only checks the target; the text gathers in memory
 * and reaches the disk in close(). The opening functions return null and set error when they fail.
 * After that the first failure sticks in the output's error_, so the result of close() covers the
 * whole text.
 */
#include "platform/devices.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The casts matter: std::toupper is undefined for negative values, which a plain char above 127
// can be.
bool iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// DOS device names may carry a colon ("LPT1:").
std::string_view device_part(std::string_view name) {
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  return name;
}

// A write may take only part of the data, so the loop drops what was taken and goes on; an
// interrupted call is simply repeated.
bool write_fd(int fd, std::string_view data, int& error) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error = dos_error_from_errno(errno);
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

class NullOutput : public TextOutput {
 public:
  bool write(std::string_view) override { return true; }
  int close() override { return 0; }
};

// Owns the descriptor. The destructor closes it too, which does nothing after an explicit close()
// because fd_ is then -1.
class AppendFileOutput : public TextOutput {
 public:
  explicit AppendFileOutput(int fd) : fd_(fd) {}
  ~AppendFileOutput() override { close(); }
  bool write(std::string_view text) override {
    if (error_) return false;
    // write_fd stores a code derived from errno, but it is overwritten here: callers see the same
    // device fault whatever the cause.
    if (!write_fd(fd_, text, error_)) error_ = dos_error::kDeviceWriteFault;
    return error_ == 0;
  }
  int close() override {
    if (fd_ >= 0) {
      if (::close(fd_) != 0 && !error_) error_ = dos_error::kDeviceWriteFault;
      fd_ = -1;
    }
    return error_;
  }

 private:
  int fd_;
};

// Owns the stream from popen and must end it with pclose, which also waits for the command to
// finish.
class PipeOutput : public TextOutput {
 public:
  explicit PipeOutput(FILE* pipe) : pipe_(pipe) {}
  ~PipeOutput() override { close(); }
  bool write(std::string_view text) override {
    if (error_) return false;
    if (std::fwrite(text.data(), 1, text.size(), pipe_) != text.size()) error_ = dos_error::kDeviceWriteFault;
    return error_ == 0;
  }
  int close() override {
    if (pipe_) {
      const int status = ::pclose(pipe_);
      pipe_ = nullptr;
      // The command's own result counts: a non-zero exit or death by a signal fails the output
      // even if every write succeeded. An earlier error is kept.
      if (!error_ && (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0))
        error_ = dos_error::kDeviceWriteFault;
    }
    return error_;
  }

 private:
  FILE* pipe_;
};

// Collects the text and writes it whole at a successful close, through the
// file system's atomic replace: any failure leaves the old file as it was,
// and an output given up without a close writes nothing.
// The file is named by a DOS name or, when that is empty, by a host path.
class ReplaceFileOutput : public TextOutput {
 public:
  ReplaceFileOutput(const DosFs& fs, std::string dos_name, fs::path host_path = {})
      : fs_(fs), name_(std::move(dos_name)), path_(std::move(host_path)) {}
  bool write(std::string_view text) override {
    if (!closed_) text_.append(text);
    return error_ == 0;
  }
  int close() override {
    if (closed_) return error_;
    // Set before the write, so a second close() returns the first result instead of replacing the
    // file again with the emptied text.
    closed_ = true;
    error_ = name_.empty() ? fs_.write_host_output_atomic(path_, text_) : fs_.write_output_atomic(name_, text_);
    text_.clear();
    return error_;
  }

 private:
  // Held by reference until close(), so the DosFs must outlive this output.
  const DosFs& fs_;
  std::string name_;
  fs::path path_;
  std::string text_;
  bool closed_ = false;
};

// A file output at `target` (named by its DOS name, or else by its host
// path); a directory is refused.
std::unique_ptr<TextOutput> replace_file_output(const DosFs& fs, const fs::path& target, std::string dos_name,
                                                fs::path host_path, int& error) {
  std::error_code ec;
  // A path that does not exist yet is no directory, so new files pass.
  if (target.empty() || fs::is_directory(target, ec)) {
    error = dos_error::kAccessDenied;
    return nullptr;
  }
  // Checked now so that a refusal shows before any text is produced; the write in close() repeats
  // the check, as the target may have changed by then.
  error = dos_name.empty() ? fs.check_host_output(host_path) : fs.check_output(dos_name);
  if (error) return nullptr;
  return std::make_unique<ReplaceFileOutput>(fs, std::move(dos_name), std::move(host_path));
}

// The program named first in a shell command, looked up on PATH.
bool command_available(const std::string& command) {
  size_t start = command.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  // The word ends at a blank or shell operator: " lpr -P x|cat" gives "lpr". Without one, the huge
  // count makes substr take the rest.
  const std::string program = command.substr(start, command.find_first_of(" \t|;&", start) - start);
  if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t pos = 0;
  // "<=" lets a trailing colon yield one last empty entry; an empty entry in PATH means the
  // current directory.
  while (pos <= dirs.size()) {
    const size_t colon = dirs.find(':', pos);
    const std::string dir = dirs.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos);
    if (::access(((dir.empty() ? "." : dir) + "/" + program).c_str(), X_OK) == 0) return true;
    if (colon == std::string::npos) break;
    pos = colon + 1;
  }
  return false;
}

bool is_device_name(std::string_view base) {
  static constexpr std::string_view kDevices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1",  "COM2",
                                                  "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
  for (std::string_view d : kDevices)
    if (iequal(base, d)) return true;
  return false;
}

}  // namespace

bool is_reserved_output_name(std::string_view name, std::string_view own_extension) {
  if (const auto sep = name.find_last_of("\\/:"); sep != std::string_view::npos) {
    // "LPT1:" names the device itself.
    if (sep + 1 == name.size() && name.back() == ':') return is_device_name(device_part(name.substr(0, sep + 1)));
    name.remove_prefix(sep + 1);
  }
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  const auto dot = name.find('.');
  // Cut at the first dot, since DOS sees the device whatever follows: "nul.a.txt" has the base
  // "nul" and is refused.
  const std::string_view base = name.substr(0, dot);
  if (is_device_name(base)) return true;
  if (dot == std::string_view::npos) return false;
  static constexpr std::string_view kOwnFiles[] = {"PJT", "PRM", "HLP", "LOK", "DBF", "DEF"};
  // The last extension: "A.B.PJT" would be listed among the projects.
  const std::string_view extension = name.substr(name.rfind('.') + 1);
  // Comes after the device test, so an own extension never admits a name such as "CON.PJT".
  if (!own_extension.empty() && iequal(extension, own_extension)) return false;
  for (std::string_view e : kOwnFiles)
    if (iequal(extension, e)) return true;
  return false;
}

int printer_number_of(std::string_view name) {
  name = device_part(name);
  if (iequal(name, "PRN")) return 0;
  // "lpt2:" loses its colon above and gives '2' - '1' = 1; PRN shares number 0 with LPT1.
  if (name.size() == 4 && iequal(name.substr(0, 3), "LPT") && name[3] >= '1' && name[3] <= '3') return name[3] - '1';
  return -1;
}

// Keeps a reference: the settings must outlive this object, and a changed mapping counts from the
// next call.
Printers::Printers(const Settings& settings) : settings_(settings) {}

std::uint8_t Printers::status(int printer) const {
  // Also guards the array index below.
  if (printer < 0 || printer > 2) return printer_status::kNotConnected;
  const std::string& map = settings_.printers[static_cast<size_t>(printer)];
  if (map.empty()) return printer_status::kNotConnected;
  if (map[0] == '|') return command_available(map.substr(1)) ? printer_status::kReady : printer_status::kFailing;
  struct stat st {};
  if (::stat(map.c_str(), &st) == 0)
    return (S_ISREG(st.st_mode) || S_ISCHR(st.st_mode)) && ::access(map.c_str(), W_OK) == 0 ? printer_status::kReady
                                                                                           : printer_status::kFailing;
  // The file does not exist yet; open() will create it, so its folder must be writable.
  const fs::path parent = fs::path(map).parent_path();
  return ::access(parent.empty() ? "." : parent.c_str(), W_OK) == 0 ? printer_status::kReady
                                                                     : printer_status::kFailing;
}

std::unique_ptr<TextOutput> Printers::open(int printer, int& error) const {
  error = 0;
  // Also ensures that the number is in range and the mapping not empty, which the lines below rely
  // on.
  if (status(printer) != printer_status::kReady) {
    error = dos_error::kDeviceWriteFault;
    return nullptr;
  }
  const std::string& map = settings_.printers[static_cast<size_t>(printer)];
  if (map[0] == '|') {
    std::signal(SIGPIPE, SIG_IGN);  // a printer command that quits must not kill us
    // Skips the leading '|' that marks a command.
    FILE* pipe = ::popen(map.c_str() + 1, "w");
    if (!pipe) {
      error = dos_error::kDeviceWriteFault;
      return nullptr;
    }
    return std::make_unique<PipeOutput>(pipe);
  }
  const int fd = ::open(map.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = dos_error::kDeviceWriteFault;
    return nullptr;
  }
  return std::make_unique<AppendFileOutput>(fd);
}

std::unique_ptr<TextOutput> open_text_output(const Printers& printers, const DosFs& fs, std::string_view name,
                                             int& error) {
  error = 0;
  // Devices are matched before the name is resolved as a file. "LPT1.TXT" is no match here and
  // goes on as a file name, which check_output then refuses as reserved.
  if (const int p = printer_number_of(name); p >= 0) return printers.open(p, error);
  if (iequal(device_part(name), "NUL")) return std::make_unique<NullOutput>();
  const fs::path target = fs.resolve(name, false, error);
  if (error) return nullptr;
  return replace_file_output(fs, target, std::string(name), {}, error);
}

std::unique_ptr<TextOutput> open_host_file_output(const DosFs& fs, const fs::path& path, int& error) {
  error = 0;
  // The empty DOS name selects the host path variants for both the check and the final write.
  return replace_file_output(fs, path, {}, path, error);
}

}  // namespace platform
