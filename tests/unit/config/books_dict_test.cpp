// The catalogue map's order rules, as loads of book lines exercise them.
#include "base/books_dict.h"

#include <gtest/gtest.h>

#include "core/logic/config_format.h"

namespace tv::core {
namespace {

using Names = std::vector<std::string>;

// The two empty strings are the default colours, which these tests never check. Entries go into
// the given map, which keeps whatever it already held.
void load(BooksDict& books, std::string_view text) { core::parse(text, "", "", books); }

TEST(BooksDict, ARepeatedNameKeepsItsFirstPlaceWithTheLastPath) {
  BooksDict books;
  // The third line reuses the name A. A keeps its first place but takes the last path, a2, so
  // names() is A, B and index 1 is B.
  load(books, "Add>{A}~{a1}\nAdd>{B}~{b}\nAdd>{A}~{a2}");
  EXPECT_EQ(books.names(), (Names{"A", "B"}));
  EXPECT_EQ(books.exec_path("A"), "a2");
  EXPECT_EQ(books.name_at(1), "B");
}

TEST(BooksDict, ARemovedNameComesBackAtTheEnd) {
  BooksDict books;
  load(books, "Add>{A}~{a}\nAdd>{B}~{b}");
  // remove returns true only when the name is present. A second removal of the same name returns
  // false and leaves the map unchanged.
  EXPECT_TRUE(books.remove("A"));
  EXPECT_FALSE(books.remove("A"));
  EXPECT_EQ(books.exec_path("A"), std::nullopt);
  // B was never removed, so it keeps its place, and the reloaded A is appended after it.
  load(books, "Add>{A}~{a}\nAdd>{B}~{b}");
  EXPECT_EQ(books.names(), (Names{"B", "A"}));
  EXPECT_EQ(books.exec_path("B"), "b");
}

TEST(BooksDict, NamesAreComparedExactly) {
  BooksDict books;
  // Case and a trailing blank make distinct keys. The last line has no name braces, which gives
  // the empty name.
  load(books, "Add>{Book}~{1}\nAdd>{book}~{2}\nAdd>{book }~{3}\nAdd>~{4}");
  EXPECT_EQ(books.names(), (Names{"Book", "book", "book ", ""}));
  EXPECT_EQ(books.exec_path("Book"), "1");
  EXPECT_EQ(books.exec_path(""), "4");
}

TEST(BooksDict, AnEntryWithoutPathReadsAsUnknown) {
  BooksDict books;
  // A default BookEntry holds no path, so the name is present while exec_path reports nothing.
  books.set("x", BookEntry{});
  EXPECT_TRUE(books.contains("x"));
  EXPECT_EQ(books.exec_path("x"), std::nullopt);
}

}  // namespace
}  // namespace tv::core
