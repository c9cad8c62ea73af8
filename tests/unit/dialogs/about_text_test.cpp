// The about box's text: its 16 lines, where the blanks and the version stand, and how
// it is cut into the lines the scrolling text shows.
#include <gtest/gtest.h>

#include "dialogs/logic/about_text.h"

namespace tv::dialogs {
namespace {

const std::string kEight(8, ' ');

TEST(AboutText, SixteenLinesWithTheirBlanksInPlace) {
  const std::vector<std::string> lines = split_lines(about_text("3.1beta2"));
  ASSERT_EQ(lines.size(), 16u);
  // Empty lines carry nothing, not even the indent; the last is the indent alone.
  for (int empty : {1, 4, 6, 13, 15})
    EXPECT_EQ(lines[empty - 1], "") << "line " << empty;
  EXPECT_EQ(lines[15], kEight);
  for (int text : {2, 3, 5, 7, 8, 9, 10, 11, 12, 14}) {
    const std::string& line = lines[text - 1];
    ASSERT_GT(line.size(), 8u) << "line " << text;
    EXPECT_EQ(line.substr(0, 8), kEight) << "line " << text;
    EXPECT_NE(line[8], ' ') << "line " << text;
  }
  EXPECT_EQ(lines[1], kEight + "卷閣");
  EXPECT_EQ(lines[2], kEight + "版本v3.1beta2");
  EXPECT_EQ(lines[6], kEight + "銘謝:");
}

TEST(AboutText, TheThanksNameWhatThisBuildStandsOn) {
  const std::vector<std::string> lines = split_lines(about_text("1"));
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[7], kEight + "Tcl/Tk 視窗工具包");
#ifdef _WIN32
  EXPECT_EQ(lines[8], kEight + "Windows 影像處理元件 (WIC)");
  EXPECT_EQ(lines[9], kEight + "Windows 通知區域");
  const std::string text = about_text("1");
  EXPECT_EQ(text.find("Magick"), std::string::npos);
  EXPECT_EQ(text.find("tktray"), std::string::npos);
#else
  EXPECT_EQ(lines[8], kEight + "libpng、libjpeg 與 Magick++ 圖片函式庫");
  EXPECT_EQ(lines[9], kEight + "tktray 系統托盤圖示");
#endif
}

TEST(AboutText, TheVersionIsPutInItsLineOnly) {
  const std::string text = about_text("9.9x");
  const std::vector<std::string> lines = split_lines(text);
  EXPECT_EQ(lines.at(2), kEight + "版本v9.9x");
  EXPECT_EQ(text.find("{}"), std::string::npos);
  EXPECT_EQ(text.find("9.9x"), text.rfind("9.9x"));
}

TEST(AboutText, SplittingKeepsEveryLineAsItIs) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {""}},
      {"\n", {"", ""}},
      {"a\n\n  b\n  ", {"a", "", "  b", "  "}},
      {"  lead\ntrail  \n", {"  lead", "trail  ", ""}},
      {"\r\n", {"\r", ""}},  // only line feeds break lines
  };
  for (const Case& c : cases)
    EXPECT_EQ(split_lines(c.text), c.lines) << c.text;
}

}  // namespace
}  // namespace tv::dialogs
