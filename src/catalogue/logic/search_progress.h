#pragma once
// What the folder search's worker shares with the GUI thread and the console while it
// walks: the stop event the close button sets, the newest visited path for the
// progress label, and the console lines it writes in large pieces.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace tv::catalogue {

// Starts clear and is only ever set.
class EndEvent {
 public:
  void set();
  bool is_set() const { return set_.load(std::memory_order_acquire); }
  // Sleeps until the event is set or the time has passed; tells whether it is set.
  bool wait_for(std::chrono::milliseconds timeout) const;

 private:
  std::atomic<bool> set_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
};

// The newest text offered by one thread, for another that reads it when it can. The
// walk offers every path it visits; the label shows only what the reader takes, so
// a walk of a million files costs the GUI thread a few dozen updates a second.
class LatestText {
 public:
  // Keeps `text` as the newest. True when no read is pending: the caller must then
  // wake the reader (once), which reads until take() gives no value.
  bool offer(std::string_view text);
  // The newest text not taken yet. No value when nothing came since the last take;
  // that also ends the pending read, so the next offer wakes the reader again.
  std::optional<std::string> take();

 private:
  std::mutex mutex_;
  std::string latest_;
  bool fresh_ = false;
  bool read_pending_ = false;
};

// Console lines gathered and written in pieces of about `capacity` bytes, or after
// `interval` at the latest, so that one line per visited file costs no write per
// line. Lines reach the stream whole and in order.
class ConsoleLines {
 public:
  explicit ConsoleLines(std::ostream& out, std::size_t capacity = 64 * 1024,
                        std::chrono::milliseconds interval = std::chrono::milliseconds(100));
  ~ConsoleLines() { flush(); }
  ConsoleLines(const ConsoleLines&) = delete;
  ConsoleLines& operator=(const ConsoleLines&) = delete;

  void line(std::string_view text);
  void flush();

 private:
  std::ostream& out_;
  std::size_t capacity_;
  std::chrono::milliseconds interval_;
  std::chrono::steady_clock::time_point last_write_;
  std::string pending_;
};

}  // namespace tv::catalogue
