#pragma once
// What the quick-search window needs of the application around it; apart from the
// window so that the application's header does not depend on the window's.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tv::catalogue {

class FoundList;

class LightweightSearchHost {
 public:
  virtual ~LightweightSearchHost() = default;
  // The icon file of the search windows.
  virtual std::string search_icon() const = 0;
  // The result list of the newest quick-search window; each opening renews it.
  virtual std::shared_ptr<FoundList> found_list() = 0;
  // The folder search with its progress window over `in_window`; returns at once.
  // The quick search always gives a filter list and wants executables only.
  virtual void search_book(const std::string& in_window, const std::string& search_path,
                           const std::optional<std::vector<std::string>>& filter_list,
                           bool must_be_executable) = 0;
  // Appends the book line of the plain texts to config.ini with its console line, and
  // neither shows a box nor reloads; a failure is thrown to the caller, which reports
  // it (tv::ValueError for a name or path the line cannot carry).
  virtual void add_book_line(const std::string& book_name, const std::string& book_path) = 0;
  // Reloads config.ini; with `alert`, says so in a box and gives the focus back to
  // `window`.
  virtual void refresh_config(const std::string& window, bool alert) = 0;
};

}  // namespace tv::catalogue
