#include "support/tk_harness.h"

#include <tcl.h>

namespace tv::test {

void pump_for(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (!interp().do_one_event(false)) Tcl_Sleep(2);
  }
}

bool pump_until(const std::function<bool()>& done, int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    if (!interp().do_one_event(false)) Tcl_Sleep(2);
  }
  return true;
}

std::vector<std::string> window_tree(const std::string& root) {
  std::vector<std::string> out{root};
  for (const auto& child : interp().call({"winfo", "children", root}).elements()) {
    auto sub = window_tree(child.str());
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

void destroy_all_windows() {
  for (const auto& child : interp().call({"winfo", "children", "."}).elements())
    interp().call({"destroy", child});
  pump_for(5);
}

BoxAnswerer::BoxAnswerer(std::deque<std::string> answers, int delay_ms)
    : answers_(std::move(answers)), delay_ms_(delay_ms) {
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
  answerer->timer_ = nullptr;
  answerer->check();
  answerer->timer_ = Tcl_CreateTimerHandler(answerer->delay_ms_, &BoxAnswerer::tick, self);
}

void BoxAnswerer::check() {
  std::string box;
  for (const auto& path : window_tree()) {
    if (path.size() >= 16 && path.compare(path.size() - 16, 16, "__tk__messagebox") == 0 &&
        interp().call({"winfo", "ismapped", path}).to_bool()) {
      box = path;
      break;
    }
  }
  if (box.empty()) {
    pending_.clear();
    return;
  }
  // Pressed only when seen on two ticks, so the box has reached its wait.
  if (pending_ != box) {
    pending_ = box;
    return;
  }
  pending_.clear();
  SeenBox seen;
  seen.path = box;
  seen.title = interp().call({"wm", "title", box}).str();
  seen.message = interp().call({box + ".msg", "cget", "-text"}).str();
  try {
    seen.icon = interp().call({box + ".bitmap", "cget", "-image"}).str();
  } catch (const tk::TclError&) {
  }
  seen.transient_for = interp().call({"wm", "transient", box}).str();
  for (const auto& top : interp().call({"wm", "stackorder", "."}).elements())
    seen.stack_order.push_back(top.str());
  std::string answer;
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  } else {
    answer = interp().widget_exists(box + ".ok") ? "ok" : "yes";
  }
  seen.pressed = answer;
  seen_.push_back(seen);
  interp().call({box + "." + answer, "invoke"});
}

}  // namespace tv::test
