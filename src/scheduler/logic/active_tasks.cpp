#include "scheduler/logic/active_tasks.h"

namespace tv::schedule {

bool ActiveTasks::contains(const TaskKey& key) const {
  std::lock_guard lock(mutex_);
  return keys_.count(key) != 0;
}

void ActiveTasks::add(const TaskKey& key) {
  std::lock_guard lock(mutex_);
  keys_.insert(key);
}

void ActiveTasks::remove(const TaskKey& key) {
  std::lock_guard lock(mutex_);
  keys_.erase(key);
}

bool ActiveTasks::empty() const {
  std::lock_guard lock(mutex_);
  return keys_.empty();
}

}  // namespace tv::schedule
