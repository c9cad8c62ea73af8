// The GUI tests' main: a real Tk on the display the test script started (or on an
// Xvfb of our own when DISPLAY is empty), one interpreter for the whole program.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "support/tk_harness.h"
#include "support/xvfb_display.h"
#include "tk/gui_thread.h"

namespace tv::test {
namespace {
tk::Interp* the_interp = nullptr;
}  // namespace

tk::Interp& interp() { return *the_interp; }

}  // namespace tv::test

namespace {
// Every test of this program needs the display and Tk: without them the program
// says why and fails, rather than aborting with an exception no test reports.
int cannot_start(const std::string& cause) {
  std::cout << "[gui tests] " << cause << std::endl;
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // ctest lists the tests before it runs them, with no display of its own and perhaps
  // on a busy machine: a list needs neither an X server nor Tk.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  tv::test::XvfbDisplay own_display;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    const std::string name = own_display.start(std::chrono::milliseconds(tv::test::kDeadlineMs));
    if (name.empty()) return cannot_start("no X display of our own: " + own_display.error());
    setenv("DISPLAY", name.c_str(), 1);
  }
  tv::tk::prepare_process(argv[0]);
  std::unique_ptr<tv::tk::Interp> interp;
  try {
    interp = std::make_unique<tv::tk::Interp>();
  } catch (const std::exception& e) {
    return cannot_start(std::string("cannot start Tk on display ") + std::getenv("DISPLAY") + ": " +
                        e.what());
  }
  tv::test::the_interp = interp.get();
  tv::tk::open_gui_thread_queue();
  const int result = RUN_ALL_TESTS();
  tv::tk::close_gui_thread_queue();
  std::fflush(nullptr);
  // The server goes with the program; the rest is left to the system, as Tk's own
  // exit handlers would run into the threads some tests leave behind.
  own_display.stop();
  std::_Exit(result);
}
