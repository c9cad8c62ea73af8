/*
 * Tests SchedulerControl, which is given a run function, a clock and a box callback, and can
 * start, restart and stop that run on a FakeClock. Log and RunCounter record, across threads, the
 * order of events and how many runs were alive at once. Promises and shared futures hold a run or
 * a restart at a chosen point so the test can inspect it while it waits. The checks are: a restart
 * sets the old run's stop event, waits for that run to end, calls the box callback and sleeps
 * kRestartGrace; restarts queue behind one another; a second start is ignored; and destruction
 * waits for the run.
 */
#include "scheduler/logic/scheduler_control.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "scheduler/logic/auto_book_runner.h"
#include "scheduler_world.h"
#include "support/eventually.h"

namespace tv::scheduler {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using testing::SchedulerWorld;

// What happened, in order, across the threads of a test.
class Log {
 public:
  void add(std::string event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }
  // Returns a copy taken under the lock, so callers can scan it while other threads keep adding.
  std::vector<std::string> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  long count(const std::string& event) const {
    const auto e = events();
    return std::count(e.begin(), e.end(), event);
  }
  // Position of the nth (from 0) occurrence, or -1.
  long position(const std::string& event, int nth = 0) const {
    const auto e = events();
    for (std::size_t i = 0; i < e.size(); ++i)
      if (e[i] == event && nth-- == 0) return static_cast<long>(i);
    return -1;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
};

// Counts the runs alive at once; a second run beside the first is a fault.
struct RunCounter {
  std::atomic<int> alive{0};
  std::atomic<int> most{0};
  // A failed compare-exchange reloads seen, and the loop ends once most already holds at least
  // now. This way, concurrent enters can only ever raise most, never lower it.
  void enter() {
    const int now = ++alive;
    int seen = most;
    while (now > seen && !most.compare_exchange_weak(seen, now)) {
    }
  }
  void leave() { --alive; }
};

TEST(SchedulerControl, RestartDuringAnOpeningReturnsAfterTheOldRunEnded) {
  SchedulerWorld world;
  world.clock.yield_in_pause = true;
  world.clock.set(2024, 4, 28, 14, 5, 0);
  world.auto_open_list = {"AutoOpen>[S本]~[FORMAT-B=2024-04-28 14:05]"};
  std::promise<void> opening_entered;
  std::promise<void> release_opening;
  std::shared_future<void> released = release_opening.get_future().share();
  // Only the first opening signals and blocks; a second set_value on opening_entered would throw.
  // The new run's opening therefore passes straight through.
  std::atomic<bool> first_opening{true};
  world.while_opening = [&](const std::string&) {
    if (!first_opening.exchange(false)) return;
    opening_entered.set_value();
    released.wait();
  };

  Log log;
  RunCounter runs;
  AutoBookRunner runner(world.hooks(), world.clock, world.clock, world.fired_once, world.console());
  SchedulerControl control(
      [&](const StopEvent& stop) {
        runs.enter();
        log.add("run start");
        runner.run(stop);
        log.add("run end");
        runs.leave();
      },
      world.clock, [&] { log.add("box"); });

  control.start();
  opening_entered.get_future().wait();
  // restart runs on another thread because it blocks until the old run, held inside open_book, has
  // ended.
  auto restart = std::async(std::launch::async, [&] {
    control.restart();
    log.add("restart returned");
  });
  // The held opening is released only after the stop event is seen set. This proves the restart
  // signalled the old run while that run was still busy.
  EXPECT_TRUE(test::eventually([&] { return control.stop_event().is_set(); }, 20s, 1ms));
  // A restart that did not wait for the old run would be back by now.
  EXPECT_EQ(restart.wait_for(50ms), std::future_status::timeout);
  release_opening.set_value();
  restart.get();
  // The new run's thread begins on its own time, after the restart has returned.
  ASSERT_TRUE(
      test::eventually([&] { return log.count("run start") == 2 && world.list_reads() == 2; }));

  // The new run read the list afresh, after the old run had ended.
  EXPECT_LT(log.position("run end"), log.position("run start", 1));
  EXPECT_LT(log.position("run end"), log.position("restart returned"));
  EXPECT_LT(log.position("box"), log.position("restart returned"));
  // Had the new run started before the old one ended, most would be 2.
  EXPECT_EQ(runs.most, 1);
  EXPECT_THAT(world.clock.sleeps(), Contains(kRestartGrace));
  // The old run finished its pass: the notice was closed after the opening.
  EXPECT_THAT(world.events(),
              ::testing::ElementsAre("notice S本", "open S本 /books/s @14:05:00", "close"));
}

TEST(SchedulerControl, TwoRestartsRunOneAfterTheOther) {
  testing::FakeClock clock;
  std::atomic<int> graces{0};
  std::promise<void> first_grace_entered;
  std::promise<void> open_gate;
  std::shared_future<void> gate = open_gate.get_future().share();
  // Only the grace sleep is hooked. The first restart blocks on the gate inside its grace, which
  // exposes whether the second restart overlaps it.
  clock.on_sleep = [&](std::chrono::milliseconds duration) {
    if (duration != kRestartGrace) return;
    if (++graces == 1) {
      first_grace_entered.set_value();
      gate.wait();
    }
  };
  RunCounter runs;
  std::atomic<int> started{0};
  std::atomic<int> boxes{0};
  SchedulerControl control(
      [&](const StopEvent& stop) {
        runs.enter();
        ++started;
        while (!stop.wait_for(1ms)) {
        }
        runs.leave();
      },
      clock, [&] { ++boxes; });
  control.start();

  auto first = std::async(std::launch::async, [&] { control.restart(); });
  first_grace_entered.get_future().wait();
  auto second = std::async(std::launch::async, [&] { control.restart(); });
  EXPECT_EQ(second.wait_for(50ms), std::future_status::timeout);
  EXPECT_EQ(graces, 1);  // the second restart has not begun its wait
  open_gate.set_value();
  first.get();
  second.get();
  // Three runs in all: the first start plus one run per restart. There are two boxes and two
  // graces, one of each per restart.
  ASSERT_TRUE(test::eventually([&] { return started == 3; }));

  EXPECT_EQ(graces, 2);
  EXPECT_EQ(started, 3);
  EXPECT_EQ(boxes, 2);
  EXPECT_EQ(runs.most, 1);
}

TEST(SchedulerControl, RestartWithoutAFirstRunStartsOne) {
  testing::FakeClock clock;
  std::promise<void> run_started;
  int boxes = 0;
  SchedulerControl control(
      [&](const StopEvent& stop) {
        run_started.set_value();
        while (!stop.wait_for(1ms)) {
        }
      },
      clock, [&] { ++boxes; });
  // A restart with nothing running still starts a run and still calls the box callback once.
  control.restart();
  run_started.get_future().wait();
  EXPECT_EQ(boxes, 1);
}

TEST(SchedulerControl, StartTwiceKeepsOneRun) {
  testing::FakeClock clock;
  std::atomic<int> started{0};
  {
    SchedulerControl control(
        [&](const StopEvent& stop) {
          ++started;
          while (!stop.wait_for(1ms)) {
          }
        },
        clock, nullptr);
    control.start();
    // A start while a run is alive is ignored. Leaving the scope stops and waits for the single
    // run before started is read.
    control.start();
  }
  EXPECT_EQ(started, 1);
}

TEST(SchedulerControl, DestructionStopsAndWaitsForTheRun) {
  testing::FakeClock clock;
  std::atomic<bool> ended{false};
  {
    SchedulerControl control(
        [&](const StopEvent& stop) {
          while (!stop.wait_for(1ms)) {
          }
          ended = true;
        },
        clock, nullptr);
    control.start();
  }
  // ended can only be true if the destructor set the stop event and waited for the run's loop to
  // exit.
  EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace tv::scheduler
