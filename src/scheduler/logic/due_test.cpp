#include "scheduler/logic/due_test.h"

namespace tv::schedule {

TaskKey task_key(const AutoOpenTask& task, const LocalTime& now) {
  return TaskKey{task.book_name, TaskType::weekly, now.year, now.iso_weekday, now.hour, now.minute};
}

bool weekly_time_matches(const AutoOpenTask& task, const LocalTime& now) {
  return task.type == TaskType::weekly && task.week == now.iso_weekday && task.hour == now.hour &&
         task.minute == now.minute;
}

bool one_time_due(const AutoOpenTask& task, const LocalTime& now) {
  const LocalDateTime& at = task.datetime;
  return task.type == TaskType::one_time && now.second == 0 && at.year == now.year &&
         at.month == now.month && at.day == now.day && at.hour == now.hour &&
         at.minute == now.minute;
}

}  // namespace tv::schedule
