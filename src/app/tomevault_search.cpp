// The quick search and the folder search, as entry points of the application object
// and as the host their windows see.
#include "app/tomevault.h"

namespace tv {

void Tomevault::lightweight_search_window() {
  catalogue::lightweight_search_window(interp_, static_cast<LightweightSearchHost&>(*this));
}

void Tomevault::search_book(const std::string& in_window, const std::string& search_path,
                            const std::optional<std::vector<std::string>>& filter_list,
                            bool must_be_executable) {
  catalogue::search_book(interp_, static_cast<FolderSearchHost&>(*this), in_window, search_path,
                         filter_list, must_be_executable);
}

void Tomevault::search_folder(const std::string& in_window, const std::string& search_path,
                              const std::vector<std::string>& filter_list) {
  search_book(in_window, search_path, filter_list);
}

void Tomevault::add_found_book(const std::string& name, const std::string& path) {
  config_operations_.add_book_line(name, path);
}

void Tomevault::refresh_with_notice(const std::string& window) { refresh_config(window, true); }

}  // namespace tv
