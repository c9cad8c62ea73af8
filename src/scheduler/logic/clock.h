#pragma once
// Time as the scheduler sees it: the local clock and its waits. An interface, so that
// tests drive a whole week of passes without waiting for it.
#include <chrono>

#include "scheduler/logic/local_time.h"
#include "scheduler/logic/stop_event.h"

namespace tv::scheduler {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime now() = 0;
  // How far the clock is past its last whole second, right now (0-999 ms), so that a
  // pause can end on the next one.
  virtual std::chrono::milliseconds past_whole_second() = 0;
  // Waits the whole time; the wait while a book opens is not cut short by a stop.
  virtual void sleep_for(std::chrono::milliseconds duration) = 0;
  // Waits until the time has passed or `stop` is set; tells whether it is set.
  virtual bool sleep_until_or_stopped(const StopEvent& stop,
                                      std::chrono::milliseconds duration) = 0;
};

// The system's local time zone; the waits block the thread without using the processor.
class LocalClock : public Clock {
 public:
  LocalTime now() override;
  std::chrono::milliseconds past_whole_second() override;
  void sleep_for(std::chrono::milliseconds duration) override;
  bool sleep_until_or_stopped(const StopEvent& stop, std::chrono::milliseconds duration) override;
};

// The local time at `moment`, in the system's time zone.
LocalTime local_time_at(std::chrono::system_clock::time_point moment);

// The part of `moment` after its whole second.
std::chrono::milliseconds past_whole_second(std::chrono::system_clock::time_point moment);

}  // namespace tv::scheduler
