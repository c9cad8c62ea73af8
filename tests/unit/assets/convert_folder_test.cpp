/*
 * Tests convert_folder, which walks a folder and writes one line per file of the form
 * stem_extension = "base64 of its bytes", and the round trip of that text through extract. The
 * fixture writes files below an "assets" folder of a temporary folder with put, which first makes
 * any parent folders. Tests then compare the converter's text exactly, split it into lines, or
 * feed it to extract and compare the written files byte for byte with the sources.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/logic/base64_assets_data.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace tv::core {
namespace {

// Splits on line feeds only. A final line without a line feed still counts, text ending in a line
// feed gives no empty last entry, and a carriage return stays inside its line.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// All 256 byte values once, in order, so that zero bytes and high bytes must survive the encoding.
std::string all_bytes() {
  std::string bytes;
  for (int i = 0; i < 256; ++i)
    bytes += static_cast<char>(i);
  return bytes;
}

class ConvertFolder : public ::testing::Test {
 protected:
  test::TempFolder source;
  fs::path assets() const { return source / "assets"; }
  void put(const fs::path& relative, std::string_view bytes) {
    fs::create_directories((assets() / relative).parent_path());
    test::write_bytes(assets() / relative, bytes);
  }
};

TEST_F(ConvertFolder, WalksTopDownInNameOrder) {
  put("b.png", "b");
  put("a.txt", "a");
  put("z.dat", "z");
  put("sub/c.ico", "c");
  put("sub/deeper/d.bin", "d");
  put("another/e.jpg", "e");
  // Expected order: the top folder's files sorted by name, then each subfolder in name order
  // ("another" before "sub"), each walked whole before the next, so "sub/deeper" follows "sub". No
  // folder path appears in a line.
  const std::string text = convert_folder(assets());
  EXPECT_EQ(text,
            "a_txt = \"YQ==\"\n"
            "b_png = \"Yg==\"\n"
            "z_dat = \"eg==\"\n"
            "e_jpg = \"ZQ==\"\n"
            "c_ico = \"Yw==\"\n"
            "d_bin = \"ZA==\"\n");
}

TEST_F(ConvertFolder, SplitsNamesAtTheLastDot) {
  struct Case {
    std::string file;
    std::string line_start;
  };
  const Case cases[] = {
      {"IMG_0228.JPG", "IMG_0228_JPG = \""},
      {"archive.tar.gz", "archive.tar_gz = \""},
      {"noext", "noext_ = \""},
      {".hidden", ".hidden_ = \""},
      {"..twice", "..twice_ = \""},
      {"trailing.", "trailing_ = \""},
  };
  // Each case gets a fresh folder so that the single line produced belongs to that file. The
  // expected "eA==" is the image of the one byte "x" that is written.
  for (const auto& c : cases) {
    test::TempFolder folder;
    test::write_bytes(folder / c.file, "x");
    const auto lines = lines_of(convert_folder(folder.path()));
    ASSERT_EQ(lines.size(), 1u) << c.file;
    EXPECT_EQ(lines[0], c.line_start + "eA==\"") << c.file;
  }
}

TEST_F(ConvertFolder, MissingFolderGivesTheEmptyText) {
  EXPECT_EQ(convert_folder(source / "nothing"), "");
}

TEST_F(ConvertFolder, ExtractionGivesBackEveryFileByteForByte) {
  put("IMG_0228.JPG", all_bytes());
  put("empty.png", "");
  put("lines.txt", "one\r\ntwo\nthree\r");
  // 256 + 249 = 505 bytes, one past a multiple of three, so this file's encoding has to end in
  // padding.
  put("sub/settings_icon.png", all_bytes() + all_bytes().substr(7));
  // The extractor's data text: the converter's lines and one more line feed.
  const std::string data = convert_folder(assets()) + "\n";

  test::TempFolder target;
  std::ostringstream out;
  extract(data, target.path(), out);
  for (const char* name : {"IMG_0228.JPG", "empty.png", "lines.txt"}) {
    EXPECT_EQ(test::read_bytes(target / "assets" / name), test::read_bytes(assets() / name))
        << name;
  }
  // Sub-folders are flattened: the data text holds file names only.
  EXPECT_EQ(test::read_bytes(target / "assets" / "settings_icon.png"),
            test::read_bytes(assets() / "sub" / "settings_icon.png"));
}

TEST_F(ConvertFolder, NamesTheExtractorCannotMatchAreSkippedByIt) {
  put("noext", "x");
  put("my-icon.png", "x");
  put("ok.png", "x");
  test::TempFolder target;
  std::ostringstream out;
  extract(convert_folder(assets()) + "\n", target.path(), out);
  const auto lines = lines_of(out.str());
  // There are three no-match lines. "noext" becomes "noext_" with an empty extension, and
  // "my-icon" holds a hyphen; the line matcher refuses both. The line feed appended after the
  // converter's last line feed makes one empty line.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "無法解析該資訊格式！"),
            3);  // two names, the empty line
  EXPECT_TRUE(fs::exists(target / "assets" / "ok.png"));
  EXPECT_FALSE(fs::exists(target / "assets" / "noext"));
}

}  // namespace
}  // namespace tv::core
