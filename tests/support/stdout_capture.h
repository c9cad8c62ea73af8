#pragma once
// Collects what the process writes on standard output while alive, from every thread
// and through std::cout and stdio alike: file descriptor 1 is pointed at a file of
// its own meanwhile. A test that fails gets the collected text in its log afterwards.
#include <fcntl.h>
#include <stdlib.h>
#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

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
#ifdef _WIN32
    // A file the system removes when it is closed.
    const std::wstring name =
        (std::filesystem::temp_directory_path() /
         ("tv_stdout_" + std::to_string(::_getpid()) + "_" + std::to_string(++count())))
            .wstring();
    file_ = ::_wopen(name.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_TEMPORARY,
                     _S_IREAD | _S_IWRITE);
    if (file_ < 0) throw std::system_error(errno, std::generic_category(), "_wopen");
#else
    std::string name = (std::filesystem::temp_directory_path() / "tv_stdout_XXXXXX").string();
    file_ = ::mkstemp(name.data());
    if (file_ < 0) throw std::system_error(errno, std::generic_category(), "mkstemp " + name);
    ::unlink(name.c_str());
#endif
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
#ifdef _WIN32
    // No pread: the shared offset is read from the start and put back at the end.
    const long long end = ::_lseeki64(file_, 0, SEEK_END);
    ::_lseeki64(file_, 0, SEEK_SET);
    for (;;) {
      const int got = ::_read(file_, buffer, sizeof buffer);
      if (got <= 0) break;
      out.append(buffer, static_cast<std::size_t>(got));
    }
    ::_lseeki64(file_, end, SEEK_SET);
#else
    for (off_t at = 0;;) {
      const ssize_t got = ::pread(file_, buffer, sizeof buffer, at);
      if (got <= 0) break;
      out.append(buffer, static_cast<std::size_t>(got));
      at += got;
    }
#endif
    return out;
  }

 private:
  static void flush() {
    std::cout.flush();
    std::fflush(stdout);
  }

#ifdef _WIN32
  static int& count() {
    static int made = 0;
    return made;
  }
#endif

  int file_ = -1;
  int saved_ = -1;
};

}  // namespace tv::test
