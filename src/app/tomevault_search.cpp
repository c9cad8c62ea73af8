// The quick search and the folder search, as entry points of the application object
// and as the host their windows see.
#include "app/tomevault.h"
#include "catalogue/folder_search.h"
#include "catalogue/lightweight_search.h"
#include "core/config_operations.h"

namespace tv::app {

void Tomevault::lightweight_search_window() {
  catalogue::lightweight_search_window(interp_, static_cast<LightweightSearchHost&>(*this));
}

void Tomevault::search_book(const std::string& in_window, const std::string& search_path,
                            const std::optional<std::vector<std::string>>& filter_list,
                            bool must_be_executable) {
  catalogue::search_book(interp_, static_cast<FolderSearchHost&>(*this), in_window, search_path,
                         filter_list, must_be_executable);
}

void Tomevault::add_book_line(const std::string& book_name, const std::string& book_path) {
  config_operations_->add_book_line(book_name, book_path);
}

}  // namespace tv::app
