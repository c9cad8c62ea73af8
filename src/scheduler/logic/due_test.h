#pragma once
// When a task is due. Pure functions of a task and one clock reading, so the whole
// pass of the scheduler compares every task with the same reading.
#include <compare>
#include <string>

#include "scheduler/logic/local_time.h"
#include "scheduler/logic/schedule_line.h"

namespace tv::schedule {

// Identifies a weekly task fired in one minute: a second line with the same book and
// time gives the same key, so identical lines open the book once.
struct TaskKey {
  std::string book_name;
  TaskType type = TaskType::weekly;
  int year = 0;
  int iso_weekday = 0;
  int hour = 0;
  int minute = 0;

  friend auto operator<=>(const TaskKey&, const TaskKey&) = default;
};

TaskKey task_key(const AutoOpenTask& task, const LocalTime& now);

// A weekly task's weekday, hour and minute equal the reading's, whatever the second.
// The scheduler also requires that its key has not fired yet.
bool weekly_time_matches(const AutoOpenTask& task, const LocalTime& now);

// A one-time task is due only in second 0 of its minute, so one reading fires it.
bool one_time_due(const AutoOpenTask& task, const LocalTime& now);

}  // namespace tv::schedule
