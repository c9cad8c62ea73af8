#pragma once
// The two edits of the catalogue that the add/delete window makes: deleting a book
// from the map and from config.ini, and appending a book line. The console lines go
// to `console` so that the texts can be checked without a terminal.
#include <ostream>
#include <string>
#include <string_view>

#include "base/books_dict.h"
#include "core/logic/config_store.h"

namespace tv::catalogue {

// Removes `book_name` from `books_dict`; false, with the file not read, when it was
// not there. Then removes its book lines from the file and writes one removal line
// per removed line. Gives true also when no line matched. A failure to read or write
// the file passes to the caller, with the name already gone from the map.
bool del_book(BooksDict& books_dict, core::Store& store, const std::string& book_name,
              std::ostream& console);

// Appends the book line, writing the template first when the file is missing, then
// the line "[info]新增 {} 到配置檔案". False, with nothing written or printed, when the
// name or the path is empty. A name or path the line cannot carry (see
// core::forbidden_book_character) throws tv::ValueError and writes nothing.
bool add_book(core::Store& store, std::string_view book_name, std::string_view book_path,
              std::ostream& console);

}  // namespace tv::catalogue
