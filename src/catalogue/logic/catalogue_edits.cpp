/*
 * Makes the add/delete window's catalogue edits. del_book removes a name from the map, rewrites
 * the stored text without its book lines and reports each removed line. add_book rejects empty
 * input and passes the line to core::add_book.
 */
#include "catalogue/logic/catalogue_edits.h"

#include "base/diagnostics.h"
#include "catalogue/logic/book_lines.h"

namespace tv::catalogue {

bool del_book(BooksDict& books_dict, core::Store& store, const std::string& book_name,
              std::ostream& console) {
  // The map goes first, so a name it lacks never causes the store to be read.
  if (!books_dict.remove(book_name)) return false;
  const BookLinesRemoval removal = remove_book_lines(store.read(), book_name);
  store.write(removal.text);
  for (const RemovedBookLine& line : removal.removed)
    diag::line(console, removal_report(line));
  return true;
}

bool add_book(core::Store& store, std::string_view book_name, std::string_view book_path,
              std::ostream& console) {
  if (book_name.empty() || book_path.empty()) return false;
  core::add_book(store, book_name, book_path);
  diag::line(console, core::added_book_report(book_name));
  return true;
}

}  // namespace tv::catalogue
