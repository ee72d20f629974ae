// Puts the sample project in place with its dates moved to the present: the
// stored project is planned as seen on its reference day, and every date
// moves by the whole weeks from that day to today, so that weekdays keep and
// the grid, the OVERDUE LIST and the charts show work done, late and coming.
//
//   mksample TEMPLATE OUT [--settings] [YYYY-MM-DD]   (the day defaults to today)
//
// With --settings a MILEPOST.PRM of the default settings goes beside OUT
// when there is none, so that mileview finds the tracker's folder ready.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include <filesystem>

#include "dates/window.h"
#include "platform/dosfs.h"
#include "tracker/data/params.h"

namespace {

// The day the stored sample shows as today: its first week is done, the
// approval is late and the move lies ahead.
constexpr int kReferenceYear = 2026, kReferenceMonth = 12, kReferenceDay = 23;
// The four dates of a task line: after item (4), description (25),
// priority (1) and responsibility (3), 8 characters each.
constexpr std::size_t kFirstDate = 33, kDateWidth = 8, kDates = 4;

int serial_of(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1940 || year > 2039) return dates::kNoDate;
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", month, day, year % 100);
  return dates::serial_of_date(text, 'A');
}

}  // namespace

// Writes a whole file under a temporary name first.
bool write_whole(const std::string& path, const std::string& bytes) {
  const std::string tmp = path + ".new";
  {
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    o << bytes;
    if (!o.flush()) {
      std::remove(tmp.c_str());
      return false;
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) == 0) return true;
  std::remove(tmp.c_str());
  return false;
}

int main(int argc, char** argv) {
  bool settings = false;
  const char* date = nullptr;
  std::vector<const char*> files;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--settings") settings = true;
    else if (files.size() == 2) date = argv[i];
    else files.push_back(argv[i]);
  }
  if (files.size() != 2) {
    std::fprintf(stderr, "usage: mksample TEMPLATE OUT [--settings] [YYYY-MM-DD]\n");
    return 2;
  }
  int year = 0, month = 0, day = 0;
  if (date) {
    if (std::sscanf(date, "%d-%d-%d", &year, &month, &day) != 3) {
      std::fprintf(stderr, "mksample: not a date: %s\n", date);
      return 2;
    }
  } else {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    year = local.tm_year + 1900, month = local.tm_mon + 1, day = local.tm_mday;
  }
  std::ifstream in(files[0], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    std::fprintf(stderr, "mksample: cannot read %s\n", files[0]);
    return 2;
  }
  const int today = serial_of(year, month, day), reference = serial_of(kReferenceYear, kReferenceMonth, kReferenceDay);
  int shift = 0;
  if (today != dates::kNoDate) {
    const int days = today - reference;
    // The whole weeks that have begun: the day lies 0 to 6 days after the
    // reference's weekday, so the late task is late and nothing done lies ahead.
    shift = 7 * (days >= 0 ? days / 7 : -((6 - days) / 7));
  }
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    std::string line = text.substr(start, end - start);
    for (std::size_t k = 0; k < kDates; ++k) {
      const std::size_t at = kFirstDate + k * kDateWidth;
      if (line.size() < at + kDateWidth) break;
      const int serial = dates::serial_of_date(line.substr(at, kDateWidth), 'A');
      if (serial == dates::kNoDate) continue;
      // A date beyond the two-digit window stays as stored.
      if (dates::in_window(serial + shift)) line.replace(at, kDateWidth, dates::date_of_serial(serial + shift, 'A'));
    }
    out += line;
    start = end;
  }
  if (!write_whole(files[1], out)) {
    std::fprintf(stderr, "mksample: cannot write %s\n", files[1]);
    return 2;
  }
  if (settings) {
    const std::filesystem::path prm = std::filesystem::path(files[1]).parent_path() / "MILEPOST.PRM";
    std::error_code ec;
    if (!std::filesystem::exists(prm, ec) &&
        !write_whole(prm.string(), platform::dos_text(tracker::parameter_lines(tracker::PARAM_RECORD{})))) {
      std::fprintf(stderr, "mksample: cannot write %s\n", prm.string().c_str());
      return 2;
    }
  }
  return 0;
}
