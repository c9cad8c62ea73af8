/*
 * Implements the event pumping and window queries that GUI tests wait on, all through the one
 * interpreter that interp() gives. Every wait goes through pump_until, which runs ready events one
 * at a time without blocking and naps two milliseconds when none is ready, until its condition
 * holds or the deadline passes. BoxAnswerer rides on a Tcl timer that re-arms itself after each
 * tick: one tick records a newly mapped message box, and a later tick presses its button, so a box
 * is pressed only if it stays up across two ticks.
 */
#include "support/tk_harness.h"

#include <tcl.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "tk/background_error.h"
#include "tk/gui_thread.h"

namespace tv::test {

bool pump_until(const std::function<bool()>& done, int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    // When no event was ready, the short sleep keeps the loop from spinning at full speed while it
    // waits for timers or outside events.
    if (!interp().do_one_event(false)) Tcl_Sleep(2);
  }
  return true;
}

void run_ready_events() {
  // Bounded, so a timer that keeps re-arming itself at once cannot hold the test here.
  for (int i = 0; i < 10000 && interp().do_one_event(false); ++i) {
  }
}

bool run_until_idle(int timeout_ms) {
  // Ends at the first non-blocking pass that finds nothing to run; a timer that keeps re-arming
  // itself keeps it going until the timeout, and then it gives false.
  return pump_until([] { return !interp().do_one_event(false); }, timeout_ms);
}

bool pump_past_timers(int ms, int timeout_ms) {
  bool fired = false;
  Tcl_TimerToken marker = Tcl_CreateTimerHandler(
      ms, [](ClientData flag) { *static_cast<bool*>(flag) = true; }, &fired);
  // The marker fires at `ms`, after the timers due earlier; the extra `timeout_ms` is room for a
  // slow machine. On failure the marker is deleted, so it cannot write to `fired` once this frame
  // is gone.
  if (!pump_until([&] { return fired; }, ms + timeout_ms)) {
    Tcl_DeleteTimerHandler(marker);
    return false;
  }
  // Runs what the fired timers queued to happen at once.
  run_ready_events();
  return true;
}

bool run_posted_closures(int timeout_ms) {
  // Shared, so a marker that runs after a failed wait writes to no dead frame.
  auto ran = std::make_shared<std::atomic<bool>>(false);
  // When post gives false, no marker is queued, so there is nothing to wait for.
  if (!tk::post([ran] { *ran = true; })) return false;
  return pump_until([&] { return ran->load(); }, timeout_ms);
}

bool wait_shown(const std::string& path, int timeout_ms) {
  return pump_until(
      [&] {
        return interp().widget_exists(path) &&
               interp().call({"winfo", "viewable", path}).to_bool() &&
               interp().call({"winfo", "width", path}).to_int() > 1 &&
               interp().call({"winfo", "height", path}).to_int() > 1;
      },
      timeout_ms);
}

bool stays_false(const std::function<bool()>& happened, int ms) {
  // pump_until timing out means `happened` was false at every check for the whole `ms`.
  return !pump_until(happened, ms);
}

std::vector<std::string> window_tree(const std::string& root) {
  std::vector<std::string> out{root};
  for (const auto& child : interp().call({"winfo", "children", root}).elements()) {
    auto sub = window_tree(child.str());
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

Stacking stacking_of(const std::string& path) {
  Stacking s;
  s.transient_for = interp().call({"wm", "transient", path}).str();
  for (const auto& top : interp().call({"wm", "stackorder", "."}).elements())
    s.stack_order.push_back(top.str());
  return s;
}

bool stands_above(const std::vector<std::string>& stack, const std::string& upper,
                  const std::string& lower) {
  const auto up = std::find(stack.begin(), stack.end(), upper);
  const auto low = std::find(stack.begin(), stack.end(), lower);
  // Positions are compared: with stack {".", ".dlg"}, upper ".dlg" at 1 and lower "." at 0 gives
  // true.
  return up != stack.end() && low != stack.end() && up > low;
}

std::string mapped_window_named(const std::string& name) {
  for (const auto& path : window_tree()) {
    // A suffix match: ".x.__tk__messagebox" ends with "__tk__messagebox". The first mapped match
    // in depth-first order wins.
    if (path.size() >= name.size() &&
        path.compare(path.size() - name.size(), name.size(), name) == 0 &&
        interp().call({"winfo", "ismapped", path}).to_bool())
      return path;
  }
  return "";
}

void destroy_all_windows() {
  for (const auto& child : interp().call({"winfo", "children", "."}).elements())
    interp().call({"destroy", child});
  // Lets the events and idle callbacks that the destruction queued run before the next test
  // starts.
  run_ready_events();
}

BackgroundErrors::BackgroundErrors() { tk::set_background_error_stream(&stream_); }

BackgroundErrors::~BackgroundErrors() { tk::set_background_error_stream(nullptr); }

BoxAnswerer::BoxAnswerer(std::deque<std::string> answers, int delay_ms)
    : answers_(std::move(answers)), delay_ms_(delay_ms) {
  // `this` goes to Tcl; the deleted copy also rules out an implicit move, so the pointer stays
  // valid until the destructor cancels the timer.
  timer_ = Tcl_CreateTimerHandler(delay_ms_, &BoxAnswerer::tick, this);
}

BoxAnswerer::~BoxAnswerer() {
  if (timer_) Tcl_DeleteTimerHandler(static_cast<Tcl_TimerToken>(timer_));
}

std::vector<std::string> BoxAnswerer::messages() const {
  std::vector<std::string> out;
  for (const auto& b : seen_)
    out.push_back(b.message);
  return out;
}

void BoxAnswerer::tick(void* self) {
  auto* answerer = static_cast<BoxAnswerer*>(self);
  // Cleared while check runs, because the fired timer's token is no longer valid; the new timer's
  // token replaces it afterwards.
  answerer->timer_ = nullptr;
  answerer->check();
  answerer->timer_ = Tcl_CreateTimerHandler(answerer->delay_ms_, &BoxAnswerer::tick, self);
}

void BoxAnswerer::check() {
  const std::string box = mapped_window_named("__tk__messagebox");
  // With no box mapped, any recorded box is forgotten, so a box that closed by itself is never
  // pressed later.
  if (box.empty()) {
    recorded_window_.clear();
    return;
  }
  // The X window id tells boxes apart, since a new box at the same path gets a new window.
  const std::string window = interp().call({"winfo", "id", box}).str();
  SeenBox seen;
  static_cast<Stacking&>(seen) = stacking_of(box);
  seen.path = box;
  seen.title = interp().call({"wm", "title", box}).str();
  seen.message = interp().call({box + ".msg", "cget", "-text"}).str();
  try {
    // A box without an image leaves `icon` empty when cget fails.
    seen.icon = interp().call({box + ".bitmap", "cget", "-image"}).str();
  } catch (const tk::TclError&) {
  }
  // Recorded at the first look, so a box that closes by itself before the next one
  // (a slow machine's tick may come late) is still told of; pressed only at the next
  // look, so the box has reached its wait.
  if (window != recorded_window_) {
    seen_.push_back(seen);
    recorded_window_ = window;
    recorded_at_ = std::chrono::steady_clock::now();
    return;
  }
  // Returning keeps the box recorded, so the next tick asks `ready_` again; after ten seconds the
  // failure is added and the box is pressed anyway.
  if (ready_ && !ready_(seen)) {
    if (std::chrono::steady_clock::now() - recorded_at_ < std::chrono::seconds(10)) return;
    ADD_FAILURE() << "gave up waiting at the box " << seen.message;
  }
  // Cleared before the press, so a box still up at the next look is recorded again as a new box.
  recorded_window_.clear();
  std::string answer;
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  } else {
    // "ok" where the box has an ok button, otherwise "yes".
    answer = interp().widget_exists(box + ".ok") ? "ok" : "yes";
  }
  // back() is this box: it was pushed at the first look, and its window has matched since then.
  seen_.back().pressed = answer;
  interp().call({box + "." + answer, "invoke"});
}

}  // namespace tv::test
