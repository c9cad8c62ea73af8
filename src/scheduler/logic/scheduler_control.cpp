/*
 * Starts, stops and restarts the thread that runs the scheduler, sharing one stop event with each
 * run and ordering all three operations under one mutex.
 */
#include "scheduler/logic/scheduler_control.h"

#include <utility>

namespace tv::scheduler {

SchedulerControl::SchedulerControl(std::function<void(const StopEvent&)> run, Clock& clock,
                                   std::function<void()> after_restart)
    : run_(std::move(run)), clock_(clock), after_restart_(std::move(after_restart)) {}

SchedulerControl::~SchedulerControl() {
  // Taking the restart lock lets a restart under way finish before the destructor stops and joins.
  std::lock_guard lock(restart_mutex_);
  stop_.set();
  if (thread_.joinable()) thread_.join();
}

void SchedulerControl::start() {
  std::lock_guard lock(restart_mutex_);
  if (!thread_.joinable()) start_thread();
}

void SchedulerControl::restart() {
  {
    std::lock_guard lock(restart_mutex_);
    stop_.set();
    clock_.sleep_for(kRestartGrace);
    if (thread_.joinable()) thread_.join();
    // The event is cleared only after the old thread has joined, so the old run cannot miss the
    // stop and the new run does not begin already stopped.
    stop_.clear();
    start_thread();
  }
  if (after_restart_) after_restart_();
}

void SchedulerControl::start_thread() {
  thread_ = std::thread([this] { run_(stop_); });
}

}  // namespace tv::scheduler
