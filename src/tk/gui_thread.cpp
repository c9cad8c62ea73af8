/*
 * Lets any thread hand closures to the thread that opened the queue: post wraps each closure in a
 * Tcl event at the tail of that thread's queue and wakes it, and its event loop runs the closure
 * through run_posted. open_gui_thread_queue must run on the GUI thread before any post; after
 * close_gui_thread_queue, post returns false.
 */
#include "tk/gui_thread.h"

#include <tcl.h>

#include <mutex>

#include "base/diagnostics.h"
#include "tk/interp.h"

namespace tv::tk {
namespace {

struct PostedEvent {
  Tcl_Event header;  // must come first: Tcl frees the event through this pointer
  std::function<void()>* fn;
};

std::mutex queue_mutex;
bool queue_open = false;
Tcl_ThreadId gui_thread_id{};

int run_posted(Tcl_Event* event, int flags) {
  auto* posted = reinterpret_cast<PostedEvent*>(event);
  std::function<void()>* fn = posted->fn;
  // The pointer is cleared before the call, so is_posted, meeting this event while the closure
  // runs, frees nothing twice.
  posted->fn = nullptr;
  if (fn) {
    try {
      (*fn)();
    } catch (const std::exception& e) {
      diag::error(e.what());
    } catch (...) {
      diag::error("unknown error in a posted closure");
    }
    delete fn;
  }
  return 1;  // handled: Tcl frees the event
}

int is_posted(Tcl_Event* event, ClientData) {
  if (event->proc != run_posted) return 0;
  auto* posted = reinterpret_cast<PostedEvent*>(event);
  delete posted->fn;
  posted->fn = nullptr;
  return 1;
}

}  // namespace

void open_gui_thread_queue() {
  std::lock_guard lock(queue_mutex);
  gui_thread_id = Tcl_GetCurrentThread();
  queue_open = true;
}

void close_gui_thread_queue() {
  {
    std::lock_guard lock(queue_mutex);
    if (!queue_open) return;
    queue_open = false;
  }
  // Tcl_DeleteEvents sees only the calling thread's queue; the pending closures it matches are
  // freed without running.
  if (on_gui_thread()) Tcl_DeleteEvents(is_posted, nullptr);
}

bool on_gui_thread() {
  std::lock_guard lock(queue_mutex);
  return queue_open && Tcl_GetCurrentThread() == gui_thread_id;
}

bool post(std::function<void()> fn) {
  std::lock_guard lock(queue_mutex);
  if (!queue_open) return false;
  auto* event = static_cast<PostedEvent*>(static_cast<void*>(Tcl_Alloc(sizeof(PostedEvent))));
  event->header.proc = run_posted;
  event->header.nextPtr = nullptr;
  event->fn = new std::function<void()>(std::move(fn));
  Tcl_ThreadQueueEvent(gui_thread_id, &event->header, TCL_QUEUE_TAIL);
  Tcl_ThreadAlert(gui_thread_id);
  return true;
}

bool post_for_widget(Interp& interp, const std::string& path, std::function<void()> fn) {
  return post([&interp, path, fn = std::move(fn)] {
    // The widget is checked when the closure runs, not when it is posted: a widget destroyed in
    // between skips fn.
    if (interp.widget_exists(path)) fn();
  });
}

}  // namespace tv::tk
