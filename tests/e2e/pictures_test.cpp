#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/tool_process.h"
#include "support/precondition.h"

namespace tv::e2e {
namespace {

const std::vector<std::string> pictures = {
    "IMG_0228.JPG",   "about.ico",       "about.png",       "add_book.ico",      "add_book.png",
    "beach_ball.png", "clock.ico",       "clock.png",       "download.ico",      "download.png",
    "download2.png",  "half_life.ico",   "half_life.png",   "open_book.ico",     "open_book.png",
    "refresh.png",    "search_icon.ico", "search_icon.png", "settings_icon.png", "tomevault.ico",
    "transparent.png"};

std::size_t count_of(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++n;
  return n;
}

// A tool folder whose first start has written the pictures and config.ini.
class Pictures : public ::testing::Test {
 protected:
  void first_start() {
    ToolProcess tool(folder, {"--no-background"});
    const auto window = tool.windows("卷閣");
    if (window.size() != 1) test::give_up("the first start showed no main window\n" + tool.err());
    first_out = tool.out();
    tool.close_window(window[0]);
    if (tool.wait_exit() != 0) test::give_up("the first start did not end with 0\n" + tool.err());
  }
  ToolFolder folder;
  std::string first_out;
};

TEST_F(Pictures, AFirstStartWritesTheTwentyOnePicturesBeforeAnyWindowThenTheConfig) {
  first_start();
  for (const auto& p : pictures)
    EXPECT_TRUE(fs::is_regular_file(folder.dir() / "assets" / p)) << p;
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.dir() / "assets"), {}), 21);
  EXPECT_TRUE(fs::is_regular_file(folder.dir() / "config.ini"));
  EXPECT_EQ(count_of(first_out, "解壓完成!"), 21u);
  EXPECT_EQ(count_of(first_out, "無法解析該資訊格式！"), 1u);
  // The pictures come first, then the configuration is created beside them.
  EXPECT_LT(first_out.find("[資源解碼器]所有檔案已解碼並儲存至工具根目錄的assets檔案夾!"),
            first_out.find("[info]正在建立配置檔案..."));
}

TEST_F(Pictures, AMissingPictureAskedAboutAndNoWritesNothing) {
  first_start();
  fs::remove(folder.dir() / "assets" / "about.ico");
  const std::string config_before = folder.read_file("config.ini");
  ToolProcess tool(folder, {"--no-background"});
  const auto question = tool.windows("要重新解壓縮材質嗎?");
  ASSERT_EQ(question.size(), 1u) << tool.err();
  EXPECT_EQ(tool.out().find("解壓完成!"), std::string::npos) << "nothing written at start";
  tool.close_window(question[0]);  // a yes/no box closed from its title bar answers no
  EXPECT_EQ(tool.wait_exit(), 0);
  EXPECT_FALSE(fs::exists(folder.dir() / "assets" / "about.ico"));
  EXPECT_EQ(folder.read_file("config.ini"), config_before);
  EXPECT_EQ(tool.out().find("[info]加載配置檔案"), std::string::npos)
      << "the main window is never filled";
}

TEST_F(Pictures, AMissingPictureAndYesRewritesAllThenAsksForARestart) {
  first_start();
  fs::remove(folder.dir() / "assets" / "about.ico");
  folder.write_file("assets/clock.png", "scribbled over");
  ToolProcess tool(folder, {"--no-background"});
  const auto question = tool.windows("要重新解壓縮材質嗎?");
  ASSERT_EQ(question.size(), 1u) << tool.err();
  tool.press_return(question[0]);  // the default button: yes
  const auto done = tool.windows("資訊");
  ASSERT_EQ(done.size(), 1u) << tool.out();
  EXPECT_EQ(count_of(tool.out(), "解壓完成!"), 21u);
  EXPECT_TRUE(fs::is_regular_file(folder.dir() / "assets" / "about.ico"));
  EXPECT_NE(folder.read_file("assets/clock.png"), "scribbled over");
  tool.close_window(done[0]);
  EXPECT_EQ(tool.wait_exit(), 0);
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The extraction's failure is shown in a box, alone on the screen, and ends the
// process with exit code 1 once the box is closed.
void expect_failure_box_then_exit_one(ToolProcess& tool) {
  const auto box = tool.windows("錯誤");
  if (box.size() != 1) test::give_up("no error box\n" + tool.err());
  EXPECT_TRUE(windows_now("卷閣").empty()) << "no main window";
  EXPECT_TRUE(tool.running()) << "the box waits for the user";
  tool.close_window(box[0]);
  EXPECT_EQ(tool.wait_exit(), 1) << tool.err();
}

TEST_F(Pictures, AFullDiskDuringTheFirstExtractionShowsABoxAndLeavesNoCutPicture) {
  first_start();  // the pictures as they should be, to compare with
  ToolFolder full;
  ToolProcess tool(full, {"--no-background"}, ProcessLimits{50000});
  expect_failure_box_then_exit_one(tool);
  EXPECT_NE(tool.out().find("File too large"), std::string::npos) << tool.out();

  // Every picture there is whole; the one that did not fit is not there at all.
  const fs::path assets = full.dir() / "assets";
  const auto written = names_in(assets);
  EXPECT_LT(written.size(), pictures.size());
  for (const auto& name : written) {
    ASSERT_NE(std::find(pictures.begin(), pictures.end(), name), pictures.end())
        << name << " is no picture (a temporary file?)";
    const std::string got = full.read_file("assets/" + name);
    const std::string whole = folder.read_file("assets/" + name);
    EXPECT_TRUE(got == whole) << name << ": " << got.size() << " of " << whole.size() << " bytes";
  }
  EXPECT_FALSE(fs::exists(full.dir() / "config.ini"));

  // The next start finds a picture missing and offers to write them again.
  ToolProcess next(full, {"--no-background"});
  const auto question = next.windows("要重新解壓縮材質嗎?");
  ASSERT_EQ(question.size(), 1u) << next.err();
  next.press_return(question[0]);
  const auto done = next.windows("資訊");
  ASSERT_EQ(done.size(), 1u) << next.err();
  EXPECT_EQ(names_in(assets).size(), pictures.size());
  next.close_window(done[0]);
  EXPECT_EQ(next.wait_exit(), 0);
}

TEST_F(Pictures, AnAssetsFolderThatCannotBeMadeShowsABox) {
  // A link to nowhere: nothing named "assets" exists, yet no folder can be made there.
  fs::create_symlink(folder.dir() / "nowhere" / "at all", folder.dir() / "assets");
  ToolProcess tool(folder, {"--no-background"});
  expect_failure_box_then_exit_one(tool);
  EXPECT_NE(tool.out().find("assets'"), std::string::npos) << tool.out();
  EXPECT_FALSE(fs::exists(folder.dir() / "config.ini"));
}

}  // namespace
}  // namespace tv::e2e
