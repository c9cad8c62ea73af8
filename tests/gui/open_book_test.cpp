// The book list window: its rows and labels at each opening, the selection label, the
// open button (with a real book started), the close button, and the catalogue edits
// it makes for the add/delete window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "catalogue/open_book.h"
#include "core/main_window.h"
#include "gui/launch_support.h"
#include "support/tomevault_fixture.h"

namespace tv::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

class OpenBookWindow : public ToolFolderTest {
 protected:
  void TearDown() override {
    recorded_.reset();
    ToolFolderTest::TearDown();
  }

  // Builds the tool on `config` (no file when empty) and opens the window once.
  catalogue::OpenBook& open_on(const std::string& config) {
    if (!config.empty()) write_config(config);
    {
      // The inner scope ends this answerer as soon as startup is done, so any box raised later in
      // a test is left for that test's own answerer.
      BoxAnswerer startup_boxes;  // the main window warns of a name catalogued twice
      start_tomevault();
    }
    // Each call reopens the window on the config now on disk, so a test can rewrite the file and
    // call this again to get the rebuilt rows.
    book().open_book_main_window();
    return book();
  }

  catalogue::OpenBook& book() { return tomevault->book_list_window(); }
  // Gives Tk's own window state. The tests expect "withdrawn" while hidden and "normal" once the
  // deferred show has run.
  std::string state() { return tcl().call({"wm", "state", book().window.path()}).str(); }
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    // Reads every listbox entry from index 0 to "end". When there is no book, this is the single
    // notice row.
    for (const auto& row : book().listbox("get", 0, "end").elements())
      out.push_back(row.str());
    return out;
  }
  std::string selection_label() { return book().now_selected_message.cget("-text").str(); }
  std::string count_label() { return book().length_of_books_info.cget("-text").str(); }
  // As a click on a row does it: the selection moves, then the list tells its binding.
  void select(int row) {
    // Clearing first leaves exactly one row selected. Without it, an earlier selection would stay
    // beside the new one.
    book().listbox("selection", "clear", 0, "end");
    book().listbox("selection", "set", row);
    // "event generate" without "-when" runs the binding before it returns, so the labels can be
    // checked right after select().
    tcl().call({"event", "generate", book().listbox.path(), "<<ListboxSelect>>"});
  }
  // Invoking the button runs its command at once. Any box it raises is answered by a BoxAnswerer
  // set up before this call.
  void press_open() { book().btn("invoke"); }
  bool viewable(const std::string& path) {
    // The existence check comes first because "winfo viewable" fails on a path that names no
    // widget.
    return tcl().widget_exists(path) && tcl().call({"winfo", "viewable", path}).to_bool();
  }
  std::vector<std::string> stack_order() {
    std::vector<std::string> out;
    // "wm stackorder" lists toplevels from lowest to highest, which is the order stands_above()
    // expects.
    for (const auto& top : tcl().call({"wm", "stackorder", "."}).elements())
      out.push_back(top.str());
    return out;
  }

  RecordedArgs& record() {
    // The recorder watches args.txt in the test folder. Each call replaces any earlier recorder.
    recorded_.emplace(folder() / "args.txt");
    return *recorded_;
  }
  static std::string book_line(const std::string& name, const std::string& path) {
    // Builds a config line whose braces and "~" match the loader's format. For example, name "A"
    // and path "/a" give "Add>{A}~{/a}" followed by CRLF.
    return "Add>{" + name + "}~{" + path + "}\r\n";
  }
  static std::string recording(const std::string& argument) {
    // The path is the recording helper followed by one argument. So recording("b") as a book's
    // path makes a started book write "b" to args.txt.
    return std::string(RECORD_ARGS_PATH) + " " + argument;
  }

  std::optional<RecordedArgs> recorded_;
};

TEST_F(OpenBookWindow, IsBuiltHiddenWithItsLabelsAndNoRows) {
  start_tomevault();
  EXPECT_EQ(state(), "withdrawn");
  EXPECT_EQ(tcl().call({"wm", "title", book().window.path()}).str(), "OpenBook");
  EXPECT_THAT(rows(), IsEmpty());
  EXPECT_EQ(selection_label(), "尚未選擇電子書");
  EXPECT_EQ(count_label(), "電子書數量 0");
  EXPECT_EQ(book().btn.cget("-text").str(), "開啟電子書");
}

TEST_F(OpenBookWindow, IsNotBuiltUntilTheFirstButtonAsksForIt) {
  start_tomevault();
  // A child is kept only when it is its own toplevel, and then its title is taken. This lets the
  // test spot the OpenBook window among the main window's children.
  auto toplevels = [&] {
    std::vector<std::string> titles;
    for (const auto& child : tcl().call({"winfo", "children", "."}).elements())
      if (tcl().call({"winfo", "toplevel", child}).str() == child.str())
        titles.push_back(tcl().call({"wm", "title", child}).str());
    return titles;
  };
  EXPECT_THAT(toplevels(), Not(Contains("OpenBook")));
  // Pressing the first main button is what builds the window. Showing it waits for the event loop,
  // hence the pump that follows.
  tomevault->main_window().btn_list()[0].invoke();
  EXPECT_THAT(toplevels(), Contains("OpenBook"));
  ASSERT_TRUE(pump_until([&] { return state() == "normal"; }));
}

TEST_F(OpenBookWindow, FirstOpeningWithAnEmptyCatalogue) {
  open_on("");
  // Shown from the event loop, not during the opening itself.
  EXPECT_EQ(state(), "withdrawn");
  ASSERT_TRUE(pump_until([&] { return state() == "normal"; }));
  // With no books, the list gets one notice row, the flag is set and the count stays 0.
  EXPECT_THAT(rows(), ElementsAre("無可用電子書"));
  EXPECT_EQ(selection_label(), "選擇框已關閉");
  EXPECT_EQ(count_label(), "電子書數量 0");
  EXPECT_TRUE(book().no_book_available);

  // Selecting the notice row does not change the label set for the empty case.
  select(0);
  EXPECT_EQ(selection_label(), "選擇框已關閉");

  // The test waits until the window is mapped, so the error box has a shown window to be transient
  // for.
  ASSERT_TRUE(pump_until([&] { return viewable(book().window.path()); }));
  BoxAnswerer boxes;
  press_open();
  ASSERT_EQ(boxes.seen().size(), 1u);
  EXPECT_EQ(boxes.seen()[0].title, "錯誤");
  EXPECT_EQ(boxes.seen()[0].message, "無可用電子書。");
  // Above this window, not behind it: the window asked for it.
  EXPECT_EQ(boxes.seen()[0].transient_for, book().window.path());
  EXPECT_TRUE(
      stands_above(boxes.seen()[0].stack_order, boxes.seen()[0].path, book().window.path()));
  // Once the box is answered, focus goes back to the book window and not to the main window.
  EXPECT_TRUE(pump_until([&] { return tcl().call({"focus"}).str() == book().window.path(); }));
}

TEST_F(OpenBookWindow, TheWindowStaysWhileItsOwnBoxIsOpen) {
  open_on("");
  ASSERT_TRUE(pump_until([&] { return viewable(book().window.path()); }));
  const std::string on_close =
      tcl().call({"wm", "protocol", book().window.path(), "WM_DELETE_WINDOW"}).str();
  // The box is withdrawn with the window it stands above: closing the window under
  // it would leave an invisible box holding the grab.
  bool both_shown = false;
  tk::Interp& t = tcl();
  // Runs the window's own close handler while the box is up, lets pending events run, and then
  // records whether the window and its box are both still viewable.
  const std::string close_then_look = t.create_command([&] {
    t.call({on_close});
    run_ready_events();
    both_shown =
        viewable(book().window.path()) && viewable(book().window.path() + ".__tk__messagebox");
  });
  // Checks every 20 ms until Tk's message box child of this window is viewable, then runs the
  // close attempt once.
  const std::string when_box_is_up = t.create_command([&] {
    if (viewable(book().window.path() + ".__tk__messagebox"))
      t.call({close_then_look});
    else
      t.call({"after", 20, when_box_is_up});
  });
  t.call({"after", 20, when_box_is_up});
  BoxAnswerer boxes({}, 500);
  // press_open() only returns after the box is answered. The timers scheduled above run inside the
  // box's wait.
  press_open();
  EXPECT_TRUE(both_shown);
  ASSERT_EQ(boxes.seen().size(), 1u);
  t.call({on_close});  // once the box is answered the close button works again
  EXPECT_EQ(state(), "withdrawn");
  // Both commands capture locals by reference, so they are removed before those locals go out of
  // scope.
  t.delete_command(when_box_is_up);
  t.delete_command(close_then_look);
}

TEST_F(OpenBookWindow, ListsTheNamesInFileOrderOnceEachWithTheLaterPath) {
  // The "#" line is skipped. The second "乙" line adds no row but replaces the path, so rows keep
  // first-seen order while the map keeps "/b2".
  open_on(book_line("乙", "/b") + book_line("甲", "/a") + "# Add>{丁}~{/d}\r\n" +
          book_line("丙", "/c") + book_line("乙", "/b2"));
  EXPECT_THAT(rows(), ElementsAre("乙", "甲", "丙"));
  EXPECT_EQ(count_label(), "電子書數量 3");
  EXPECT_EQ(selection_label(), "尚未選擇電子書");
  EXPECT_EQ(book().books_dict.exec_path("乙"), "/b2");
}

TEST_F(OpenBookWindow, SelectionLabelCutsLongNamesAfterSixCharacters) {
  // The first name has seven characters and the second has six. Only a name longer than six is cut
  // to six characters followed by "...".
  open_on(book_line("三國志演義全集", "/a") + book_line("三國志演義全", "/b"));
  select(0);
  EXPECT_EQ(selection_label(), "目前已選擇:\n 三國志演義全...");
  select(1);
  EXPECT_EQ(selection_label(), "目前已選擇:\n 三國志演義全");
  EXPECT_FALSE(book().selected_book_name.has_value());  // only the button takes a name
}

TEST_F(OpenBookWindow, AnOpeningWhileShownRebuildsTheRowsAndClearsTheSelection) {
  open_on(book_line("A", "/a") + book_line("B", "/b"));
  ASSERT_TRUE(pump_until([&] { return state() == "normal"; }));
  select(1);
  ASSERT_EQ(selection_label(), "目前已選擇:\n B");
  // The file now has a third book. The next opening must read it again rather than reuse the rows
  // it already built.
  write_config(book_line("A", "/a") + book_line("B", "/b") + book_line("C", "/c"));
  book().open_book_main_window();
  ASSERT_TRUE(pump_past_timers(0));  // the showing it left for the event loop
  EXPECT_EQ(state(), "normal");
  EXPECT_THAT(rows(), ElementsAre("A", "B", "C"));
  EXPECT_THAT(book().listbox("curselection").elements(), IsEmpty());
  EXPECT_EQ(selection_label(), "尚未選擇電子書");
  EXPECT_EQ(count_label(), "電子書數量 3");
}

TEST_F(OpenBookWindow, AnOpeningAfterEveryBookWasDeletedListsOnlyTheNotice) {
  open_on(book_line("A", "/a"));
  ASSERT_THAT(rows(), ElementsAre("A"));
  // Deleting the only book empties the catalogue, so reopening falls back to the notice row and
  // the empty-case labels.
  EXPECT_TRUE(book().del_book("A"));
  book().open_book_main_window();
  EXPECT_THAT(rows(), ElementsAre("無可用電子書"));
  EXPECT_EQ(selection_label(), "選擇框已關閉");
  EXPECT_EQ(count_label(), "電子書數量 0");
}

TEST_F(OpenBookWindow, TheButtonStartsTheSelectedBookAfterTheNotice) {
  RecordedArgs& args = record();
  open_on(book_line("A", recording("a")) + book_line("B", recording("b")));
  ASSERT_TRUE(pump_until([&] { return viewable(book().window.path()); }));
  select(1);
  BoxAnswerer boxes;
  press_open();
  // The name is taken from the selected row when the button is pressed. args.wait() then waits for
  // the started book to write its argument.
  EXPECT_EQ(book().selected_book_name, "B");
  const auto got = args.wait();
  ASSERT_TRUE(got.has_value());
  EXPECT_THAT(*got, ElementsAre("b"));
  ASSERT_EQ(boxes.seen().size(), 1u);
  EXPECT_EQ(boxes.seen()[0].title, "準備中");
  EXPECT_EQ(boxes.seen()[0].message, "正在打開電子書...");
  EXPECT_EQ(boxes.seen()[0].transient_for, book().window.path());
  EXPECT_TRUE(
      stands_above(boxes.seen()[0].stack_order, boxes.seen()[0].path, book().window.path()));
}

TEST_F(OpenBookWindow, ASecondPressOfTheMainButtonBringsTheWindowToTheFront) {
  open_on(book_line("A", "/a"));
  ASSERT_TRUE(pump_until([&] { return viewable(book().window.path()); }));
  // The main window is raised over it, as a click on the main window does.
  tcl().call({"raise", "."});
  tcl().call({"focus", "-force", "."});
  ASSERT_TRUE(pump_until([&] { return stands_above(stack_order(), ".", book().window.path()); }));
  tomevault->main_window().btn_list()[0].invoke();
  EXPECT_TRUE(pump_until([&] { return stands_above(stack_order(), book().window.path(), "."); }));
  EXPECT_TRUE(pump_until([&] { return tcl().call({"focus"}).str() == book().window.path(); }));
}

TEST_F(OpenBookWindow, TheButtonWithNoRowSelectedDoesNothing) {
  RecordedArgs& args = record();
  open_on(book_line("A", recording("a")));
  BoxAnswerer boxes;
  press_open();
  // A started book would write its file soon after; no event of ours comes after that.
  EXPECT_TRUE(stays_false([&] { return args.written(); }, 3000)) << "a book was started";
  // With no row selected, the press stores no name and shows no box.
  EXPECT_FALSE(book().selected_book_name.has_value());
  EXPECT_THAT(boxes.seen(), IsEmpty());
  EXPECT_FALSE(args.written());
}

TEST_F(OpenBookWindow, APressStartsTheBookTheRowShowsAfterTheMapChanged) {
  RecordedArgs& args = record();
  open_on(book_line("A", recording("A")) + book_line("B", recording("B")) +
          book_line("C", recording("C")));
  ASSERT_TRUE(book().del_book("A"));  // rows stay A, B, C; the map is now B, C
  select(1);
  EXPECT_EQ(selection_label(), "目前已選擇:\n B");
  BoxAnswerer boxes;
  press_open();
  const auto got = args.wait();
  ASSERT_TRUE(got.has_value());
  EXPECT_THAT(*got, ElementsAre("B"));

  // The row of the deleted name starts nothing and shows nothing.
  std::filesystem::remove(folder() / "args.txt");
  book().selected_book_name.reset();
  // Row 0 still reads "A", but the label shows "B", the first name in the map. Pressing then
  // starts nothing and stores no name.
  select(0);
  EXPECT_EQ(selection_label(), "目前已選擇:\n B");
  press_open();
  EXPECT_TRUE(stays_false([&] { return args.written(); }, 3000)) << "a book was started";
  EXPECT_FALSE(book().selected_book_name.has_value());
  EXPECT_FALSE(args.written());
}

TEST_F(OpenBookWindow, AnEmptyPathReachesTheLauncherWhichReportsIt) {
  // The empty path is not refused by the window. The launcher's error box comes last, and its
  // message ends with the path label and nothing after it.
  open_on(book_line("A", ""));
  select(0);
  BoxAnswerer boxes;
  press_open();
  ASSERT_FALSE(boxes.seen().empty());
  const SeenBox& failure = boxes.seen().back();
  EXPECT_EQ(failure.title, "錯誤");
  EXPECT_THAT(failure.message, ::testing::EndsWith("\n執行檔案路徑: "));
}

TEST_F(OpenBookWindow, AFailedReloadStillShowsTheWindowAndKeepsTheEarlierContent) {
  start_tomevault();
  // Without "~" the loader throws out of the opening. The window is still shown, and it keeps the
  // empty rows and default labels it had before this opening.
  write_config(book_line("A", "/a") + "Add>{B}{/b}\r\n");  // a book line without "~"
  EXPECT_ANY_THROW(book().open_book_main_window());
  ASSERT_TRUE(pump_until([&] { return state() == "normal"; }));
  EXPECT_THAT(rows(), IsEmpty());
  EXPECT_EQ(selection_label(), "尚未選擇電子書");
  EXPECT_EQ(count_label(), "電子書數量 0");
}

TEST_F(OpenBookWindow, TheCloseButtonHidesAndTheNextOpeningShowsItRebuilt) {
  open_on(book_line("A", "/a"));
  ASSERT_TRUE(pump_until([&] { return state() == "normal"; }));
  select(0);
  const std::string on_close =
      tcl().call({"wm", "protocol", book().window.path(), "WM_DELETE_WINDOW"}).str();
  // The close handler only withdraws the window. The selection and its label survive until the
  // next opening resets them.
  tcl().call({on_close});
  EXPECT_EQ(state(), "withdrawn");
  EXPECT_EQ(selection_label(), "目前已選擇:\n A");  // kept while hidden
  book().open_book_main_window();
  ASSERT_TRUE(pump_until([&] { return state() == "normal"; }));
  EXPECT_EQ(selection_label(), "尚未選擇電子書");
}

TEST_F(OpenBookWindow, AddBookRefusesALineTheLoaderCouldNotReadBack) {
  start_tomevault();
  const std::string before = read_config();
  BoxAnswerer boxes;
  // A name containing "~" is refused with one warning box. The next check shows an empty name is
  // refused too, and neither call changes the file.
  EXPECT_FALSE(book().add_book("a~b", "/p"));
  ASSERT_EQ(boxes.seen().size(), 1u);
  EXPECT_EQ(boxes.seen()[0].title, "警告");
  EXPECT_FALSE(book().add_book("", "/p"));
  EXPECT_EQ(read_config(), before);
  EXPECT_TRUE(book().add_book("新書", "/p"));
  // A good entry is appended with a CRLF before it and none after, as "Add>{name}~{path}".
  EXPECT_EQ(read_config(), before + "\r\nAdd>{新書}~{/p}");
  EXPECT_FALSE(book().books_dict.contains("新書"));  // reaches the map at the next load
}

}  // namespace
}  // namespace tv::test
