#pragma once
// Collects what the process writes on standard output while alive, from every thread
// and through std::cout and stdio alike: file descriptor 1 is pointed at a file of
// its own meanwhile. A test that fails gets the collected text in its log afterwards.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tv::test {

class StdoutCapture {
 public:
  StdoutCapture() {
    flush();
    std::string name = (std::filesystem::temp_directory_path() / "tv_stdout_XXXXXX").string();
    file_ = ::mkstemp(name.data());
    if (file_ < 0) throw std::system_error(errno, std::generic_category(), "mkstemp " + name);
    ::unlink(name.c_str());
    saved_ = ::dup(STDOUT_FILENO);
    if (saved_ < 0 || ::dup2(file_, STDOUT_FILENO) < 0) {
      const int error = errno;
      ::close(file_);
      if (saved_ >= 0) ::close(saved_);
      throw std::system_error(error, std::generic_category(), "redirecting standard output");
    }
  }
  ~StdoutCapture() {
    const std::string collected = text();
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
    ::close(file_);
    if (::testing::Test::HasFailure()) std::cout << collected << std::flush;
  }
  StdoutCapture(const StdoutCapture&) = delete;
  StdoutCapture& operator=(const StdoutCapture&) = delete;

  // Everything written since the capture began.
  std::string text() const {
    flush();
    std::string out;
    char buffer[4096];
    for (off_t at = 0;;) {
      const ssize_t got = ::pread(file_, buffer, sizeof buffer, at);
      if (got <= 0) break;
      out.append(buffer, static_cast<std::size_t>(got));
      at += got;
    }
    return out;
  }

 private:
  static void flush() {
    std::cout.flush();
    std::fflush(stdout);
  }

  int file_ = -1;
  int saved_ = -1;
};

}  // namespace tv::test
