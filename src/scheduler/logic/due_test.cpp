/*
 * Decides from one clock reading whether a task fires: weekly tasks by weekday, hour and minute,
 * and one-time tasks by their full date and minute. It also builds the key that stops a weekly
 * line firing twice in a minute, and the pause that lines passes up with whole seconds.
 */
#include "scheduler/logic/due_test.h"

#include <algorithm>

namespace tv::scheduler {

TaskKey task_key(const AutoOpenTask& task, const LocalTime& now) {
  // The date and the offset come from the reading, not from the task, so the key names the real
  // minute the task fired in.
  return TaskKey{task.book_name, TaskType::weekly, now.year,
                 now.month,      now.day,          now.iso_weekday,
                 now.hour,       now.minute,       now.utc_offset_minutes};
}

bool same_local_minute_other_offset(const TaskKey& fired, const TaskKey& now) {
  return fired.book_name == now.book_name && fired.type == now.type && fired.year == now.year &&
         fired.month == now.month && fired.day == now.day && fired.hour == now.hour &&
         fired.minute == now.minute && fired.utc_offset_minutes != now.utc_offset_minutes;
}

bool weekly_time_matches(const AutoOpenTask& task, const LocalTime& now) {
  return task.type == TaskType::weekly && task.week == now.iso_weekday && task.hour == now.hour &&
         task.minute == now.minute;
}

bool one_time_due(const AutoOpenTask& task, const LocalTime& now) {
  const LocalDateTime& at = task.datetime;
  return task.type == TaskType::one_time && at.year == now.year && at.month == now.month &&
         at.day == now.day && at.hour == now.hour && at.minute == now.minute;
}

std::chrono::milliseconds pause_to_next_second(std::chrono::milliseconds past_whole_second) {
  using namespace std::chrono_literals;
  // Clamping keeps the pause between 1 ms and 1000 ms: 250 ms past gives 750 ms, a negative value
  // gives 1000 ms, and 1200 ms gives 1 ms.
  return 1000ms - std::clamp(past_whole_second, 0ms, 999ms);
}

}  // namespace tv::scheduler
