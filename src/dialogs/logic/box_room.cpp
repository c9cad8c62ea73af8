/*
 * Caps how many burst boxes are open at once: take waits until a place is free or the room closes,
 * give_back and close wake waiters, and most_taken keeps the peak.
 */
#include "dialogs/logic/box_room.h"

#include <algorithm>

namespace tv::dialogs {

// A bound below one would make every take() wait for ever.
BoxRoom::BoxRoom(int bound) : bound_(std::max(bound, 1)) {}

bool BoxRoom::take() {
  std::unique_lock lock(mutex_);
  // Waking on closed_ too lets close() release every waiter; take then returns false without
  // counting.
  freed_.wait(lock, [&] { return closed_ || taken_ < bound_; });
  if (closed_) return false;
  ++taken_;
  most_taken_ = std::max(most_taken_, taken_);
  return true;
}

void BoxRoom::give_back() {
  {
    std::lock_guard lock(mutex_);
    // A give_back without a matching take leaves the count at zero.
    if (taken_ > 0) --taken_;
  }
  freed_.notify_one();
}

void BoxRoom::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  freed_.notify_all();
}

bool BoxRoom::closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

int BoxRoom::taken() const {
  std::lock_guard lock(mutex_);
  return taken_;
}

int BoxRoom::most_taken() const {
  std::lock_guard lock(mutex_);
  return most_taken_;
}

}  // namespace tv::dialogs
