#pragma once
// What the quick search's bulk add writes, what it passes over and what it tells the
// user. A row whose name or path a book line cannot carry ("~", a line break,
// braces, bytes that are not UTF-8) would stop every later load of config.ini, so it
// is left out with a console line and counted in the box at the end.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/logic/book_row.h"

namespace tv::catalogue {

struct BulkAddRows {
  std::vector<SplitRow> books;           // to write, in the rows' order
  std::vector<std::string> passed_over;  // one console line for each row left out
};

BulkAddRows sort_bulk_add_rows(const std::vector<std::string>& rows);

// The box after a bulk add that wrote `added` books and passed `passed_over` over.
std::string bulk_add_notice(std::size_t added, std::size_t passed_over);
// The one box of a bulk add that stopped at `error` after writing `added` books.
std::string bulk_add_failure(std::size_t added, std::string_view error);

}  // namespace tv::catalogue
