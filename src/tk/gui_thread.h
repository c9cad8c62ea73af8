#pragma once
// Hands work from background threads to the GUI thread, which alone may call Tcl.
// Closures run in the order they were posted, from the event loop. After shutdown a
// post does nothing: a closure racing the interpreter's end once crashed the process.
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace tv::tk {

class Interp;

// Records the calling thread as the GUI thread and opens the queue.
void open_gui_thread_queue();
// Closes the queue; closures not yet run are dropped (their waiters are woken with an
// error). Safe to call more than once.
void close_gui_thread_queue();

bool on_gui_thread();

// Queues `fn` for the GUI thread. False when the queue is closed (nothing is queued).
bool post(std::function<void()> fn);
// Like post, but the closure does nothing when the widget at `path` is gone by the
// time it would run.
bool post_for_widget(Interp& interp, const std::string& path, std::function<void()> fn);

// The GUI thread has stopped taking work.
class GuiThreadClosed : public std::runtime_error {
 public:
  GuiThreadClosed() : std::runtime_error("the GUI thread no longer takes work") {}
};

// Runs `fn` on the GUI thread and waits for its result (or its exception). On the GUI
// thread itself it runs at once, since waiting there would wait for ever.
template <class F>
auto post_and_wait(F fn) -> std::invoke_result_t<F> {
  using R = std::invoke_result_t<F>;
  if (on_gui_thread()) return fn();
  auto promise = std::make_shared<std::promise<R>>();
  std::future<R> result = promise->get_future();
  const bool queued = post([promise, fn = std::move(fn)]() mutable {
    try {
      if constexpr (std::is_void_v<R>) {
        fn();
        promise->set_value();
      } else {
        promise->set_value(fn());
      }
    } catch (...) {
      promise->set_exception(std::current_exception());
    }
  });
  if (!queued) throw GuiThreadClosed();
  try {
    return result.get();
  } catch (const std::future_error&) {
    throw GuiThreadClosed();  // dropped at shutdown before it ran
  }
}

}  // namespace tv::tk
