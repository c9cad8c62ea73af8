// The add/delete window: its layout, its rows, and what its two buttons do to the
// rows, the catalogue map and config.ini.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "catalogue/open_book.h"
#include "core/main_window.h"
#include "gui/opened_window_fixture.h"
#include "gui/window_support.h"
#include "support/precondition.h"

namespace tv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class EditBookWindow : public OpenedWindowTest {
 protected:
  // Opens the window through edit_book and takes its widgets by class: the first Listbox, and
  // exactly two Text boxes, the name box first as widgets_of_class lists them.
  void open_window() override {
    window = one_more_window("新增電子書", [&] { tomevault->edit_book(); });
    listbox = widgets_of_class(window, "Listbox").at(0);
    const auto boxes = widgets_of_class(window, "Text");
    if (boxes.size() != 2) test::give_up("the window has not its two text boxes");
    name_box = boxes[0];
    path_box = boxes[1];
    // Buttons are told apart by their labels, so a changed label leaves add_button or
    // delete_button empty.
    for (const auto& b : widgets_of_class(window, "Button")) {
      const std::string text = tcl().call({b, "cget", "-text"}).str();
      if (text == "立即新增!") add_button = b;
      if (text == "刪除電子書") delete_button = b;
    }
  }

  // Each read also checks that the listbox's shown rows match its list variable, so every call
  // compares two sources of the same list.
  std::vector<std::string> rows() {
    const auto shown = listbox_rows(listbox);
    EXPECT_EQ(listbox_variable_rows(listbox), shown);
    return shown;
  }
  void select(int row) { select_row(listbox, row); }
  // Clearing from 1.0 to end before inserting keeps earlier text from joining the new text.
  void type(const std::string& name, const std::string& path) {
    for (const auto& [box, text] : {std::pair{name_box, name}, std::pair{path_box, path}}) {
      tcl().call({box, "delete", "1.0", "end"});
      tcl().call({box, "insert", "1.0", text});
    }
  }
  void add(const std::string& name, const std::string& path) {
    type(name, path);
    // invoke runs the add callback inside this Tcl call, so its effects and any error are there
    // when add returns.
    tcl().call({add_button, "invoke"});
  }
  // Deletes the book of `row`; gives what was printed.
  std::string delete_row(int row) {
    // Selecting before the capture starts means only the delete's own printing is returned.
    select(row);
    CoutCapture out;
    tcl().call({delete_button, "invoke"});
    return out.text();
  }
  // The map's names in its own order, which the tests compare against the rows.
  std::vector<std::string> catalogue() { return tomevault->books_dict().names(); }

  std::string window, listbox, name_box, path_box, add_button, delete_button;
};

TEST_F(EditBookWindow, TheMainWindowButtonOpensAFurtherWindowAtEachClick) {
  start_on("");
  // Starting with no books, each click on the main window's button opens one further window titled
  // 新增電子書.
  expect_each_click_opens_one_more(1, "新增電子書");
}

TEST_F(EditBookWindow, WindowAndLayout) {
  open_on(book_line("甲", "/a"));
  wait_viewable(window);
  EXPECT_EQ(tcl().call({"winfo", "parent", window}).str(), ".");
  EXPECT_EQ(tcl().call({"wm", "resizable", window}).str(), "1 1");
  // The size takes effect only once the window is mapped and the loop idles, so the width is
  // polled and the height then read once.
  EXPECT_TRUE(pump_until([&] { return tcl().call({"winfo", "width", window}).to_int() == 900; }));
  EXPECT_EQ(tcl().call({"winfo", "height", window}).to_int(), 600);

  // Two columns side by side, each filling and expanding.
  const auto columns = strings(tcl().call({"pack", "slaves", window}));
  ASSERT_EQ(columns.size(), 2u);
  // pack info also names the master first, so only the tail of each column's options is matched.
  for (const auto& column : columns)
    EXPECT_THAT(tcl().call({"pack", "info", column}).str(),
                HasSubstr("-expand 1 -fill both -ipadx 0 -ipady 0 -padx 0 -pady 0 -side left"));

  // Left: caption, list, scroll bar.
  const auto left = strings(tcl().call({"pack", "slaves", columns[0]}));
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(tcl().call({left[0], "cget", "-text"}).str(), "可用電子書列表:");
  EXPECT_GE(tcl().call({left[0], "cget", "-width"}).to_int(), 100);
  EXPECT_THAT(
      tcl().call({"pack", "info", left[0]}).str(),
      HasSubstr("-anchor nw -expand 0 -fill x -ipadx 0 -ipady 0 -padx 10 -pady 10 -side top"));
  // The list is the second packed slave of the left column, between caption and scroll bar.
  EXPECT_EQ(left[1], listbox);
  EXPECT_EQ(tcl().call({listbox, "cget", "-font"}).str(), "{Cascadia Mono SemiBold} 11");
  EXPECT_EQ(tcl().call({listbox, "cget", "-height"}).to_int(), 27);
  EXPECT_EQ(tcl().call({listbox, "cget", "-width"}).to_int(), 50);
  EXPECT_EQ(tcl().call({listbox, "cget", "-selectmode"}).str(), "browse");
  EXPECT_THAT(
      tcl().call({"pack", "info", listbox}).str(),
      HasSubstr("-anchor w -expand 1 -fill both -ipadx 0 -ipady 0 -padx 10 -pady 10 -side left"));
  EXPECT_EQ(tcl().call({"winfo", "class", left[2]}).str(), "Scrollbar");
  // Scroll bar and list are linked both ways: the bar drives the list's yview and the list reports
  // its view to the bar's set.
  EXPECT_EQ(tcl().call({left[2], "cget", "-command"}).str(), listbox + " yview");
  EXPECT_EQ(tcl().call({listbox, "cget", "-yscrollcommand"}).str(), left[2] + " set");
  EXPECT_THAT(tcl().call({"pack", "info", left[2]}).str(), HasSubstr("-fill y"));
  EXPECT_THAT(tcl().call({"pack", "info", left[2]}).str(), HasSubstr("-side right"));

  // Right, from the top: the name's caption and box, the path's caption and box, the
  // notice, then the delete button packed first at the bottom and the add button above.
  const auto right = strings(tcl().call({"pack", "slaves", columns[1]}));
  // Both buttons use -side bottom, so the delete button, packed first, sits lowest and the add
  // button above it.
  ASSERT_EQ(right.size(), 7u);
  EXPECT_EQ(tcl().call({right[0], "cget", "-text"}).str(), "電子書名稱");
  EXPECT_THAT(tcl().call({"pack", "info", right[0]}).str(), HasSubstr("-pady 12 -side top"));
  EXPECT_EQ(right[1], name_box);
  EXPECT_EQ(tcl().call({name_box, "cget", "-height"}).to_int(), 5);
  EXPECT_THAT(tcl().call({"pack", "info", name_box}).str(),
              HasSubstr("-expand 1 -fill both -ipadx 0 -ipady 0 -padx 10 -pady 22"));
  EXPECT_EQ(tcl().call({right[2], "cget", "-text"}).str(), "執行檔路徑");
  EXPECT_THAT(tcl().call({"pack", "info", right[2]}).str(), HasSubstr("-padx 0 -pady 0 -side top"));
  EXPECT_EQ(right[3], path_box);
  EXPECT_EQ(tcl().call({path_box, "cget", "-height"}).to_int(), 5);
  EXPECT_EQ(tcl().call({path_box, "cget", "-width"}).to_int(), 40);
  EXPECT_THAT(tcl().call({"pack", "info", path_box}).str(),
              HasSubstr("-expand 1 -fill both -ipadx 0 -ipady 0 -padx 10 -pady 0"));
  // The notice is matched whole, with its embedded newlines and eight-space indents.
  EXPECT_EQ(tcl().call({right[4], "cget", "-text"}).str(),
            "\n        電子書路徑不能出現特殊字符\n        (如 \"'\", '\"', \"\\\", \"*\", \"%\", "
            "\"~\")\n        如果路徑包含特殊字符可能\n        在啟動電子書時失敗\n        "
            "(可以在執行檔路徑的頭部加入\n        WebURL(網址)來打開網頁電子書)\n        ");
  EXPECT_EQ(tcl().call({right[4], "cget", "-font"}).str(), "{Cascadia Mono SemiBold} 10");
  EXPECT_EQ(right[5], delete_button);
  EXPECT_EQ(right[6], add_button);
  struct Look {
    std::string button;
    int padx;
    const char* background;
    const char* foreground;
    const char* packing;
  };
  // The two buttons share their vertical padding, border, relief and font; they differ in
  // horizontal padding, colours and packing pad.
  for (const Look& look :
       {Look{add_button, 100, "#85e2ff", "black", "-padx 10 -pady 0 -side bottom"},
        Look{delete_button, 98, "#eb3434", "white", "-padx 10 -pady 10 -side bottom"}}) {
    SCOPED_TRACE(look.button);
    EXPECT_EQ(tcl().call({look.button, "cget", "-padx"}).to_int(), look.padx);
    EXPECT_EQ(tcl().call({look.button, "cget", "-pady"}).to_int(), 10);
    EXPECT_EQ(tcl().call({look.button, "cget", "-borderwidth"}).to_int(), 2);
    EXPECT_EQ(tcl().call({look.button, "cget", "-relief"}).str(), "groove");
    EXPECT_EQ(tcl().call({look.button, "cget", "-background"}).str(), look.background);
    EXPECT_EQ(tcl().call({look.button, "cget", "-foreground"}).str(), look.foreground);
    EXPECT_EQ(tcl().call({look.button, "cget", "-font"}).str(), "{Cascadia Mono SemiBold} 10");
    EXPECT_THAT(tcl().call({"pack", "info", look.button}).str(), HasSubstr("-fill both"));
    EXPECT_THAT(tcl().call({"pack", "info", look.button}).str(), HasSubstr(look.packing));
  }
  // The column is laid out when idle, after the window has its size.
  EXPECT_TRUE(pump_until([&] {
    // Positions settle only after an idle layout pass, so the add-above-delete order is polled
    // rather than read once.
    return tcl().call({"winfo", "y", add_button}).to_int() <
           tcl().call({"winfo", "y", delete_button}).to_int();
  }));
  // Each row reads name>path.
  EXPECT_THAT(rows(), ElementsAre("甲>/a"));
}

// With no books the list shows one placeholder row; deleting it, or deleting with nothing
// selected, only prints an error and leaves rows and file byte for byte.
TEST_F(EditBookWindow, AnEmptyCatalogueListsThePlaceholderAndADeleteChangesNothing) {
  open_on("");
  const std::string file = read_config();
  EXPECT_THAT(rows(), ElementsAre("無可用電子書"));
  EXPECT_EQ(delete_row(0), "[err]取得book資訊失敗\n");
  // No row selected at all.
  tcl().call({listbox, "selection", "clear", 0, "end"});
  CoutCapture out;
  tcl().call({delete_button, "invoke"});
  EXPECT_EQ(out.text(), "[err]取得book資訊失敗\n");
  EXPECT_THAT(rows(), ElementsAre("無可用電子書"));
  EXPECT_EQ(read_config(), file);
}

TEST_F(EditBookWindow, AnEntryWithoutAPathShowsNotApplicable) {
  start_on(book_line("甲", "/a"));
  // The entry goes straight into the map after start, not through the file, and open_window runs
  // again so the new window lists it.
  tomevault->book_list_window().books_dict.set("乙", BookEntry{std::nullopt});
  open_window();
  EXPECT_THAT(rows(), ElementsAre("甲>/a", "乙>不適用"));
}

// Deletion matches names exactly: removing AB leaves A and ABC, and the printed line shows the
// config line that was dropped.
TEST_F(EditBookWindow, DeletingANameLeavesTheNamesThatBeginWithIt) {
  open_on(book_line("A", "/a") + book_line("AB", "/ab") + book_line("ABC", "/abc"));
  EXPECT_THAT(delete_row(1), HasSubstr("[info]刪除: Add>{AB}~{/ab}"));
  EXPECT_THAT(rows(), ElementsAre("A>/a", "ABC>/abc"));
  delete_row(0);
  EXPECT_THAT(rows(), ElementsAre("ABC>/abc"));
  EXPECT_THAT(catalogue(), ElementsAre("ABC"));
  // "Add>{A}" cannot match "Add>{ABC}" because the brace closes right after A, so this shows A's
  // own line alone is gone.
  EXPECT_THAT(read_config(), Not(HasSubstr("Add>{A}")));
  EXPECT_THAT(read_config(), HasSubstr("Add>{ABC}~{/abc}"));
}

// Adding a name again adds a row but keeps one map entry; deleting a row of a name removes every
// row of that name.
TEST_F(EditBookWindow, ANameWithTwoRowsLosesBoth) {
  open_on(book_line("A", "/a") + book_line("B", "/b"));
  add("C", "/c");
  add("C", "/c");
  add("A", "/a2");
  EXPECT_THAT(rows(), ElementsAre("A>/a", "B>/b", "C>/c", "C>/c", "A>/a2"));
  // Rows are A, B, C, C, A2; row 2 is C, and both C rows go.
  delete_row(2);  // two rows next to each other
  EXPECT_THAT(rows(), ElementsAre("A>/a", "B>/b", "A>/a2"));
  // Now row 2 is A>/a2, and A>/a at row 0 goes with it.
  delete_row(2);  // two rows apart
  EXPECT_THAT(rows(), ElementsAre("B>/b"));
  EXPECT_THAT(catalogue(), ElementsAre("B"));
  EXPECT_THAT(read_config(), Not(HasSubstr("Add>{A}")));
  EXPECT_THAT(read_config(), Not(HasSubstr("Add>{C}")));
}

TEST_F(EditBookWindow, RowsKeepBlanksBracesQuotesAndBackslashes) {
  // These lines come through the loaded file; braces and Tcl's special characters are put into the
  // map directly instead.
  start_on(book_line(" a  b ", "C:\\Program Files\\x y.exe") + book_line("\"引號\" 'q'", "/q") +
           book_line("back\\slash\\", "D:\\\\dir\\\\"));
  // Braces and Tcl's own characters cannot come through a load; the map may hold them.
  tomevault->book_list_window().books_dict.set("{brace} }x{", BookEntry{"/p{q"});
  tomevault->book_list_window().books_dict.set("$x [y] ;z", BookEntry{"\\"});
  open_window();
  const std::vector<std::string> expected{" a  b >C:\\Program Files\\x y.exe", "\"引號\" 'q'>/q",
                                          "back\\slash\\>D:\\\\dir\\\\", "{brace} }x{>/p{q",
                                          "$x [y] ;z>\\"};
  // Rows show every name and path character for character, with no Tcl quoting added.
  EXPECT_EQ(rows(), expected);
  add("新 書", "E:\\a b\\c'd.exe");
  // Row 3 is "{brace} }x{"; afterwards row 1 is the quoted name, whose config line then
  // disappears.
  delete_row(3);
  EXPECT_EQ(rows(), (std::vector<std::string>{expected[0], expected[1], expected[2], expected[4],
                                              "新 書>E:\\a b\\c'd.exe"}));
  delete_row(1);
  EXPECT_EQ(rows(), (std::vector<std::string>{expected[0], expected[2], expected[4],
                                              "新 書>E:\\a b\\c'd.exe"}));
  EXPECT_THAT(read_config(), HasSubstr("Add>{新 書}~{E:\\a b\\c'd.exe}"));
  EXPECT_THAT(read_config(), Not(HasSubstr("引號")));
}

// A deleted and re-added name goes to the end of the rows, the map and the file.
TEST_F(EditBookWindow, DeletingThenAddingABookListsItLast) {
  open_on(book_line("A", "/a") + book_line("B", "/b") + book_line("C", "/c"));
  delete_row(0);
  add("A", "/a");
  EXPECT_THAT(rows(), ElementsAre("B>/b", "C>/c", "A>/a"));
  EXPECT_THAT(catalogue(), ElementsAre("B", "C", "A"));
  EXPECT_THAT(read_config(), ::testing::EndsWith("Add>{A}~{/a}"));
}

TEST_F(EditBookWindow, ThePlaceholderRowNeverDeletesABook) {
  open_on("");
  add("X", "/x");
  add("無可用電子書", "/p");
  // The placeholder row stays at the top after books are added, so the book rows start at row 1.
  EXPECT_THAT(rows(), ElementsAre("無可用電子書", "X>/x", "無可用電子書>/p"));
  // By position the placeholder would name the map's first book, and by its text a
  // book of that very name: it names neither.
  EXPECT_EQ(delete_row(0), "[err]取得book資訊失敗\n");
  EXPECT_THAT(rows(), ElementsAre("無可用電子書", "X>/x", "無可用電子書>/p"));
  EXPECT_THAT(catalogue(), ElementsAre("X", "無可用電子書"));
  // Row 1 is X; the next delete takes the book literally named like the placeholder, through its
  // own row.
  delete_row(1);
  EXPECT_THAT(rows(), ElementsAre("無可用電子書", "無可用電子書>/p"));
  EXPECT_THAT(catalogue(), ElementsAre("無可用電子書"));
  delete_row(1);
  EXPECT_THAT(rows(), ElementsAre("無可用電子書"));
  EXPECT_THAT(catalogue(), ElementsAre());
  // With every book gone, no book line is left in the file.
  EXPECT_THAT(read_config(), Not(HasSubstr("\nAdd>")));
}

TEST_F(EditBookWindow, ARowDeletesItsOwnBookAfterTheCatalogueGrewElsewhere) {
  open_on(book_line("A", "/a"));
  // Keeps the first window's paths, since open_window overwrites the fixture members with the
  // second window's widgets.
  const std::string first = window, first_list = listbox, first_delete = delete_button;
  open_window();
  add("B", "/b");  // in the second window
  window = first;
  listbox = first_list;
  delete_button = first_delete;
  // The add button is taken here by position among the first window's buttons rather than by
  // label.
  add_button = widgets_of_class(first, "Button").at(1);
  name_box = widgets_of_class(first, "Text").at(0);
  path_box = widgets_of_class(first, "Text").at(1);
  add("C", "/c");
  // The first window does not list B, added in the second window, while the map holds it.
  EXPECT_THAT(rows(), ElementsAre("A>/a", "C>/c"));
  EXPECT_THAT(catalogue(), ElementsAre("A", "B", "C"));
  // The row deletes the book it shows, not the map's name at that index: row 1 here is C, and C is
  // what goes.
  delete_row(1);  // the map's second name is B
  EXPECT_THAT(catalogue(), ElementsAre("A", "B"));
  EXPECT_THAT(rows(), ElementsAre("A>/a"));
}

// An add with an empty name or path writes nothing and prints nothing, yet reads config.ini again.
TEST_F(EditBookWindow, AnAddWithAnEmptyTextWritesNothingButReadsTheFileAgain) {
  open_on(book_line("A", "/a"));
  const std::pair<std::string, std::string> cases[] = {{"", "/p"}, {"n", ""}, {"", ""}};
  int hand = 0;
  for (const auto& [name, path] : cases) {
    SCOPED_TRACE(name + "|" + path);
    // A book line written by hand reaches the map through the add's reading.
    const std::string by_hand = "手" + std::to_string(++hand);
    // The hand-written line is appended to whatever the file holds at this pass.
    const std::string file = read_config() + book_line(by_hand, "/h");
    write_config(file);
    BoxAnswerer boxes;
    CoutCapture out;
    add(name, path);
    // Lets pending events run so a late box or print would be seen before the checks.
    run_ready_events();
    EXPECT_TRUE(boxes.seen().empty());
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(read_config(), file);
    EXPECT_THAT(rows(), ElementsAre("A>/a"));
    EXPECT_TRUE(tomevault->books_dict().contains(by_hand));
  }
}

// Leading and trailing blanks survive in the row, the map and the file line, which follows a CRLF;
// the message puts the name between single spaces, hence the doubled blanks.
TEST_F(EditBookWindow, AnAddedNameAndPathKeepTheirBlanks) {
  open_on("");
  CoutCapture out;
  add(" 空 白 ", " /p q ");
  EXPECT_THAT(rows(), ElementsAre("無可用電子書", " 空 白 > /p q "));
  EXPECT_THAT(read_config(), ::testing::EndsWith("\r\nAdd>{ 空 白 }~{ /p q }"));
  EXPECT_EQ(out.text(), "[info]新增  空 白  到配置檔案\n");
  EXPECT_TRUE(tomevault->books_dict().contains(" 空 白 "));
}

// Each field refuses >, ~ and newlines, a trailing newline included; one warning box appears and
// nothing changes.
TEST_F(EditBookWindow, CharactersABookLineCannotCarryAreRefusedWithAWarning) {
  open_on(book_line("A", "/a"));
  struct Case {
    const char* name;
    const char* path;
    const char* warning;
  };
  const Case cases[] = {
      {"a>b", "/p", "電子書名稱不能包含字元「>」!"}, {"a~b", "/p", "電子書名稱不能包含字元「~」!"},
      {"a\nb", "/p", "電子書名稱不能包含換行!"},     {"ab\n", "/p", "電子書名稱不能包含換行!"},
      {"a", "/p>q", "電子書路徑不能包含字元「>」!"}, {"a", "/p~q", "電子書路徑不能包含字元「~」!"},
      {"a", "/p\nq", "電子書路徑不能包含換行!"},
  };
  const std::string file = read_config();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::string("|") + c.path);
    BoxAnswerer boxes;
    add(c.name, c.path);
    // Exactly one box per refused add.
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].title, "警告");
    EXPECT_EQ(boxes.seen()[0].message, c.warning);
    // Over the window that asked, not behind it.
    EXPECT_EQ(boxes.seen()[0].transient_for, window);
    // The box is transient for the asking window and stands above it in the stacking order.
    EXPECT_TRUE(stands_above(boxes.seen()[0].stack_order, boxes.seen()[0].path, window));
    EXPECT_EQ(read_config(), file);
    EXPECT_THAT(rows(), ElementsAre("A>/a"));
    EXPECT_THAT(catalogue(), ElementsAre("A"));
  }
}

TEST_F(EditBookWindow, AnAddToAReadOnlyFileChangesNothingAndSaysWhy) {
  open_on(book_line("A", "/a"));
  const std::filesystem::path config = folder() / "config.ini";
  // Read-only for everyone, so the add's write fails.
  std::filesystem::permissions(config, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
  const std::string file = read_config();
  CoutCapture out;
  // The failure ends the callback (from the event loop it goes to the error stream).
  type("B", "/b");
  try {
    // Invoked directly, the callback's failure reaches here as a TclError naming the permission
    // error and the file's path.
    tcl().call({add_button, "invoke"});
    ADD_FAILURE() << "the add reported no failure";
  } catch (const tk::TclError& e) {
    EXPECT_THAT(e.what(), HasSubstr("[Errno 13] Permission denied: '" + config.string() + "'"));
  }
  EXPECT_EQ(read_config(), file);
  // The failed add leaves the permissions exactly as set above.
  EXPECT_EQ(std::filesystem::status(config).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                std::filesystem::perms::others_read);
  EXPECT_THAT(out.text(), Not(HasSubstr("[info]新增")));
  EXPECT_THAT(rows(), ElementsAre("A>/a"));
}

// A second add under a known name adds a row and replaces the map entry's path, here with /a2.
TEST_F(EditBookWindow, AddingACataloguedNameGivesASecondRowAndOneEntry) {
  open_on(book_line("A", "/a"));
  add("A", "/a2");
  EXPECT_THAT(rows(), ElementsAre("A>/a", "A>/a2"));
  EXPECT_THAT(catalogue(), ElementsAre("A"));
  EXPECT_EQ(tomevault->books_dict().exec_path("A"), "/a2");
}

// Without the file the delete still drops the row and the map entry, throws, and does not create
// the file again.
TEST_F(EditBookWindow, ADeleteWithTheFileGoneStillTakesTheRowsAndTheEntry) {
  open_on(book_line("A", "/a") + book_line("B", "/b"));
  std::filesystem::remove(folder() / "config.ini");
  // The failure ends the callback (from the event loop it goes to the error stream).
  select(0);
  EXPECT_THROW(tcl().call({delete_button, "invoke"}), tk::TclError);
  EXPECT_THAT(rows(), ElementsAre("B>/b"));
  EXPECT_THAT(catalogue(), ElementsAre("B"));
  EXPECT_FALSE(std::filesystem::exists(folder() / "config.ini"));
}

}  // namespace
}  // namespace tv::test
