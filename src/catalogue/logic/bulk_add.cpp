/*
 * Sorts quick-search rows into books to write and console lines for the rows passed over, and
 * words the boxes shown after the bulk add.
 */
#include "catalogue/logic/bulk_add.h"

#include "base/utf8.h"
#include "core/logic/config_format.h"

namespace tv::catalogue {

BulkAddRows sort_bulk_add_rows(const std::vector<std::string>& rows) {
  BulkAddRows sorted;
  for (const std::string& row : rows) {
    SplitRow book = split_book_row(row);
    // The name ends at the row's first ">", so a path holding ">" stays whole in the path.
    if (const auto why = core::forbidden_book_character(book.name, book.path)) {
      sorted.passed_over.push_back("[info]略過無法寫入設定檔的電子書: " + utf8::displayable(row) +
                                   " (" + *why + ")");
      continue;
    }
    sorted.books.push_back(std::move(book));
  }
  return sorted;
}

std::string bulk_add_notice(std::size_t added, std::size_t passed_over) {
  // With 5 added and 2 passed over, the box reads "已添加 5 本電子書至設定檔, 略過 2 本: ...".
  if (passed_over == 0) return "所有電子書已成功添加至設定檔!";
  return "已添加 " + std::to_string(added) + " 本電子書至設定檔, 略過 " +
         std::to_string(passed_over) + " 本: 名稱或路徑含有設定檔無法保存的字元 (詳見主控台)。";
}

std::string bulk_add_failure(std::size_t added, std::string_view error) {
  std::string text =
      "添加至設定檔失敗! 已添加 " + std::to_string(added) + " 本電子書, 其餘未添加: ";
  text += error;
  return text;
}

}  // namespace tv::catalogue
