#pragma once
// The add/delete window: the catalogue as rows of name, ">" and path, a delete button
// for the selected row's book and an add button for a typed name and path. Each call
// opens a further, independent window.
#include <string>

#include "base/books_dict.h"
#include "tk/widget.h"

namespace tv {

// What the add/delete window needs of the application around it.
class EditBookHost {
 public:
  virtual ~EditBookHost() = default;
  // The catalogue map of the book list window.
  virtual const BooksDict& catalogue() const = 0;
  // The book list window's edits: removing a book from the map and config.ini, and
  // appending a book line (false when nothing was written; a refused character has
  // shown its warning box over `window`, the add/delete window that asked).
  virtual bool delete_book(const std::string& book_name) = 0;
  virtual bool append_book(const std::string& window, const std::string& book_name,
                           const std::string& book_path) = 0;
  // Reads config.ini again for the catalogue map and the schedule list alone.
  virtual void reread_catalogue() = 0;
};

// Builds the window over `host`'s catalogue as it is now; `icon` is the picture file
// of its icon. Gives the toplevel.
tk::Widget edit_book(tk::Interp& interp, const std::string& icon, EditBookHost& host);

}  // namespace tv
