#pragma once
// An Xvfb server of the test program's own. Xvfb picks a free display number itself
// (-displayfd): servers starting side by side settle the numbers among themselves
// through their lock files, so no number is guessed here.
#include <sys/types.h>

#include <chrono>
#include <string>

namespace tv::test {

class XvfbDisplay {
 public:
  XvfbDisplay() = default;
  ~XvfbDisplay() { stop(); }
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  // Starts the server and waits until a client can connect to it, at most `timeout`.
  // Gives the display's name (":7"), or an empty text with the cause in error().
  std::string start(std::chrono::milliseconds timeout);
  const std::string& error() const { return error_; }
  // Ends the server, if one runs.
  void stop();

 private:
  std::string fail(const std::string& cause);

  pid_t pid_ = -1;
  std::string error_;
};

}  // namespace tv::test
