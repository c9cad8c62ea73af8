#pragma once
// The text of an "AutoOpen>" line of config.ini and the task the scheduler makes of
// it. The editor writes these lines and the scheduler reads them back, so both
// directions live here and stay in step.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tv::scheduler {

// A local date and time to the minute, always a real calendar value.
struct LocalDateTime {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;

  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// No value unless the numbers make a calendar date and time (years 1 to 9999,
// hours 0-23, minutes 0-59, the day within its month, 29 February in leap years).
std::optional<LocalDateTime> make_local_datetime(long long year, long long month, long long day,
                                                 long long hour, long long minute);

// The form letter of the time value: weekly ("A") or once ("B").
enum class TaskType : char { weekly = 'A', one_time = 'B' };

struct AutoOpenTask {
  std::string book_name;
  TaskType type = TaskType::weekly;
  // Weekly only. A key missing from the line reads as 0; a digit run too long for an
  // int has no value, which matches no clock reading, so the task never fires.
  std::optional<int> week = 0;  // 1 = Monday to 7 = Sunday
  std::optional<int> hour = 0;
  std::optional<int> minute = 0;
  // One-time only.
  LocalDateTime datetime;
};

// What one entry of the schedule list reads as.
struct ParsedLine {
  // No value when the entry is no schedule line or its one-time value is unusable.
  std::optional<AutoOpenTask> task;
  // Set when the entry has the schedule form but its one-time value is no real date
  // and time written as "%Y-%m-%d %H:%M" (a hand-edited file).
  bool invalid_one_time_value = false;
};

// Reads one entry of `auto_open_list` (the whole line, directive included).
ParsedLine parse_auto_open_line(std::string_view entry);

// Builds the tasks of a scheduler run from `auto_open_list`, in list order, duplicates
// kept. Entries that are no schedule line are skipped silently; an unusable one-time
// value is skipped with a line on `console`.
std::vector<AutoOpenTask> read_tasks(const std::vector<std::string>& auto_open_list,
                                     std::ostream& console);

// "FORMAT-A=Week:{}Hour:{}Min:{}": the numbers as typed, no range check.
std::string format_weekly_value(long long week, long long hour, long long minute);

// "FORMAT-B=" and the date and time as "%Y-%m-%d %H:%M" (four-digit year).
std::string format_one_time_value(const LocalDateTime& datetime);

// "AutoOpen>[{}]~[{}]" with the book name as the catalogue holds it and a time value
// from one of the two functions above.
std::string format_schedule_line(std::string_view book_name, std::string_view time_value);

// The descriptions the editor's confirmation box shows for the two forms.
std::string describe_weekly(long long week, long long hour, long long minute);
std::string describe_one_time(const LocalDateTime& datetime);

}  // namespace tv::scheduler
