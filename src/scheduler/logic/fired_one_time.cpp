/*
 * Keeps the set of one-time lines already fired, guarded by a mutex, so runs on different threads
 * claim each line once.
 */
#include "scheduler/logic/fired_one_time.h"

#include <tuple>

namespace tv::scheduler {

bool FiredOneTimeTasks::Order::operator()(const OneTimeKey& a, const OneTimeKey& b) const {
  const LocalDateTime& x = a.datetime;
  const LocalDateTime& y = b.datetime;
  // Orders by name, then the date fields, then occurrence, so two keys are equivalent only when
  // all of these match.
  return std::tie(a.book_name, x.year, x.month, x.day, x.hour, x.minute, a.occurrence) <
         std::tie(b.book_name, y.year, y.month, y.day, y.hour, y.minute, b.occurrence);
}

bool FiredOneTimeTasks::claim(const OneTimeKey& key) {
  std::lock_guard lock(mutex_);
  return fired_.insert(key).second;
}

}  // namespace tv::scheduler
