/*
 * Each post queues an event, allocated with Tcl_Alloc, on the owner's thread. The closure sits on
 * the heap behind a pointer. Whichever of run_posted or is_posted_by reaches that pointer first
 * deletes it and sets it to null.
 */
#include "tk/thread_events.h"

namespace tv::tk {
namespace {

struct PostedEvent {
  Tcl_Event header;  // must come first: Tcl frees the event through this pointer
  const ThreadEvents* owner;
  std::function<void()>* fn;
};

int run_posted(Tcl_Event* event, int) {
  auto* posted = reinterpret_cast<PostedEvent*>(event);
  std::function<void()>* fn = posted->fn;
  // Set to null before the call, so a drop_pending inside the closure, which deletes the fn of
  // matching events, cannot free this running one.
  posted->fn = nullptr;
  if (fn) {
    // Because the lambda is noexcept, a throwing closure terminates the process rather than
    // unwinding through Tcl's C code.
    [fn]() noexcept { (*fn)(); }();
    delete fn;
  }
  return 1;  // handled: Tcl frees the event
}

int is_posted_by(Tcl_Event* event, ClientData owner) {
  if (event->proc != run_posted) return 0;
  auto* posted = reinterpret_cast<PostedEvent*>(event);
  if (posted->owner != owner) return 0;
  // On a return of 1, Tcl frees only the event block, so the closure is deleted here.
  delete posted->fn;
  posted->fn = nullptr;
  return 1;
}

}  // namespace

ThreadEvents::ThreadEvents() : thread_(Tcl_GetCurrentThread()) {}

ThreadEvents::~ThreadEvents() { drop_pending(); }

bool ThreadEvents::on_own_thread() const { return Tcl_GetCurrentThread() == thread_; }

void ThreadEvents::post(std::function<void()> fn) {
  auto* event = static_cast<PostedEvent*>(static_cast<void*>(Tcl_Alloc(sizeof(PostedEvent))));
  event->header.proc = run_posted;
  event->header.nextPtr = nullptr;
  event->owner = this;
  event->fn = new std::function<void()>(std::move(fn));
  Tcl_ThreadQueueEvent(thread_, &event->header, TCL_QUEUE_TAIL);
  Tcl_ThreadAlert(thread_);
}

void ThreadEvents::drop_pending() { Tcl_DeleteEvents(is_posted_by, this); }

}  // namespace tv::tk
