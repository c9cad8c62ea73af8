#pragma once
// A clock that moves only when the scheduler waits, and timers that fire when it moves
// past their deadline, so a test runs minutes or weeks of passes at once.
#include <chrono>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "scheduler/logic/clock.h"
#include "scheduler/logic/timers.h"

namespace tv::schedule::testing {

class FakeClock : public Clock, public Timers {
 public:
  using Seconds = std::chrono::sys_seconds;  // the local wall time, as if it were UTC

  void set(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / month / day};
    std::lock_guard lock(mutex_);
    time_ = Seconds{date} + hours{hour} + minutes{minute} + seconds{second};
  }

  LocalTime now() override { return current(); }

  LocalTime current() const {
    using namespace std::chrono;
    std::lock_guard lock(mutex_);
    const sys_days date = floor<days>(time_);
    const year_month_day ymd{date};
    const hh_mm_ss<seconds> time{time_ - date};
    return LocalTime{int(ymd.year()),
                     int(unsigned(ymd.month())),
                     int(unsigned(ymd.day())),
                     int(weekday{date}.iso_encoding()),
                     int(time.hours().count()),
                     int(time.minutes().count()),
                     int(time.seconds().count())};
  }

  void sleep_for(std::chrono::milliseconds duration) override {
    std::function<void(std::chrono::milliseconds)> hook;
    {
      std::lock_guard lock(mutex_);
      sleeps_.push_back(duration);
      hook = on_sleep;
    }
    if (hook) hook(duration);
    advance(duration);
  }

  // The pause between passes: `on_pause` runs first (a test stops the run there or
  // moves the clock), then the clock moves on unless the stop event is set.
  bool sleep_until_or_stopped(const StopEvent& stop, std::chrono::milliseconds duration) override {
    if (on_pause) on_pause();
    if (stop.is_set()) return true;
    // A run on its own thread should not spin flat out while a test waits for it.
    if (yield_in_pause) stop.wait_for(std::chrono::milliseconds(1));
    advance(duration);
    return stop.is_set();
  }

  void start_one_shot(std::chrono::milliseconds delay, std::function<void()> action) override {
    std::lock_guard lock(mutex_);
    timers_.push_back(
        {time_ + std::chrono::duration_cast<std::chrono::seconds>(delay), std::move(action)});
    started_delays_.push_back(delay);
  }

  void advance(std::chrono::milliseconds duration) {
    std::vector<std::function<void()>> due;
    {
      std::lock_guard lock(mutex_);
      time_ += std::chrono::duration_cast<std::chrono::seconds>(duration);
      for (auto timer = timers_.begin(); timer != timers_.end();) {
        if (timer->deadline <= time_) {
          due.push_back(std::move(timer->action));
          timer = timers_.erase(timer);
        } else {
          ++timer;
        }
      }
    }
    for (auto& action : due)
      action();
  }

  std::vector<std::chrono::milliseconds> sleeps() const {
    std::lock_guard lock(mutex_);
    return sleeps_;
  }
  std::vector<std::chrono::milliseconds> started_timer_delays() const {
    std::lock_guard lock(mutex_);
    return started_delays_;
  }

  std::function<void()> on_pause;
  std::function<void(std::chrono::milliseconds)> on_sleep;
  bool yield_in_pause = false;

 private:
  struct Timer {
    Seconds deadline;
    std::function<void()> action;
  };
  mutable std::mutex mutex_;
  Seconds time_{};
  std::vector<Timer> timers_;
  std::vector<std::chrono::milliseconds> sleeps_;
  std::vector<std::chrono::milliseconds> started_delays_;
};

}  // namespace tv::schedule::testing
