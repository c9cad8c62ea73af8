#pragma once
// When a task is due. Pure functions of a task and one clock reading, so the whole
// pass of the scheduler compares every task with the same reading.
#include <chrono>
#include <compare>
#include <string>

#include "scheduler/logic/local_time.h"
#include "scheduler/logic/schedule_line.h"

namespace tv::scheduler {

// Identifies a weekly task fired in one minute: a second line with the same book and
// time gives the same key, so identical lines open the book once. The date and the
// UTC offset make it name one real minute, so the hour that repeats when the clock
// falls back is told apart from the first pass through it.
struct TaskKey {
  std::string book_name;
  TaskType type = TaskType::weekly;
  int year = 0;
  int month = 0;
  int day = 0;
  int iso_weekday = 0;
  int hour = 0;
  int minute = 0;
  int utc_offset_minutes = 0;

  friend auto operator<=>(const TaskKey&, const TaskKey&) = default;
};

TaskKey task_key(const AutoOpenTask& task, const LocalTime& now);

// The same local date, hour and minute under another UTC offset: the second pass
// through an hour that the clock fell back over.
bool same_local_minute_other_offset(const TaskKey& fired, const TaskKey& now);

// A weekly task's weekday, hour and minute equal the reading's, whatever the second.
// The scheduler also requires that its key has not fired yet.
bool weekly_time_matches(const AutoOpenTask& task, const LocalTime& now);

// A one-time task is due in its minute, whatever the second: a pass can read any
// second of it, depending on how long the passes before it took. The scheduler fires
// it once, in the first such pass.
bool one_time_due(const AutoOpenTask& task, const LocalTime& now);

// The pause after a pass that ends `past_whole_second` after a whole second of the
// clock: up to the next whole second, so passes do not drift over the seconds and
// none is skipped.
std::chrono::milliseconds pause_to_next_second(std::chrono::milliseconds past_whole_second);

}  // namespace tv::scheduler
