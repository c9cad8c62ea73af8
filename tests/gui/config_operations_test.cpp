// The configuration operations of the application object as the user meets them:
// the boxes they show, the focus they give back, and what reaches memory.
#include <sstream>

#include "base/errors.h"
#include "catalogue/open_book.h"
#include "core/config_operations.h"
#include "support/stdout_capture.h"
#include "support/tomevault_fixture.h"
#include "tk/widget.h"

namespace tv::test {
namespace {

// Adds nothing to ToolFolderTest. Each test writes its config with write_config before
// start_tomevault when the start itself must load it, and after it when a later refresh or load is
// under test.
class ConfigOperations : public ToolFolderTest {};

TEST_F(ConfigOperations, AStartLoadsTheBooksColoursWallpaperAndSchedule) {
  // 甲 appears twice. The two lists keep all three Add lines in file order, while books_dict keeps
  // each name once, holding the path of its later line (/bin/a2).
  write_config(
      "Add>{甲}~{C:\\books\\a.exe}\r\nAdd>{乙}~{/bin/b}\r\nAdd>{甲}~{/bin/a2}\r\n"
      "SetBackgroundColor>{\"#123456\"}\r\nSetToolBarColor>{\"#654321\"}\r\n"
      "SetBackground>{/nowhere.png}\r\nAutoOpen>[甲]~[FORMAT-A=Week:1Hour:2Min:3]");
  // It must exist before start_tomevault, since the box comes during the start.
  BoxAnswerer answerer;  // the missing wallpaper is reported by the main window
  app::Tomevault& app = start_tomevault();
  EXPECT_EQ(app.book_name_list(), (std::vector<std::string>{"甲", "乙", "甲"}));
  EXPECT_EQ(app.book_executable_list(),
            (std::vector<std::string>{"C:\\books\\a.exe", "/bin/b", "/bin/a2"}));
  EXPECT_EQ(app.books_dict().names(), (std::vector<std::string>{"甲", "乙"}));
  EXPECT_EQ(app.books_dict().exec_path("甲"), "/bin/a2");
  EXPECT_EQ(app.themes().main_label_background_color, "#123456");
  EXPECT_EQ(app.themes().tool_bar_color, "#654321");
  EXPECT_EQ(app.read_config_file().background_path, "/nowhere.png");
  // Each schedule entry is kept as its whole config line, not parsed apart.
  EXPECT_EQ(app.auto_open_list(),
            (std::vector<std::string>{"AutoOpen>[甲]~[FORMAT-A=Week:1Hour:2Min:3]"}));
}

TEST_F(ConfigOperations, RefreshWithAlertShowsItsBoxAfterTheLoadAndGivesTheFocusBack) {
  app::Tomevault& app = start_tomevault();
  tk::Widget asker = tk::Widget::create(tcl(), "toplevel", ".");
  ASSERT_TRUE(wait_shown(asker.path()));  // the focus can only go to a window on the screen
  write_config("Add>{書}~{/bin/true}");
  BoxAnswerer answerer;
  // The true flag asks for the box. Once it is pressed, the focus goes back to the window passed
  // in, not to the main window.
  app.refresh_config(asker.path(), true);
  ASSERT_EQ(answerer.messages(), (std::vector<std::string>{"配置檔案刷新成功!"}));
  EXPECT_EQ(answerer.seen()[0].title, "資訊");
  EXPECT_EQ(app.book_name_list(), (std::vector<std::string>{"書"}));
  EXPECT_EQ(tcl().call({"focus"}).str(), asker.path());
}

TEST_F(ConfigOperations, RefreshWithoutAlertShowsNothingAndAFailedLoadShowsNoBox) {
  app::Tomevault& app = start_tomevault();
  BoxAnswerer answerer;
  app.refresh_config(".", false);
  // A line with two values is malformed. The refresh throws ValueError before any box, and the
  // valid Add line after it is not stored either.
  write_config("SetBackgroundColor>{a}>{b}\r\nAdd>{x}~{y}");
  EXPECT_THROW(app.refresh_config(".", true), ValueError);
  EXPECT_TRUE(answerer.seen().empty());
  EXPECT_TRUE(app.book_name_list().empty()) << "a failed load stores nothing";
}

TEST_F(ConfigOperations, AFailedLoadKeepsTheScheduleAndTheColours) {
  write_config("AutoOpen>[a]~[FORMAT-A=Week:1Hour:1Min:1]\r\nSetToolBarColor>{#010101}");
  app::Tomevault& app = start_tomevault();
  // The three-part Add makes load_config throw. The schedule and tool bar colour from the first
  // load must survive, as checked below.
  write_config("SetToolBarColor>{#020202}\r\nAdd>{x}~{y}~{z}");
  EXPECT_THROW(app.load_config(), ValueError);
  EXPECT_EQ(app.auto_open_list().size(), 1u);
  EXPECT_EQ(app.themes().tool_bar_color, "#010101");
}

TEST_F(ConfigOperations, AddingABookConfirmsThenReloadsWithASecondBox) {
  app::Tomevault& app = start_tomevault();
  BoxAnswerer answerer;
  // The fourth argument true passes name and path as plain strings. The fifth false lets the
  // confirmation show and then a reload with its own box.
  app.add_book_to_config(".", "新書", "/usr/bin/true", true, false);
  EXPECT_EQ(answerer.messages(),
            (std::vector<std::string>{"電子書名稱 新書 已新增到設定檔!", "配置檔案刷新成功!"}));
  EXPECT_TRUE(app.books_dict().contains("新書"));
  const std::string config = read_config();
  // The new line is appended at the very end after an empty line, so the file's last 27 bytes or
  // so must match this tail exactly.
  const std::string tail = "\r\n\r\nAdd>{新書}~{/usr/bin/true}";
  ASSERT_GE(config.size(), tail.size());
  EXPECT_EQ(config.substr(config.size() - tail.size()), tail);
}

TEST_F(ConfigOperations, AddingFromTextBoxesTakesTheirWholeText) {
  app::Tomevault& app = start_tomevault();
  tk::Widget name = tk::Widget::create(tcl(), "text", ".");
  tk::Widget path = tk::Widget::create(tcl(), "text", ".");
  name("insert", "1.0", " 空白 ");
  path("insert", "1.0", "/bin/x y");
  BoxAnswerer answerer;
  // With the fourth argument false, the name and path are widget paths whose whole text is read,
  // keeping the spaces around 空白. The fifth true suppresses both the boxes and the reload.
  app.add_book_to_config(".", name.path(), path.path(), false, true);
  EXPECT_TRUE(answerer.seen().empty()) << "no_message shows nothing";
  EXPECT_NE(read_config().find("Add>{ 空白 }~{/bin/x y}"), std::string::npos);
  EXPECT_FALSE(app.books_dict().contains(" 空白 ")) << "no reload without messages";
}

TEST_F(ConfigOperations, AnEmptyNameOrAForbiddenCharacterIsRefusedWithAWarning) {
  app::Tomevault& app = start_tomevault();
  const std::string before = read_config();
  struct Case {
    std::string name, path;
  };
  // The cases are an empty name, an empty path, '>' in a name, the '~' separator inside a path, a
  // newline, and braces. Each must give exactly one warning and leave the file byte for byte as
  // before.
  for (const Case& c : {Case{"", "/bin/true"}, Case{"書", ""}, Case{"a>b", "/bin/true"},
                        Case{"書", "C:\\PROGRA~1\\x.exe"}, Case{"兩\n行", "/bin/true"},
                        Case{"{書}", "/bin/true"}}) {
    // A fresh answerer per case, so the count of one is per case.
    BoxAnswerer answerer;
    app.add_book_to_config(".", c.name, c.path, true, true);
    ASSERT_EQ(answerer.seen().size(), 1u) << c.name << " " << c.path;
    EXPECT_EQ(answerer.seen()[0].title, "警告");
    EXPECT_EQ(read_config(), before) << "nothing written for " << c.name;
  }
}

TEST_F(ConfigOperations, CleanPutsTheTemplateBackAndSaysSo) {
  app::Tomevault& app = start_tomevault();
  const std::string template_text = read_config();
  app.write_new_line_to_config("Add>{a}~{b}");
  BoxAnswerer answerer;
  app.clean_config(".");
  // Cleaning an already clean file succeeds again and shows the same box.
  app.clean_config(".");
  EXPECT_EQ(answerer.messages(), (std::vector<std::string>{"清理設定檔成功!", "清理設定檔成功!"}));
  EXPECT_EQ(read_config(), template_text);
}

TEST_F(ConfigOperations, CleanOnAMissingFileShowsTheErrorAndLeavesItMissing) {
  app::Tomevault& app = start_tomevault();
  // With no config.ini, clean reports the system error and does not create the file.
  std::filesystem::remove(folder() / "config.ini");
  BoxAnswerer answerer;
  app.clean_config(".");
  ASSERT_EQ(answerer.seen().size(), 1u);
  EXPECT_EQ(answerer.seen()[0].title, "錯誤");
  // rfind at position 0 is a starts-with test.
  EXPECT_EQ(answerer.seen()[0].message.rfind("清理設定檔失敗! ", 0), 0u)
      << answerer.seen()[0].message;
  EXPECT_NE(answerer.seen()[0].message.find("No such file"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder() / "config.ini"));
}

TEST_F(ConfigOperations, DeletingByPrefixPrintsEachRemovedLine) {
  app::Tomevault& app = start_tomevault();
  app.write_new_line_to_config("SetBackground>{/a.png}");
  // The indented line is removed too and printed with its indentation. The SetBackgroundColor line
  // is not matched, because the prefix includes the '>'.
  app.write_new_line_to_config("  SetBackground>{/b.png}");
  app.write_new_line_to_config("SetBackgroundColor>{#ffffff}");
  std::string out;
  {
    // The braces end the capture before the config is read and checked.
    StdoutCapture capture;
    app.delete_match_startswith_value_in_config("SetBackground>");
    out = capture.text();
  }
  EXPECT_NE(out.find("[info]刪除: SetBackground>{/a.png}"), std::string::npos) << out;
  EXPECT_NE(out.find("[info]刪除:   SetBackground>{/b.png}"), std::string::npos);
  const std::string config = read_config();
  // The first "SetBackground>" in the file is the one inside the template's commented line, two
  // characters after "# ". So every uncommented line with that prefix is gone and the comment
  // stays.
  EXPECT_EQ(config.find("SetBackground>"), config.find("# SetBackground>") + 2)
      << "template line kept";
  EXPECT_NE(config.find("SetBackgroundColor>{#ffffff}"), std::string::npos);
}

}  // namespace
}  // namespace tv::test
