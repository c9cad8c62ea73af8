/*
 * Keeps the loop handshake shared by the tray icons. loop_ and stop_requested_ change only under
 * the mutex, so stop() from any thread and run() on the tray thread agree on whether the loop
 * runs. busy_, stopping_ and told_ are touched only on the tray thread, without the lock.
 */
#include "platform/tray_loop_state.h"

#include <exception>

#include "base/diagnostics.h"

namespace tv::platform {

// tell_loop runs with the lock held, so it must not call back into a member that takes this lock,
// as std::mutex is not recursive.
void TrayLoopState::request_stop(const std::function<void()>& tell_loop) {
  std::lock_guard lock(mutex_);
  if (loop_ == Loop::ended) return;
  if (loop_ == Loop::not_started) {
    stop_requested_ = true;
    return;
  }
  tell_loop();
}

bool TrayLoopState::begin_loop() {
  std::lock_guard lock(mutex_);
  if (loop_ != Loop::not_started) return false;
  // A stop that came first is used up here: the state goes straight to ended, so later run() and
  // stop() calls do nothing.
  if (stop_requested_) {
    loop_ = Loop::ended;
    return false;
  }
  loop_ = Loop::running;
  return true;
}

void TrayLoopState::loop_ended() {
  std::lock_guard lock(mutex_);
  loop_ = Loop::ended;
}

void TrayLoopState::choose(TrayIcon& icon, const std::vector<TrayMenuItem>& menu, std::size_t index,
                           const std::function<void()>& before,
                           const std::function<void()>& after) {
  if (deaf() || index >= menu.size()) return;
  const TrayMenuItem& item = menu[index];
  busy_ = true;
  try {
    if (before) before();
  } catch (const std::exception& e) {
    diag::error(e.what());
  }
  try {
    if (item.on_choose) item.on_choose(icon, item);
  } catch (const std::exception& e) {
    diag::error(e.what());
  } catch (...) {
    diag::error("unknown error in a tray menu item");
  }
  try {
    if (after) after();
  } catch (const std::exception& e) {
    diag::error(e.what());
  }
  busy_ = false;
}

void TrayLoopState::set_shown(bool shown) {
  const Told now = shown ? Told::shown : Told::hidden;
  // Repeated reports are dropped: shown, then shown again, reaches on_shown_changed once.
  if (told_ == now) return;
  told_ = now;
  if (!on_shown_changed_) return;
  try {
    on_shown_changed_(shown);
  } catch (const std::exception& e) {
    diag::error(e.what());
  }
}

}  // namespace tv::platform
