// The room of the burst boxes: never more places taken than its bound, a waiter gets
// the next place given back, and closing wakes every waiter for good.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "dialogs/logic/box_room.h"
#include "support/eventually.h"

namespace tv::dialogs {
namespace {

using namespace std::chrono_literals;

TEST(BoxRoom, TakesUpToItsBoundAndCountsWhatIsTaken) {
  BoxRoom room(3);
  EXPECT_EQ(room.bound(), 3);
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(room.take());
    EXPECT_EQ(room.taken(), i);
  }
  room.give_back();
  room.give_back();
  EXPECT_EQ(room.taken(), 1);
  EXPECT_EQ(room.most_taken(), 3);
  ASSERT_TRUE(room.take());
  EXPECT_EQ(room.most_taken(), 3);
  // More given back than taken leaves nothing taken, not less than nothing.
  for (int i = 0; i < 5; ++i)
    room.give_back();
  EXPECT_EQ(room.taken(), 0);
}

TEST(BoxRoom, ABoundBelowOneStillLetsOneBoxThrough) {
  for (int bound : {0, -4}) {
    BoxRoom room(bound);
    EXPECT_EQ(room.bound(), 1);
    EXPECT_TRUE(room.take());
  }
}

TEST(BoxRoom, AWaiterGoesOnWhenAPlaceIsGivenBack) {
  BoxRoom room(1);
  ASSERT_TRUE(room.take());
  std::atomic<bool> got{false};
  std::thread waiter([&] { got = room.take(); });
  // Still waiting while the place is taken: the room is full, whatever the timing.
  EXPECT_EQ(room.taken(), 1);
  EXPECT_FALSE(got);
  room.give_back();
  waiter.join();
  EXPECT_TRUE(got);
  EXPECT_EQ(room.taken(), 1);
  EXPECT_EQ(room.most_taken(), 1);
}

TEST(BoxRoom, ClosingWakesEveryWaiterAndRefusesFromThenOn) {
  BoxRoom room(1);
  ASSERT_TRUE(room.take());
  std::atomic<int> refused{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i)
    waiters.emplace_back([&] { refused += room.take() ? 0 : 1; });
  room.close();
  for (auto& w : waiters)
    w.join();
  EXPECT_EQ(refused, 3);
  EXPECT_TRUE(room.closed());
  room.give_back();
  EXPECT_FALSE(room.take());
}

TEST(BoxRoom, ManyTakersAndGiversNeverExceedTheBound) {
  BoxRoom room(5);
  std::atomic<int> open{0}, most{0}, shown{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    workers.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        ASSERT_TRUE(room.take());
        const int now = ++open;
        int seen = most;
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        ++shown;
        --open;
        room.give_back();
      }
    });
  }
  for (auto& w : workers)
    w.join();
  EXPECT_EQ(shown, 2000);
  EXPECT_LE(most, 5);
  EXPECT_LE(room.most_taken(), 5);
  EXPECT_TRUE(test::eventually([&] { return room.taken() == 0; }));
}

}  // namespace
}  // namespace tv::dialogs
