#pragma once
// One reading of the local clock, broken down the way the schedule compares it.
#include <chrono>
#include <ctime>

namespace tv::scheduler {

struct LocalTime {
  int year = 1970;
  int month = 1;        // 1-12
  int day = 1;          // 1-31
  int iso_weekday = 4;  // 1 = Monday to 7 = Sunday
  int hour = 0;
  int minute = 0;
  int second = 0;
  // Local time less UTC. Around a daylight-saving change the same local minute can
  // come twice; only this tells the two apart.
  int utc_offset_minutes = 0;
};

// The C library counts weekdays from Sunday = 0; the schedule counts Sunday as 7.
// `utc` is the moment `tm` breaks down, which gives the offset.
inline LocalTime local_time_from_tm(const std::tm& tm, std::time_t utc) {
  using namespace std::chrono;
  const sys_days date{year{tm.tm_year + 1900} / (tm.tm_mon + 1) / tm.tm_mday};
  const sys_seconds as_if_utc = date + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec};
  const auto offset = duration_cast<minutes>(as_if_utc - sys_seconds{seconds{utc}});
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday == 0 ? 7 : tm.tm_wday,
                   tm.tm_hour,        tm.tm_min,     tm.tm_sec,  static_cast<int>(offset.count())};
}

// The minute a reading names, counted in UTC: equal for two readings of one minute,
// different for the two passes through a repeated local hour.
inline long long utc_minute(int year, int month, int day, int hour, int minute,
                            int utc_offset_minutes) {
  using namespace std::chrono;
  const sys_days date{std::chrono::year{year} / month / day};
  return duration_cast<minutes>(date.time_since_epoch()).count() + hour * 60 + minute -
         utc_offset_minutes;
}

}  // namespace tv::scheduler
