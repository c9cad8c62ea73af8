#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/logic/base64_assets_data.h"

namespace tv::core {
namespace {

struct Case {
  std::string line;
  std::optional<AssetLine> expected;
};

AssetLine parts(std::string stem, std::string extension, std::string image) {
  return {std::move(stem), std::move(extension), std::move(image)};
}

TEST(AssetLine, MatchesTheConvertersLinesOnly) {
  const Case cases[] = {
      // The last "_" before the extension splits the name; the stem keeps the others.
      {R"(IMG_0228_JPG = "QUJD")", parts("IMG_0228", "JPG", "QUJD")},
      {R"(settings_icon_png = "QUJD")", parts("settings_icon", "png", "QUJD")},
      {R"(half_life_ico = "QQ==")", parts("half_life", "ico", "QQ==")},
      {R"(__png = "QQ==")", parts("_", "png", "QQ==")},
      {R"(a_b_c_d = "")", parts("a_b_c", "d", "")},
      // Text after the closing quote does not stop the match; the image ends at
      // the first quote.
      {R"(about_png = "QUJD" and more)", parts("about", "png", "QUJD")},
      {"about_png = \"QUJD\"\r", parts("about", "png", "QUJD")},
      {R"(about_png = "QU"JD")", parts("about", "png", "QU")},
      // Names that hold a character outside ASCII letters, digits and "_".
      {R"(my-icon_png = "QUJD")", std::nullopt},
      {R"(my icon_png = "QUJD")", std::nullopt},
      {"圖示_png = \"QUJD\"", std::nullopt},
      {R"(archive.tar_gz = "QUJD")", std::nullopt},
      {R"(about_p.ng = "QUJD")", std::nullopt},
      // What the converter writes for a file without extension.
      {R"(noext_ = "QUJD")", std::nullopt},
      {R"(_png = "QUJD")", std::nullopt},
      {R"(png = "QUJD")", std::nullopt},
      // The frame must be exact and start at the first character.
      {R"( about_png = "QUJD")", std::nullopt},
      {R"(about_png="QUJD")", std::nullopt},
      {R"(about_png  = "QUJD")", std::nullopt},
      {R"(about_png = 'QUJD')", std::nullopt},
      {R"(about_png = "QUJD)", std::nullopt},
      {R"(about_png = )", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto got = match_asset_line(c.line);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.line;
    if (!got) continue;
    EXPECT_EQ(got->stem, c.expected->stem) << c.line;
    EXPECT_EQ(got->extension, c.expected->extension) << c.line;
    EXPECT_EQ(got->encoded_image, c.expected->encoded_image) << c.line;
  }
}

TEST(AssetLine, FormattedLineMatchesBack) {
  const std::string bytes("\x89PNG\r\n\x1a\n\0\xff", 10);
  const std::string line = format_asset_line("IMG_0228", "JPG", bytes);
  EXPECT_EQ(line, "IMG_0228_JPG = \"" + encode_base64(bytes) + "\"");
  const auto got = match_asset_line(line);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->stem, "IMG_0228");
  EXPECT_EQ(got->extension, "JPG");
  EXPECT_EQ(decode_base64(got->encoded_image), bytes);
}

}  // namespace
}  // namespace tv::core
