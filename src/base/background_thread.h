#pragma once
// A thread that is made first and started later, and that never keeps the process
// alive: the process ends when the event loop ends, and whatever still runs here is
// abandoned with it.
#include <functional>
#include <thread>

namespace tv {

class BackgroundThread {
 public:
  BackgroundThread() = default;
  explicit BackgroundThread(std::function<void()> body) : body_(std::move(body)) {}
  BackgroundThread(BackgroundThread&&) = default;
  BackgroundThread& operator=(BackgroundThread&& other) {
    if (thread_.joinable()) thread_.detach();
    body_ = std::move(other.body_);
    thread_ = std::move(other.thread_);
    return *this;
  }
  ~BackgroundThread() {
    if (thread_.joinable()) thread_.detach();
  }

  void start() { thread_ = std::thread(body_); }
  bool started() const { return thread_.joinable(); }
  void join() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
  }

 private:
  std::function<void()> body_;
  std::thread thread_;
};

}  // namespace tv
