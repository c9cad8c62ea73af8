// The start at login as a user sets it up: the tool in a folder with blanks, its
// settings window opened from the tool bar, the start-up button pressed from the
// keyboard, and the autostart entry then started as a desktop session starts it.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/tool_process.h"
#include "e2e/tray_host.h"
#include "support/desktop_entry_reader.h"
#include "support/eventually.h"

namespace tv::e2e {
namespace {

// Opens the settings window from the main window's tool bar: the settings button is
// the first from the left of the bar under the 750 pixels of the canvas. Clicked
// again while the window does not come, as a user would when the first click falls
// before the window is ready.
std::string open_settings(const ToolProcess& tool) {
  const auto main = tool.windows("卷閣");
  if (main.empty()) return "";
  for (int attempt = 0; attempt < 10; ++attempt) {
    tool.click(main[0], 45, 775);
    const auto settings = wait_windows("設定", 1, 2000);
    if (!settings.empty()) return settings[0];
  }
  return "";
}

// The start-up button from the keyboard: the seventh widget in the window's order.
void press_startup_button(const ToolProcess& tool, const std::string& settings) {
  tool.press_keys(settings, {"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space"});
}

bool gone(const std::string& title) {
  return test::eventually([&] { return windows_now(title).empty(); },
                          std::chrono::milliseconds(kDeadlineMs), std::chrono::milliseconds(50));
}

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<fs::path> files_in(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    out.push_back(e.path());
  return out;
}

TEST(StartAtLogin, TheEntryStartsTheToolInItsFolderAndASecondRegistrationReplacesIt) {
  ToolFolder folder(" with blanks");
  const fs::path config_home = folder.dir() / "config home";
  const fs::path home = folder.dir() / "home";
  fs::create_directories(home);
  const Environment environment{{"XDG_CONFIG_HOME", config_home.string()}, {"HOME", home.string()}};
  const fs::path autostart = config_home / "autostart";
  const fs::path entry = autostart / "Tomevault.desktop";

  std::string first_text;
  {
    ToolProcess tool(folder, {"--no-background"}, {}, environment);
    const std::string settings = open_settings(tool);
    ASSERT_FALSE(settings.empty()) << tool.err();

    for (int registration = 1; registration <= 2; ++registration) {
      SCOPED_TRACE(registration);
      press_startup_button(tool, settings);
      const auto boxes = tool.windows("資訊");
      ASSERT_EQ(boxes.size(), 1u) << tool.err();
      tool.press_return(boxes[0]);
      ASSERT_TRUE(gone("資訊"));
      EXPECT_EQ(files_in(autostart), std::vector<fs::path>{entry});
      const std::string text = slurp(entry);
      if (registration == 1) first_text = text;
      EXPECT_EQ(text, first_text);
    }
    tool.close_window(tool.windows("卷閣").at(0));
    EXPECT_EQ(tool.wait_exit(), 0);
  }

  // The entry names the tool's executable in quotes and the tool folder, blanks and all.
  const fs::path real_folder = fs::canonical(folder.dir());
  EXPECT_NE(
      first_text.find("\nExec=\"" + (real_folder / "tomevault").string() + "\" --background\n"),
      std::string::npos)
      << first_text;
  EXPECT_NE(first_text.find("\nPath=" + real_folder.string() + "\n"), std::string::npos)
      << first_text;
  const auto exec = test::key_value(first_text, "Exec");
  const auto path = test::key_value(first_text, "Path");
  ASSERT_TRUE(exec && path) << first_text;
  const std::vector<std::string> argv = test::exec_words(*exec);
  EXPECT_EQ(argv, (std::vector<std::string>{(real_folder / "tomevault").string(), "--background"}));

  // Started as the session does, from its Path: the tool runs in the background out of
  // its own folder, with the configuration already there, and writes nothing at home.
  // A session has a notification area; without one the tool would show its window.
  TrayHost tray;
  ToolProcess login(argv, *path, environment);
  // Built once the window's and the icon's lines are out.
  const auto built = [&] {
    const std::string out = login.out();
    return out.find("[info]主版面加載中...") != std::string::npos &&
           out.find("[info]背景程式已創建") != std::string::npos;
  };
  ASSERT_TRUE(test::eventually([&] { return built() || !login.running(); },
                               std::chrono::milliseconds(kDeadlineMs),
                               std::chrono::milliseconds(50)))
      << "the tool started in the background never got built\n"
      << login.out() << login.err();
  ASSERT_TRUE(built()) << login.out() << login.err();
  EXPECT_NE(login.out().find("[info]背景程式已創建"), std::string::npos) << login.out();
  EXPECT_TRUE(login.running());
  EXPECT_NE(login.out().find("[info]加載配置檔案"), std::string::npos) << login.out();
  EXPECT_EQ(login.out().find("正在建立配置檔案"), std::string::npos) << login.out();
  EXPECT_TRUE(windows_now("卷閣").empty()) << "the main window starts hidden";
  EXPECT_TRUE(files_in(home).empty());
}

}  // namespace
}  // namespace tv::e2e
