#pragma once
// The weekly tasks fired in their current minute. Shared between one scheduler run
// and the release timers it started, which may outlive the run.
#include <mutex>
#include <set>
#include <vector>

#include "scheduler/logic/due_test.h"

namespace tv::scheduler {

class ActiveTasks {
 public:
  bool contains(const TaskKey& key) const;
  // Whether the key's local minute fired earlier under another UTC offset, that is
  // before the clock fell back over it. The release timer has let that key go by
  // then, so the firings of the last day are kept for this test.
  bool fired_before_fall_back(const TaskKey& key) const;
  void add(const TaskKey& key);
  // Does nothing when the key is absent.
  void remove(const TaskKey& key);
  bool empty() const;

 private:
  mutable std::mutex mutex_;
  std::set<TaskKey> keys_;
  std::vector<TaskKey> fired_;  // the firings of the last day, oldest first
};

}  // namespace tv::scheduler
