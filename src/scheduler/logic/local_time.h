#pragma once
// One reading of the local clock, broken down the way the schedule compares it.
#include <ctime>

namespace tv::schedule {

struct LocalTime {
  int year = 1970;
  int month = 1;        // 1-12
  int day = 1;          // 1-31
  int iso_weekday = 4;  // 1 = Monday to 7 = Sunday
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The C library counts weekdays from Sunday = 0; the schedule counts Sunday as 7.
inline LocalTime local_time_from_tm(const std::tm& tm) {
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday == 0 ? 7 : tm.tm_wday,
                   tm.tm_hour,        tm.tm_min,     tm.tm_sec};
}

}  // namespace tv::schedule
