// One "AutoOpen>" entry of config.ini, as a hand-edited file may hold it. Whatever
// reads as a task must be one the editor can write back and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "scheduler/logic/schedule_line.h"

namespace {

void check_round_trip(const tv::scheduler::AutoOpenTask& task) {
  using namespace tv::scheduler;
  std::string value;
  if (task.type == TaskType::one_time) {
    const LocalDateTime& at = task.datetime;
    // A one-time task always holds a real calendar date and time.
    if (!make_local_datetime(at.year, at.month, at.day, at.hour, at.minute)) std::abort();
    value = format_one_time_value(at);
  } else {
    if (!task.week || !task.hour || !task.minute) return;  // digit runs past an int
    value = format_weekly_value(*task.week, *task.hour, *task.minute);
  }
  const ParsedLine again = parse_auto_open_line(format_schedule_line(task.book_name, value));
  if (!again.task || again.task->book_name != task.book_name || again.task->type != task.type)
    std::abort();
  if (task.type == TaskType::one_time
          ? !(again.task->datetime == task.datetime)
          : again.task->week != task.week || again.task->hour != task.hour ||
                again.task->minute != task.minute)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string entry(reinterpret_cast<const char*>(data), size);
  const tv::scheduler::ParsedLine parsed = tv::scheduler::parse_auto_open_line(entry);
  if (parsed.task) check_round_trip(*parsed.task);
  if (parsed.task && parsed.invalid_one_time_value) std::abort();
  std::ostringstream console;
  const auto tasks = tv::scheduler::read_tasks({entry}, console);
  if (tasks.size() != (parsed.task ? 1u : 0u)) std::abort();
  return 0;
}
