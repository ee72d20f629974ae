#include "tracker/data/projtext.h"

#include <algorithm>

namespace tracker {

namespace dos_error = platform::dos_error;

std::vector<std::string> split_project_lines(std::string_view bytes) {
  std::vector<std::string> lines;
  if (const auto eof = bytes.find('\x1A'); eof != std::string_view::npos) bytes = bytes.substr(0, eof);
  std::size_t start = 0;
  while (start < bytes.size()) {
    // A line ends at CR LF, at LF, or at a CR alone (files from old Macs and
    // some editors): each is one line, never the rest of the file.
    const std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(bytes.substr(start));
      break;
    }
    lines.emplace_back(bytes.substr(start, end - start));
    start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

ProjectText read_project_text(const platform::DosFs& fs, std::string_view name) {
  ProjectText text;
  std::string bytes;
  bool cut = false;
  const int err = fs.read_file(name, bytes, kMaxProjectBytes, cut);
  if (err != dos_error::kOk && err != dos_error::kReadFault) {
    text.open_error = err;
    return text;
  }
  text.opened = true;
  text.cut = cut;
  if (err == dos_error::kReadFault || cut) {
    if (err == dos_error::kReadFault) text.read_error = err;
    // A line the error or the limit cut short is not a line read.
    const auto last_end = bytes.find_last_of("\r\n");
    const auto eof = bytes.find('\x1A');
    if (eof == std::string::npos || (last_end != std::string::npos && eof < last_end))
      bytes.resize(last_end == std::string::npos ? 0 : last_end + 1);
  }
  text.lines = split_project_lines(bytes);
  return text;
}

bool is_skipped_line(std::string_view line) {
  return !line.empty() && (line[0] == 'E' || line[0] == 'I' || line[0] == 'O');
}

void repair_actual_end(TASK_RECORD& t) {
  auto& end = t.actual_end;
  const bool empty =
      std::all_of(end.begin(), end.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
  if (!empty) end[5] = '/';
  for (std::size_t i = 0; i < end.size(); ++i) {
    if (end[i] == '\0') {
      end[i] = t.actual_start[i] == ' ' ? '0' : t.actual_start[i];
      break;
    }
  }
}

}  // namespace tracker
