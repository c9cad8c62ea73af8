#pragma once
// The body of the scheduler thread: reads the schedule once, then compares every task
// with the local clock once a second and opens the books that come due. Everything it
// touches outside itself (the lists, the windows, the launcher, time) comes in through
// hooks, so it runs the same under a test's fake clock.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "scheduler/logic/active_tasks.h"
#include "scheduler/logic/clock.h"
#include "scheduler/logic/fired_one_time.h"
#include "scheduler/logic/schedule_line.h"
#include "scheduler/logic/stop_event.h"
#include "scheduler/logic/timers.h"

namespace tv::scheduler {

inline constexpr std::chrono::milliseconds kOpenWait{3000};
// A fired weekly task stays blocked until its minute is surely over.
inline constexpr std::chrono::milliseconds kReleaseDelay{60000};

// The catalogue as parallel lists, taken in one piece so that a load on the GUI
// thread is never seen half done.
struct CatalogueSnapshot {
  std::vector<std::string> book_name_list;
  std::vector<std::string> book_executable_list;
};

// The path at the position of the first name equal to `book_name`; no value when the
// name is absent or the path list is too short to hold that position.
std::optional<std::string> find_book_path(const CatalogueSnapshot& catalogue,
                                          const std::string& book_name);

struct AutoBookHooks {
  // A copy of `auto_open_list`, taken so that it does not overlap a change by the GUI
  // thread. Called once at the start of each run; must not throw.
  std::function<std::vector<std::string>()> read_auto_open_list;
  std::function<CatalogueSnapshot()> read_catalogue;
  // The window hooks hand their work to the GUI thread and return without waiting.
  std::function<void(const std::string& book_name)> show_notice;
  std::function<void()> close_notice;
  // Starts the book's executable; reports its own failure (the error box).
  std::function<void(const std::string& book_name, const std::string& book_path)> open_book;
};

class AutoBookRunner {
 public:
  // `fired_once` outlives the runs: the process's record of fired one-time lines.
  AutoBookRunner(AutoBookHooks hooks, Clock& clock, Timers& timers, FiredOneTimeTasks& fired_once,
                 std::ostream& console);

  // One run: returns when a pass begins with `stop` set. Each run starts from a fresh
  // reading of the schedule list and an empty set of fired weekly tasks. A pass
  // begins at each whole second of the clock.
  void run(const StopEvent& stop);

 private:
  struct ScheduledTask {
    AutoOpenTask task;
    int occurrence = 0;  // identical one-time lines before it in the list
  };
  static std::vector<ScheduledTask> with_occurrences(std::vector<AutoOpenTask> tasks);

  // Compares the tasks in list order with one reading; a failure ends the pass.
  void compare_tasks(std::vector<ScheduledTask>& tasks,
                     const std::shared_ptr<ActiveTasks>& active_tasks, const LocalTime& now);
  // Shows the notice, starts the book, waits, closes the notice.
  void process_book(const std::string& book_name);
  void mark_fired(const std::shared_ptr<ActiveTasks>& active_tasks, const TaskKey& key);
  void print_line(const std::string& line);

  AutoBookHooks hooks_;
  Clock& clock_;
  Timers& timers_;
  FiredOneTimeTasks& fired_once_;
  std::ostream& console_;
};

}  // namespace tv::scheduler
