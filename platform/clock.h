// Wall-clock date and time as DOS gives them, and the pacing of animations.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

struct DateTime {
  int year = 2000, month = 1, day = 1;      // full year
  int hour = 0, minute = 0, second = 0, hundredths = 0;
  int weekday = 0;                          // 0 = Sunday, as DOS reports it
};

// "MM-DD-YY" and "HH:MM:SS", zero-filled, as the DOS date and time services give them.
std::string dos_date_text(const DateTime& t);
std::string dos_time_text(const DateTime& t);

// One count of an animation delay lasts this long at a speed factor of 1.0.
// Chosen so that the door sign's wipes take about a second and a sign's
// frame about 40 ms: readable, and the same on every machine.
constexpr std::int64_t kMicrosecondsPerDelayCount = 4;

// The hundredths clock the door sign calibrates against ticks every 10 ms; a
// poll of it is counted as one pacing slice, so a clock step always holds the
// same number of polls and every modern machine gets the same factor.
constexpr int kCalibrationPollsPerClockStep = 315;

DateTime local_now();
std::int64_t monotonic_microseconds();
// Sleeps the whole time even when signals interrupt.
void sleep_microseconds(std::int64_t us);

}  // namespace platform
