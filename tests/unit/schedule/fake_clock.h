#pragma once
// A clock that moves only when the scheduler waits, and timers that fire when it moves
// past their deadline, so a test runs minutes or weeks of passes at once. It keeps UTC
// to the millisecond; the local time is UTC plus an offset that a test may make a
// function of the moment, as a time zone with daylight saving is.
#include <chrono>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "scheduler/logic/clock.h"
#include "scheduler/logic/timers.h"

namespace tv::scheduler::testing {

class FakeClock : public Clock, public Timers {
 public:
  using Moment = std::chrono::sys_time<std::chrono::milliseconds>;  // UTC
  // The local offset in force at a moment, in minutes.
  using OffsetRule = std::function<int(Moment utc)>;

  // Sets the local time; without an offset rule it is also UTC.
  void set(int year, int month, int day, int hour, int minute, int second, int millisecond = 0) {
    const Moment local = moment(year, month, day, hour, minute, second, millisecond);
    std::lock_guard lock(mutex_);
    time_ = local - std::chrono::minutes{offset_rule_ ? offset_rule_(local) : 0};
  }
  void set_utc(int year, int month, int day, int hour, int minute, int second = 0) {
    std::lock_guard lock(mutex_);
    time_ = moment(year, month, day, hour, minute, second, 0);
  }
  void set_offset_rule(OffsetRule rule) {
    std::lock_guard lock(mutex_);
    offset_rule_ = std::move(rule);
  }
  // What each reading of the clock costs the pass that made it, as the work of a real
  // pass does.
  void set_reading_cost(std::chrono::milliseconds cost) {
    std::lock_guard lock(mutex_);
    reading_cost_ = cost;
  }

  LocalTime now() override {
    LocalTime reading;
    std::chrono::milliseconds cost;
    {
      std::lock_guard lock(mutex_);
      reading = local_at(time_);
      readings_.push_back(reading);
      cost = reading_cost_;
    }
    advance(cost);
    return reading;
  }

  LocalTime current() const {
    std::lock_guard lock(mutex_);
    return local_at(time_);
  }

  std::chrono::milliseconds past_whole_second() override {
    std::lock_guard lock(mutex_);
    return time_ - std::chrono::floor<std::chrono::seconds>(time_);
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
    {
      std::lock_guard lock(mutex_);
      pauses_.push_back(duration);
    }
    if (on_pause) on_pause();
    if (stop.is_set()) return true;
    // A run on its own thread should not spin flat out while a test waits for it.
    if (yield_in_pause) stop.wait_for(std::chrono::milliseconds(1));
    advance(duration);
    return stop.is_set();
  }

  void start_one_shot(std::chrono::milliseconds delay, std::function<void()> action) override {
    std::lock_guard lock(mutex_);
    timers_.push_back({time_ + delay, std::move(action)});
    started_delays_.push_back(delay);
  }

  void advance(std::chrono::milliseconds duration) {
    std::vector<std::function<void()>> due;
    {
      std::lock_guard lock(mutex_);
      time_ += duration;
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
  std::vector<std::chrono::milliseconds> pauses() const {
    std::lock_guard lock(mutex_);
    return pauses_;
  }
  std::vector<std::chrono::milliseconds> started_timer_delays() const {
    std::lock_guard lock(mutex_);
    return started_delays_;
  }
  // Every reading the scheduler took, in order.
  std::vector<LocalTime> readings() const {
    std::lock_guard lock(mutex_);
    return readings_;
  }

  std::function<void()> on_pause;
  std::function<void(std::chrono::milliseconds)> on_sleep;
  bool yield_in_pause = false;

 private:
  static Moment moment(int year, int month, int day, int hour, int minute, int second,
                       int millisecond) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / month / day};
    return Moment{date} + hours{hour} + minutes{minute} + seconds{second} +
           milliseconds{millisecond};
  }

  LocalTime local_at(Moment utc) const {
    using namespace std::chrono;
    const int offset = offset_rule_ ? offset_rule_(utc) : 0;
    const Moment local = utc + minutes{offset};
    const sys_days date = floor<days>(local);
    const year_month_day ymd{date};
    const hh_mm_ss<milliseconds> time{local - date};
    return LocalTime{int(ymd.year()),
                     int(unsigned(ymd.month())),
                     int(unsigned(ymd.day())),
                     int(weekday{date}.iso_encoding()),
                     int(time.hours().count()),
                     int(time.minutes().count()),
                     int(time.seconds().count()),
                     offset};
  }

  struct Timer {
    Moment deadline;
    std::function<void()> action;
  };
  mutable std::mutex mutex_;
  Moment time_{};
  OffsetRule offset_rule_;
  std::chrono::milliseconds reading_cost_{0};
  std::vector<Timer> timers_;
  std::vector<std::chrono::milliseconds> sleeps_;
  std::vector<std::chrono::milliseconds> pauses_;
  std::vector<std::chrono::milliseconds> started_delays_;
  std::vector<LocalTime> readings_;
};

}  // namespace tv::scheduler::testing
