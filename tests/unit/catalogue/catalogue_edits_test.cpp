// Deleting and adding a book against a real config.ini in a temporary folder.
#include "catalogue/logic/catalogue_edits.h"

#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/errors.h"
#include "core/logic/config_template.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace tv::catalogue {
namespace {

using ::testing::ElementsAre;

class CatalogueEdits : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return folder_ / "config.ini"; }
  std::string on_disk() const { return test::read_bytes(file()); }
  void put(std::string_view bytes) const { test::write_bytes(file(), bytes); }

  test::TempFolder folder_;
  // Declared after folder_ because members are built in declaration order, and file() in this
  // initializer reads folder_, which must already exist.
  core::Store store_{file()};
  std::ostringstream console_;
};

TEST_F(CatalogueEdits, DelBookRemovesTheNameAndItsLinesAndReportsEach) {
  put("#x\r\nAdd>{A}~{/a}\r\nAdd>{B}~{/b}\r\n  Add>{A}~{/c}");
  BooksDict books;
  books.set("A", {"/c"});
  books.set("B", {"/b"});
  // The map held only "/c" for A, yet both of A's lines go, whatever their paths. The first report
  // keeps that line's own end before 在第1行, while the last line, which had none, is reported
  // without one.
  EXPECT_TRUE(del_book(books, store_, "A", console_));
  EXPECT_EQ(books.names(), std::vector<std::string>{"B"});
  EXPECT_EQ(on_disk(), "#x\r\nAdd>{B}~{/b}\r\n");
  EXPECT_EQ(console_.str(),
            "[info]刪除: Add>{A}~{/a}\n 在第1行\n"
            "[info]刪除:   Add>{A}~{/c} 在第3行\n");
}

TEST_F(CatalogueEdits, DelBookOfANameNotInTheMapTouchesNothing) {
  const std::string text = "Add>{A}~{/a}\r\n";
  put(text);
  BooksDict books;
  books.set("B", {"/b"});
  // A name missing from the map returns false before the file is read, so nothing is written or
  // printed.
  EXPECT_FALSE(del_book(books, store_, "A", console_));
  EXPECT_EQ(on_disk(), text);
  EXPECT_EQ(books.size(), 1u);
  EXPECT_EQ(console_.str(), "");
}

TEST_F(CatalogueEdits, DelBookWithNoMatchingLineStillSucceedsAndLeavesTheFileAlone) {
  put("Add>{B}~{/b}");
  BooksDict books;
  books.set("A", {"/a"});
  // Success comes from the map entry being removed, even though no line of A exists to delete.
  EXPECT_TRUE(del_book(books, store_, "A", console_));
  EXPECT_TRUE(books.empty());
  EXPECT_EQ(on_disk(), "Add>{B}~{/b}");
  EXPECT_EQ(console_.str(), "");
}

TEST_F(CatalogueEdits, DelBookOnAMissingFileFailsAfterTheMapAndCreatesNoFile) {
  BooksDict books;
  books.set("A", {"/a"});
  EXPECT_THROW(del_book(books, store_, "A", console_), FileNotFoundError);
  // The map entry is already gone when the missing file throws, so the map and disk disagree
  // afterwards.
  EXPECT_TRUE(books.empty());
  EXPECT_FALSE(std::filesystem::exists(file()));
  EXPECT_EQ(console_.str(), "");
}

TEST_F(CatalogueEdits, AddBookWithAnEmptyNameOrPathWritesAndPrintsNothing) {
  const std::pair<std::string, std::string> cases[] = {{"", "/a"}, {"A", ""}, {"", ""}};
  for (const auto& [name, path] : cases) {
    SCOPED_TRACE(name + "|" + path);
    // Each case runs both with no file and over an existing one; the remove at the end starts the
    // next case without a file.
    EXPECT_FALSE(add_book(store_, name, path, console_));
    EXPECT_FALSE(std::filesystem::exists(file()));
    put("x");
    EXPECT_FALSE(add_book(store_, name, path, console_));
    EXPECT_EQ(on_disk(), "x");
    std::filesystem::remove(file());
  }
  EXPECT_EQ(console_.str(), "");
}

TEST_F(CatalogueEdits, AddBookOnAMissingFileWritesTheTemplateThenAnEmptyLineThenTheBook) {
  EXPECT_TRUE(add_book(store_, "三國志", "C:\\書 本\\r.exe -x", console_));
  EXPECT_EQ(on_disk(),
            core::to_crlf(std::string(core::data)) + "\r\nAdd>{三國志}~{C:\\書 本\\r.exe -x}");
  EXPECT_EQ(console_.str(), "[info]新增 三國志 到配置檔案\n");
}

TEST_F(CatalogueEdits, AddBookAppendsASecondLineForAKnownNameWithNoFinalLineEnd) {
  put("Add>{A}~{/a}");
  EXPECT_TRUE(add_book(store_, "A", "/b", console_));
  // "\r\n" ends the previous last line before each appended line, so the file again ends without
  // one.
  EXPECT_TRUE(add_book(store_, " A ", "/c", console_));  // kept as given, untrimmed
  EXPECT_EQ(on_disk(), "Add>{A}~{/a}\r\nAdd>{A}~{/b}\r\nAdd>{ A }~{/c}");
}

TEST_F(CatalogueEdits, AddBookRefusesTextThatWouldBreakTheFile) {
  put("Add>{A}~{/a}");
  // Each of '>', '~' and a newline throws before any write, leaving the file unchanged and the
  // console empty.
  EXPECT_THROW(add_book(store_, "a>b", "/b", console_), ValueError);
  EXPECT_THROW(add_book(store_, "a", "/b~c", console_), ValueError);
  EXPECT_THROW(add_book(store_, "a\nb", "/b", console_), ValueError);
  EXPECT_EQ(on_disk(), "Add>{A}~{/a}");
  EXPECT_EQ(console_.str(), "");
}

}  // namespace
}  // namespace tv::catalogue
