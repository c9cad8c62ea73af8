#pragma once
// Driving a real Tk from tests: one interpreter for the whole test program (made by
// the GUI test main), event pumping, and an answerer that presses the buttons of
// message boxes as a user would.
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tk/interp.h"

namespace tv::test {

// The test program's interpreter, on the thread that runs the tests.
tk::Interp& interp();

// Runs events for `ms` milliseconds.
void pump_for(int ms);
// Runs events until `done` holds or `timeout_ms` passed; gives whether it held.
bool pump_until(const std::function<bool()>& done, int timeout_ms = 5000);

// Destroys every child of the root window, so the next test starts clean.
void destroy_all_windows();

struct SeenBox {
  std::string path;
  std::string title;
  std::string message;
  std::string icon;
  std::string pressed;
  std::string transient_for;             // `wm transient` of the box: the window it stands above
  std::vector<std::string> stack_order;  // the root's toplevels, lowest first, as it was pressed
};

// While alive, presses the button of every message box that appears: the next
// planned answer, or "ok"/"yes" when none is planned. Records what it saw.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(std::deque<std::string> answers = {}, int delay_ms = 30);
  ~BoxAnswerer();
  BoxAnswerer(const BoxAnswerer&) = delete;
  BoxAnswerer& operator=(const BoxAnswerer&) = delete;

  const std::vector<SeenBox>& seen() const { return seen_; }
  std::vector<std::string> messages() const;
  void plan(std::string answer) { answers_.push_back(std::move(answer)); }

 private:
  static void tick(void* self);
  void check();

  std::deque<std::string> answers_;
  int delay_ms_;
  std::vector<SeenBox> seen_;
  std::string pending_;  // a box seen once, pressed when seen again
  void* timer_ = nullptr;
};

// Every window path below `root` (root included), depth first.
std::vector<std::string> window_tree(const std::string& root = ".");

// A fixture whose tests start and end with no window but the root.
class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override { destroy_all_windows(); }
  void TearDown() override { destroy_all_windows(); }
  tk::Interp& tcl() { return interp(); }
};

}  // namespace tv::test
