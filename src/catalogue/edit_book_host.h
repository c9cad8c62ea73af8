#pragma once
// What the add/delete window needs of the application around it; apart from the
// window so that the application's header does not depend on the window's.
#include <string>

namespace tv {
class BooksDict;
}
namespace tv::core {
struct ConfigResults;
}

namespace tv::catalogue {

class EditBookHost {
 public:
  virtual ~EditBookHost() = default;
  // The catalogue map of the book list window.
  virtual const BooksDict& books_dict() const = 0;
  // The book list window's edits: removing a book from the map and config.ini, and
  // appending a book line (false when nothing was written; a refused character has
  // shown its warning box over `box_owner`, the add/delete window that asked).
  virtual bool del_book(const std::string& book_name) = 0;
  virtual bool add_book(const std::string& book_name, const std::string& book_path,
                        const std::string& box_owner) = 0;
  // Reads config.ini again; only the catalogue map and the schedule list take what it
  // read.
  virtual core::ConfigResults read_config_file() = 0;
};

}  // namespace tv::catalogue
