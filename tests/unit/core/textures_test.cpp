/*
 * Checks that Textures turns a fixed list of asset files under a root folder into absolute paths
 * in declaration order, and throws FileNotFoundError naming the first missing one; Themes gets
 * fixed defaults whatever path it is given. Each test gets a fresh folder filled by SetUp, and a
 * test removes files to make its case.
 */
#include "core/logic/txe.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace tv::core {
namespace {

namespace fs = std::filesystem;

// In the order that Textures::all() must return them.
const std::vector<std::string> asset_files = {
    "half_life.ico",   "tomevault.ico",     "open_book.png",   "open_book.ico", "add_book.png",
    "add_book.ico",    "settings_icon.png", "refresh.png",     "download2.png", "search_icon.png",
    "search_icon.ico", "beach_ball.png",    "transparent.png", "download.png",  "download.ico",
    "clock.png",       "clock.ico",         "about.png",       "about.ico"};

class TexturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root / "assets");
    // The content is irrelevant: only whether the path exists is checked.
    for (const auto& f : asset_files)
      test::write_bytes(root / "assets" / f, "x");
  }

  std::string missing_message() {
    try {
      Textures t(root);
    } catch (const FileNotFoundError& e) {
      return e.what();
    }
    // An empty result means the constructor did not throw.
    return "";
  }

  test::TempFolder folder{"tv_textures"};
  // Initialised from folder, which must stay declared first.
  const fs::path root = folder.path();
};

TEST_F(TexturesTest, AllPresentBuildsTheNineteenPathsInOrder) {
  Textures t(root);
  const auto all = t.all();
  ASSERT_EQ(all.size(), asset_files.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(fs::path(all[i]).filename(), asset_files[i]);
    EXPECT_TRUE(fs::path(all[i]).is_absolute());
  }
  EXPECT_EQ(fs::path(t.tomevault).filename(), "tomevault.ico");
}

TEST_F(TexturesTest, PicturesWithoutAFieldAreNotNeeded) {
  EXPECT_NO_THROW(Textures t(root));  // half_life.png and IMG_0228.JPG absent
}

TEST_F(TexturesTest, NamesOnlyTheFirstMissingPathInFieldOrder) {
  fs::remove(root / "assets" / "about.ico");
  // With one file gone the message names it; with a second, earlier file gone, the earlier one is
  // named although about.ico is still missing.
  EXPECT_EQ(missing_message(), "資源 " + (root / "assets" / "about.ico").string() + " 遺失");
  fs::remove(root / "assets" / "half_life.ico");
  EXPECT_EQ(missing_message(), "資源 " + (root / "assets" / "half_life.ico").string() + " 遺失");
}

TEST_F(TexturesTest, AFolderAtAnAssetPathPasses) {
  fs::remove(root / "assets" / "clock.png");
  fs::create_directory(root / "assets" / "clock.png");
  // A folder in place of a file passes, so the check is for a path that exists, not for a regular
  // file.
  EXPECT_NO_THROW(Textures t(root));
}

TEST(Themes, DefaultsDoNotDependOnTheArgument) {
  // Empty, non-existent and Windows-style paths all give the same values.
  for (const fs::path& arg : {fs::path(), fs::path("/nowhere"), fs::path("C:/x")}) {
    Themes t(arg);
    EXPECT_EQ(t.tool_bar_color, "#ffb60a");
    EXPECT_EQ(t.main_label_background_color, std::optional<std::string>("#ffffff"));
    EXPECT_EQ(t.window_style, "light");
    EXPECT_EQ(t.button_style, "default");
    EXPECT_EQ(t.window_style_list, (std::vector<std::string>{"light", "dark"}));
    EXPECT_EQ(t.button_style_list,
              (std::vector<std::string>{"default", "dark", "light", "original blue"}));
  }
}

}  // namespace
}  // namespace tv::core
