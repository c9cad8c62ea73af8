#pragma once
// Driving a real Tk from tests: one interpreter for the whole test program (made by
// the GUI test main), event pumping, and an answerer that presses the buttons of
// message boxes as a user would.
#include <chrono>
#include <deque>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tk/interp.h"

namespace tv::test {

// The test program's interpreter, on the thread that runs the tests.
tk::Interp& interp();

// How long a test waits for what it needs before it fails: enough for a loaded
// two-core machine, with room to spare. A wait ends as soon as its condition holds,
// so a passing test never sits out a deadline.
inline constexpr int kDeadlineMs = 20000;

// Runs events until `done` holds or `timeout_ms` passed; gives whether it held.
[[nodiscard]] bool pump_until(const std::function<bool()>& done, int timeout_ms = kDeadlineMs);

// Runs every event and idle callback that is ready now, without waiting for more.
void run_ready_events();

// Runs events until none is ready: what was queued, and what that queued in turn, is
// done. Gives false when the loop never came to rest within `timeout_ms`.
[[nodiscard]] bool run_until_idle(int timeout_ms = kDeadlineMs);

// Runs events until every timer due within `ms` from now has fired, and whatever
// those timers did at once: a marker timer made now for `ms` fires after all of
// them, as Tcl fires timers in the order of their time. For checks that a timer
// does not do something, where no clock reading can say "late enough".
[[nodiscard]] bool pump_past_timers(int ms, int timeout_ms = kDeadlineMs);

// Runs events until every closure posted to the GUI thread so far has run: a marker
// posted now runs after them.
[[nodiscard]] bool run_posted_closures(int timeout_ms = kDeadlineMs);

// Runs events until the window at `path` is on screen and laid out (viewable, and
// larger than the one pixel of a window not yet sized); gives whether it is.
[[nodiscard]] bool wait_shown(const std::string& path, int timeout_ms = kDeadlineMs);

// For a check that something does not happen when nothing orders it after a known
// event (a child process that would write a file): runs events for `ms` and gives
// whether `happened` stayed false all along. Give it seconds, not milliseconds.
[[nodiscard]] bool stays_false(const std::function<bool()>& happened, int ms);

// Destroys every child of the root window, so the next test starts clean.
void destroy_all_windows();

// Collects the errors the interpreter reports in the background while alive, and
// puts the stream back however the test ends.
class BackgroundErrors {
 public:
  BackgroundErrors();
  ~BackgroundErrors();
  BackgroundErrors(const BackgroundErrors&) = delete;
  BackgroundErrors& operator=(const BackgroundErrors&) = delete;
  std::string text() const { return stream_.str(); }

 private:
  std::ostringstream stream_;
};

// Where a dialog (a message box, a chooser) stood when a test looked at it.
struct Stacking {
  std::string transient_for;             // `wm transient`: the window it stands above
  std::vector<std::string> stack_order;  // the root's toplevels, lowest first
};

// The stacking of the toplevel at `path` now.
Stacking stacking_of(const std::string& path);

// Whether `upper` lies above `lower` in a stacking order listed lowest first (as
// `wm stackorder` gives it); false when either is not in it.
bool stands_above(const std::vector<std::string>& stack, const std::string& upper,
                  const std::string& lower);

// The first mapped window whose path ends with `name` (Tk names its dialogs so under
// whichever window they belong to: ".__tk__messagebox", ".x.__tk_choosedir"); empty
// when none is.
std::string mapped_window_named(const std::string& name);

struct SeenBox : Stacking {
  std::string path;
  std::string title;
  std::string message;
  std::string icon;
  std::string pressed;
};

// While alive, presses the button of every message box that appears: the next
// planned answer, or "ok"/"yes" when none is planned. Records every box it saw, also
// one that closed by itself before the press (its `pressed` left empty).
class BoxAnswerer {
 public:
  explicit BoxAnswerer(std::deque<std::string> answers = {}, int delay_ms = 30);
  ~BoxAnswerer();
  BoxAnswerer(const BoxAnswerer&) = delete;
  BoxAnswerer& operator=(const BoxAnswerer&) = delete;

  const std::vector<SeenBox>& seen() const { return seen_; }
  std::vector<std::string> messages() const;
  void plan(std::string answer) { answers_.push_back(std::move(answer)); }
  // A box waits in an event loop of its own, so whatever a test does while a box is up
  // runs from a timer: from now on each box is pressed only once `ready`, asked at each
  // look, gives true for it. After ten seconds the box is pressed anyway, as a failure.
  void press_when(std::function<bool(const SeenBox&)> ready) { ready_ = std::move(ready); }

 private:
  static void tick(void* self);
  void check();

  std::deque<std::string> answers_;
  int delay_ms_;
  std::function<bool(const SeenBox&)> ready_;
  std::vector<SeenBox> seen_;
  // The window of the box recorded and not yet pressed (a box made anew at the same
  // path is another window); empty when there is none.
  std::string recorded_window_;
  std::chrono::steady_clock::time_point recorded_at_;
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
