#include "scheduler/logic/clock.h"

#include <ctime>
#include <thread>

namespace tv::scheduler {

LocalTime LocalClock::now() {
  // The precise clock, the one the pause is measured against: the coarse one behind
  // time() may still show the second before the one the pause waited for.
  return local_time_at(std::chrono::system_clock::now());
}

LocalTime local_time_at(std::chrono::system_clock::time_point moment) {
  const std::time_t t =
      std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(moment));
  std::tm tm{};
#ifdef _WIN32
  localtime_s(&tm, &t);
#else
  localtime_r(&t, &tm);
#endif
  return local_time_from_tm(tm, t);
}

std::chrono::milliseconds LocalClock::past_whole_second() {
  return scheduler::past_whole_second(std::chrono::system_clock::now());
}

void LocalClock::sleep_for(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

bool LocalClock::sleep_until_or_stopped(const StopEvent& stop, std::chrono::milliseconds duration) {
  return stop.wait_for(duration);
}

std::chrono::milliseconds past_whole_second(std::chrono::system_clock::time_point moment) {
  using namespace std::chrono;
  return duration_cast<milliseconds>(moment - floor<seconds>(moment));
}

}  // namespace tv::scheduler
