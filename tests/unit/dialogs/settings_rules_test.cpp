// The settings window's rules without the window: the colour list, the colour a text
// of the drop-down list stands for, the wallpaper file's extension and path, the lines.
#include <gtest/gtest.h>

#include "dialogs/logic/settings_rules.h"

namespace tv::dialogs {
namespace {

TEST(SettingsColors, TheSeventeenNamesAndCodesInTheirOrder) {
  // The two lists run in parallel: the name at index i in color_list pairs with the code at the
  // same index in html_color_list.
  const std::vector<std::pair<std::string, std::string>> expected{
      {"紅色", "#ff0000"},   {"橙色", "#ff7b00"},   {"黃色", "#ffea00"},   {"綠色", "#09ff00"},
      {"藍色", "#001eff"},   {"紫色", "#6f00ff"},   {"深藍色", "#0a038a"}, {"深綠色", "#0a6300"},
      {"暗紅色", "#630000"}, {"水藍色", "#00a2ff"}, {"青色", "#00ffea"},   {"橘黃色", "#ffc800"},
      {"淡粉色", "#ff91fb"}, {"薄荷綠", "#91ffbf"}, {"奶白色", "#fff8cc"}, {"白色", "#ffffff"},
      {"黑色", "#000000"},
  };
  const auto names = color_list();
  const auto codes = html_color_list();
  ASSERT_EQ(names.size(), expected.size());
  ASSERT_EQ(codes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(names[i], expected[i].first) << i;
    EXPECT_EQ(codes[i], expected[i].second) << i;
  }
}

TEST(SettingsColors, NoIndexCountsAsTheLastEntryBlack) {
  // Any index outside 0 to 16 gives black, the 17th entry, so −1, −5, 17 and 2^40 all give #000000
  // just as index 16 does.
  const std::pair<long long, const char*> cases[] = {
      {-1, "#000000"}, {0, "#ff0000"},  {10, "#00ffea"}, {15, "#ffffff"},
      {16, "#000000"}, {17, "#000000"}, {-5, "#000000"}, {1LL << 40, "#000000"},
  };
  for (const auto& [index, code] : cases)
    EXPECT_EQ(chosen_color(index), code) << index;
}

TEST(SettingsWallpaper, TheExtensionFromTheLastDotOfTheFileNameAsTyped) {
  // The extension starts at the last dot of the final path part and keeps the dot, the case and
  // any trailing blank; a dot in a folder name, as in /tmp/a.b/wall, yields nothing.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"/tmp/wall.png", ".png"},
      {"/tmp/wall.PNG", ".PNG"},
      {"/tmp/a.b/wall", ""},
      {"/tmp/wall.tar.gz", ".gz"},
      {"/tmp/.png", ".png"},
      {"/tmp/wall.", "."},
      {"C:/書櫃/圖片.jpeg", ".jpeg"},
      {"/tmp/wall.Png ", ".Png "},
      {"wall.bmp", ".bmp"},
  };
  for (const auto& [path, extension] : cases)
    EXPECT_EQ(file_extension(path), extension) << path;
}

TEST(SettingsWallpaper, APathTheLineCannotCarryIsNamed) {
  // Blanks, brackets, tildes, dollar signs and backslashes pass; only the characters
  // appearance_line uses to frame a value (>, braces, double quote) and line breaks are refused,
  // each with its own message.
  EXPECT_FALSE(forbidden_wallpaper_character("/tmp/my pictures/書 櫃.png").has_value());
  EXPECT_FALSE(forbidden_wallpaper_character("C:\\pics\\(1) [a]~$.png").has_value());
  const std::pair<const char*, const char*> cases[] = {
      {"/tmp/a>b.png", "背景圖片的路徑不能包含字元「>」!"},
      {"/tmp/{a}.png", "背景圖片的路徑不能包含字元「{」!"},
      {"/tmp/a}.png", "背景圖片的路徑不能包含字元「}」!"},
      {"/tmp/\"a\".png", "背景圖片的路徑不能包含字元「\"」!"},
      {"/tmp/a\nb.png", "背景圖片的路徑不能包含換行!"},
      {"/tmp/a\rb.png", "背景圖片的路徑不能包含換行!"},
  };
  for (const auto& [path, why] : cases)
    EXPECT_EQ(forbidden_wallpaper_character(path), why) << path;
}

TEST(SettingsLines, TheValueInDoubleQuotesInsideBraces) {
  // Key and value are joined by > and the value sits in double quotes inside braces, unchanged,
  // blanks included.
  EXPECT_EQ(appearance_line("SetToolBarColor", "#00ffea"), "SetToolBarColor>{\"#00ffea\"}");
  EXPECT_EQ(appearance_line("SetBackground", "/tmp/my pictures/a.png"),
            "SetBackground>{\"/tmp/my pictures/a.png\"}");
}

TEST(SettingsLines, TheNoteEndsWithItsSecondSentenceExactly) {
  const std::string note = wallpaper_note();
  const std::string second =
      "因此，在使用自訂背景時工具允許修改選項的背景顏色，您可以將選項背景改成與背景相似的色號";
  ASSERT_GT(note.size(), second.size());
  EXPECT_EQ(note.substr(note.size() - second.size()), second);
  const std::string first = note.substr(0, note.size() - second.size());
  // The first part's last character is cut by the byte size of 。, three bytes in UTF-8, so the
  // comparison takes the whole character.
  EXPECT_EQ(first.substr(first.size() - std::string("。").size()), "。");
  EXPECT_NE(first.find("卷閣"), std::string::npos);
}

}  // namespace
}  // namespace tv::dialogs
