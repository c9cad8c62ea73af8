#pragma once
// What a test helper does when what the test needs cannot be had (the tool never
// started, a window never came). GoogleTest's ASSERT_ leaves only the helper, and the
// test would run on into waits that time out one after the other until the test's
// own timeout buries the cause. An exception ends the whole test at once: GoogleTest
// reports it, with its text, as the test's failure.
#include <stdexcept>
#include <string>

namespace tv::test {

class PreconditionFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] inline void give_up(const std::string& cause) { throw PreconditionFailed(cause); }

}  // namespace tv::test
