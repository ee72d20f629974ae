/*
 * Formats broken-down dates and times, fills one from the system clock, and supplies a steady
 * microsecond count and an interruptible-proof sleep. Elapsed time comes from the steady clock,
 * which setting the wall clock does not move.
 */
#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <cerrno>
#include <ctime>
#include <time.h>

namespace platform {

std::string dos_date_text(const DateTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", t.month % 100, t.day % 100, t.year % 100);
  return buf;
}

std::string dos_time_text(const DateTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  return buf;
}

DateTime local_now() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&secs, &tm);
  DateTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  t.weekday = tm.tm_wday;
  // Taken from the same instant as the seconds: 1234567 ms gives 567, then 56.
  t.hundredths = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000 / 10);
  return t;
}

}  // namespace platform

namespace platform {

std::int64_t monotonic_microseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void sleep_microseconds(std::int64_t us) {
  if (us <= 0) return;
  // nanosleep writes the unslept remainder back into ts, so the retry after a signal does not
  // start over.
  timespec ts{static_cast<time_t>(us / 1'000'000), static_cast<long>((us % 1'000'000) * 1000)};
  while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace platform
