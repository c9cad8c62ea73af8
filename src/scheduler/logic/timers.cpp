/*
 * Runs delayed actions on one worker thread, which sleeps until the earliest deadline in a map
 * ordered by time and then by start sequence.
 */
#include "scheduler/logic/timers.h"

namespace tv::scheduler {

ThreadTimers::ThreadTimers() : worker_([this] { work(); }) {}

ThreadTimers::~ThreadTimers() {
  {
    std::lock_guard lock(mutex_);
    shutting_down_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void ThreadTimers::start_one_shot(std::chrono::milliseconds delay, std::function<void()> action) {
  {
    std::lock_guard lock(mutex_);
    // The sequence number keeps two timers with the same deadline distinct and in start order.
    pending_.emplace(Deadline{std::chrono::steady_clock::now() + delay, next_sequence_++},
                     std::move(action));
  }
  changed_.notify_all();
}

void ThreadTimers::work() {
  std::unique_lock lock(mutex_);
  while (!shutting_down_) {
    if (pending_.empty()) {
      changed_.wait(lock);
      continue;
    }
    const auto first = pending_.begin();
    if (std::chrono::steady_clock::now() < first->first.first) {
      // A wake caused by a new timer or by shutdown loops back to check again, so an earlier timer
      // added meanwhile runs first.
      changed_.wait_until(lock, first->first.first);
      continue;
    }
    std::function<void()> action = std::move(first->second);
    pending_.erase(first);
    // Without the lock, so that an action may start a further timer.
    lock.unlock();
    action();
    lock.lock();
  }
}

}  // namespace tv::scheduler
