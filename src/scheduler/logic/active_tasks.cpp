/*
 * A mutex-guarded set of weekly task keys in their firing minute, plus a day-long log of firings
 * that spots a local minute repeated after the clock falls back; each method holds the one mutex.
 */
#include "scheduler/logic/active_tasks.h"

#include <algorithm>

namespace tv::scheduler {
namespace {

long long utc_minute_of(const TaskKey& key) {
  return utc_minute(key.year, key.month, key.day, key.hour, key.minute, key.utc_offset_minutes);
}

// Longer than any shift of a clock that falls back.
constexpr long long kFallBackMemoryMinutes = 24 * 60;

}  // namespace

bool ActiveTasks::contains(const TaskKey& key) const {
  std::lock_guard lock(mutex_);
  return keys_.count(key) != 0;
}

bool ActiveTasks::fired_before_fall_back(const TaskKey& key) const {
  std::lock_guard lock(mutex_);
  return std::any_of(fired_.begin(), fired_.end(), [&](const TaskKey& fired) {
    return same_local_minute_other_offset(fired, key);
  });
}

void ActiveTasks::add(const TaskKey& key) {
  std::lock_guard lock(mutex_);
  keys_.insert(key);
  // Firings more than a day of UTC minutes before this one are dropped: a key at UTC minute 100000
  // keeps those from 98560 on.
  const long long oldest_kept = utc_minute_of(key) - kFallBackMemoryMinutes;
  std::erase_if(fired_, [&](const TaskKey& fired) { return utc_minute_of(fired) < oldest_kept; });
  fired_.push_back(key);
}

void ActiveTasks::remove(const TaskKey& key) {
  std::lock_guard lock(mutex_);
  keys_.erase(key);
}

bool ActiveTasks::empty() const {
  std::lock_guard lock(mutex_);
  return keys_.empty();
}

}  // namespace tv::scheduler
