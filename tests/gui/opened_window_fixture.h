#pragma once
// For tests of a window the main window opens anew at each click (the add/delete
// window, the schedule editor): the tool built on a config.ini of the test's own,
// and one more such window opened for the test to work on.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/main_window.h"
#include "gui/window_support.h"
#include "support/precondition.h"
#include "support/tomevault_fixture.h"

namespace tv::test {

// A config.ini line that catalogues a book.
inline std::string book_line(const std::string& name, const std::string& path) {
  return "Add>{" + name + "}~{" + path + "}\r\n";
}

class OpenedWindowTest : public ToolFolderTest {
 protected:
  void TearDown() override {
    // The windows' callbacks go before the object they were opened by.
    destroy_all_windows();
    ToolFolderTest::TearDown();
  }

  // Builds the tool on `config` (no file when empty).
  void start_on(const std::string& config) {
    if (!config.empty()) write_config(config);
    BoxAnswerer startup_boxes;  // the main window warns of a name catalogued twice
    start_tomevault();
  }

  // Opens one more window and makes it the one the test's helpers work on.
  virtual void open_window() = 0;

  void open_on(const std::string& config) {
    start_on(config);
    open_window();
  }

  // Clicks the main window's button `index`, which says `title`, twice: each click
  // opens one more window of that title.
  void expect_each_click_opens_one_more(std::size_t index, const std::string& title) {
    themed::ImageTextButton& button = tomevault->main_window().btn_list().at(index);
    ASSERT_EQ(button.text(), title);
    click(button);
    ASSERT_EQ(toplevels_titled(title).size(), 1u);
    click(button);
    EXPECT_EQ(toplevels_titled(title).size(), 2u);
  }

  // Runs `open` and gives the one window titled `title` it added; ends the test when
  // it added none.
  std::string one_more_window(const std::string& title, const std::function<void()>& open) {
    const std::vector<std::string> before = toplevels_titled(title);
    open();
    const std::vector<std::string> after = toplevels_titled(title);
    if (after.size() != before.size() + 1)
      test::give_up("no new window titled " + title + " opened");
    return after.back();
  }
};

}  // namespace tv::test
