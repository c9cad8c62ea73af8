#pragma once
// The quick-search window: the folder is chosen at opening; the user collects the
// base names of book executables in a filter list, runs the folder search from that
// folder, and writes every result row into config.ini as a book line in one go.
#include <memory>
#include <string>
#include <vector>

#include "catalogue/found_list.h"
#include "tk/interp.h"

namespace tv {

// What the quick-search window needs of the application around it.
class LightweightSearchHost {
 public:
  virtual ~LightweightSearchHost() = default;
  // The icon file of the search windows.
  virtual std::string search_icon() const = 0;
  // The result list of the newest quick-search window; each opening renews it.
  virtual std::shared_ptr<catalogue::FoundList> found_list() = 0;
  // The folder search with its progress window over `in_window`; returns at once.
  virtual void search_folder(const std::string& in_window, const std::string& search_path,
                             const std::vector<std::string>& filter_list) = 0;
  // Appends the book line of the plain texts to config.ini with its console line, and
  // neither shows a box nor reloads; a failure is thrown to the caller, which reports
  // it (tv::ValueError for a name or path the line cannot carry).
  virtual void add_found_book(const std::string& name, const std::string& path) = 0;
  // Reloads config.ini, says so in a box and gives the focus back to `window`.
  virtual void refresh_with_notice(const std::string& window) = 0;
};

namespace catalogue {

// The entry's text while it is empty and has no focus.
inline constexpr const char* kFilterPlaceholder = "請輸入內容...按下Enter後即可加入列表!";

// Builds a new window, asking for the folder first, and leaves it to the event loop.
// Gives the window's path. GUI thread only.
std::string lightweight_search_window(tk::Interp& interp, LightweightSearchHost& host);

}  // namespace catalogue
}  // namespace tv
