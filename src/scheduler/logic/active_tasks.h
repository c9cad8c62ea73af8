#pragma once
// The weekly tasks fired in their current minute. Shared between one scheduler run
// and the release timers it started, which may outlive the run.
#include <mutex>
#include <set>

#include "scheduler/logic/due_test.h"

namespace tv::schedule {

class ActiveTasks {
 public:
  bool contains(const TaskKey& key) const;
  void add(const TaskKey& key);
  // Does nothing when the key is absent.
  void remove(const TaskKey& key);
  bool empty() const;

 private:
  mutable std::mutex mutex_;
  std::set<TaskKey> keys_;
};

}  // namespace tv::schedule
