/*
 * A flag guarded by a mutex, with a condition variable so that waiters wake as soon as it is set.
 */
#include "scheduler/logic/stop_event.h"

namespace tv::scheduler {

void StopEvent::set() {
  {
    std::lock_guard lock(mutex_);
    set_ = true;
  }
  // notify_all wakes every waiter after the lock is released.
  changed_.notify_all();
}

void StopEvent::clear() {
  std::lock_guard lock(mutex_);
  set_ = false;
}

bool StopEvent::is_set() const {
  std::lock_guard lock(mutex_);
  return set_;
}

bool StopEvent::wait_for(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [this] { return set_; });
}

}  // namespace tv::scheduler
