#pragma once
// The one polling wait of the tests: for a condition that another thread or process
// makes true, when nothing tells the test the moment it does. It ends as soon as the
// condition holds, so a passing test never sits out the deadline, and it always has
// one, so a fault fails the test instead of hanging it.
#include <chrono>
#include <thread>

namespace tv::test {

// Enough for a loaded two-core machine, with room to spare.
inline constexpr std::chrono::milliseconds kEventuallyDeadline{20000};

// Polls `done` until it holds or `timeout` has passed; gives whether it held.
template <class Done>
[[nodiscard]] bool eventually(Done&& done, std::chrono::milliseconds timeout = kEventuallyDeadline,
                              std::chrono::milliseconds poll = std::chrono::milliseconds(10)) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(poll);
  }
  return true;
}

}  // namespace tv::test
