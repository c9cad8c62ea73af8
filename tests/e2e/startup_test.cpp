/*
 * End-to-end checks of how the tool starts: it refuses a second start in the same folder but not
 * in another, handles --help and unknown options before writing any config, creates a missing
 * config, removes leftover temporary files, and shows its start-up error boxes in a fixed order
 * above the main window. Each test makes a fresh ToolFolder, starts a ToolProcess there, finds and
 * closes windows by title on the shared display, then checks exit codes, captured output and
 * files. A ToolProcess still running when its test ends is killed by its destructor.
 */
#include <gtest/gtest.h>

#include "e2e/tool_process.h"

namespace tv::e2e {
namespace {

constexpr const char* refusal =
    "啟動卷閣失敗，因為已有卷閣的背景程式在執行。如需打開視窗，請查看系統托盤是否有已開啟的程式並右"
    "鍵>打開視窗。"
    "您也可以關閉背景程式來釋放執行權限。";

// The refusal is decided per folder: the second process shows only an error box, and closing that
// box ends it with 0 while the first keeps running.
TEST(Startup, ASecondStartShowsOnlyTheRefusalBoxAndExitsZero) {
  ToolFolder folder;
  ToolProcess first(folder, {"--no-background"});
  ASSERT_EQ(first.windows("卷閣").size(), 1u) << first.err();

  ToolProcess second(folder, {"--no-background"});
  const auto boxes = second.windows("錯誤");
  ASSERT_EQ(boxes.size(), 1u) << second.err();
  // windows_now counts every window on the display, so a count of one means only the first start's
  // main window is there.
  EXPECT_EQ(windows_now("卷閣").size(), 1u) << "no main window of the second start";
  EXPECT_TRUE(second.running());
  second.close_window(boxes[0]);
  EXPECT_EQ(second.wait_exit(), 0);

  EXPECT_TRUE(first.running());
  EXPECT_EQ(windows_now("卷閣").size(), 1u) << "the first instance stays shown";
}

// Two copies in different folders both get main windows and no error box, so the single-instance
// check depends on the folder.
TEST(Startup, ACopyInAnotherFolderIsNotRefused) {
  ToolFolder one, other;
  ToolProcess first(one, {"--no-background"});
  ASSERT_EQ(first.windows("卷閣").size(), 1u) << first.err();
  ToolProcess second(other, {"--no-background"});
  EXPECT_EQ(wait_windows("卷閣", 2).size(), 2u) << second.err();
  EXPECT_TRUE(windows_now("錯誤").empty());
  EXPECT_TRUE(second.running());
}

TEST(Startup, AnInstanceThatEndedNeverRefusesALaterStart) {
  ToolFolder folder;
  {
    ToolProcess killed(folder, {"--no-background"});
    ASSERT_EQ(killed.windows("卷閣").size(), 1u);
  }  // killed with SIGKILL: the lock goes with the process
  // The process from the block was killed and reaped by its destructor, so this start must get a
  // main window rather than the refusal box.
  ToolProcess next(folder, {"--no-background"});
  EXPECT_EQ(next.windows("卷閣").size(), 1u) << next.err();
}

// No config.ini is written, which places the exit before the step that creates the configuration.
TEST(Startup, HelpExitsZeroBeforeAnyWindow) {
  ToolFolder folder;
  ToolProcess tool(folder, {"--help"});
  EXPECT_EQ(tool.wait_exit(), 0);
  EXPECT_NE(tool.out().find("--no-background"), std::string::npos) << tool.out();
  EXPECT_NE(tool.out().find("範例程式"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder.dir() / "config.ini"))
      << "ends in the parser, before the config step";
}

// Exit code 2 with "usage:" and the rejected option on stderr; as with --help, no config.ini is
// written.
TEST(Startup, AnUnknownOptionIsAUsageErrorWithExitTwo) {
  ToolFolder folder;
  ToolProcess tool(folder, {"--bogus"});
  EXPECT_EQ(tool.wait_exit(), 2);
  EXPECT_NE(tool.err().find("--bogus"), std::string::npos) << tool.err();
  EXPECT_NE(tool.err().find("usage:"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder.dir() / "config.ini"));
}

TEST(Startup, NoBackgroundAndTheCloseButtonEndTheProcessWithZero) {
  ToolFolder folder;
  ToolProcess tool(folder, {"--no-background"});
  const auto main_window = tool.windows("卷閣");
  ASSERT_EQ(main_window.size(), 1u) << tool.err();
  tool.close_window(main_window[0]);
  EXPECT_EQ(tool.wait_exit(), 0) << tool.err();
}

TEST(Startup, AMissingConfigIsCreatedFromTheTemplateBesideTheAssets) {
  ToolFolder folder;
  ToolProcess tool(folder, {"--no-background"});
  ASSERT_EQ(tool.windows("卷閣").size(), 1u) << tool.err();
  const std::string config = folder.read_file("config.ini");
  // rfind with position 0 only matches at the start, so this checks that the file begins with the
  // template header line and its CRLF.
  EXPECT_EQ(config.rfind("###卷閣專用設定檔###\r\n", 0), 0u) << config;
  EXPECT_FALSE(fs::exists(folder.dir() / "assets" / "config.ini"));
  EXPECT_NE(tool.out().find("[info]正在建立配置檔案..."), std::string::npos);
}

// The config line carries three braced fields after Add>; with no arguments the tool shows an
// error box, then a Traceback box, then exits 0 without reaching the tray icon.
TEST(Startup, AMalformedConfigLineShowsTheTwoErrorBoxesAndExitsZero) {
  ToolFolder folder;
  folder.write_file("config.ini", "Add>{a}~{b}~{c}\r\n");
  ToolProcess tool(folder, {});
  auto first = tool.windows("錯誤");
  ASSERT_EQ(first.size(), 1u) << tool.err();
  tool.close_window(first[0]);
  auto traceback = tool.windows("Traceback");
  ASSERT_EQ(traceback.size(), 1u) << tool.err();
  tool.close_window(traceback[0]);
  EXPECT_EQ(tool.wait_exit(), 0);
  EXPECT_EQ(tool.out().find("[info]背景程式已創建"), std::string::npos) << "no tray icon was made";
}

// Here the main window is closed while the first box is open; the Traceback box must still appear,
// and stderr must not report the application as destroyed.
TEST(Startup, ClosingTheMainWindowUnderTheFirstErrorBoxStillShowsTheTraceback) {
  ToolFolder folder;
  folder.write_file("config.ini", "Add>{a}~{b}~{c}\r\n");
  ToolProcess tool(folder, {});
  const auto first = tool.windows("錯誤");
  ASSERT_EQ(first.size(), 1u) << tool.err();
  const auto main_window = tool.windows("卷閣");
  ASSERT_EQ(main_window.size(), 1u) << tool.err();
  tool.close_window(main_window[0]);
  // The first box goes with its owner; the second comes on its own.
  const auto traceback = tool.windows("Traceback");
  ASSERT_EQ(traceback.size(), 1u) << tool.err();
  EXPECT_TRUE(windows_now("卷閣").empty());
  tool.close_window(traceback[0]);
  EXPECT_EQ(tool.wait_exit(), 0) << tool.err();
  EXPECT_EQ(tool.err().find("application has been destroyed"), std::string::npos) << tool.err();
}

// One config that makes the start show a box, and the title that box carries.
struct StartBoxCase {
  const char* name;
  const char* config;
  const char* title;  // of the first box
};
// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const StartBoxCase& c, std::ostream* out) { *out << c.name; }

class StartupBoxes : public ::testing::TestWithParam<StartBoxCase> {};

// A box of the start comes while the main window is still empty; under that window
// it would leave the tool looking hung, waiting for an answer nobody can see.
TEST_P(StartupBoxes, TheFirstBoxBelongsToTheMainWindowAndStandsAboveIt) {
  ToolFolder folder;
  folder.write_file("config.ini", GetParam().config);
  ToolProcess tool(folder, {"--no-background"});
  const auto boxes = tool.windows(GetParam().title);
  ASSERT_EQ(boxes.size(), 1u) << tool.err();
  const auto main_window = tool.windows("卷閣");
  ASSERT_EQ(main_window.size(), 1u) << tool.err();
  // transient_for returns the owner's window id, so equality means the box belongs to the main
  // window.
  EXPECT_EQ(transient_for(boxes[0]), main_window[0]);
  EXPECT_TRUE(stands_above(boxes[0], main_window[0]));
}

// The third argument names each instance after its case, for example
// StartupBoxes.TheFirstBoxBelongsToTheMainWindowAndStandsAboveIt/duplicate_names.
INSTANTIATE_TEST_SUITE_P(
    Startup, StartupBoxes,
    ::testing::Values(StartBoxCase{"duplicate_names",
                                   "Add>{a}~{x}\r\nAdd>{b}~{y}\r\nAdd>{a}~{z}\r\n", "警告"},
                      StartBoxCase{"missing_wallpaper",
                                   "SetBackground>{\"/nonexistent/wallpaper.png\"}\r\n", "錯誤"},
                      StartBoxCase{"malformed_line", "Add>{a}~{b}~{c}\r\n", "錯誤"}),
    [](const auto& info) { return std::string(info.param.name); });

// Files named .config.ini.<numbers>.tmp are removed at start whatever their size or content, while
// notes.tmp, which lacks that prefix, and config.ini itself stay as they were.
TEST(Startup, TemporaryFilesOfAKilledConfigRewriteAreRemoved) {
  ToolFolder folder;
  folder.write_file("config.ini", "###卷閣專用設定檔###\r\n");
  folder.write_file(".config.ini.4242.0.0.tmp", "###卷閣專用設定");
  folder.write_file(".config.ini.4242.7.1.tmp", std::string(100000, 'x'));
  folder.write_file("notes.tmp", "mine");
  ToolProcess tool(folder, {"--no-background"});
  ASSERT_EQ(tool.windows("卷閣").size(), 1u) << tool.err();
  EXPECT_FALSE(fs::exists(folder.dir() / ".config.ini.4242.0.0.tmp"));
  EXPECT_FALSE(fs::exists(folder.dir() / ".config.ini.4242.7.1.tmp"));
  EXPECT_EQ(folder.read_file("notes.tmp"), "mine");
  EXPECT_EQ(folder.read_file("config.ini"), "###卷閣專用設定檔###\r\n");
}

}  // namespace
}  // namespace tv::e2e
