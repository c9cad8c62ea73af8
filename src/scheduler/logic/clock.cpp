#include "scheduler/logic/clock.h"

#include <ctime>
#include <thread>

namespace tv::schedule {

LocalTime LocalClock::now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
#ifdef _WIN32
  localtime_s(&tm, &t);
#else
  localtime_r(&t, &tm);
#endif
  return local_time_from_tm(tm);
}

void LocalClock::sleep_for(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

bool LocalClock::sleep_until_or_stopped(const StopEvent& stop, std::chrono::milliseconds duration) {
  return stop.wait_for(duration);
}

}  // namespace tv::schedule
