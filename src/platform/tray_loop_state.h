#pragma once
// What the tray icons of every system share about their loop: run() and stop() from
// any thread (a stop before the run makes the run return at once, a stop after it does
// nothing), the menu callback during which the icon answers no gesture, and the
// reports of the icon's presence in the notification area. Each icon keeps only what
// its system does: how the stop reaches the loop, and how the loop waits.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/tray_icon.h"

namespace tv::platform {

class TrayLoopState {
 public:
  explicit TrayLoopState(std::function<void(bool shown)> on_shown_changed)
      : on_shown_changed_(std::move(on_shown_changed)) {}

  // --- from any thread
  // TrayIcon::stop(): nothing once the loop has ended, remembered for run() before it
  // starts; while it runs, `tell_loop` carries the stop to the tray thread. It is
  // called with the state's lock held, so the loop cannot end meanwhile.
  void request_stop(const std::function<void()>& tell_loop);

  // --- on the tray thread
  // At the start of TrayIcon::run(): whether the loop is to run; false when a stop
  // came first (the loop counts as ended then) or it has run already.
  bool begin_loop();
  // The loop's condition: the stop has arrived (end_loop).
  bool stopping() const { return stopping_; }
  // The stop has reached the tray thread: the loop ends after the event under way.
  void end_loop() { stopping_ = true; }
  // After the loop: stops that come later do nothing.
  void loop_ended();

  // Whether gestures are dropped: a menu callback runs, or the loop is ending.
  bool deaf() const { return busy_ || stopping_; }
  // Runs menu[index]'s callback, unless the icon is deaf or there is no such item.
  // `before` and `after` (each may be empty) run just before and after it, the icon
  // still busy: to take the menu off the screen first, and to read and drop the
  // clicks made meanwhile. An exception of any of the three is written as a diagnostic
  // line and ends that one only.
  void choose(TrayIcon& icon, const std::vector<TrayMenuItem>& menu, std::size_t index,
              const std::function<void()>& before, const std::function<void()>& after);

  // Whether the icon is in a notification area now: told to on_shown_changed the
  // first time and at every change afterwards. Its exception is written as a
  // diagnostic line.
  void set_shown(bool shown);
  bool shown() const { return told_ == Told::shown; }

 private:
  std::function<void(bool shown)> on_shown_changed_;

  std::mutex mutex_;  // guards loop_ and stop_requested_, which request_stop() reads
  enum class Loop { not_started, running, ended } loop_ = Loop::not_started;
  bool stop_requested_ = false;

  // The tray thread's own state.
  bool stopping_ = false;
  bool busy_ = false;  // a menu callback runs: gestures are dropped
  // What on_shown_changed last heard; nothing until it is first told. (An enum rather
  // than an optional<bool>, which GCC's sanitizer builds take for uninitialised.)
  enum class Told { nothing, shown, hidden };
  Told told_ = Told::nothing;
};

}  // namespace tv::platform
