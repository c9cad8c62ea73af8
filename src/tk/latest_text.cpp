#include "tk/latest_text.h"

#include <tcl.h>

#include <mutex>

#include "base/diagnostics.h"
#include "tk/gui_thread.h"

namespace tv::tk {

struct LatestText::State {
  std::function<void(const std::string&)> show;
  std::chrono::milliseconds interval;
  std::mutex mutex;
  std::string latest;
  // A closure or a timer is on its way to show `latest`; offers until then only
  // replace the text.
  bool on_its_way = false;
  std::chrono::steady_clock::time_point last_shown{};
};

namespace {

using State = LatestText::State;

void show_latest(const std::shared_ptr<State>& state);

void on_timer(ClientData data) {
  std::unique_ptr<std::shared_ptr<State>> state(static_cast<std::shared_ptr<State>*>(data));
  show_latest(*state);
}

// GUI thread.
void show_latest(const std::shared_ptr<State>& state) {
  std::string text;
  {
    const std::lock_guard lock(state->mutex);
    const auto now = std::chrono::steady_clock::now();
    const auto due = state->last_shown + state->interval;
    if (now < due) {
      // Too soon after the last one: a timer brings the text then, without a post.
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now);
      Tcl_CreateTimerHandler(static_cast<int>(wait.count()), on_timer,
                             new std::shared_ptr<State>(state));
      return;
    }
    text = state->latest;
    state->on_its_way = false;
    state->last_shown = now;
  }
  try {
    state->show(text);
  } catch (const std::exception& e) {
    diag::error(e.what());
  }
}

}  // namespace

LatestText::LatestText(std::function<void(const std::string&)> show,
                       std::chrono::milliseconds interval)
    : state_(std::make_shared<State>()) {
  state_->show = std::move(show);
  state_->interval = interval;
}

void LatestText::offer(std::string text) {
  {
    const std::lock_guard lock(state_->mutex);
    state_->latest = std::move(text);
    if (state_->on_its_way) return;
    state_->on_its_way = true;
  }
  post([state = state_] { show_latest(state); });
}

}  // namespace tv::tk
