/*
 * Holds the three things the search worker shares while it walks. EndEvent is a one-way stop flag
 * that sleepers can wait on. LatestText keeps only the newest text and wakes its reader once per
 * burst of offers. ConsoleLines gathers lines and writes them out in large pieces.
 */
#include "catalogue/logic/search_progress.h"

#include "base/diagnostics.h"
#include "base/utf8.h"

namespace tv::catalogue {

void EndEvent::set() {
  {
    // The flag is stored under the mutex so that a waiter which has just found it clear and is
    // about to sleep cannot miss the notify that follows.
    std::lock_guard lock(mutex_);
    set_.store(true, std::memory_order_release);
  }
  changed_.notify_all();
}

bool EndEvent::wait_for(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [this] { return is_set(); });
}

bool LatestText::offer(std::string_view text) {
  std::lock_guard lock(mutex_);
  latest_.assign(text);
  fresh_ = true;
  // A reader is already due, and it will take this text as the newest, so the caller must not wake
  // it a second time.
  if (read_pending_) return false;
  read_pending_ = true;
  return true;
}

std::optional<std::string> LatestText::take() {
  std::lock_guard lock(mutex_);
  if (!fresh_) {
    // The reader has drained everything, so the next offer returns true and wakes it again.
    read_pending_ = false;
    return std::nullopt;
  }
  fresh_ = false;
  return latest_;
}

ConsoleLines::ConsoleLines(std::ostream& out, std::size_t capacity,
                           std::chrono::milliseconds interval)
    : out_(out),
      capacity_(capacity),
      interval_(interval),
      last_write_(std::chrono::steady_clock::now()) {
  pending_.reserve(capacity_ + 4096);
}

void ConsoleLines::line(std::string_view text) {
  // The console is UTF-8; a file name from the disk may hold any bytes.
  if (utf8::find_fault(text))
    pending_ += utf8::displayable(text);
  else
    pending_.append(text);
  pending_ += '\n';
  // The time is only checked when a line arrives, so after the last line of a quiet stretch, text
  // waits for the next line or for flush().
  if (pending_.size() >= capacity_ || std::chrono::steady_clock::now() - last_write_ >= interval_)
    flush();
}

void ConsoleLines::flush() {
  if (!pending_.empty()) {
    diag::lines(out_, pending_);
    pending_.clear();
  }
  out_.flush();
  // The clock restarts even when nothing was pending.
  last_write_ = std::chrono::steady_clock::now();
}

}  // namespace tv::catalogue
