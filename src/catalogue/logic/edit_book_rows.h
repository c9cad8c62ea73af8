#pragma once
// The rows of the add/delete window and which book a row stands for. The rows are
// built from the catalogue map once, at opening, and then change only with the
// window's own edits, so a row's position soon stops matching the map's order (a
// placeholder row, a name added twice, books added elsewhere). A row therefore names
// its book by its own text, never by its position.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/books_dict.h"

namespace tv::catalogue {

// The single row of a window opened on an empty catalogue.
inline constexpr std::string_view kNoBookRow = "無可用電子書";

// One row per entry of the map, in its order, or the placeholder row alone.
std::vector<std::string> catalogue_rows(const BooksDict& books_dict);

// The book a row stands for: its text up to the first ">". The placeholder row holds
// no ">" and stands for no book, even when a book of that very name exists.
std::optional<std::string> row_book_name(std::string_view row);

// Positions of the rows of `name` (those that begin with the name and ">"), from the
// last to the first, so that deleting them in this order leaves the others in place.
std::vector<std::size_t> rows_of_book(const std::vector<std::string>& rows, std::string_view name);

}  // namespace tv::catalogue
