// Puts the sample project in place with its dates moved to the present: the
// stored project is planned as seen on its reference day, and every date
// moves by the whole weeks from that day to today, so that weekdays keep and
// the grid, the OVERDUE LIST and the charts show work done, late and coming.
//
//   mksample TEMPLATE OUT [YYYY-MM-DD]     (the day defaults to today)
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "dates/window.h"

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

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: mksample TEMPLATE OUT [YYYY-MM-DD]\n");
    return 2;
  }
  int year = 0, month = 0, day = 0;
  if (argc == 4) {
    if (std::sscanf(argv[3], "%d-%d-%d", &year, &month, &day) != 3) {
      std::fprintf(stderr, "mksample: not a date: %s\n", argv[3]);
      return 2;
    }
  } else {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    year = local.tm_year + 1900, month = local.tm_mon + 1, day = local.tm_mday;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    std::fprintf(stderr, "mksample: cannot read %s\n", argv[1]);
    return 2;
  }
  const int today = serial_of(year, month, day), reference = serial_of(kReferenceYear, kReferenceMonth, kReferenceDay);
  int shift = 0;
  if (today != dates::kNoDate) {
    const int days = today - reference;
    shift = 7 * ((days >= 0 ? days + 3 : days - 3) / 7);  // the nearest whole week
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
  const std::string tmp = std::string(argv[2]) + ".new";
  {
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    o << out;
    if (!o.flush()) {
      std::fprintf(stderr, "mksample: cannot write %s\n", argv[2]);
      std::remove(tmp.c_str());
      return 2;
    }
  }
  if (std::rename(tmp.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "mksample: cannot write %s\n", argv[2]);
    std::remove(tmp.c_str());
    return 2;
  }
  return 0;
}
