#pragma once
// The book list window: built once, hidden, by the application object, and shown
// again at each opening. It holds the catalogue map that the loader fills.
#include <optional>
#include <string>

#include "catalogue/logic/books_dict.h"
#include "core/logic/txe.h"
#include "tk/widget.h"

namespace tv {

class Tomevault;

class OpenBook {
 public:
  explicit OpenBook(Tomevault& tomevault);

  tk::Widget window;  // the top-level window itself
  Textures textures;
  Tomevault& tomevault;
  Themes themes;
  BooksDict books_dict;
  bool no_book_available = false;
  std::optional<std::string> selected_book_name;
};

}  // namespace tv
