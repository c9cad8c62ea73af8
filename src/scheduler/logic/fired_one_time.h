#pragma once
// The one-time lines that have fired in this process. Each run of the scheduler reads
// the lines afresh, so a restart inside a line's minute would open its book again;
// this record outlives the runs and lets each line and minute fire once.
#include <mutex>
#include <set>
#include <string>

#include "scheduler/logic/schedule_line.h"

namespace tv::scheduler {

// One one-time line: its book, its minute, and how many identical lines stand before
// it in the schedule list, so two identical lines still open the book twice.
struct OneTimeKey {
  std::string book_name;
  LocalDateTime datetime;
  int occurrence = 0;
};

class FiredOneTimeTasks {
 public:
  // Records the line as fired; false when it had fired already.
  bool claim(const OneTimeKey& key);

 private:
  struct Order {
    bool operator()(const OneTimeKey& a, const OneTimeKey& b) const;
  };
  std::mutex mutex_;
  std::set<OneTimeKey, Order> fired_;
};

}  // namespace tv::scheduler
