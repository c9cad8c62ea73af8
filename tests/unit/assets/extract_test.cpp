/*
 * Tests extract, which reads data text line by line, writes each matching line's decoded image to
 * the assets folder of the given tool folder, and reports every step on the given stream. It also
 * tests the built-in embedded_asset_data and auto_extract, which works in the current directory.
 * Fixtures derive from Extract, which owns a temporary tool folder. The message constants let the
 * tests predict the exact console output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/errors.h"
#include "core/logic/base64_assets_data.h"
#include "core/logic/embedded_assets.h"
#include "support/file_bytes.h"
#include "support/stdout_capture.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace tv::core {
namespace {

// These are the console texts extract writes. parsed and written build the per-file messages, from
// the stem and from the file name respectively.
const std::string kParse = "[資源解碼器]解析格式中...";
const std::string kNoMatch = "無法解析該資訊格式！";
const std::string kDone = "[資源解碼器]所有檔案已解碼並儲存至工具根目錄的assets檔案夾!";
std::string parsed(const std::string& stem) {
  return "[資源解碼器] 資源 " + stem + " 解析完成! 正在解碼base64...";
}
std::string written(const std::string& file) { return file + " 解壓完成!"; }

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// Lists only the folder's direct entries, so a stray folder or leftover file in assets would make
// the set comparisons fail.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

class Extract : public ::testing::Test {
 protected:
  test::TempFolder dir;
  fs::path assets() const { return dir / "assets"; }
  // Runs extract with the fixture's folder as the tool folder and returns everything that was
  // reported.
  std::string run(std::string_view data) {
    std::ostringstream out;
    extract(data, dir.path(), out);
    return out.str();
  }
};

TEST_F(Extract, ReportsEveryLineAndWritesTheBytes) {
  const std::string data =
      "bad line\n"
      "pair_bin = \"AAH/\"\n"
      "\n"
      "tail_txt = \"QUJD\"";  // not ended by a line feed: not a line
  std::ostringstream out;
  extract(data, dir.path(), out);
  // Each line that ends in a line feed first prints the parse message. A matching line then prints
  // its stem's message and, once the file is written, the file's name; a non-matching or empty
  // line prints the no-match message. The done message comes last, and the unterminated final line
  // prints nothing.
  EXPECT_EQ(out.str(), kParse + "\n" + kNoMatch + "\n" + kParse + "\n" + parsed("pair") + "\n" +
                           written("pair.bin") + "\n" + kParse + "\n" + kNoMatch + "\n" + kDone +
                           "\n");
  EXPECT_EQ(test::read_bytes(assets() / "pair.bin"), std::string("\x00\x01\xff", 3));
  EXPECT_EQ(names_in(assets()), std::set<std::string>{"pair.bin"});
}

TEST_F(Extract, CreatesTheFolderWithItsParents) {
  const fs::path deep = dir / "a" / "b";
  std::ostringstream out;
  extract("x_txt = \"eA==\"\n", deep, out);
  EXPECT_EQ(test::read_bytes(deep / "assets" / "x.txt"), "x");
}

TEST_F(Extract, BadBase64EndsTheExtractionAndKeepsEarlierFiles) {
  const std::string data =
      "first_txt = \"QUJD\"\n"
      "broken_txt = \"QU!D\"\n"
      "later_txt = \"QUJD\"\n";
  std::ostringstream out;
  // The bad character in the second line's image makes decoding throw, so the third line is never
  // reached.
  EXPECT_THROW(extract(data, dir.path(), out), ValueError);
  EXPECT_EQ(test::read_bytes(assets() / "first.txt"), "ABC");
  EXPECT_EQ(names_in(assets()), std::set<std::string>{"first.txt"});
  const auto lines = lines_of(out.str());
  ASSERT_FALSE(lines.empty());
  // The broken line's parsed message is the last output: decoding comes after it, and the throw
  // skips both the written message and the done message.
  EXPECT_EQ(lines.back(), parsed("broken"));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kDone), 0);
}

TEST_F(Extract, AFileThatCannotBeWrittenEndsTheExtractionWithAnError) {
  // A folder at the file's path makes the write fail, and this ends the run with IoError instead
  // of skipping the line.
  fs::create_directories(assets() / "blocked.txt");  // a folder where the file should go
  const std::string data =
      "first_txt = \"QUJD\"\n"
      "blocked_txt = \"QUJD\"\n"
      "later_txt = \"QUJD\"\n";
  std::ostringstream out;
  EXPECT_THROW(extract(data, dir.path(), out), IoError);
  EXPECT_EQ(test::read_bytes(assets() / "first.txt"), "ABC");
  EXPECT_FALSE(fs::exists(assets() / "later.txt"));
}

class EmbeddedData : public Extract {
 protected:
  // The 21 files the embedded data must produce. The set is a function-local static, so it is
  // built once and shared by every test.
  static const std::set<std::string>& picture_names() {
    static const std::set<std::string> names = {
        "about.ico",       "about.png",       "add_book.ico",      "add_book.png",
        "beach_ball.png",  "clock.ico",       "clock.png",         "download.ico",
        "download.png",    "download2.png",   "half_life.ico",     "half_life.png",
        "IMG_0228.JPG",    "open_book.ico",   "open_book.png",     "refresh.png",
        "search_icon.ico", "search_icon.png", "settings_icon.png", "tomevault.ico",
        "transparent.png"};
    return names;
  }
};

TEST_F(EmbeddedData, EndsWithOneEmptyLine) {
  const std::string_view data = embedded_asset_data();
  ASSERT_GE(data.size(), 2u);
  // The data's last line is empty, so each extraction reports exactly one no-match. The test also
  // requires the data to hold no carriage return at all.
  EXPECT_EQ(data.substr(data.size() - 2), "\n\n");
  EXPECT_EQ(data.find('\r'), std::string_view::npos);
}

TEST_F(EmbeddedData, FirstExtractionWritesThe21Pictures) {
  const auto lines = lines_of(run(embedded_asset_data()));
  // There are 22 parse lines: one for each of the 21 pictures, plus one for the final empty line.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kParse), 22);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kNoMatch), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kDone), 1);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), kDone);
  // "about.png" and "about.ico" share one stem, so its parse message comes twice.
  std::map<std::string, long> per_stem;
  for (const auto& name : picture_names()) {
    // The stem is the name up to its last dot, as the messages use it, so about.png and about.ico
    // both count toward "about".
    ++per_stem[name.substr(0, name.rfind('.'))];
    EXPECT_EQ(std::count(lines.begin(), lines.end(), written(name)), 1) << name;
  }
  for (const auto& [stem, count] : per_stem) {
    EXPECT_EQ(std::count(lines.begin(), lines.end(), parsed(stem)), count) << stem;
  }
  // 22 parse lines, plus 21 pairs of parsed and written lines, plus one no-match line and one done
  // line, make 66.
  EXPECT_EQ(lines.size(), 22u + 2 * 21 + 1 + 1);

  // The tool folder gains the folder and nothing else; the folder holds the 21.
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"assets"});
  EXPECT_EQ(names_in(assets()), picture_names());
}

TEST_F(EmbeddedData, PicturesHaveTheirFormatsSignature) {
  run(embedded_asset_data());
  const std::string png("\x89PNG\r\n\x1a\n", 8);
  const std::string ico("\x00\x00\x01\x00\x01\x00", 6);  // an icon holding one image
  const std::string jpeg("\xff\xd8\xff", 3);
  for (const auto& name : picture_names()) {
    const std::string bytes = test::read_bytes(assets() / name);
    const std::string extension = name.substr(name.rfind('.') + 1);
    // Any name that is neither png nor ico is held to the JPEG signature. In the set that is only
    // IMG_0228.JPG, whose uppercase extension matches neither.
    const std::string& magic = extension == "png" ? png : extension == "ico" ? ico : jpeg;
    EXPECT_EQ(bytes.substr(0, magic.size()), magic) << name;
  }
}

TEST_F(EmbeddedData, SecondExtractionReplacesThePicturesAndKeepsOtherFiles) {
  run(embedded_asset_data());
  const std::string original = test::read_bytes(assets() / "clock.ico");
  // One picture is damaged and a foreign file is added. The second run must restore the picture
  // and leave notes.txt untouched, which gives 22 entries.
  test::write_bytes(assets() / "clock.ico", "damaged");
  test::write_bytes(assets() / "notes.txt", "mine");

  run(embedded_asset_data());
  EXPECT_EQ(test::read_bytes(assets() / "clock.ico"), original);
  EXPECT_EQ(test::read_bytes(assets() / "notes.txt"), "mine");
  EXPECT_EQ(names_in(assets()).size(), picture_names().size() + 1);
}

// auto_extract works in the current directory; it must leave it where it was.
class AutoExtract : public Extract {
 protected:
  // SetUp saves the current directory and moves into the fixture's folder, so auto_extract writes
  // there. TearDown returns to the saved directory, so later tests run where they started.
  void SetUp() override {
    before_ = fs::current_path();
    fs::current_path(dir.path());
  }
  void TearDown() override { fs::current_path(before_); }

 private:
  fs::path before_;
};

TEST_F(AutoExtract, WritesIntoTheWorkingDirectoryAndStaysThere) {
  const fs::path working = fs::current_path();
  std::string printed;
  {
    test::StdoutCapture out;
    auto_extract();
    printed = out.text();
  }
  EXPECT_EQ(fs::current_path(), working);
  EXPECT_EQ(names_in(working / "assets").size(), 21u);
  EXPECT_NE(printed.find(kDone), std::string::npos);
}

}  // namespace
}  // namespace tv::core
