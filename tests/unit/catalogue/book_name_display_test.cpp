// The selection label's form of a name: cut after six characters, not six bytes.
#include "catalogue/logic/book_name_display.h"

#include <gtest/gtest.h>

namespace tv::catalogue {
namespace {

TEST(ShortenName, CutsAfterSixCodePoints) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"abcdef", "abcdef"},
      {"abcdefg", "abcdef..."},
      {"三國志演義全", "三國志演義全"},
      {"三國志演義全集", "三國志演義全..."},
      {"a三b國c志d", "a三b國c志..."},
      {"😀😀😀😀😀😀", "😀😀😀😀😀😀"},
      {"😀😀😀😀😀😀😀", "😀😀😀😀😀😀..."},
  };
  for (const auto& [name, shown] : cases) {
    SCOPED_TRACE(std::string(name));
    EXPECT_EQ(shorten_name(name), shown);
  }
}

TEST(SelectionText, PutsTheNameOnTheNextLineAfterABlank) {
  EXPECT_EQ(selection_text("abcdefgh"), "目前已選擇:\n abcdef...");
}

}  // namespace
}  // namespace tv::catalogue
