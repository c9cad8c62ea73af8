#include <gtest/gtest.h>

#include "e2e/tool_process.h"
#include "support/big_pictures.h"

namespace tv::e2e {
namespace {

// The image library's temporary files ("magick-..."); the folder also holds the
// tool's instance lock.
std::vector<std::string> library_files_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind("magick-", 0) == 0)
      names.push_back(entry.path().filename().string());
  return names;
}

// A photograph with more pixels than the image library holds in memory (35 MP): read
// whole, it would be spilled into a temporary file of hundreds of megabytes, which
// the tool's end by _Exit would leave behind. Decoded for the screen, it never is.
TEST(Wallpaper, ALargePhotographIsShownWithoutATemporaryFileDuringOrAfterTheRun) {
  ToolFolder folder;
  test::TempFolder temporary("tv_e2e_magick");
  const fs::path photo = folder.dir() / "large photo.jpg";
  test::write_photo_jpeg(photo, 7000, 5000);
  folder.write_file("config.ini", "SetBackground>{\"" + photo.string() + "\"}\r\n");
  const Environment environment{{"MAGICK_TEMPORARY_PATH", temporary.path().string()},
                                {"TMPDIR", temporary.path().string()}};
  ToolProcess tool(folder, {"--no-background"}, {}, environment);
  const auto window = tool.windows("卷閣");
  ASSERT_EQ(window.size(), 1u) << tool.err();
  EXPECT_TRUE(windows_now("警告").empty()) << "the photograph was refused";
  EXPECT_EQ(library_files_in(temporary.path()), std::vector<std::string>{});
  tool.close_window(window[0]);
  EXPECT_EQ(tool.wait_exit(), 0) << tool.err();
  EXPECT_EQ(library_files_in(temporary.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace tv::e2e
