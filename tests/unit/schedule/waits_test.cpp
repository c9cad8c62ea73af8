/*
 * Tests the scheduler's waiting primitives: StopEvent, LocalClock and ThreadTimers. StopEvent is
 * set, cleared and waited on, and LocalClock's sleep takes the same event, returning true when it
 * is set and false once the time runs out. ThreadTimers are checked to run one-shot actions off
 * the caller's thread in deadline order and to drop pending ones when destroyed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "scheduler/logic/clock.h"
#include "scheduler/logic/stop_event.h"
#include "scheduler/logic/timers.h"

namespace tv::scheduler {
namespace {

using namespace std::chrono_literals;

TEST(StopEvent, SetClearAndWait) {
  StopEvent stop;
  EXPECT_FALSE(stop.is_set());
  EXPECT_FALSE(stop.wait_for(1ms));
  stop.set();
  EXPECT_TRUE(stop.is_set());
  // A set event must return true at once; otherwise this one-hour wait would hang the test.
  EXPECT_TRUE(stop.wait_for(1h));  // returns at once
  stop.clear();
  EXPECT_FALSE(stop.is_set());
}

TEST(StopEvent, SetFromAnotherThreadWakesTheWaiter) {
  StopEvent stop;
  auto waiter = std::async(std::launch::async, [&] { return stop.wait_for(1h); });
  // set() may land before or after the waiter starts waiting, and either order must give true.
  stop.set();
  EXPECT_TRUE(waiter.get());
}

TEST(LocalClock, PauseEndsWhenStopped) {
  LocalClock clock;
  StopEvent stop;
  auto pause =
      std::async(std::launch::async, [&] { return clock.sleep_until_or_stopped(stop, 1h); });
  stop.set();
  EXPECT_TRUE(pause.get());
  EXPECT_FALSE([&] {
    StopEvent never;
    return clock.sleep_until_or_stopped(never, 1ms);
  }());
}

TEST(LocalClock, ReadsAPlausibleLocalTime) {
  const LocalTime t = LocalClock().now();
  EXPECT_GE(t.year, 2024);
  EXPECT_GE(t.iso_weekday, 1);
  EXPECT_LE(t.iso_weekday, 7);
  EXPECT_LE(t.second, 60);
}

TEST(LocalClock, ReadsTheUtcOffsetOfTheTimeZone) {
  // POSIX zone texts, so no zone database is needed; the sign is west-positive there.
  struct Case {
    const char* tz;
    int offset_minutes;
  };
  // POSIX counts west as positive, so "IST-5:30" is 330 minutes east and "EST5" is -300.
  for (const Case c : {Case{"UTC0", 0}, Case{"IST-5:30", 330}, Case{"EST5", -300}}) {
    setenv("TZ", c.tz, 1);
    tzset();
    EXPECT_EQ(LocalClock().now().utc_offset_minutes, c.offset_minutes) << c.tz;
  }
  // Restoring TZ keeps the zone from reaching later tests in this process.
  unsetenv("TZ");
  tzset();
}

TEST(ThreadTimers, RunsActionsInDeadlineOrderOnAnotherThread) {
  ThreadTimers timers;
  std::mutex mutex;
  std::vector<int> order;
  std::promise<void> both;
  const auto caller = std::this_thread::get_id();
  std::atomic<bool> on_other_thread{true};
  auto record = [&](int n) {
    if (std::this_thread::get_id() == caller) on_other_thread = false;
    std::lock_guard lock(mutex);
    order.push_back(n);
    if (order.size() == 2) both.set_value();
  };
  // Queued in reverse, so {1, 2} shows sorting by deadline, not insertion.
  timers.start_one_shot(30ms, [&] { record(2); });
  timers.start_one_shot(1ms, [&] { record(1); });
  both.get_future().wait();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_TRUE(on_other_thread);
}

TEST(ThreadTimers, DestructionDropsPendingTimers) {
  std::atomic<bool> ran{false};
  {
    ThreadTimers timers;
    // The one-hour timer cannot come due here, so `ran` stays false only if destruction drops it.
    timers.start_one_shot(1h, [&] { ran = true; });
  }
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace tv::scheduler
