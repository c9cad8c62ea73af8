// The quick search's bulk add: which rows become book lines, which are passed over
// with their console line, and what the boxes say.
#include "catalogue/logic/bulk_add.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tv::catalogue {
namespace {

using ::testing::ElementsAre;

TEST(BulkAdd, RowsTheFileCannotCarryArePassedOverWithAConsoleLineInTheRowsOrder) {
  const BulkAddRows sorted = sort_bulk_add_rows({
      "Good>/b/Good/R.exe",
      "caf\xe9>/b/caf\xe9/R.exe",
      "a~b>/b/a~b/R.exe",
      "書 庫>/b/書 庫/R.exe",
      "bad\xff\xfename>/b/bad\xff\xfename/R.exe",
  });
  ASSERT_EQ(sorted.books.size(), 2u);
  EXPECT_EQ(sorted.books[0].name, "Good");
  EXPECT_EQ(sorted.books[0].path, "/b/Good/R.exe");
  EXPECT_EQ(sorted.books[1].name, "書 庫");
  EXPECT_EQ(sorted.books[1].path, "/b/書 庫/R.exe");
  // The console is UTF-8: the bytes that are no character are shown escaped.
  EXPECT_THAT(sorted.passed_over,
              ElementsAre("[info]略過無法寫入設定檔的電子書: caf\\xe9>/b/caf\\xe9/R.exe "
                          "(電子書名稱含有不是 UTF-8 的位元組!)",
                          "[info]略過無法寫入設定檔的電子書: a~b>/b/a~b/R.exe "
                          "(電子書名稱不能包含字元「~」!)",
                          "[info]略過無法寫入設定檔的電子書: bad\\xff\\xfename>"
                          "/b/bad\\xff\\xfename/R.exe (電子書名稱含有不是 UTF-8 的位元組!)"));
}

TEST(BulkAdd, APathAloneThatIsNotUtf8IsPassedOverToo) {
  const BulkAddRows sorted = sort_bulk_add_rows({"R>/b/\xe9/R.exe"});
  EXPECT_TRUE(sorted.books.empty());
  EXPECT_THAT(sorted.passed_over, ElementsAre("[info]略過無法寫入設定檔的電子書: R>/b/\\xe9/R.exe "
                                              "(電子書路徑含有不是 UTF-8 的位元組!)"));
}

TEST(BulkAdd, TheBoxSaysAllOnlyWhenNothingWasPassedOver) {
  EXPECT_EQ(bulk_add_notice(3, 0), "所有電子書已成功添加至設定檔!");
  EXPECT_EQ(
      bulk_add_notice(1, 2),
      "已添加 1 本電子書至設定檔, 略過 2 本: 名稱或路徑含有設定檔無法保存的字元 (詳見主控台)。");
  EXPECT_EQ(bulk_add_failure(4, "[Errno 13] Permission denied: 'config.ini'"),
            "添加至設定檔失敗! 已添加 4 本電子書, 其餘未添加: [Errno 13] Permission denied: "
            "'config.ini'");
}

}  // namespace
}  // namespace tv::catalogue
