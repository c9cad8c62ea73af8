#pragma once
// A failure at start-up is shown to the user with where it happened. C++ has no
// traceback, so the steps of the start-up road name themselves: each wraps what it
// runs in `in_step`, and a failure carries the chain of step names outward as nested
// exceptions, innermost last.
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tv {

// The command line asked for the process to end (help, usage error). It is no
// failure: it passes every step and the start-up guard untouched.
struct ProcessExit {
  int code;
};

class StepFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class F>
decltype(auto) in_step(const char* step, F&& fn) {
  try {
    return std::forward<F>(fn)();
  } catch (const ProcessExit&) {
    throw;
  } catch (...) {
    std::throw_with_nested(StepFailure(step));
  }
}

struct ErrorReport {
  std::vector<std::string> steps;  // outermost first
  std::string kind;                // the innermost error's type name
  std::string message;             // the innermost error's text
  std::exception_ptr innermost;

  // The "Traceback" box: the steps, then the kind and message.
  std::string text() const;
};

ErrorReport describe_error(std::exception_ptr error);

// Rethrows the innermost error of a chain made by in_step, so callers can catch it
// by its kind.
[[noreturn]] void rethrow_innermost(std::exception_ptr error);

}  // namespace tv
