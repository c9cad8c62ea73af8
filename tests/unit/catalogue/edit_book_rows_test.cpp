// The add/delete window's rows: built from the map, and the book each row names.
#include "catalogue/logic/edit_book_rows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "catalogue/logic/book_row.h"

namespace tv::catalogue {
namespace {

using ::testing::ElementsAre;

TEST(CatalogueRows, OneRowPerEntryInTheMapsOrder) {
  BooksDict books;
  books.set("乙", {"/b"});
  books.set("甲", {std::nullopt});
  books.set("a b {c} \"d\" e\\f", {"C:\\x y\\{z}.exe"});
  books.set("乙", {"/b2"});  // keeps its place, takes the new path
  EXPECT_THAT(catalogue_rows(books),
              ElementsAre("乙>/b2", "甲>不適用", "a b {c} \"d\" e\\f>C:\\x y\\{z}.exe"));
}

TEST(CatalogueRows, AnEmptyMapGivesThePlaceholderAlone) {
  EXPECT_THAT(catalogue_rows(BooksDict{}), ElementsAre("無可用電子書"));
}

TEST(RowBookName, IsTheTextUpToTheFirstArrow) {
  EXPECT_EQ(row_book_name("乙>/b"), "乙");
  EXPECT_EQ(row_book_name("乙>a>b"), "乙");
  EXPECT_EQ(row_book_name(" 乙 >/b"), " 乙 ");
  EXPECT_EQ(row_book_name(">/b"), "");
  EXPECT_EQ(row_book_name(book_row("書", std::nullopt)), "書");
}

TEST(RowBookName, ThePlaceholderRowNamesNoBook) {
  EXPECT_EQ(row_book_name(kNoBookRow), std::nullopt);
  EXPECT_EQ(row_book_name(""), std::nullopt);
  // A real book of the placeholder's name has a row of its own, with its ">".
  EXPECT_EQ(row_book_name("無可用電子書>/p"), "無可用電子書");
}

TEST(RowsOfBook, FindsEveryRowOfTheNameFromTheLast) {
  const std::vector<std::string> rows{"A>/a", "AB>/ab", "A>/a2", "A>/a2", "B>A>", "無可用電子書"};
  EXPECT_THAT(rows_of_book(rows, "A"), ElementsAre(3u, 2u, 0u));
  EXPECT_THAT(rows_of_book(rows, "AB"), ElementsAre(1u));
  EXPECT_THAT(rows_of_book(rows, "B"), ElementsAre(4u));
  EXPECT_THAT(rows_of_book(rows, "C"), ElementsAre());
  // The placeholder is no row of a book named like it.
  EXPECT_THAT(rows_of_book(rows, "無可用電子書"), ElementsAre());
}

}  // namespace
}  // namespace tv::catalogue
