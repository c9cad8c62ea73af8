#pragma once
// What the folder search needs of the application around it; apart from the search
// so that the application's header does not depend on the search's.
#include <memory>
#include <string>

namespace tv {
class BackgroundThread;
}

namespace tv::catalogue {

class FoundList;

class FolderSearchHost {
 public:
  virtual ~FolderSearchHost() = default;
  // The icon file of the search windows.
  virtual std::string search_icon() const = 0;
  // Where a finished search appends its rows: the newest quick-search window's list.
  virtual std::shared_ptr<FoundList> found_list() = 0;
  // Holds the worker of the latest search; replacing it lets the older one run on.
  virtual BackgroundThread& search_thread() = 0;
};

}  // namespace tv::catalogue
