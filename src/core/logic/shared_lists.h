#pragma once
// The lists that the GUI thread replaces at each load and the scheduler thread reads:
// the schedule lines and the two parallel catalogue lists. Each list is an immutable
// vector behind a shared pointer; a change installs a new vector under the mutex, so
// a reader holding a snapshot never sees a list half replaced, nor the name list of
// one load with the path list of another.
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tv::core {

using SharedList = std::shared_ptr<const std::vector<std::string>>;

struct ListsSnapshot {
  SharedList auto_open_list;
  SharedList book_name_list;
  SharedList book_executable_list;
};

class SharedLists {
 public:
  SharedLists() : lists_{empty_list(), empty_list(), empty_list()} {}

  // Both catalogue lists in one step: a reader sees the old pair or the new pair.
  void replace_catalogue(std::vector<std::string> names, std::vector<std::string> paths) {
    auto new_names = std::make_shared<const std::vector<std::string>>(std::move(names));
    auto new_paths = std::make_shared<const std::vector<std::string>>(std::move(paths));
    std::lock_guard lock(mutex_);
    lists_.book_name_list = std::move(new_names);
    lists_.book_executable_list = std::move(new_paths);
  }

  void replace_auto_open_list(std::vector<std::string> lines) {
    auto new_lines = std::make_shared<const std::vector<std::string>>(std::move(lines));
    std::lock_guard lock(mutex_);
    lists_.auto_open_list = std::move(new_lines);
  }

  // Copies the list with the line added, so snapshots already handed out stay as
  // they were.
  void append_auto_open_line(std::string line) {
    std::lock_guard lock(mutex_);
    auto grown = std::make_shared<std::vector<std::string>>(*lists_.auto_open_list);
    grown->push_back(std::move(line));
    lists_.auto_open_list = std::move(grown);
  }

  ListsSnapshot snapshot() const {
    std::lock_guard lock(mutex_);
    return lists_;
  }

 private:
  static SharedList empty_list() { return std::make_shared<const std::vector<std::string>>(); }

  mutable std::mutex mutex_;
  ListsSnapshot lists_;
};

}  // namespace tv::core
