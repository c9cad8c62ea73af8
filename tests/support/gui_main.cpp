// The GUI tests' main: a real Tk on the display the test script started (or on an
// Xvfb of our own when DISPLAY is empty), one interpreter for the whole program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "support/tk_harness.h"
#include "tk/gui_thread.h"

namespace tv::test {
namespace {
tk::Interp* the_interp = nullptr;
pid_t own_xvfb = 0;

void start_own_display() {
  int fds[2];
  if (pipe(fds) != 0) return;
  own_xvfb = fork();
  if (own_xvfb == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char buffer[32] = {};
  ssize_t got = read(fds[0], buffer, sizeof buffer - 1);
  close(fds[0]);
  if (got > 0) {
    const unsigned long number = std::strtoul(buffer, nullptr, 10);
    setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
  }
}
}  // namespace

tk::Interp& interp() { return *the_interp; }

}  // namespace tv::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // ctest lists the tests before it runs them, with no display of its own and perhaps
  // on a busy machine: a list needs neither an X server nor Tk.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) tv::test::start_own_display();
  tv::tk::prepare_process(argv[0]);
  auto interp = std::make_unique<tv::tk::Interp>();
  tv::test::the_interp = interp.get();
  tv::tk::open_gui_thread_queue();
  const int result = RUN_ALL_TESTS();
  tv::tk::close_gui_thread_queue();
  if (tv::test::own_xvfb > 0) kill(tv::test::own_xvfb, SIGTERM);
  std::fflush(nullptr);
  std::_Exit(result);
}
