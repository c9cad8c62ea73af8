#pragma once
// The scheduler's stop flag: set by a restart, tested by the run at every pass, and
// waited on during the pause between passes so that a restart is not held up by it.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tv::scheduler {

class StopEvent {
 public:
  void set();
  void clear();
  bool is_set() const;
  // Sleeps until the event is set or the time has passed; tells whether it is set.
  bool wait_for(std::chrono::milliseconds timeout) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool set_ = false;
};

}  // namespace tv::scheduler
