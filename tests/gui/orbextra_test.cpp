// The self-closing message boxes and the input dialog on a real Tk. Time passes by
// pumping events; probes scheduled with `after` look at the screen while a call waits.
#include "core/orbextra.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/precondition.h"
#include "support/stdout_capture.h"
#include "support/tk_harness.h"
#include "tk/background_error.h"

namespace tv::test {
namespace {

using tk::Obj;

// True when `text` ends with `tail`; a tail longer than the text is ruled out first, so the start
// offset passed to compare can never go below zero.
bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Collects every window whose path ends in "__tk__messagebox", at any depth, in the order
// window_tree gives them; the tests take an empty result to mean no box is open.
std::vector<std::string> boxes() {
  std::vector<std::string> out;
  for (const auto& path : window_tree())
    if (ends_with(path, "__tk__messagebox")) out.push_back(path);
  return out;
}

// Turns a Tcl list into a set of its words, so duplicates merge and order is lost; the sets are
// only used to test whether a word is present.
std::set<std::string> words_of(const Obj& list) {
  std::set<std::string> out;
  for (const auto& w : list.elements())
    out.insert(w.str());
  return out;
}

// What a call may leave behind: windows, timers and C++ commands.
struct Leftovers {
  // The member initialisers run when a Leftovers is built, so each object is a snapshot of that
  // moment; a Probe built earlier is therefore counted among the old timers and commands.
  std::vector<std::string> windows = window_tree();
  std::set<std::string> timers = words_of(interp().call({"after", "info"}));
  // Only commands in the ::tv namespace are listed, so Tcl's and Tk's own commands never count as
  // leftovers.
  std::set<std::string> commands = words_of(interp().call({"info", "commands", "::tv::*"}));
};

// Nothing exists now that did not exist at `before`.
void expect_nothing_new(const Leftovers& before) {
  // Windows must match exactly, order included; timers and commands are checked one way only, so
  // ones that went away are fine and only new ones fail.
  const Leftovers now;
  EXPECT_EQ(now.windows, before.windows);
  for (const auto& t : now.timers)
    EXPECT_TRUE(before.timers.count(t)) << "timer left: " << t;
  for (const auto& c : now.commands)
    EXPECT_TRUE(before.commands.count(c)) << "command left: " << c;
}

// Runs `fn` from the event loop once, `ms` after being made (also inside a nested
// wait); cancelled and deleted when it goes out of scope. Tcl fires timers in the
// order of their time, so a probe made before a call and due before the call's own
// timer looks while the box is up, however slow the machine.
class Probe {
 public:
  // The command is made before the timer so that `after` can name it, and the timer's id is kept
  // for the destructor to cancel.
  Probe(int ms, std::function<void()> fn) : fn_(std::move(fn)) {
    // The command captures `this`, so a Probe has to stay where it was built for as long as its
    // timer can fire.
    command_ = interp().create_command([this] {
      fired_ = true;
      fn_();
    });
    id_ = interp().call({"after", ms, command_}).str();
  }
  // Cancelling runs even after the timer has fired; Tcl's `after cancel` does nothing for an id
  // that is no longer pending.
  ~Probe() {
    interp().call({"after", "cancel", id_});
    interp().delete_command(command_);
  }
  // A 0 ms probe that has not fired shows the call under test returned without ever entering the
  // event loop.
  bool fired() const { return fired_; }

 private:
  std::function<void()> fn_;
  std::string command_, id_;
  bool fired_ = false;
};

// Runs `fn` once from the event loop (also inside a nested wait) at the first of its
// looks, every 10 ms, that finds `ready` true; for what comes from another thread,
// where no time can be known in advance.
class ProbeWhen {
 public:
  // Each look that finds `ready` false schedules another look 10 ms later, so it keeps polling
  // until `ready` holds or the object is destroyed.
  ProbeWhen(std::function<bool()> ready, std::function<void()> fn)
      : ready_(std::move(ready)), fn_(std::move(fn)) {
    command_ = interp().create_command([this] {
      if (!ready_()) {
        arm();
        return;
      }
      // The id is cleared before `fn_` runs, so the destructor does not cancel a timer that has
      // already fired.
      id_.clear();
      fired_ = true;
      fn_();
    });
    arm();
  }
  ~ProbeWhen() {
    // `id_` is empty only after firing; while still polling it holds the newest timer's id.
    if (!id_.empty()) interp().call({"after", "cancel", id_});
    interp().delete_command(command_);
  }
  bool fired() const { return fired_; }

 private:
  // Each re-arm overwrites `id_`, so the destructor always cancels the one pending look.
  void arm() { id_ = interp().call({"after", 10, command_}).str(); }
  std::function<bool()> ready_;
  std::function<void()> fn_;
  std::string command_, id_;
  bool fired_ = false;
};

// A box as the user sees it at a moment.
struct BoxView {
  std::string path;
  bool mapped = false;
  std::string title, message, icon, button;
  std::string transient_for;  // the box's owner, as the window manager knows it
  std::string master;         // the toplevel that holds the box
  std::string grab;
};

// Each field is read from the box's own widgets, named .msg, .bitmap and .ok under its path, at
// the moment of the call.
std::vector<BoxView> look_at_boxes() {
  std::vector<BoxView> out;
  for (const auto& path : boxes()) {
    BoxView v;
    v.path = path;
    v.mapped = interp().call({"winfo", "ismapped", path}).to_bool();
    v.title = interp().call({"wm", "title", path}).str();
    v.message = interp().call({path + ".msg", "cget", "-text"}).str();
    v.icon = interp().call({path + ".bitmap", "cget", "-image"}).str();
    v.button = interp().call({path + ".ok", "cget", "-text"}).str();
    v.transient_for = interp().call({"wm", "transient", path}).str();
    v.master = interp().call({"winfo", "parent", path}).str();
    // `grab current` with no window names the grab holder for the whole application, so every view
    // in one look gets the same value.
    v.grab = interp().call({"grab", "current"}).str();
    out.push_back(v);
  }
  return out;
}

class OrbMessage : public GuiTest {};

// The probe's 400 ms timer is made before the call's 800 ms one, so it fires while the box is
// still up; if it has not fired, the call returned too early.
TEST_F(OrbMessage, ABoxClosesByItselfAndTheCallGoesOnOnlyThen) {
  std::vector<BoxView> at_400;
  Probe probe(400, [&] { at_400 = look_at_boxes(); });
  const Leftovers before;  // the probe is older than what the call makes

  core::orb_message_with_timeout(tcl(), "正在打開電子書...", "準備中", "info", 800);

  ASSERT_TRUE(probe.fired()) << "the call came back while the box should still be up";
  ASSERT_EQ(at_400.size(), 1u);
  EXPECT_TRUE(at_400[0].mapped);
  EXPECT_EQ(at_400[0].title, "準備中");
  EXPECT_EQ(at_400[0].message, "正在打開電子書...");
  EXPECT_EQ(at_400[0].icon, "::tk::icons::information");
  EXPECT_EQ(at_400[0].button, "OK");
  // Nothing is left open once the call has returned.
  EXPECT_TRUE(boxes().empty());
  expect_nothing_new(before);
}

// OrbTimeout holds either an int or a string; a digit string, even one with a leading zero, must
// still show the box.
TEST_F(OrbMessage, EachTypeShowsItsIconAndATextTimeoutCounts) {
  struct Case {
    std::string type;
    std::string icon;
    core::OrbTimeout timeout;
  };
  const std::vector<Case> cases = {
      {"info", "::tk::icons::information", 300},
      {"warning", "::tk::icons::warning", std::string("300")},
      {"error", "::tk::icons::error", std::string("0300")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    std::vector<BoxView> seen;
    // A probe at 100 ms falls well inside each case's 300 ms box.
    Probe probe(100, [&] { seen = look_at_boxes(); });
    const Leftovers before;  // the probe is older than what the call makes
    core::orb_message_with_timeout(tcl(), "訊息", "標題", c.type, c.timeout);
    ASSERT_TRUE(probe.fired());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].icon, c.icon);
    EXPECT_TRUE(boxes().empty());
    expect_nothing_new(before);
  }
}

// The minute-long timeout means only the button press can end the call; expect_nothing_new then
// shows that the minute's timer was cancelled rather than left pending.
TEST_F(OrbMessage, PressingTheButtonEndsTheWaitAndCancelsTheTimer) {
  bool pressed = false;
  Probe press(200, [&] {
    const auto seen = look_at_boxes();
    // An ASSERT failing here returns only from the lambda, so `pressed` stays false and the check
    // after the call reports it.
    ASSERT_EQ(seen.size(), 1u);
    tcl().call({seen[0].path + ".ok", "invoke"});
    pressed = true;
  });
  const Leftovers before;  // the probe is older than what the call makes
  // A minute: only the press can end this wait within the test.
  core::orb_message_with_timeout(tcl(), "按一下", "標題", "warning", std::string("60000"));
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(boxes().empty());
  expect_nothing_new(before);  // the minute's timer is gone, not pending
}

// The message is full of Tcl special characters, to show it reaches the box word for word with no
// substitution.
TEST_F(OrbMessage, LooksLikeTkMessageBoxToWhatPressesOneAndKeepsTextAsIs) {
  BoxAnswerer answerer;
  const std::string message = "[exit] {x} $y \\ \"書\"";
  core::orb_message_with_timeout(tcl(), message, "標題 [x]");  // defaults: info, 2500 ms
  ASSERT_EQ(answerer.seen().size(), 1u);
  EXPECT_EQ(answerer.seen()[0].message, message);
  EXPECT_EQ(answerer.seen()[0].title, "標題 [x]");
  EXPECT_EQ(answerer.seen()[0].icon, "::tk::icons::information");
  EXPECT_EQ(answerer.seen()[0].pressed, "ok");
  EXPECT_TRUE(boxes().empty());
}

// Type matching is exact and case-sensitive: a capital letter, a trailing space or an empty type
// are all rejected, and with an empty type the line ends in "not " followed by the newline.
TEST_F(OrbMessage, AnUnknownTypePrintsItsLineAndShowsNothing) {
  for (const std::string type : {"question", "Info", "warning ", ""}) {
    SCOPED_TRACE(type);
    Probe probe(0, [] {});   // fires only if the call waits in the event loop
    const Leftovers before;  // the probe is older than what the call makes
    std::string out;
    {
      StdoutCapture capture;
      core::orb_message_with_timeout(tcl(), "m", "t", type, 800);
      out = capture.text();
    }
    EXPECT_EQ(out,
              "[orb]Unknown usage. Use type 'info' or 'warning' or 'error' not " + type + "\n");
    EXPECT_FALSE(probe.fired());
    expect_nothing_new(before);
  }
}

// Rejected timeouts: non-digits, trailing letters, a minus sign, an empty string and a value too
// large for a 32-bit int.
TEST_F(OrbMessage, ATimeoutThatIsNoNumberIsReportedAndNothingShows) {
  for (const std::string timeout : {"abc", "12a", "-5", "", "99999999999"}) {
    SCOPED_TRACE(timeout);
    Probe probe(0, [] {});
    const Leftovers before;  // the probe is older than what the call makes
    std::string out;
    {
      StdoutCapture capture;
      core::orb_message_with_timeout(tcl(), "m", "t", "info", timeout);
      out = capture.text();
    }
    // rfind with a start position of 0 is a starts-with test: only a match at index 0 returns 0.
    EXPECT_EQ(out.rfind("[orb]Exception: ", 0), 0u) << out;
    // The bad value must appear in the report; for the empty case, find of "" returns 0, so this
    // check always passes there.
    EXPECT_NE(out.find(timeout), std::string::npos) << out;
    EXPECT_FALSE(probe.fired());
    expect_nothing_new(before);
  }
}

// Looks at the boxes every 20 ms while alive.
class BoxWatcher {
 public:
  // Every 20 ms it records the titles of the boxes that are mapped; a look that finds none adds
  // nothing, so `views_` holds only looks where something was on screen.
  BoxWatcher() {
    command_ = interp().create_command([this] {
      std::vector<std::string> titles;
      for (const auto& b : look_at_boxes())
        if (b.mapped) titles.push_back(b.title);
      if (!titles.empty()) views_.push_back(titles);
      arm();
    });
    arm();
  }
  ~BoxWatcher() {
    interp().call({"after", "cancel", id_});
    interp().delete_command(command_);
  }
  const std::vector<std::vector<std::string>>& views() const { return views_; }

 private:
  void arm() { id_ = interp().call({"after", 20, command_}).str(); }
  std::string command_, id_;
  std::vector<std::vector<std::string>> views_;
};

// The second call starts only after the first returns, so no look should ever see two boxes at
// once.
TEST_F(OrbMessage, TwoCallsInARowShowOneBoxAfterTheOther) {
  BoxWatcher watcher;
  core::orb_message_with_timeout(tcl(), "一", "first", "info", 300);
  core::orb_message_with_timeout(tcl(), "二", "second", "error", 300);
  std::vector<std::string> order;
  for (const auto& view : watcher.views()) {
    EXPECT_EQ(view.size(), 1u) << "two boxes at once";
    // Repeated looks at the same box are folded together: views first, first, second, second give
    // the order {first, second}.
    if (order.empty() || order.back() != view[0]) order.push_back(view[0]);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(boxes().empty());
}

TEST_F(OrbMessage, TheMainWindowIsLeftAloneShownOrHidden) {
  const std::string title = tcl().call({"wm", "title", "."}).str();
  for (const bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "main window hidden" : "main window shown");
    // Each pass first brings the main window to the wanted state and waits until the mapping
    // matches, since withdraw and deiconify take effect through the event loop.
    tcl().call({"wm", hidden ? "withdraw" : "deiconify", "."});
    ASSERT_TRUE(pump_until([&] {
      return tcl().call({"winfo", "ismapped", "."}).to_bool() != hidden;
    }));
    const std::string state = tcl().call({"wm", "state", "."}).str();
    // The children of "." are saved, to show that the box and its holder leave nothing under the
    // main window.
    const Obj children = tcl().call({"winfo", "children", "."});
    std::vector<BoxView> seen;
    std::string state_meanwhile;
    Probe probe(100, [&] {
      seen = look_at_boxes();
      state_meanwhile = tcl().call({"wm", "state", "."}).str();
    });
    core::orb_message_with_timeout(tcl(), "m", "t", "info", 300);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].mapped) << "the box must show even when the main window is hidden";
    // The box is not transient for anything and its holder is neither "." nor empty, so the box
    // does not depend on the main window's state.
    EXPECT_EQ(seen[0].transient_for, "");
    EXPECT_NE(seen[0].master, ".");
    EXPECT_NE(seen[0].master, "");
    EXPECT_EQ(seen[0].grab, seen[0].path) << "the box is modal";
    EXPECT_EQ(state_meanwhile, state);
    EXPECT_EQ(tcl().call({"wm", "state", "."}).str(), state);
    EXPECT_EQ(tcl().call({"wm", "title", "."}).str(), title);
    EXPECT_EQ(tcl().call({"winfo", "children", "."}).str(), children.str());
    EXPECT_EQ(tcl().call({"grab", "current"}).str(), "") << "the grab is given back";
  }
  // Leaves the main window shown for the tests that follow.
  tcl().call({"wm", "deiconify", "."});
}

TEST_F(OrbMessage, ACallFromAnotherThreadShowsOnTheGuiThreadAndWaits) {
  std::atomic<bool> returned{false};
  std::vector<BoxView> seen;
  // This starts true, so the check below can pass only if the probe ran while the worker was still
  // waiting.
  bool returned_while_shown = true;
  // The box comes when the GUI thread takes the worker's call, whenever that is.
  ProbeWhen probe([] { return !boxes().empty(); },
                  [&] {
                    seen = look_at_boxes();
                    returned_while_shown = returned;
                  });
  std::thread worker([&] {
    core::orb_message_with_timeout(tcl(), "背景", "t", "warning", 400);
    returned = true;
  });
  // The GUI thread pumps events so that the worker's call can run on it; the worker is joined
  // before any ASSERT, so a failed wait cannot leave the test with a thread still joinable.
  const bool done = pump_until([&] { return returned.load(); });
  worker.join();
  ASSERT_TRUE(done);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].message, "背景");
  EXPECT_FALSE(returned_while_shown);
  EXPECT_TRUE(boxes().empty());
}

class OrbMessageNoWait : public GuiTest {};

// The 0 ms probe not having fired and `closed` still at 0 show the call returned at once, before
// the event loop ran anything.
TEST_F(OrbMessageNoWait, ShowsAtOnceWithoutWaitingAndClosesByItself) {
  Probe probe(0, [] {});
  const Leftovers before;  // the probe is older than what the call makes
  int closed = 0;
  core::orb_message_with_timeout_no_wait(tcl(), "錯誤了", "錯誤", "error", 300, [&] { ++closed; });
  EXPECT_FALSE(probe.fired()) << "the call waited in the event loop";
  EXPECT_EQ(closed, 0);
  ASSERT_TRUE(pump_until([] {
    const auto seen = look_at_boxes();
    return seen.size() == 1 && seen[0].mapped;
  }));
  const BoxView seen = look_at_boxes().at(0);
  EXPECT_EQ(seen.title, "錯誤");
  EXPECT_EQ(seen.message, "錯誤了");
  EXPECT_EQ(seen.icon, "::tk::icons::error");
  EXPECT_EQ(seen.transient_for, "");
  EXPECT_EQ(seen.grab, "") << "a box that does not wait takes no grab";
  ASSERT_TRUE(pump_until([&] { return closed > 0; }));
  EXPECT_TRUE(boxes().empty());
  // Pumping past later timers and still counting exactly one shows the caller is told only once.
  ASSERT_TRUE(pump_past_timers(30));
  EXPECT_EQ(closed, 1);
  expect_nothing_new(before);
}

// Each of the four ways uses a minute-long timeout, so only the close itself can end the box, and
// expect_nothing_new shows the minute's timer was cancelled.
TEST_F(OrbMessageNoWait, HoweverTheBoxGoesTheTimerIsCancelledAndTheCallerToldOnce) {
  const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> ways = {
      {"button",
       [](const std::string& box) {
         interp().call({box + ".ok", "invoke"});
       }},
      {"window manager close",
       [](const std::string& box) {
         // What the window manager's close button makes Tk run.
         interp().call({"eval", interp().call({"wm", "protocol", box, "WM_DELETE_WINDOW"})});
       }},
      {"Escape",
       [](const std::string& box) {
         // The Escape key is sent only after the button actually holds the focus; if it never gets
         // it, the test stops through give_up instead of failing.
         interp().call({"focus", "-force", box + ".ok"});
         if (!pump_until([&] { return interp().call({"focus"}).str() == box + ".ok"; }))
           test::give_up("the box's button never took the focus");
         interp().call({"event", "generate", box + ".ok", "<Escape>"});
       }},
      {"destroyed by others",
       [](const std::string& box) {
         interp().call({"destroy", box});
       }},
  };
  for (const auto& [how, close] : ways) {
    SCOPED_TRACE(how);
    const Leftovers before;
    int closed = 0;
    core::orb_message_with_timeout_no_wait(tcl(), "m", "t", "info", 60000, [&] { ++closed; });
    ASSERT_TRUE(pump_until([] { return !look_at_boxes().empty() && look_at_boxes()[0].mapped; }));
    close(boxes().at(0));
    EXPECT_EQ(closed, 0) << "told from the event loop, not from inside the destruction";
    ASSERT_TRUE(pump_until([&] { return closed > 0; }));
    ASSERT_TRUE(pump_past_timers(30));
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(boxes().empty());
    expect_nothing_new(before);  // the minute's timer was cancelled
  }
}

// The timeouts are 600, 200 and 400 ms, so the boxes close in the order b (200), c (400), a (600),
// which gives 2, 3, 1.
TEST_F(OrbMessageNoWait, SeveralBoxesAreOpenTogetherAndEachClosesOnItsOwn) {
  const Leftovers before;
  std::vector<int> closed_order;
  core::orb_message_with_timeout_no_wait(tcl(), "a", "a", "info", 600,
                                         [&] { closed_order.push_back(1); });
  core::orb_message_with_timeout_no_wait(tcl(), "b", "b", "warning", 200,
                                         [&] { closed_order.push_back(2); });
  core::orb_message_with_timeout_no_wait(tcl(), "c", "c", "error", 400,
                                         [&] { closed_order.push_back(3); });
  ASSERT_TRUE(pump_until([] {
    const auto seen = look_at_boxes();
    return seen.size() == 3 &&
           std::all_of(seen.begin(), seen.end(), [](const BoxView& b) { return b.mapped; });
  }));
  ASSERT_TRUE(pump_until([&] { return closed_order.size() == 3; }));
  EXPECT_EQ(closed_order, (std::vector<int>{2, 3, 1}));
  ASSERT_TRUE(pump_past_timers(30));
  expect_nothing_new(before);
}

TEST_F(OrbMessageNoWait, WhenToldOfOneBoxTheCallerMayShowTheNext) {
  // Collects errors raised from event-loop callbacks, so a failure inside the chain shows up in
  // the final check.
  BackgroundErrors errors;
  BoxWatcher watcher;
  int shown = 0, told = 0;
  std::function<void()> show_next = [&] {
    // The chain stops after three boxes, titled "0", "1" and "2".
    if (shown == 3) return;
    const std::string title = std::to_string(shown++);
    // Each box's close callback opens the next box; the watcher must then see them one at a time,
    // in order.
    core::orb_message_with_timeout_no_wait(tcl(), "m", title, "info", 100, [&] {
      ++told;
      show_next();
    });
  };
  show_next();
  ASSERT_TRUE(pump_until([&] { return told == 3; }));
  EXPECT_TRUE(boxes().empty());
  std::vector<std::string> order;
  for (const auto& view : watcher.views()) {
    EXPECT_EQ(view.size(), 1u);
    if (order.empty() || order.back() != view[0]) order.push_back(view[0]);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(errors.text(), "");
}

// For a type or timeout that cannot be shown, the callback must already have run once when the
// call returns, inside the capture, with no box and nothing pending afterwards.
TEST_F(OrbMessageNoWait, WhatCannotBeShownIsReportedAndTheCallerToldAtOnce) {
  struct Case {
    std::string type;
    core::OrbTimeout timeout;
    std::string line_start;
  };
  const std::vector<Case> cases = {
      {"question", 300,
       "[orb]Unknown usage. Use type 'info' or 'warning' or 'error' not question\n"},
      {"info", std::string("soon"), "[orb]Exception: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const Leftovers before;
    int closed = 0;
    std::string out;
    {
      StdoutCapture capture;
      core::orb_message_with_timeout_no_wait(tcl(), "m", "t", c.type, c.timeout, [&] { ++closed; });
      out = capture.text();
    }
    EXPECT_EQ(out.rfind(c.line_start, 0), 0u) << out;
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(boxes().empty());
    ASSERT_TRUE(pump_past_timers(20));
    expect_nothing_new(before);
  }
}

// The worker is joined before the GUI thread pumps anything, so the call returned without waiting;
// the box appears and the callback runs only once the GUI thread pumps.
TEST_F(OrbMessageNoWait, AWorkerHandsTheBoxOverAndGoesOn) {
  const auto gui = std::this_thread::get_id();
  std::atomic<int> closed{0};
  std::thread::id closed_on;
  std::thread worker([&] {
    core::orb_message_with_timeout_no_wait(tcl(), "m", "t", "warning", 200, [&] {
      closed_on = std::this_thread::get_id();
      ++closed;
    });
  });
  worker.join();  // it returned without the GUI thread having run anything
  EXPECT_TRUE(boxes().empty());
  ASSERT_TRUE(pump_until([] { return boxes().size() == 1; }));
  ASSERT_TRUE(pump_until([&] { return closed.load() == 1; }));
  // `closed_on` is written and read on the GUI thread, and the check shows the callback ran there
  // rather than on the worker.
  EXPECT_EQ(closed_on, gui);
}

class OrbInputWindow : public GuiTest {};

// Returns the first child of `parent` whose class is `cls`, or "" when there is none.
std::string child_of_class(const std::string& parent, const std::string& cls) {
  for (const auto& child : interp().call({"winfo", "children", parent}).elements())
    if (interp().call({"winfo", "class", child}).str() == cls) return child.str();
  return "";
}

// `grid info` returns option/value pairs, which `dict get` can read directly.
std::string grid_option(const std::string& path, const std::string& option) {
  return interp().call({"dict", "get", interp().call({"grid", "info", path}), option}).str();
}

TEST_F(OrbInputWindow, IsAFixedModalDialogOfTheMainWindow) {
  tcl().call({"set", "::orb_test_input", ""});
  // The arguments are the parent, the global variable bound to the entry, the title, the label
  // text and the button text.
  core::orb_input_window(tcl(), ".", "::orb_test_input", "輸入視窗", "請輸入書名", "送出");
  const std::string dialog = child_of_class(".", "Toplevel");
  ASSERT_FALSE(dialog.empty());
  ASSERT_TRUE(wait_shown(dialog));
  // The window manager's first size may come before the asked one.
  EXPECT_TRUE(pump_until([&] {
    return tcl().call({"winfo", "width", dialog}).to_int() == 400 &&
           tcl().call({"winfo", "height", dialog}).to_int() == 200;
  })) << "the dialog never took 400x200";
  EXPECT_EQ(tcl().call({"wm", "title", dialog}).str(), "輸入視窗");
  EXPECT_EQ(tcl().call({"wm", "resizable", dialog}).str(), "0 0");
  // Checked again after the wait, so a size that changed after reaching 400x200 still fails.
  EXPECT_EQ(tcl().call({"winfo", "width", dialog}).to_int(), 400);
  EXPECT_EQ(tcl().call({"winfo", "height", dialog}).to_int(), 200);
  EXPECT_EQ(tcl().call({"grab", "current"}).str(), dialog);

  const std::string label = child_of_class(dialog, "Label");
  EXPECT_EQ(tcl().call({label, "cget", "-text"}).str(), "請輸入書名");
  EXPECT_EQ(tcl().call({label, "cget", "-font"}).str(), "{Arabic Transparent} 15 bold");
  EXPECT_EQ(grid_option(label, "-row"), "0");
  EXPECT_EQ(grid_option(label, "-column"), "0");
  EXPECT_EQ(grid_option(label, "-pady"), "40");

  const std::string entry = child_of_class(dialog, "Entry");
  EXPECT_EQ(tcl().call({entry, "cget", "-width"}).str(), "50");
  EXPECT_EQ(tcl().call({entry, "cget", "-textvariable"}).str(), "::orb_test_input");
  EXPECT_EQ(grid_option(entry, "-row"), "1");
  EXPECT_EQ(grid_option(entry, "-padx"), "20");
  EXPECT_EQ(grid_option(entry, "-ipady"), "3");

  const std::string button = child_of_class(dialog, "Button");
  EXPECT_EQ(tcl().call({button, "cget", "-text"}).str(), "送出");
  EXPECT_EQ(tcl().call({button, "cget", "-width"}).str(), "10");
  EXPECT_EQ(tcl().call({button, "cget", "-height"}).str(), "1");
  EXPECT_EQ(grid_option(button, "-row"), "2");
  EXPECT_EQ(grid_option(button, "-padx"), "20");
  EXPECT_EQ(grid_option(button, "-pady"), "15");
  EXPECT_EQ(grid_option(button, "-ipady"), "3");
}

TEST_F(OrbInputWindow, WhatWasTypedStaysAfterTheButtonClosesIt) {
  // The global variable is reset because the text is inserted at position 0; an old value left
  // there would end up after the typed text.
  tcl().call({"set", "::orb_test_input", ""});
  core::orb_input_window(tcl(), ".", "::orb_test_input", "t", "i", "s");
  const std::string dialog = child_of_class(".", "Toplevel");
  const std::string text = "書 [exit] {x} $y";
  tcl().call({child_of_class(dialog, "Entry"), "insert", 0, text});
  tcl().call({child_of_class(dialog, "Button"), "invoke"});
  // Runs the events queued by the button, so the dialog's destruction and the release of the grab
  // have taken effect before the checks.
  run_ready_events();
  EXPECT_FALSE(tcl().widget_exists(dialog));
  // The entry is bound to the variable through -textvariable, so the typed text, Tcl special
  // characters and all, stays there after the dialog is gone.
  EXPECT_EQ(tcl().call({"set", "::orb_test_input"}).str(), text);
  EXPECT_EQ(tcl().call({"grab", "current"}).str(), "");
}

}  // namespace
}  // namespace tv::test
