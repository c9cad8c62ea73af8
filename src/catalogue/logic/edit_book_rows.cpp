/*
 * Builds the rows of the add/delete window from the book map and finds which book a row stands for
 * by the text before its first ">".
 */
#include "catalogue/logic/edit_book_rows.h"

#include "catalogue/logic/book_row.h"

namespace tv::catalogue {

std::vector<std::string> catalogue_rows(const BooksDict& books_dict) {
  if (books_dict.empty()) return {std::string(kNoBookRow)};
  std::vector<std::string> rows;
  rows.reserve(books_dict.size());
  for (const auto& [name, entry] : books_dict.entries())
    rows.push_back(book_row(name, entry.exec_path));
  return rows;
}

std::optional<std::string> row_book_name(std::string_view row) {
  if (row.find('>') == std::string_view::npos) return std::nullopt;
  return split_book_row(row).name;
}

std::vector<std::size_t> rows_of_book(const std::vector<std::string>& rows, std::string_view name) {
  std::string prefix(name);
  prefix += '>';
  std::vector<std::size_t> found;
  // Counts down from the end, so positions come out largest first; for rows {"a>x", "b>y", "a>z"}
  // and the name "a" it gives {2, 0}.
  for (std::size_t i = rows.size(); i-- > 0;) {
    if (rows[i].starts_with(prefix)) found.push_back(i);
  }
  return found;
}

}  // namespace tv::catalogue
