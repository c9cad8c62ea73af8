#pragma once
// One-shot timers that run an action on another thread after a delay. The scheduler
// releases each fired weekly task through one; tests give a timer that follows their
// fake clock instead of the wall clock.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace tv::scheduler {

class Timers {
 public:
  virtual ~Timers() = default;
  // Runs `action` once, apart from the caller's thread, when `delay` has passed.
  virtual void start_one_shot(std::chrono::milliseconds delay, std::function<void()> action) = 0;
};

// All timers share one worker thread that sleeps until the earliest deadline. Its
// destruction drops the timers still pending and joins the worker, so no timer thread
// is left running into the process's exit.
class ThreadTimers : public Timers {
 public:
  ThreadTimers();
  ~ThreadTimers() override;
  ThreadTimers(const ThreadTimers&) = delete;
  ThreadTimers& operator=(const ThreadTimers&) = delete;

  void start_one_shot(std::chrono::milliseconds delay, std::function<void()> action) override;

 private:
  void work();

  using Deadline = std::pair<std::chrono::steady_clock::time_point, std::uint64_t>;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<Deadline, std::function<void()>> pending_;  // earliest first, then in start order
  std::uint64_t next_sequence_ = 0;
  bool shutting_down_ = false;
  std::thread worker_;
};

}  // namespace tv::scheduler
