#pragma once
// Everything a scheduler run talks to, recorded: the lists it reads, the notice window,
// the launcher and the console, on a fake clock.
#include <cstdio>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "fake_clock.h"
#include "scheduler/logic/auto_book_runner.h"

namespace tv::scheduler::testing {

inline std::string clock_text(const LocalTime& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return text;
}

class SchedulerWorld {
 public:
  FakeClock clock;
  std::vector<std::string> auto_open_list;
  CatalogueSnapshot catalogue{{"S本", "T本"}, {"/books/s", "/books/t"}};
  StopEvent stop;
  // The process's record of fired one-time lines: runs of one world share it.
  FiredOneTimeTasks fired_once;
  // Called inside open_book, on the run's thread.
  std::function<void(const std::string& book_name)> while_opening;
  // Called in the pause after each pass (counted from 1), before the clock moves on.
  std::function<void(int pass)> after_pass;

  AutoBookHooks hooks() {
    AutoBookHooks h;
    h.read_auto_open_list = [this] {
      std::lock_guard lock(mutex_);
      ++list_reads_;
      return auto_open_list;
    };
    h.read_catalogue = [this] {
      std::lock_guard lock(mutex_);
      return catalogue;
    };
    h.show_notice = [this](const std::string& name) { record("notice " + name); };
    h.close_notice = [this] { record("close"); };
    h.open_book = [this](const std::string& name, const std::string& path) {
      record("open " + name + " " + path + " @" + clock_text(clock.current()));
      if (while_opening) while_opening(name);
    };
    return h;
  }

  // Runs on this thread until `passes` passes have been made.
  void run_passes(int passes) {
    int made = 0;
    clock.on_pause = [this, &made, passes] {
      ++made;
      if (after_pass) after_pass(made);
      if (made >= passes) stop.set();
    };
    AutoBookRunner runner(hooks(), clock, clock, fired_once, console_);
    runner.run(stop);
    clock.on_pause = nullptr;
  }

  std::vector<std::string> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  // The "open" events alone: book, path and the clock when it was started.
  std::vector<std::string> openings() const {
    std::vector<std::string> result;
    for (const auto& e : events())
      if (e.rfind("open ", 0) == 0) result.push_back(e);
    return result;
  }
  std::vector<std::string> console_lines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    std::istringstream in(console_.str());
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }
  int list_reads() const {
    std::lock_guard lock(mutex_);
    return list_reads_;
  }
  std::ostream& console() { return console_; }

 private:
  void record(std::string event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }

  mutable std::mutex mutex_;
  std::vector<std::string> events_;
  std::ostringstream console_;
  int list_reads_ = 0;
};

}  // namespace tv::scheduler::testing
