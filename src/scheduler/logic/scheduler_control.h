#pragma once
// Owns the scheduler thread: the first start and the restart that replaces a run by a
// new one reading the schedule afresh. Restarts come from the tray thread and from the
// GUI thread; they run one after the other.
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "scheduler/logic/clock.h"
#include "scheduler/logic/stop_event.h"

namespace tv::scheduler {

// Lets the old run finish the pass it is in before the restart waits for it.
inline constexpr std::chrono::milliseconds kRestartGrace{2000};

class SchedulerControl {
 public:
  // `run` is one scheduler run; it must return once it finds the stop event set.
  // `after_restart` is called by each restart once its new thread runs and the
  // restart lock is released (the caller's "restarted" box).
  SchedulerControl(std::function<void(const StopEvent&)> run, Clock& clock,
                   std::function<void()> after_restart);
  // Stops the run and waits for it: it ends at its next pass, after the pass under way.
  ~SchedulerControl();
  SchedulerControl(const SchedulerControl&) = delete;
  SchedulerControl& operator=(const SchedulerControl&) = delete;

  // Starts the first run; does nothing while a thread exists.
  void start();
  // Sets the stop event, waits the grace time and then until the old run has ended,
  // clears the event and starts a new run. Holds up the calling thread meanwhile.
  void restart();

  StopEvent& stop_event() { return stop_; }

 private:
  void start_thread();

  std::function<void(const StopEvent&)> run_;
  Clock& clock_;
  std::function<void()> after_restart_;
  StopEvent stop_;
  std::mutex restart_mutex_;  // guards thread_ and orders restarts
  std::thread thread_;
};

}  // namespace tv::scheduler
