#pragma once
// Closures for the event loop of one thread, posted from any thread: for a thread with
// an interpreter of its own beside the GUI thread's (the tray icon's), which the
// GUI thread's queue (tk/gui_thread.h) does not serve. The loop that runs them is
// the thread's own, Interp::do_one_event or main_loop of an interpreter made there.
#include <tcl.h>

#include <functional>

namespace tv::tk {

class ThreadEvents {
 public:
  // For the loop of the calling thread.
  ThreadEvents();
  // On that thread: the closures not yet run are dropped.
  ~ThreadEvents();
  ThreadEvents(const ThreadEvents&) = delete;
  ThreadEvents& operator=(const ThreadEvents&) = delete;

  bool on_own_thread() const;
  // Queues `fn` for that thread's loop and wakes the loop. From any thread, while this
  // object lives; `fn` must not throw.
  void post(std::function<void()> fn);
  // On that thread: drops the closures not yet run.
  void drop_pending();

 private:
  Tcl_ThreadId thread_;
};

}  // namespace tv::tk
