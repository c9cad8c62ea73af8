#include "scheduler/logic/auto_book_runner.h"

#include <exception>
#include <utility>

#include "base/diagnostics.h"
#include "base/errors.h"
#include "scheduler/logic/due_test.h"

namespace tv::scheduler {

std::optional<std::string> find_book_path(const CatalogueSnapshot& catalogue,
                                          const std::string& book_name) {
  const auto& names = catalogue.book_name_list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] != book_name) continue;
    if (i >= catalogue.book_executable_list.size()) return std::nullopt;
    return catalogue.book_executable_list[i];
  }
  return std::nullopt;
}

AutoBookRunner::AutoBookRunner(AutoBookHooks hooks, Clock& clock, Timers& timers,
                               FiredOneTimeTasks& fired_once, std::ostream& console)
    : hooks_(std::move(hooks)),
      clock_(clock),
      timers_(timers),
      fired_once_(fired_once),
      console_(console) {}

std::vector<AutoBookRunner::ScheduledTask> AutoBookRunner::with_occurrences(
    std::vector<AutoOpenTask> tasks) {
  std::vector<ScheduledTask> scheduled;
  scheduled.reserve(tasks.size());
  for (AutoOpenTask& task : tasks) {
    int occurrence = 0;
    if (task.type == TaskType::one_time) {
      for (const ScheduledTask& earlier : scheduled) {
        if (earlier.task.type == TaskType::one_time && earlier.task.book_name == task.book_name &&
            earlier.task.datetime == task.datetime)
          ++occurrence;
      }
    }
    scheduled.push_back({std::move(task), occurrence});
  }
  return scheduled;
}

void AutoBookRunner::run(const StopEvent& stop) {
  std::vector<ScheduledTask> tasks =
      with_occurrences(read_tasks(hooks_.read_auto_open_list(), console_));
  // Shared with the release timers, which may still be pending when the run ends.
  const auto active_tasks = std::make_shared<ActiveTasks>();
  print_line("[排程] 參數解析完畢。 開始監控排程...");
  while (!stop.is_set()) {
    const LocalTime now = clock_.now();
    try {
      compare_tasks(tasks, active_tasks, now);
    } catch (const std::exception& error) {
      print_line(std::string("警告: 排程未知原因重置") + error.what());
    } catch (...) {
      print_line("警告: 排程未知原因重置unknown error");
    }
    // Measured from the clock, not from the end of the pass: a pause of one second
    // after each pass would drift and, now and then, skip a second.
    clock_.sleep_until_or_stopped(stop, pause_to_next_second(clock_.past_whole_second()));
  }
}

void AutoBookRunner::compare_tasks(std::vector<ScheduledTask>& tasks,
                                   const std::shared_ptr<ActiveTasks>& active_tasks,
                                   const LocalTime& now) {
  for (auto scheduled = tasks.begin(); scheduled != tasks.end();) {
    const AutoOpenTask& task = scheduled->task;
    if (task.type == TaskType::weekly) {
      const TaskKey key = task_key(task, now);
      if (weekly_time_matches(task, now) && !active_tasks->contains(key) &&
          !active_tasks->fired_before_fall_back(key)) {
        print_line("執行 " + task.book_name + " (每週排程)");
        try {
          process_book(task.book_name);
        } catch (...) {
          // Marked even so: retried every second, a book that cannot open would flash
          // its notice all minute and keep the tasks after it from being compared.
          mark_fired(active_tasks, key);
          throw;
        }
        mark_fired(active_tasks, key);
      }
      ++scheduled;
    } else if (one_time_due(task, now)) {
      // Claimed before the book opens: whatever happens then, neither a later pass
      // nor a restart in this minute opens it again.
      if (!fired_once_.claim(OneTimeKey{task.book_name, task.datetime, scheduled->occurrence})) {
        scheduled = tasks.erase(scheduled);
        continue;
      }
      const std::string book_name = task.book_name;
      print_line("執行 " + book_name + " (指定時間)");
      try {
        process_book(book_name);
      } catch (...) {
        // Gone like a fired task, so the failure does not end every pass of the minute
        // before the tasks after it are reached.
        tasks.erase(scheduled);
        throw;
      }
      scheduled = tasks.erase(scheduled);
    } else {
      ++scheduled;
    }
  }
}

void AutoBookRunner::process_book(const std::string& book_name) {
  hooks_.show_notice(book_name);
  try {
    const auto book_path = find_book_path(hooks_.read_catalogue(), book_name);
    if (!book_path) throw ValueError("電子書列表中沒有 " + book_name);
    hooks_.open_book(book_name, *book_path);
    clock_.sleep_for(kOpenWait);
  } catch (...) {
    // The notice would otherwise stay on screen for a book that is not being opened.
    hooks_.close_notice();
    throw;
  }
  hooks_.close_notice();
}

void AutoBookRunner::mark_fired(const std::shared_ptr<ActiveTasks>& active_tasks,
                                const TaskKey& key) {
  active_tasks->add(key);
  timers_.start_one_shot(kReleaseDelay, [active_tasks, key] { active_tasks->remove(key); });
}

void AutoBookRunner::print_line(const std::string& line) {
  // One write per line, so lines of other threads do not cut into it.
  diag::line(console_, line);
}

}  // namespace tv::scheduler
