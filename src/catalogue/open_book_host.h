#pragma once
// What the book list window needs of the application around it; apart from the
// window so that the application's header does not depend on the window's.
#include <string>

namespace tv::catalogue {

class OpenBookHost {
 public:
  virtual ~OpenBookHost() = default;
  // Reloads config.ini into the catalogue map for `window`; the list window asks with
  // `alert` false, which shows no box.
  virtual void refresh_config(const std::string& window, bool alert) = 0;
};

}  // namespace tv::catalogue
