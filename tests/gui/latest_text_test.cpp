// The status text handed from a worker to the GUI thread: many offers become few
// updates, and the last one offered is always the one shown.
#include "tk/latest_text.h"

#include <atomic>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/tk_harness.h"
#include "tk/gui_thread.h"

namespace tv::test {
namespace {

using LatestTextTest = GuiTest;

TEST_F(LatestTextTest, OffersMadeWhileTheGuiThreadIsBusyArriveAsOneUpdateWithTheLast) {
  std::vector<std::string> shown;
  tk::LatestText text([&](const std::string& t) { shown.push_back(t); });
  std::thread worker([&] {
    for (int i = 0; i <= 5000; ++i)
      text.offer("file " + std::to_string(i));
  });
  worker.join();
  ASSERT_TRUE(pump_until([&] { return !shown.empty(); }, 10000));
  ASSERT_TRUE(pump_past_timers(100));  // time for a late second update
  EXPECT_THAT(shown, ::testing::ElementsAre("file 5000"));
}

TEST_F(LatestTextTest, AnOfferRightAfterAnUpdateStillArrives) {
  std::vector<std::string> shown;
  tk::LatestText text([&](const std::string& t) { shown.push_back(t); },
                      std::chrono::milliseconds(200));
  text.offer("first");
  ASSERT_TRUE(pump_until([&] { return shown.size() == 1; }, 10000));
  // Too soon for a second update: it comes from a timer, with the latest text.
  text.offer("second");
  text.offer("third");
  ASSERT_TRUE(pump_until([&] { return shown.size() == 2; }, 10000));
  EXPECT_THAT(shown, ::testing::ElementsAre("first", "third"));
}

TEST_F(LatestTextTest, AWorkerOfferingWithoutPauseEndsOnItsLastText) {
  std::vector<std::string> shown;
  tk::LatestText text([&](const std::string& t) { shown.push_back(t); });
  std::atomic<bool> done{false};
  const int count = 20000;
  std::thread worker([&] {
    for (int i = 1; i <= count; ++i)
      text.offer(std::to_string(i));
    done = true;
  });
  ASSERT_TRUE(pump_until(
      [&] { return done && !shown.empty() && shown.back() == std::to_string(count); }, 10000));
  worker.join();
  // Each update showed a newer text than the one before.
  for (std::size_t i = 1; i < shown.size(); ++i)
    EXPECT_LT(std::stoi(shown[i - 1]), std::stoi(shown[i]));
}

}  // namespace
}  // namespace tv::test
