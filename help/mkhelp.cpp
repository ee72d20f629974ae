// mkhelp: turns the help page sources into MILEPOST.HLP.
//
//   mkhelp PAGES_DIR OUTPUT_FILE
//
// PAGES_DIR holds one text file per page, named by its page number (7.txt or
// 07.txt is page 7). Each line of the source is one line of the help screen,
// taken byte for byte as code page 437. The help file holds one record per
// page, page n at record n; a page without a source becomes a blank record,
// and the file always reaches page 29, the highest page a screen asks for.
//
// A record is 18 line slots of 82 bytes: the line's length, its 80
// characters padded with blanks, and one filler blank.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kLinesPerPage = 18;
constexpr int kLineWidth = 80;
constexpr int kSlotBytes = kLineWidth + 2;
constexpr int kRecordBytes = kLinesPerPage * kSlotBytes;  // 1476
constexpr int kLeastPages = 29;
constexpr int kMostPages = 65535;  // the viewer's page number is 16 bits

struct Failure {
  std::string message;
};

[[noreturn]] void fail(const std::string& message) { throw Failure{message}; }

// The page number a source file stands for, or 0 when its name is not a number.
int page_number(const fs::path& file) {
  const std::string stem = file.stem().string();
  if (stem.empty() || stem.size() > 5 || !std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
  return std::stoi(stem);
}

std::string read_whole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) fail(file.string() + ": cannot be read: " + std::strerror(errno));
  std::ostringstream data;
  data << in.rdbuf();
  return data.str();
}

// The lines of a page source, checked. Blanks at line ends and empty lines at
// the end of the page show nothing, so they do not count against the limits.
std::vector<std::string> page_lines(const fs::path& file) {
  const std::string data = read_whole(file);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < data.size()) {
    size_t end = data.find('\n', start);
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
    start = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();

  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string where = file.string() + ":" + std::to_string(i + 1) + ": ";
    for (size_t c = 0; c < lines[i].size(); ++c) {
      const auto byte = static_cast<unsigned char>(lines[i][c]);
      if (byte < 0x20)
        fail(where + "control character " + std::to_string(byte) + " in column " + std::to_string(c + 1) +
             " (write tabs as blanks)");
    }
    if (lines[i].size() > static_cast<size_t>(kLineWidth))
      fail(where + "line is " + std::to_string(lines[i].size()) + " characters long; at most " +
           std::to_string(kLineWidth) + " fit on the screen");
  }
  if (lines.size() > static_cast<size_t>(kLinesPerPage))
    fail(file.string() + ": page has " + std::to_string(lines.size()) + " lines; at most " +
         std::to_string(kLinesPerPage) + " fit on a help page");
  return lines;
}

std::string record_of(const std::vector<std::string>& lines) {
  std::string record(kRecordBytes, ' ');
  for (int k = 0; k < kLinesPerPage; ++k) {
    const size_t slot = static_cast<size_t>(k) * kSlotBytes;
    const std::string line = k < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(k)] : "";
    record[slot] = static_cast<char>(line.size());
    record.replace(slot + 1, line.size(), line);
  }
  return record;
}

std::map<int, fs::path> find_pages(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) fail(dir.string() + ": not a directory");
  std::map<int, fs::path> pages;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const fs::path& file = entry.path();
    if (file.extension() != ".txt") continue;  // editor backups and notes
    const int n = page_number(file);
    if (n < 1 || n > kMostPages)
      fail(file.string() + ": a page source is named by its page number, 1 to " + std::to_string(kMostPages));
    if (const auto [at, fresh] = pages.emplace(n, file); !fresh)
      fail(file.string() + ": page " + std::to_string(n) + " already comes from " + at->second.string());
  }
  if (ec) fail(dir.string() + ": " + ec.message());
  return pages;
}

// Writes beside the target and renames, so a failed run never leaves half a file.
void write_file(const fs::path& target, const std::string& data) {
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const fs::path temp = target.string() + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.close();
    if (!out) {
      fs::remove(temp, ec);
      fail(target.string() + ": cannot be written");
    }
  }
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp);
    fail(target.string() + ": " + ec.message());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: mkhelp PAGES_DIR OUTPUT_FILE\n";
    return 2;
  }
  try {
    const std::map<int, fs::path> pages = find_pages(argv[1]);
    const int count = std::max(kLeastPages, pages.empty() ? 0 : pages.rbegin()->first);
    std::string data;
    data.reserve(static_cast<size_t>(count) * kRecordBytes);
    for (int n = 1; n <= count; ++n) {
      const auto it = pages.find(n);
      data += record_of(it == pages.end() ? std::vector<std::string>{} : page_lines(it->second));
    }
    write_file(argv[2], data);
  } catch (const Failure& f) {
    std::cerr << "mkhelp: " << f.message << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "mkhelp: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
