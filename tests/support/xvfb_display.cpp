#include "support/xvfb_display.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace tv::test {
namespace {

using Clock = std::chrono::steady_clock;

int remaining_ms(Clock::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

void XvfbDisplay::stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string XvfbDisplay::fail(const std::string& cause) {
  error_ = cause;
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    int status;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  return {};
}

std::string XvfbDisplay::start(std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  char log_name[] = "/tmp/tv_xvfb_log_XXXXXX";
  const int log = mkstemp(log_name);
  if (log < 0) return fail(std::string("no log file for Xvfb: ") + std::strerror(errno));
  unlink(log_name);  // kept open below; read through /proc while the server lives
  const std::string log_view = "/proc/self/fd/" + std::to_string(log);

  int number_pipe[2];
  if (pipe(number_pipe) != 0) {
    close(log);
    return fail(std::string("no pipe for Xvfb: ") + std::strerror(errno));
  }
  pid_ = fork();
  if (pid_ == 0) {
    close(number_pipe[0]);
    dup2(log, 1);
    dup2(log, 2);
    const std::string fd = std::to_string(number_pipe[1]);
    // -noreset: the readiness check below is a client too, and the server would
    // otherwise reset when it leaves.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24", "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(number_pipe[1]);
  const auto server_said = [&] {
    const std::string said = read_whole(log_view);
    close(log);
    return said.empty() ? std::string() : std::string(":\n").append(said);
  };
  if (pid_ < 0) {
    close(number_pipe[0]);
    return fail(std::string("cannot start Xvfb: ") + std::strerror(errno) + server_said());
  }

  // The server writes the number and the line's end in two writes; the pipe stays
  // open until both have come, as a closed pipe would make the second one fail.
  std::string number;
  bool whole = false;
  while (!whole) {
    pollfd p{number_pipe[0], POLLIN, 0};
    const int ready = poll(&p, 1, remaining_ms(end));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[16];
    const ssize_t got = read(number_pipe[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // the server ended or closed it
    number.append(buffer, static_cast<std::size_t>(got));
    whole = number.find('\n') != std::string::npos;
  }
  close(number_pipe[0]);
  if (!whole) {
    int status;
    const bool ended = waitpid(pid_, &status, WNOHANG) == pid_;
    if (ended) pid_ = -1;
    return fail(std::string(ended ? "Xvfb ended before it told its display number"
                                  : "Xvfb did not tell its display number in time") +
                server_said());
  }
  std::string display(1, ':');
  display.append(number, 0, number.find('\n'));

  // Told means listening; a connection proves the server answers.
  while (true) {
    if (Display* d = XOpenDisplay(display.c_str())) {
      XCloseDisplay(d);
      close(log);
      return display;
    }
    int status;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return fail("Xvfb on " + display + " ended before it took a connection" + server_said());
    }
    if (remaining_ms(end) == 0)
      return fail("Xvfb on " + display + " took no connection in time" + server_said());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace tv::test
