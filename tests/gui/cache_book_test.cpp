// The cache window opened from the main window's button in a temporary tool folder:
// the folder chooser answered as a user answers it, the start button, the boxes of a
// run in their order and the closing of the window.
#include <deque>
#include <fstream>
#include <optional>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "catalogue/logic/cache_copy.h"
#include "core/main_window.h"
#include "gui/folder_chooser_answerer.h"
#include "gui/launch_support.h"
#include "gui/window_support.h"
#include "support/tomevault_fixture.h"

namespace tv::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CacheWindow : public ToolFolderTest {
 protected:
  void SetUp() override {
    ToolFolderTest::SetUp();
    start_tomevault();
    ASSERT_TRUE(pump_until(
        [&] {
          return tcl().call({"winfo", "viewable", cache_button()}).to_bool();
        },
        10000));
  }

  std::string cache_button() { return tomevault->main_window().btn_list().at(4).path(); }

  // A press and release on the main window's "緩存電子書檔案", as the mouse gives them;
  // the chooser it opens is answered with `folder` (empty: cancelled).
  std::string click_cache_button(const std::string& folder) {
    const std::set<std::string> before = cache_windows_now();
    FolderChooserAnswerer chooser({folder.empty() ? std::nullopt : std::optional(folder)});
    tcl().call({"event", "generate", cache_button(), "<ButtonPress-1>", "-x", 5, "-y", 5});
    tcl().call({"event", "generate", cache_button(), "<ButtonRelease-1>", "-x", 5, "-y", 5});
    chooser_openings_ = chooser.openings();
    for (const std::string& w : cache_windows_now()) {
      if (!before.count(w)) return w;
    }
    return "";
  }

  std::set<std::string> cache_windows_now() {
    const std::vector<std::string> windows = toplevels_titled("緩存電子書檔案");
    return {windows.begin(), windows.end()};
  }

  // The window's children of a class ("Label", "Button", "TProgressbar"), in pack order.
  std::vector<std::string> children_of_class(const std::string& window, const std::string& cls) {
    std::vector<std::string> out;
    for (const auto& child : tcl().call({"pack", "slaves", window}).elements()) {
      if (tcl().call({"winfo", "class", child}).str() == cls) out.push_back(child.str());
    }
    return out;
  }
  std::string start_button(const std::string& window) {
    return children_of_class(window, "Button").at(0);
  }
  std::string cget(const std::string& widget, const char* option) {
    return tcl().call({widget, "cget", option}).str();
  }
  bool box_shown() {
    for (const auto& path : window_tree()) {
      if (path.find("__tk__messagebox") != std::string::npos &&
          tcl().call({"winfo", "ismapped", path}).to_bool())
        return true;
    }
    return false;
  }
  std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void make_files(const fs::path& folder, const std::vector<std::string>& names) {
    fs::create_directories(folder);
    for (const auto& name : names)
      std::ofstream(folder / name, std::ios::binary) << name;
  }

  std::deque<ChooserOpening> chooser_openings_;  // of the last click
};

TEST_F(CacheWindow, TheButtonOpensTheWindowWithTheChooserAboveIt) {
  fs::create_directories(folder() / "books");
  const std::string window = click_cache_button((folder() / "books").string());
  ASSERT_FALSE(window.empty());

  // The chooser opened at once, above the new window, with the toolkit's own title.
  ASSERT_EQ(chooser_openings_.size(), 1u);
  EXPECT_EQ(chooser_openings_[0].transient_for, window);
  EXPECT_EQ(chooser_openings_[0].title, "Choose Directory");
  EXPECT_EQ(tcl().call({"winfo", "parent", window}).str(), ".");
  EXPECT_EQ(tcl().call({"wm", "resizable", window}).str(), "0 0");
  ASSERT_TRUE(pump_until([&] { return tcl().call({"winfo", "width", window}).to_int() == 500; }));
  EXPECT_EQ(tcl().call({"winfo", "height", window}).to_int(), 320);
  EXPECT_EQ(tcl().call({"focus"}).str(), window);
  EXPECT_TRUE(fs::is_directory(folder() / "cache"));

  const auto labels = children_of_class(window, "Label");
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(cget(labels[0], "-text"),
            "請先選擇要緩存的電子書路徑\n(檔案夾內可包含多個電子書)\n"
            "所有檔案將緩存到工具根目錄的cache資料夾");
  EXPECT_EQ(cget(labels[0], "-font"), "Arial 10");
  const std::string notice_pack = tcl().call({"pack", "info", labels[0]}).str();
  EXPECT_NE(notice_pack.find("-anchor n"), std::string::npos) << notice_pack;
  EXPECT_NE(notice_pack.find("-padx 10 -pady 10 -side top"), std::string::npos) << notice_pack;

  const std::string start = start_button(window);
  EXPECT_EQ(cget(start, "-text"), "開始緩存");
  EXPECT_EQ(cget(start, "-background"), "#fcf003");
  EXPECT_EQ(cget(start, "-foreground"), "black");
  EXPECT_EQ(cget(start, "-relief"), "groove");
  EXPECT_EQ(cget(start, "-borderwidth"), "2");
  EXPECT_EQ(cget(start, "-padx"), "10");
  EXPECT_EQ(cget(start, "-pady"), "10");

  const auto bars = children_of_class(window, "TProgressbar");
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(cget(bars[0], "-length"), "350");
  EXPECT_EQ(cget(bars[0], "-mode"), "determinate");
  EXPECT_NE(tcl().call({"pack", "info", bars[0]}).str().find("-pady 10 -side bottom"),
            std::string::npos);
  EXPECT_EQ(tcl().call({bars[0], "cget", "-value"}).to_double(), 0.0);
}

TEST_F(CacheWindow, ARunWithAFailureWarnsTwiceInOrderWritesTheLogAndCloses) {
  const fs::path books = folder() / "書 庫";
  make_files(books, {"a.txt", "b.txt"});
  make_files(books / "sub", {"c.txt"});
  fs::create_directories(books / "empty");
  fs::create_symlink(folder() / "nothing here", books / "gone.epub");
  const std::string window = click_cache_button(books.string());
  ASSERT_FALSE(window.empty());

  BoxAnswerer boxes;
  tcl().call({start_button(window), "invoke"});
  ASSERT_TRUE(pump_until([&] { return !tcl().widget_exists(window); }, 10000));

  EXPECT_THAT(boxes.messages(),
              ElementsAre("某些文件緩存失敗。", "請檢查logs/error.txt以獲得更多資訊。"));
  for (const SeenBox& box : boxes.seen()) {
    EXPECT_EQ(box.title, "警告");
    EXPECT_EQ(box.transient_for, window);
    EXPECT_TRUE(stands_above(box.stack_order, box.path, window));
  }
  const std::string gone = (books / "gone.epub").string();
  EXPECT_EQ(
      read(folder() / "logs" / "error.txt"),
      "無法移動檔案 " + gone + " 錯誤: [Errno 2] No such file or directory: '" + gone + "'\r\n");
  const fs::path copy = folder() / "cache" / "書 庫";
  EXPECT_EQ(read(copy / "a.txt"), "a.txt");
  EXPECT_EQ(read(copy / "sub" / "c.txt"), "c.txt");
  EXPECT_TRUE(fs::is_directory(copy / "empty"));
}

TEST_F(CacheWindow, TheBarMovesTheStatusShowsTheFileAndASecondClickStartsNothing) {
  const fs::path books = folder() / "books";
  make_files(books, {"only.txt"});
  const std::string window = click_cache_button(books.string());
  ASSERT_FALSE(window.empty());
  const std::string bar = children_of_class(window, "TProgressbar").at(0);
  const std::string start = start_button(window);

  // The run holds at its box: the window is still there, with its status label.
  std::optional<double> first_value;
  std::size_t labels_at_second_click = 0;
  bool clicked_again = false;
  BoxAnswerer boxes;
  boxes.press_when([&](const SeenBox&) {
    if (clicked_again) return true;
    const auto labels = children_of_class(window, "Label");
    if (labels.size() != 2 ||
        cget(labels[1], "-text") != catalogue::copying_text(books / "only.txt"))
      return false;
    const double value = tcl().call({bar, "cget", "-value"}).to_double();
    if (!first_value) first_value = value;
    if (value == *first_value) return false;  // the bar moves on by itself
    EXPECT_EQ(cget(labels[1], "-font"), "Arial 10");
    EXPECT_EQ(cget(labels[1], "-anchor"), "center");
    // Below the start button, above the bar.
    EXPECT_GT(tcl().call({"winfo", "y", labels[1]}).to_int(),
              tcl().call({"winfo", "y", start}).to_int());
    EXPECT_LT(tcl().call({"winfo", "y", labels[1]}).to_int(),
              tcl().call({"winfo", "y", bar}).to_int());
    // The run is still on: a second click starts no second run.
    tcl().call({start, "invoke"});
    clicked_again = true;
    labels_at_second_click = children_of_class(window, "Label").size();
    return true;
  });
  tcl().call({start, "invoke"});
  ASSERT_TRUE(pump_until([&] { return !tcl().widget_exists(window); }, 10000));
  EXPECT_TRUE(clicked_again);
  EXPECT_EQ(labels_at_second_click, 2u);
  // A second run would copy again and say so again, in a box of the main window.
  EXPECT_TRUE(stays_false([&] { return boxes.messages().size() > 1; }, 2000));
  EXPECT_THAT(boxes.messages(), ElementsAre("緩存成功!"));
  EXPECT_EQ(boxes.seen().at(0).title, "資訊");
  EXPECT_EQ(boxes.seen().at(0).transient_for, window);
  EXPECT_EQ(read(folder() / "cache" / "books" / "only.txt"), "only.txt");
}

TEST_F(CacheWindow, ACancelledChoiceStillOpensTheWindowAndARunCopiesNothing) {
  const std::string window = click_cache_button("");
  ASSERT_FALSE(window.empty());
  BoxAnswerer boxes;
  tcl().call({start_button(window), "invoke"});
  ASSERT_TRUE(pump_until([&] { return !tcl().widget_exists(window); }, 10000));
  EXPECT_THAT(boxes.messages(), ElementsAre("緩存成功!"));
  EXPECT_EQ(boxes.seen().at(0).title, "資訊");
  EXPECT_THAT(std::vector<fs::path>(fs::directory_iterator(folder() / "cache"), {}), IsEmpty());
}

// Two windows on the same folder: the second run waits for the first, which holds at
// its box; the second window is closed meanwhile. Its run still copies, leaves the
// closed window alone and tells its outcome in boxes of the main window.
TEST_F(CacheWindow, ARunWhoseWindowWasClosedFinishesAndTellsTheMainWindow) {
  const fs::path books = folder() / "books";
  make_files(books, {"a.txt", "b.txt"});
  fs::create_symlink(folder() / "nothing here", books / "gone.epub");
  const std::string first = click_cache_button(books.string());
  const std::string second = click_cache_button(books.string());
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  ASSERT_NE(first, second);

  bool second_started = false;
  bool second_closed = false;
  BoxAnswerer boxes;
  boxes.press_when([&](const SeenBox&) {
    if (second_closed) return true;
    if (!second_started) {
      tcl().call({start_button(second), "invoke"});
      second_started = true;
    }
    // The second run's label says it waits for the first.
    const auto labels = children_of_class(second, "Label");
    if (labels.size() != 2 || cget(labels[1], "-text") != "等待中....") return false;
    tcl().call({"destroy", second});
    second_closed = true;
    fs::remove(folder() / "cache" / "books" / "a.txt");
    return true;
  });
  tcl().call({start_button(first), "invoke"});
  ASSERT_TRUE(
      pump_until([&] { return !tcl().widget_exists(first) && boxes.seen().size() == 4; }, 10000));
  EXPECT_TRUE(second_closed);
  EXPECT_THAT(boxes.messages(),
              ElementsAre("某些文件緩存失敗。", "請檢查logs/error.txt以獲得更多資訊。",
                          "某些文件緩存失敗。", "請檢查logs/error.txt以獲得更多資訊。"));
  EXPECT_EQ(boxes.seen()[0].transient_for, first);
  EXPECT_EQ(boxes.seen()[1].transient_for, first);
  for (std::size_t i = 2; i < 4; ++i) {
    EXPECT_EQ(boxes.seen()[i].path, ".__tk__messagebox");
    EXPECT_EQ(boxes.seen()[i].transient_for, ".");
  }
  EXPECT_FALSE(tcl().widget_exists(second));
  // The second run copied again what the first had copied.
  EXPECT_EQ(read(folder() / "cache" / "books" / "a.txt"), "a.txt");
}

}  // namespace
}  // namespace tv::test
