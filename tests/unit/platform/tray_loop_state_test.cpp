/*
 * Unit tests for TrayLoopState, driven only through its public calls. begin_loop, end_loop and
 * loop_ended mark the phases of the loop, and the tests check how each phase changes what
 * request_stop and choose do. choose is expected to run one menu item between a before hook and an
 * after hook, to ignore choices made meanwhile, and to keep exceptions from escaping. set_shown is
 * expected to report the presence on its first call and then only when it changes.
 */
#include "platform/tray_loop_state.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tv::platform {
namespace {

// A TrayIcon whose run and stop do nothing, so choose has an icon to hand to items without any
// real tray.
class NoIcon final : public TrayIcon {
 public:
  void run() override {}
  void stop() override {}
};

TEST(TrayLoopState, AStopBeforeTheLoopMakesItEndAtOnceAndTellsNobody) {
  // A null presence callback is passed because these tests never call set_shown.
  TrayLoopState state(nullptr);
  int told = 0;
  // Before begin_loop, a stop runs no callback but makes begin_loop return false; a later request
  // stays silent as well.
  state.request_stop([&] { ++told; });
  EXPECT_FALSE(state.begin_loop());
  state.request_stop([&] { ++told; });
  EXPECT_EQ(told, 0);
}

TEST(TrayLoopState, AStopWhileTheLoopRunsIsCarriedToItAndNothingAfterItEnded) {
  TrayLoopState state(nullptr);
  ASSERT_TRUE(state.begin_loop());
  EXPECT_FALSE(state.begin_loop());  // runs once only
  int told = 0;
  state.request_stop([&] { ++told; });
  EXPECT_EQ(told, 1);
  // A stop request does not set stopping by itself; only end_loop does, as the next two checks
  // show.
  EXPECT_FALSE(state.stopping());  // until the loop hears it
  state.end_loop();
  EXPECT_TRUE(state.stopping());
  EXPECT_TRUE(state.deaf());
  // Once loop_ended has been called, a stop is no longer passed to its callback, so told stays at
  // 1.
  state.loop_ended();
  state.request_stop([&] { ++told; });
  EXPECT_EQ(told, 1);
}

TEST(TrayLoopState, AChoiceRunsItsItemBetweenTheHooksAndIsDeafMeanwhile) {
  TrayLoopState state(nullptr);
  NoIcon icon;
  std::vector<std::string> steps;
  std::vector<TrayMenuItem> menu = {
      {"first", [&](TrayIcon&, const TrayMenuItem& item) { steps.push_back(item.label); }},
      {"second",
       [&](TrayIcon&, const TrayMenuItem& item) {
         // The "second deaf" expectation shows that choose marks the state deaf for as long as the
         // item runs.
         steps.push_back(item.label + (state.deaf() ? " deaf" : " hearing"));
         // A choice made meanwhile is dropped, not run.
         state.choose(icon, menu, 0, nullptr, nullptr);
       }},
  };
  // Index 1 picks "second". The nested choice of index 0 adds no "first" step, which shows a
  // choice made while deaf is dropped.
  state.choose(
      icon, menu, 1, [&] { steps.push_back("before"); }, [&] { steps.push_back("after"); });
  EXPECT_EQ(steps, (std::vector<std::string>{"before", "second deaf", "after"}));
  EXPECT_FALSE(state.deaf());
  // Index 2 is past the end of this two-item menu, so nothing runs and no step is added.
  state.choose(icon, menu, 2, nullptr, nullptr);  // no such item
  EXPECT_EQ(steps.size(), 3u);
  state.end_loop();
  // After end_loop, even a valid index runs nothing.
  state.choose(icon, menu, 0, nullptr, nullptr);  // the loop is ending
  EXPECT_EQ(steps.size(), 3u);
}

TEST(TrayLoopState, AnExceptionEndsOnlyTheHookOrItemThatThrewIt) {
  TrayLoopState state(nullptr);
  NoIcon icon;
  int after = 0;
  const std::vector<TrayMenuItem> menu = {
      {"throws", [](TrayIcon&, const TrayMenuItem&) { throw std::runtime_error("item"); }},
      {"throws anything", [](TrayIcon&, const TrayMenuItem&) { throw 7; }},
  };
  // The before hook and the item both throw, yet the after hook still runs. The int thrown by the
  // second item is caught as well, giving after == 2.
  EXPECT_NO_THROW(state.choose(
      icon, menu, 0, [] { throw std::runtime_error("before"); }, [&] { ++after; }));
  EXPECT_NO_THROW(state.choose(icon, menu, 1, nullptr, [&] { ++after; }));
  EXPECT_EQ(after, 2);
  EXPECT_FALSE(state.deaf());
}

TEST(TrayLoopState, ThePresenceIsToldTheFirstTimeAndAtEachChange) {
  std::vector<bool> told;
  TrayLoopState state([&](bool shown) { told.push_back(shown); });
  EXPECT_FALSE(state.shown());
  // The first call reports false even though shown() already reads false; the repeated false and
  // true calls after it report nothing.
  state.set_shown(false);
  state.set_shown(false);
  state.set_shown(true);
  state.set_shown(true);
  state.set_shown(false);
  EXPECT_EQ(told, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(state.shown());
}

TEST(TrayLoopState, APresenceCallbackThatThrowsDoesNotEscape) {
  // The callback's exception is contained, and the new value is stored regardless.
  TrayLoopState state([](bool) { throw std::runtime_error("told"); });
  EXPECT_NO_THROW(state.set_shown(true));
  EXPECT_TRUE(state.shown());
}

}  // namespace
}  // namespace tv::platform
