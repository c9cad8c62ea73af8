// The notification-area icon of the running tool in a real tray (trayer), driven with
// the pointer and the keyboard, and the main window's life around it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>

#include "e2e/tool_process.h"
#include "e2e/tray_host.h"
#include "support/eventually.h"
#include "support/precondition.h"

namespace tv::e2e {
namespace {

constexpr const char* kName = "卷閣";
constexpr const char* kCreated = "[info]背景程式已創建";
constexpr const char* kNoTray = "[info]找不到系統托盤: 關閉主視窗將結束卷閣";
constexpr const char* kCloseEnds = "[info]系統托盤中沒有卷閣的圖示，關閉主視窗即結束卷閣";
constexpr const char* kShownAgain = "[info]系統托盤中沒有卷閣的圖示，主視窗已重新顯示";

std::size_t count_of(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++n;
  return n;
}

bool wait_until(const std::function<bool()>& done, int timeout_ms = kTrayDeadlineMs) {
  return test::eventually(done, std::chrono::milliseconds(timeout_ms),
                          std::chrono::milliseconds(50));
}

bool wait_out(ToolProcess& tool, const std::string& line) {
  return wait_until([&] { return tool.out().find(line) != std::string::npos; });
}

bool wait_hidden() {
  return wait_until([] { return windows_now(kName).empty(); });
}

bool square(const Place& p) { return p.width == p.height; }

// The tool draws its first picture at this height, before the tray has said its own.
constexpr int kFirstPictureHeight = 22;

// Drawn again at a tray's height taller than the first picture: until then a docked
// icon is square too, but at the first picture's size and where the tray will move it
// from.
bool at_trays_height(const Place& p) { return square(p) && p.height > kFirstPictureHeight; }

// What the tool said, for a failure's message.
std::string said(ToolProcess& tool) {
  return "\n--- standard output:\n" + tool.out() + "--- error stream:\n" + tool.err();
}

// The running tool with its icon in the tray; the menu is used with its keys, as a
// right click opens it with the pointer on the icon. A gesture that cannot be made
// ends the test there, with what the tool said.
class Tray : public ::testing::Test {
 protected:
  // Starts the tool and returns once its icon is docked and made known to the
  // main window (the line is printed after that).
  // The icon is drawn again at the tray's height, and the tray moves it to make room;
  // gestures wait for that.
  void start(const std::vector<std::string>& args = {}) {
    tool.emplace(folder, args);
    icon = docked_icon(kName, kTrayDeadlineMs, at_trays_height);
    if (!icon) test::give_up("the icon never docked at the tray's height" + said(*tool));
    if (!wait_out(*tool, kCreated)) test::give_up("no line " + std::string(kCreated) + said(*tool));
  }
  std::string main_window() {
    const auto ids = tool->windows(kName, kTrayDeadlineMs);
    if (ids.empty()) test::give_up("the main window is not shown" + said(*tool));
    return ids[0];
  }
  void open_menu() {
    icon = docked_icon(kName, kTrayDeadlineMs, at_trays_height);
    if (!icon) test::give_up("the icon left the tray" + said(*tool));
    click(icon->center_x(), icon->center_y(), 3);
    if (!wait_menu_open()) test::give_up("a right click opened no menu" + said(*tool));
  }
  void close_menu() {
    press_keys({"Escape"});
    if (!wait_menu_closed()) test::give_up("Escape left the menu open" + said(*tool));
  }
  // Chooses the menu item at `position` (1 is the first).
  void choose(int position) {
    open_menu();
    std::vector<std::string> keys(static_cast<std::size_t>(position), "Down");
    keys.push_back("Return");
    press_keys(keys);
    if (!wait_menu_closed())
      test::give_up("the menu stayed open after item " + std::to_string(position) + said(*tool));
  }
  void hide_by_close_button() {
    tool->close_window(main_window());
    if (!wait_hidden()) test::give_up("the close button left the window shown" + said(*tool));
  }

  ToolFolder folder;
  TrayHost host{32};
  std::optional<ToolProcess> tool;
  std::optional<Place> icon;
};

TEST_F(Tray, TheIconDocksAtTheTraysHeightWithItsTooltip) {
  // The first picture is drawn before the tray's height is known; once docked the
  // picture is drawn again at the height the tray gives, keeping its square shape
  // (start waits for that).
  start();
  const auto scaled = icon;
  EXPECT_GT(scaled->height, kFirstPictureHeight) << "the tray's own height, not the first guess";
  EXPECT_EQ(count_of(tool->out(), kCreated), 1u);

  EXPECT_TRUE(popups_now(kName).empty());
  move_pointer(scaled->center_x(), scaled->center_y());
  EXPECT_TRUE(wait_until([] { return popups_now(kName).size() == 1; })) << "the tooltip reads 卷閣";
  move_pointer(400, 500);
  EXPECT_TRUE(wait_until([] { return popups_now(kName).empty(); })) << "and goes with the pointer";
  EXPECT_EQ(tool->err(), "");
}

TEST_F(Tray, TheMenuHoldsItsThreeItemsInOrderAndALeftClickDoesNothing) {
  start();
  hide_by_close_button();
  click(icon->center_x(), icon->center_y(), 1);
  // The tray thread answers gestures in order: once the right click's menu is open,
  // the left click before it has been answered too.
  open_menu();
  EXPECT_EQ(open_menus().size(), 1u);
  EXPECT_TRUE(windows_now(kName).empty()) << "a left click shows nothing";
  close_menu();

  choose(1);  // 打開視窗
  EXPECT_EQ(tool->windows(kName, kTrayDeadlineMs).size(), 1u) << said(*tool);

  choose(2);  // 重新啟動排程
  const auto box = tool->windows("資訊", kTrayDeadlineMs);
  ASSERT_EQ(box.size(), 1u) << said(*tool);
  tool->close_window(box[0]);
  EXPECT_EQ(count_of(tool->out(), "[排程] 參數解析完畢。 開始監控排程..."), 2u)
      << "a second scheduler run";

  choose(3);  // 退出
  EXPECT_EQ(tool->wait_exit(kTrayDeadlineMs), 0) << tool->err();
}

TEST_F(Tray, OpenWindowShowsTheHiddenWindowAndTwiceLeavesOneShownWindow) {
  start();
  hide_by_close_button();
  EXPECT_TRUE(tool->running());
  EXPECT_EQ(docked_icon(kName).has_value(), true) << "the icon stays";
  choose(1);
  main_window();
  choose(1);
  // The second choice has been made once the menu opens again.
  open_menu();
  close_menu();
  EXPECT_EQ(tool->windows(kName).size(), 1u);
  EXPECT_TRUE(tool->running());
}

TEST_F(Tray, RestartingTheSchedulerHoldsTheIconButNotTheWindow) {
  constexpr const char* kSchedulerRun = "[排程] 參數解析完畢。 開始監控排程...";
  start();
  // The restart holds the tray thread for 2 seconds at least; the window must answer
  // its close button meanwhile. A run on a loaded machine whose close reached the
  // window only after the restart was over shows nothing either way, so it is tried
  // again; a window held up by the tray would never answer in time.
  bool answered_while_waiting = false;
  for (int attempt = 0; attempt < 3 && !answered_while_waiting; ++attempt) {
    SCOPED_TRACE(attempt);
    main_window();
    const std::size_t runs = count_of(tool->out(), kSchedulerRun);
    choose(2);
    if (attempt == 0) click(icon->center_x(), icon->center_y(), 3);  // made while it waits
    hide_by_close_button();
    answered_while_waiting = count_of(tool->out(), kSchedulerRun) == runs;
    ASSERT_TRUE(wait_until([&] { return count_of(tool->out(), kSchedulerRun) == runs + 1; }))
        << said(*tool);
    // The box comes back with the window when it was hidden together with it.
    if (windows_now("資訊").empty()) choose(1);
    const auto box = tool->windows("資訊", kTrayDeadlineMs);
    ASSERT_EQ(box.size(), 1u) << said(*tool);
    tool->close_window(box[0]);
    ASSERT_TRUE(wait_until([] { return windows_now("資訊").empty(); }));
    if (windows_now(kName).empty()) choose(1);
  }
  EXPECT_TRUE(answered_while_waiting) << "the window answered only after the restart";
  // The right click made during the first wait was dropped. Had it opened the menu
  // late, that menu would still be open, and this click would take it down.
  EXPECT_TRUE(open_menus().empty());
  open_menu();
  close_menu();
  EXPECT_TRUE(tool->running());
}

TEST_F(Tray, QuitEndsTheProcessWithZeroShownOrHidden) {
  for (const bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "hidden" : "shown");
    start();
    if (hidden)
      hide_by_close_button();
    else
      main_window();
    choose(3);
    EXPECT_EQ(tool->wait_exit(kTrayDeadlineMs), 0) << tool->err();
    EXPECT_TRUE(wait_until([] { return windows_of_class(kName).empty(); }))
        << "the icon goes with the process";
    tool.reset();
  }
}

TEST_F(Tray, BackgroundStartsHiddenUntilOpenWindow) {
  start({"--background"});
  ASSERT_TRUE(wait_out(*tool, "[info]主版面加載中..."));
  EXPECT_TRUE(windows_now(kName).empty());
  choose(1);
  EXPECT_EQ(tool->windows(kName, kTrayDeadlineMs).size(), 1u) << said(*tool);
}

TEST_F(Tray, NoBackgroundMakesNoIconAndTheCloseButtonEndsTheProgram) {
  tool.emplace(folder, std::vector<std::string>{"--no-background"});
  const std::string id = main_window();
  EXPECT_TRUE(windows_of_class(kName).empty());
  EXPECT_EQ(tool->out().find(kCreated), std::string::npos);
  tool->close_window(id);
  EXPECT_EQ(tool->wait_exit(kTrayDeadlineMs), 0) << tool->err();
}

// Without a notification area, or without an icon in it, the tool never hides out of
// reach: the close button ends it and a hidden window comes back.
class TrayMissing : public ::testing::Test {
 protected:
  std::string main_window(ToolProcess& tool) {
    const auto ids = tool.windows(kName, kTrayDeadlineMs);
    return ids.empty() ? std::string() : ids[0];
  }
  void close_ends_the_program(ToolProcess& tool) {
    const std::string id = main_window(tool);
    if (id.empty()) test::give_up("the main window is not shown" + said(tool));
    tool.close_window(id);
    EXPECT_EQ(tool.wait_exit(kTrayDeadlineMs), 0) << tool.err();
    EXPECT_NE(tool.out().find(kCloseEnds), std::string::npos) << tool.out();
  }
  ToolFolder folder;
};

TEST_F(TrayMissing, WithoutATrayTheCloseButtonEndsTheProgram) {
  ASSERT_FALSE(tray_host_present());
  ToolProcess tool(folder, {});
  ASSERT_TRUE(wait_out(tool, kNoTray)) << said(tool);
  close_ends_the_program(tool);
}

TEST_F(TrayMissing, WithoutATrayABackgroundStartShowsTheWindow) {
  ToolProcess tool(folder, {"--background"});
  ASSERT_FALSE(main_window(tool).empty()) << said(tool);
  EXPECT_TRUE(wait_out(tool, kShownAgain)) << tool.out();
  close_ends_the_program(tool);
}

TEST_F(TrayMissing, ATrayStartedLaterTakesTheIconAndTheCloseButtonHidesAgain) {
  ToolProcess tool(folder, {});
  ASSERT_TRUE(wait_out(tool, kNoTray)) << said(tool);
  TrayHost host;
  ASSERT_TRUE(docked_icon(kName)) << said(tool);
  ASSERT_TRUE(wait_out(tool, "[info]卷閣的圖示已放入系統托盤")) << tool.out();
  tool.close_window(main_window(tool));
  EXPECT_TRUE(wait_hidden());
  EXPECT_TRUE(tool.running());
}

TEST_F(TrayMissing, ATrayThatIsSlowToAnswerAtTheStartStillTakesTheIcon) {
  TrayHost host;
  host.freeze();
  ToolProcess tool(folder, {});
  ASSERT_TRUE(wait_out(tool, kCreated)) << said(tool);
  host.thaw();
  ASSERT_TRUE(docked_icon(kName, kTrayDeadlineMs, square)) << said(tool);
  tool.close_window(main_window(tool));
  EXPECT_TRUE(wait_hidden()) << said(tool);
}

TEST_F(TrayMissing, ATrayThatEndsWhileTheWindowIsHiddenBringsTheWindowBack) {
  TrayHost host;
  ToolProcess tool(folder, {});
  ASSERT_TRUE(docked_icon(kName)) << said(tool);
  ASSERT_TRUE(wait_out(tool, kCreated));
  tool.close_window(main_window(tool));
  ASSERT_TRUE(wait_hidden());
  ASSERT_TRUE(host.end());
  ASSERT_FALSE(main_window(tool).empty()) << said(tool);
  EXPECT_NE(tool.out().find("[info]卷閣的圖示已不在系統托盤中"), std::string::npos);
  EXPECT_TRUE(wait_out(tool, kShownAgain)) << tool.out();
  close_ends_the_program(tool);
}

TEST_F(TrayMissing, AnIconPictureThatCannotBeOpenedLeavesTheCloseButtonEndingTheProgram) {
  {
    ToolProcess first(folder, {"--help"});  // writes the pictures out, then ends
    ASSERT_EQ(first.wait_exit(kTrayDeadlineMs), 0);
  }
  folder.write_file("assets/tomevault.ico", "not a picture at all");
  TrayHost host;
  ToolProcess tool(folder, {});
  // The main window reports the same picture in its own box.
  const auto box = tool.windows("錯誤", kTrayDeadlineMs);
  ASSERT_EQ(box.size(), 1u) << said(tool);
  tool.close_window(box[0]);
  ASSERT_TRUE(wait_out(tool, "[err]無法建立系統托盤圖示")) << tool.out();
  EXPECT_TRUE(windows_of_class(kName).empty());
  close_ends_the_program(tool);
}

}  // namespace
}  // namespace tv::e2e
