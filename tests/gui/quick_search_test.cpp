// The quick-search window and the folder search it runs, in the real application
// object: the folder chooser answered as a user would, real folder trees, the
// progress window, the rows and the bulk add into config.ini.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>

#include "base/utf8.h"
#include "catalogue/lightweight_search.h"
#include "core/logic/config_store.h"
#include "core/main_window.h"
#include "gui/folder_chooser_answerer.h"
#include "support/precondition.h"
#include "support/tomevault_fixture.h"

namespace tv::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Standard output, gathered for the whole test program: the search's worker writes
// there from its own thread, so the buffer takes a lock and is never swapped back.
class ConsoleCapture : public std::streambuf {
 public:
  static ConsoleCapture& installed() {
    static ConsoleCapture* capture = [] {
      auto* c = new ConsoleCapture;
      std::cout.rdbuf(c);
      return c;
    }();
    return *capture;
  }
  std::string text() {
    std::lock_guard lock(mutex_);
    return text_;
  }

 protected:
  int_type overflow(int_type c) override {
    std::lock_guard lock(mutex_);
    if (c != traits_type::eof()) text_ += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    std::lock_guard lock(mutex_);
    text_.append(s, static_cast<std::size_t>(n));
    return n;
  }

 private:
  std::mutex mutex_;
  std::string text_;
};

constexpr const char* kAborted = "[info] 搜索執行緒中止!";

class QuickSearch : public ToolFolderTest {
 protected:
  void SetUp() override {
    ToolFolderTest::SetUp();
    console_ = &ConsoleCapture::installed();
  }

  // A file of the test tree, made with its folders; gives its path.
  std::string tree_file(const std::string& relative) {
    const fs::path p = folder() / "tree" / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
    return p.string();
  }
  std::string tree(const std::string& relative = "") {
    const fs::path p = folder() / "tree" / relative;
    fs::create_directories(p);
    return p.string();
  }

  std::vector<std::string> toplevels_titled(const std::string& title) {
    std::vector<std::string> out;
    for (const std::string& path : window_tree()) {
      if (path == "." || tcl().call({"winfo", "class", path}).str() != "Toplevel") continue;
      if (tcl().call({"wm", "title", path}).str() == title) out.push_back(path);
    }
    return out;
  }
  // Opens one window through the application, answering its chooser with `folder`
  // (no value: cancel), and gives the new window.
  std::string open_window(const std::optional<std::string>& folder) {
    const std::vector<std::string> before = toplevels_titled("快速搜索");
    FolderChooserAnswerer chooser({folder});
    tomevault->lightweight_search_window();
    const std::string w = new_window(before);
    // On the screen, as the user sees it, before anything else is done: the focus it
    // asked for lands when it is mapped.
    EXPECT_TRUE(pump_until(
        [&] {
          return !w.empty() && tcl().call({"winfo", "ismapped", w}).to_bool();
        },
        10000));
    tcl().call({"update"});
    return w;
  }
  std::string new_window(const std::vector<std::string>& before) {
    for (const std::string& w : toplevels_titled("快速搜索"))
      if (std::find(before.begin(), before.end(), w) == before.end()) return w;
    return "";
  }

  // The widget of `window` made with `hint` (its name is the hint and a number).
  std::string part(const std::string& window, const std::string& hint) {
    for (const std::string& path : window_tree(window)) {
      const std::string name = path.substr(path.rfind('.') + 1);
      if (name.size() > hint.size() && name.compare(0, hint.size(), hint) == 0 &&
          name.find_first_not_of("0123456789", hint.size()) == std::string::npos)
        return path;
    }
    ADD_FAILURE() << "no " << hint << " in " << window;
    return "";
  }
  std::string button(const std::string& window, const std::string& text) {
    for (const std::string& path : window_tree(window))
      if (tcl().call({"winfo", "class", path}).str() == "Button" &&
          tcl().call({path, "cget", "-text"}).str() == text)
        return path;
    ADD_FAILURE() << "no button " << text;
    return "";
  }
  std::vector<std::string> rows(const std::string& list) {
    std::vector<std::string> out;
    for (const auto& row : tcl().call({list, "get", 0, "end"}).elements())
      out.push_back(row.str());
    return out;
  }
  std::vector<std::string> found_rows(const std::string& window) {
    return rows(part(window, "found"));
  }
  std::string cget(const std::string& path, const char* option) {
    return tcl().call({path, "cget", option}).str();
  }

  // The keyboard focus is one for the whole display, and the GUI tests share one
  // display in parallel: another test may hold it at any moment. So the focus
  // changes come as the events Tk gets from the server when the focus moves, and the
  // Return key, which Tk hands only to an application that holds the focus, runs the
  // entry's own binding.
  void focus_in(const std::string& path) {
    tcl().call({"event", "generate", path, "<FocusIn>", "-detail", "NotifyAncestor"});
  }
  void focus_out(const std::string& path) {
    tcl().call({"event", "generate", path, "<FocusOut>", "-detail", "NotifyAncestor"});
  }
  void press_return(const std::string& entry) {
    tcl().call({tcl().call({"bind", entry, "<Return>"})});
  }
  // Clicks into the entry, types `name` and presses Return.
  void add_filter(const std::string& window, const std::string& name) {
    const std::string entry = part(window, "entry");
    focus_in(entry);
    tcl().call({entry, "insert", "end", name});
    press_return(entry);
    const std::vector<std::string> names = rows(part(window, "filter"));
    EXPECT_TRUE(!names.empty() && names.back() == name) << "typed into " << entry;
  }
  // Starts the search and waits until its progress window is there.
  std::string start_search(const std::string& window) {
    tcl().call({button(window, "開始搜索"), "invoke"});
    const auto progress = toplevels_titled("搜索模式");
    return progress.empty() ? "" : progress.back();
  }
  bool wait_until_gone(const std::string& path) {
    return pump_until([&] { return !tcl().widget_exists(path); }, 15000);
  }
  void close_by_window_manager(const std::string& toplevel) {
    tcl().call({tcl().call({"wm", "protocol", toplevel, "WM_DELETE_WINDOW"})});
  }

  ConsoleCapture* console_ = nullptr;
};

TEST_F(QuickSearch, TheMainWindowsButtonOpensItAfterTheFolderChooser) {
  const std::string books = tree("Books");
  start_tomevault();
  const themed::ImageTextButton& quick = tomevault->main_window().btn_list().at(2);
  ASSERT_EQ(quick.text(), "快速搜索");
  ASSERT_TRUE(pump_until(
      [&] {
        return tcl().call({"winfo", "ismapped", quick.path()}).to_bool();
      },
      10000));
  FolderChooserAnswerer chooser({books});
  tcl().call({"event", "generate", quick.path(), "<ButtonPress-1>", "-x", 5, "-y", 5});
  tcl().call({"event", "generate", quick.path(), "<ButtonRelease-1>", "-x", 5, "-y", 5});
  const std::vector<std::string> windows = toplevels_titled("快速搜索");
  ASSERT_EQ(windows.size(), 1u);
  const std::string w = windows[0];
  // The chooser came with Tk's own title, as this window's own: above it, not under it.
  EXPECT_THAT(chooser.titles(), ElementsAre("Choose Directory"));
  ASSERT_EQ(chooser.openings().size(), 1u);
  EXPECT_EQ(chooser.openings()[0].transient_for, w);
  EXPECT_TRUE(stands_above(chooser.openings()[0].stack_order, chooser.openings()[0].path, w));

  EXPECT_EQ(tcl().call({"winfo", "parent", w}).str(), ".");
  EXPECT_EQ(tcl().call({"wm", "resizable", w}).str(), "0 0");
  ASSERT_TRUE(pump_until([&] { return tcl().call({"winfo", "ismapped", w}).to_bool(); }, 10000));
  // 750x600 at the least; what it holds may ask for more (see the next test).
  EXPECT_GE(tcl().call({"winfo", "width", w}).to_int(), 750);
  EXPECT_GE(tcl().call({"winfo", "height", w}).to_int(), 600);

  // The labels packed at the top: the notice, the heading, and the folder alone.
  const std::vector<std::pair<std::string, std::string>> labels{
      {"notice", "請先選擇搜索路徑(不支援網路硬碟)"},
      {"heading", "將在此路徑進行搜索:"},
      {"path", books}};
  for (const auto& [hint, text] : labels) {
    SCOPED_TRACE(hint);
    const std::string label = part(w, hint);
    EXPECT_EQ(cget(label, "-text"), text);
    EXPECT_EQ(cget(label, "-font"), "Arial 10");
    EXPECT_THAT(tcl().call({"pack", "info", label}).str(), HasSubstr("-anchor n"));
  }
  EXPECT_THAT(tcl().call({"pack", "info", part(w, "notice")}).str(),
              HasSubstr("-padx 10 -pady 10"));

  // The result list with its scroll bar beside the caption, the filter list, the
  // entry with its placeholder in grey, and the two buttons.
  const std::string found = part(w, "found");
  EXPECT_EQ(cget(found, "-width"), "40");
  EXPECT_EQ(cget(found, "-height"), "29");
  EXPECT_FALSE(cget(found, "-listvariable").empty());
  EXPECT_THAT(found_rows(w), IsEmpty());
  const std::string scrollbar = part(w, "scrollbar");
  EXPECT_THAT(tcl().call({"grid", "info", scrollbar}).str(),
              HasSubstr("-column 1 -row 0 -columnspan 1 -rowspan 1 -ipadx 0 -ipady 0 -padx 0 "
                        "-pady 0 -sticky ns"));
  EXPECT_EQ(cget(scrollbar, "-width"), "28");
  EXPECT_EQ(tcl().call({part(w, "found_frame"), "cget", "-class"}).str(), "Frame");
  EXPECT_THAT(tcl().call({"pack", "info", part(w, "found_frame")}).str(),
              HasSubstr("-padx 20 -pady 20 -side left"));
  EXPECT_THAT(tcl().call({"pack", "info", part(w, "filter_frame")}).str(),
              HasSubstr("-padx 20 -pady 0 -side right"));
  const std::string filter = part(w, "filter");
  EXPECT_EQ(cget(filter, "-height"), "20");
  EXPECT_THAT(rows(filter), IsEmpty());
  const std::string entry = part(w, "entry");
  EXPECT_EQ(tcl().call({entry, "get"}).str(), catalogue::kFilterPlaceholder);
  EXPECT_EQ(cget(entry, "-foreground"), "gray");
  EXPECT_EQ(cget(entry, "-width"), "40");
  struct ButtonCase {
    const char* text;
    const char* background;
    const char* column;
  };
  for (const ButtonCase& b : {ButtonCase{"添加至設定檔", "#85e2ff", "-column 0 -row 3"},
                              ButtonCase{"開始搜索", "#fcf003", "-column 1 -row 3"}}) {
    SCOPED_TRACE(b.text);
    const std::string path = button(w, b.text);
    EXPECT_EQ(cget(path, "-background"), b.background);
    EXPECT_EQ(cget(path, "-relief"), "groove");
    EXPECT_EQ(cget(path, "-padx"), "10");
    EXPECT_THAT(tcl().call({"grid", "info", path}).str(), HasSubstr(b.column));
    EXPECT_THAT(tcl().call({"grid", "info", path}).str(), HasSubstr("-padx 5 -pady 5 -sticky ew"));
  }
  // The search button stands whole inside the window.
  ASSERT_TRUE(run_until_idle()) << "the event loop never came to rest";
  const std::string search = button(w, "開始搜索");
  const auto rootx = [&](const std::string& p) {
    return tcl().call({"winfo", "rootx", p}).to_int();
  };
  EXPECT_LE(rootx(search) + tcl().call({"winfo", "width", search}).to_int(),
            rootx(w) + tcl().call({"winfo", "width", w}).to_int());
  EXPECT_GE(tcl().call({"winfo", "width", search}).to_int(),
            tcl().call({"winfo", "reqwidth", search}).to_int());
}

// A rectangle on the screen, right and bottom excluded.
struct Area {
  long long left = 0, top = 0, right = 0, bottom = 0;
};

std::ostream& operator<<(std::ostream& out, const Area& a) {
  return out << (a.right - a.left) << "x" << (a.bottom - a.top) << "+" << a.left << "+" << a.top;
}

// How many pixels Tk gives a point while alive, as a desktop of more or fewer dots
// per inch sets it: the fonts made meanwhile come out larger or smaller. The old value
// comes back at the end, for the tests after.
class PixelsPerPoint {
 public:
  PixelsPerPoint(tk::Interp& tcl, std::optional<double> pixels)
      : tcl_(tcl), old_(tcl.call({"tk", "scaling"}).to_double()) {
    if (pixels) tcl_.call({"tk", "scaling", *pixels});
  }
  ~PixelsPerPoint() { tcl_.call({"tk", "scaling", old_}); }
  PixelsPerPoint(const PixelsPerPoint&) = delete;
  PixelsPerPoint& operator=(const PixelsPerPoint&) = delete;

 private:
  tk::Interp& tcl_;
  double old_;
};

class QuickSearchLayout : public QuickSearch {
 protected:
  long long info(const char* what, const std::string& path) {
    return tcl().call({"winfo", what, path}).to_int();
  }
  Area area(const std::string& path) {
    const long long x = info("rootx", path), y = info("rooty", path);
    return {x, y, x + info("width", path), y + info("height", path)};
  }
  // What the screen shows of `path`: its area, cut by each parent's up to the window
  // and by the screen's.
  Area shown(const std::string& path) {
    const auto cut = [](const Area& a, const Area& by) {
      const Area c{std::max(a.left, by.left), std::max(a.top, by.top), std::min(a.right, by.right),
                   std::min(a.bottom, by.bottom)};
      return Area{c.left, c.top, std::max(c.left, c.right), std::max(c.top, c.bottom)};
    };
    Area a = cut(area(path), {0, 0, info("screenwidth", path), info("screenheight", path)});
    const std::string top = tcl().call({"winfo", "toplevel", path}).str();
    for (std::string p = path; p != top;) {
      p = tcl().call({"winfo", "parent", p}).str();
      a = cut(a, area(p));
    }
    return a;
  }
  // Each widget of `window` (but `except`) is shown whole, at no less than it asks for.
  void expect_nothing_cut(const std::string& window, const std::string& except = "") {
    for (const std::string& path : window_tree(window)) {
      if (path == window || path == except) continue;
      SCOPED_TRACE(path);
      const Area whole = area(path), seen = shown(path);
      EXPECT_TRUE(seen.left == whole.left && seen.top == whole.top && seen.right == whole.right &&
                  seen.bottom == whole.bottom)
          << "shows " << seen << " of " << whole;
      EXPECT_GE(info("width", path), info("reqwidth", path));
      EXPECT_GE(info("height", path), info("reqheight", path));
    }
  }
  // Each row of the result list can be brought into view, as the keys and the scroll
  // bar bring it, and is then shown whole.
  void expect_every_row_reachable(const std::string& window) {
    const std::string list = part(window, "found");
    const long long count = tcl().call({list, "size"}).to_int();
    std::vector<long long> out_of_reach;  // counted from 1, as a user counts them
    for (long long row = 0; row < count; ++row) {
      tcl().call({list, "see", row});
      const auto box = tcl().call({list, "bbox", row}).elements();
      const long long top = box.size() == 4 ? info("rooty", list) + box[1].to_int() : 0;
      const long long bottom = box.size() == 4 ? top + box[3].to_int() : 0;
      const Area seen = shown(list);
      if (box.size() != 4 || top < seen.top || bottom > seen.bottom)
        out_of_reach.push_back(row + 1);
    }
    EXPECT_THAT(out_of_reach, IsEmpty()) << "of " << count << " rows; the window shows the list at "
                                         << shown(list) << " of " << area(list);
  }
  // More rows than the list has lines, so that the last ones take scrolling.
  void fill_result_list(const std::string& window, int count) {
    std::vector<tk::Obj> found;
    for (int i = 1; i <= count; ++i)
      found.emplace_back("Book" + std::to_string(i) + ">/books/Book" + std::to_string(i) + ".exe");
    tcl().call({"set", cget(part(window, "found"), "-listvariable"), tk::Obj(found)});
    ASSERT_TRUE(run_until_idle()) << "the event loop never came to rest";
  }
};

// The window keeps 750x600 where its contents fit; where the fonts at hand ask for more
// (how tall a line of "Arial" 10 is here depends on which font stands in for it) it
// takes what they need, and the buttons and every row of the result list stay in reach.
TEST_F(QuickSearchLayout, HoldsItsRowsAndButtonsWhateverTheFonts) {
  struct Case {
    const char* name;
    std::optional<double> pixels_per_point;  // no value: as this desktop has it
  };
  start_tomevault();
  for (const Case& c : {Case{"this desktop's fonts", std::nullopt},
                        Case{"lines twice a point in pixels: taller than 750x600 holds", 2.0},
                        Case{"small fonts: 750x600 holds them", 0.75}}) {
    SCOPED_TRACE(c.name);
    const PixelsPerPoint scaling(tcl(), c.pixels_per_point);
    const std::string w = open_window(tree());
    ASSERT_FALSE(w.empty());
    fill_result_list(w, 40);
    const std::string list = part(w, "found");
    const tk::Obj font = tcl().call({list, "cget", "-font"});
    const long long line =
        tcl().call({"font", "metrics", font, "-displayof", list, "-linespace"}).to_int();
    SCOPED_TRACE(tcl().call({"font", "actual", font, "-displayof", list}).str() + ", " +
                 std::to_string(line) + " pixels a line");
    if (c.pixels_per_point == 2.0 && 29 * line <= 600)
      give_up("the lines of Arial 10 are too short here to need more than 600 pixels");

    const long long width = info("width", w), height = info("height", w);
    EXPECT_GE(width, 750);
    EXPECT_GE(height, 600);
    if (c.pixels_per_point == 0.75) {
      EXPECT_EQ(width, 750);
      EXPECT_EQ(height, 600);
    }
    expect_nothing_cut(w);
    expect_every_row_reachable(w);
    tcl().call({"destroy", w});
  }
}

// A folder whose path is wider than the screen does not carry the window past the
// screen's edge, where the filter list and the buttons would be out of reach: only the
// path's label is cut.
TEST_F(QuickSearchLayout, ALongPathStopsTheWindowAtTheScreensEdge) {
  std::string long_path;
  for (int level = 0; level < 8; ++level)
    long_path += std::string(60, static_cast<char>('a' + level)) + "/";
  start_tomevault();
  const std::string w = open_window(tree(long_path));
  ASSERT_FALSE(w.empty());
  fill_result_list(w, 40);
  const std::string label = part(w, "path");
  const long long screen = info("screenwidth", w);
  if (info("reqwidth", label) <= screen) give_up("the path is not wider than the screen");
  EXPECT_EQ(info("width", w), screen);
  expect_nothing_cut(w, label);
  expect_every_row_reachable(w);
}

TEST_F(QuickSearch, ACancelledChoiceGivesAnEmptyPathAndSearchesNothing) {
  start_tomevault();
  const std::string w = open_window(std::nullopt);
  ASSERT_FALSE(w.empty());
  EXPECT_EQ(cget(part(w, "path"), "-text"), "");
  add_filter(w, "Reader");
  const std::string progress = start_search(w);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(cget(part(progress, "label"), "-text"), "等待中....");
  ASSERT_TRUE(wait_until_gone(progress));  // after the wait it closes by itself
  EXPECT_THAT(found_rows(w), IsEmpty());
  EXPECT_THAT(console_->text(), Not(HasSubstr(kAborted)));
}

// Its close button still works under the chooser; the chooser goes with the window,
// and nothing is left to build.
TEST_F(QuickSearch, ClosingTheWindowUnderItsChooserTakesTheChooserAlong) {
  start_tomevault();
  BackgroundErrors errors;
  ChooserWindowCloser closer("__tk_choosedir", [&] { return toplevels_titled("快速搜索").at(0); });
  EXPECT_NO_THROW(tomevault->lightweight_search_window());
  EXPECT_FALSE(closer.closed().empty());
  EXPECT_FALSE(closer.chooser_outlived_it());
  EXPECT_THAT(toplevels_titled("快速搜索"), IsEmpty());
  EXPECT_EQ(errors.text(), "");
}

TEST_F(QuickSearch, ThePlaceholderAndTheFilterNames) {
  start_tomevault();
  const std::string w = open_window(tree());
  const std::string entry = part(w, "entry");
  const std::string filter = part(w, "filter");
  const auto text = [&] { return tcl().call({entry, "get"}).str(); };

  focus_in(entry);  // the placeholder makes way
  EXPECT_EQ(text(), "");
  EXPECT_EQ(cget(entry, "-foreground"), "black");
  focus_out(entry);  // and comes back in grey for an empty entry
  EXPECT_EQ(text(), catalogue::kFilterPlaceholder);
  EXPECT_EQ(cget(entry, "-foreground"), "gray");

  focus_in(entry);
  press_return(entry);  // empty: no row
  EXPECT_THAT(rows(filter), IsEmpty());
  add_filter(w, " Reader");  // taken exactly as typed
  add_filter(w, " Reader");  // and again
  EXPECT_THAT(rows(filter), ElementsAre(" Reader", " Reader"));
  EXPECT_EQ(text(), "");
  EXPECT_EQ(cget(entry, "-foreground"), "black");

  tcl().call({entry, "insert", 0, "typed"});
  focus_out(entry);  // a typed text stays, in black
  EXPECT_EQ(text(), "typed");
  EXPECT_EQ(cget(entry, "-foreground"), "black");
}

TEST_F(QuickSearch, TheProgressWindowThenTheRowsAfterTheEarlierOnes) {
  const std::string books = tree("Books");
  const std::string reader = tree_file("Books/Sub/Reader.exe");
  tree_file("Books/Sub/MyReader.exe");
  tree_file("Books/Other.txt");
  start_tomevault();
  const std::string w = open_window(books);
  add_filter(w, "Reader");

  const std::string progress = start_search(w);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(tcl().call({"winfo", "parent", progress}).str(), w);
  EXPECT_EQ(tcl().call({"wm", "resizable", progress}).str(), "0 0");
  EXPECT_EQ(tcl().call({"grab", "current"}).str(), progress);
  EXPECT_EQ(tcl().call({"grab", "status", progress}).str(), "local");
  ASSERT_TRUE(pump_until(
      [&] {
        return tcl().call({"winfo", "ismapped", progress}).to_bool();
      },
      10000));
  EXPECT_EQ(tcl().call({"winfo", "width", progress}).to_int(), 400);
  EXPECT_EQ(tcl().call({"winfo", "height", progress}).to_int(), 150);
  const std::string label = part(progress, "label");
  EXPECT_EQ(cget(label, "-text"), "等待中....");
  EXPECT_EQ(cget(label, "-font"), "Arial 10");
  const std::string bar = part(progress, "progress");
  EXPECT_EQ(tcl().call({"winfo", "class", bar}).str(), "TProgressbar");
  EXPECT_EQ(cget(bar, "-mode"), "determinate");
  EXPECT_EQ(cget(bar, "-length"), "350");
  EXPECT_THAT(tcl().call({"grid", "info", bar}).str(), HasSubstr("-column 0 -row 1"));

  ASSERT_TRUE(wait_until_gone(progress));
  EXPECT_EQ(tcl().call({"grab", "current"}).str(), "");
  const std::string row = "Sub>" + reader;
  ASSERT_TRUE(pump_until([&] { return !found_rows(w).empty(); }, 10000));
  EXPECT_THAT(found_rows(w), ElementsAre(row));
  // One console line for each file visited.
  const std::string console = console_->text();
  for (const char* f : {"Books/Sub/Reader.exe", "Books/Sub/MyReader.exe", "Books/Other.txt"})
    EXPECT_THAT(console, HasSubstr((folder() / "tree" / f).string() + "\n"));

  // The same search again: the same row once more, after the first.
  const std::string second = start_search(w);
  ASSERT_TRUE(wait_until_gone(second));
  ASSERT_TRUE(pump_until([&] { return found_rows(w).size() == 2; }, 10000));
  EXPECT_THAT(found_rows(w), ElementsAre(row, row));
}

TEST_F(QuickSearch, ClosingTheProgressWindowDuringTheWaitStopsAndAddsNoRow) {
  const std::string books = tree("Books");
  tree_file("Books/Reader.exe");
  start_tomevault();
  const std::string w = open_window(books);
  add_filter(w, "Reader");
  const std::string progress = start_search(w);
  ASSERT_FALSE(progress.empty());
  close_by_window_manager(progress);
  EXPECT_FALSE(tcl().widget_exists(progress));
  EXPECT_EQ(tcl().call({"grab", "current"}).str(), "");
  ASSERT_TRUE(
      pump_until([&] { return console_->text().find(kAborted) != std::string::npos; }, 10000));
  // The worker has ended without visiting a file; the events it queued are done.
  ASSERT_TRUE(run_until_idle()) << "the event loop never came to rest";
  EXPECT_THAT(found_rows(w), IsEmpty());
  EXPECT_THAT(console_->text(), Not(HasSubstr((fs::path(books) / "Reader.exe").string())));
}

TEST_F(QuickSearch, WithTwoWindowsTheRowsReachTheNewerOne) {
  const std::string books = tree("Books");
  const std::string reader = tree_file("Books/Reader.exe");
  start_tomevault();
  const std::string older = open_window(books);
  const std::string newer = open_window(tree());
  ASSERT_NE(older, newer);
  add_filter(older, "Reader");
  const std::string progress = start_search(older);
  ASSERT_TRUE(wait_until_gone(progress));
  ASSERT_TRUE(pump_until([&] { return !found_rows(newer).empty(); }, 10000));
  EXPECT_THAT(found_rows(newer), ElementsAre("Books>" + reader));
  EXPECT_THAT(found_rows(older), IsEmpty());

  // And the older window's bulk add writes the newer window's rows.
  BoxAnswerer boxes;
  tcl().call({button(older, "添加至設定檔"), "invoke"});
  EXPECT_THAT(read_config(), HasSubstr("Add>{Books}~{" + reader + "}"));
}

TEST_F(QuickSearch, BulkAddWritesEveryRowAlsoTwoOfOneNameThenReloadsOnce) {
  tree_file("Books/App/A.exe");
  tree_file("Books/App/B.exe");
  const std::string c = tree_file("Books/My App/C.exe");
  start_tomevault();
  const std::string w = open_window(tree("Books"));
  for (const char* name : {"A", "B", "C"})
    add_filter(w, name);
  ASSERT_TRUE(wait_until_gone(start_search(w)));
  ASSERT_TRUE(pump_until([&] { return found_rows(w).size() == 3; }, 10000));
  const std::vector<std::string> found = found_rows(w);

  BoxAnswerer boxes;
  tcl().call({button(w, "添加至設定檔"), "invoke"});
  EXPECT_EQ(boxes.messages(),
            (std::vector<std::string>{"配置檔案刷新成功!", "所有電子書已成功添加至設定檔!"}));
  // The reload's box as the bulk add's own: both above this window.
  for (const SeenBox& box : boxes.seen()) {
    EXPECT_EQ(box.transient_for, w) << box.message;
    EXPECT_TRUE(stands_above(box.stack_order, box.path, w)) << box.message;
  }
  std::string expected_tail;
  for (const std::string& row : found) {
    const std::size_t at = row.find('>');
    expected_tail += "\r\nAdd>{" + row.substr(0, at) + "}~{" + row.substr(at + 1) + "}";
  }
  const std::string config = read_config();
  ASSERT_GE(config.size(), expected_tail.size());
  EXPECT_EQ(config.substr(config.size() - expected_tail.size()), expected_tail);
  // Two lines of one name: the catalogue keeps one entry, with the later path.
  std::string later_app;
  for (const std::string& row : found)
    if (row.rfind("App>", 0) == 0) later_app = row.substr(4);
  EXPECT_EQ(tomevault->books_dict().exec_path("App"), later_app);
  EXPECT_EQ(tomevault->books_dict().exec_path("My App"), c);  // spaces and all
  // The result list stays: a second press writes every line again.
  tcl().call({button(w, "添加至設定檔"), "invoke"});
  const std::string twice = read_config();
  EXPECT_EQ(twice.substr(twice.size() - 2 * expected_tail.size()), expected_tail + expected_tail);
  EXPECT_EQ(found_rows(w), found);
}

TEST_F(QuickSearch, BulkAddOfAnEmptyListShowsOnlyTheErrorBox) {
  start_tomevault();
  const std::string w = open_window(tree());
  const std::string before = read_config();
  BoxAnswerer boxes;
  tcl().call({button(w, "添加至設定檔"), "invoke"});
  ASSERT_EQ(boxes.seen().size(), 1u);
  EXPECT_EQ(boxes.seen()[0].title, "錯誤");
  EXPECT_EQ(boxes.seen()[0].message, "找不到可用的電子書。");
  EXPECT_EQ(read_config(), before);
}

TEST_F(QuickSearch, RowsALoadCouldNotReadArePassedOverWithAConsoleLine) {
  const std::string good = tree_file("Books/Good/R.exe");
  const std::string tilde = tree_file("Books/a~b/R.exe");
  const std::string brace = tree_file("Books/{x}/R.exe");
  // Folder names are bytes on Linux: these two are no UTF-8.
  tree_file("Books/caf\xe9/R.exe");
  tree_file("Books/bad\xff\xfename/R.exe");
  start_tomevault();
  const std::string w = open_window(tree("Books"));
  add_filter(w, "R");
  ASSERT_TRUE(wait_until_gone(start_search(w)));
  ASSERT_TRUE(pump_until([&] { return found_rows(w).size() == 5; }, 10000));

  BoxAnswerer boxes;
  tcl().call({button(w, "添加至設定檔"), "invoke"});
  const std::string config = read_config();
  EXPECT_THAT(config, HasSubstr("Add>{Good}~{" + good + "}"));
  EXPECT_THAT(config, Not(HasSubstr("a~b")));
  EXPECT_THAT(config, Not(HasSubstr("{x}")));
  const std::string console = console_->text();
  EXPECT_THAT(console, HasSubstr("[info]略過無法寫入設定檔的電子書: a~b>" + tilde));
  EXPECT_THAT(console, HasSubstr("[info]略過無法寫入設定檔的電子書: {x}>" + brace));
  // The file stays UTF-8, and so does the console, where the bytes are shown escaped.
  EXPECT_FALSE(utf8::find_fault(config)) << "config.ini holds bytes that are no UTF-8";
  EXPECT_FALSE(utf8::find_fault(console)) << "the console got bytes that are no UTF-8";
  EXPECT_THAT(console, HasSubstr("caf\\xe9>" + tree() +
                                 "Books/caf\\xe9/R.exe (電子書名稱含有不是 "
                                 "UTF-8 的位元組!)"));
  EXPECT_THAT(console, HasSubstr("bad\\xff\\xfename>"));
  // The catalogue still loads, and the last box does not claim that all were added.
  EXPECT_EQ(tomevault->books_dict().exec_path("Good"), good);
  EXPECT_THAT(tomevault->books_dict().names(), ElementsAre("Good"));
  ASSERT_EQ(boxes.seen().size(), 2u);
  EXPECT_EQ(boxes.seen()[0].message, "配置檔案刷新成功!");
  EXPECT_EQ(boxes.seen()[1].title, "警告");
  EXPECT_THAT(boxes.seen()[1].message, HasSubstr("已添加 1 本"));
  EXPECT_THAT(boxes.seen()[1].message, HasSubstr("略過 4 本"));
  // And the tool starts again on what was written.
  BooksDict again;
  core::Store store(folder() / "config.ini");
  EXPECT_NO_THROW(core::load(store, "", "", again));
}

TEST_F(QuickSearch, ABulkAddThatCannotWriteTheFileSaysSoInOneBox) {
  for (const char* name : {"A", "B", "C"})
    tree_file(std::string("Books/") + name + "/R.exe");
  start_tomevault();
  const std::string w = open_window(tree("Books"));
  add_filter(w, "R");
  ASSERT_TRUE(wait_until_gone(start_search(w)));
  ASSERT_TRUE(pump_until([&] { return found_rows(w).size() == 3; }, 10000));
  const fs::path config = folder() / "config.ini";
  fs::permissions(config, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string before = read_config();

  BoxAnswerer boxes;
  tcl().call({button(w, "添加至設定檔"), "invoke"});
  ASSERT_EQ(boxes.seen().size(), 1u) << "one box for the bulk add, not one a row";
  EXPECT_EQ(boxes.seen()[0].title, "錯誤");
  EXPECT_EQ(boxes.seen()[0].message,
            "添加至設定檔失敗! 已添加 0 本電子書, 其餘未添加: [Errno 13] Permission denied: '" +
                config.string() + "'");
  EXPECT_EQ(read_config(), before);
  EXPECT_THAT(console_->text(), Not(HasSubstr("[info]新增")));
}

TEST_F(QuickSearch, AClosedWindowsListGoesOnceNoSearchCanReachIt) {
  start_tomevault();
  const auto variable = [&](const std::string& w) {
    return cget(part(w, "found"), "-listvariable");
  };
  const auto exists = [&](const std::string& v) {
    return tcl().call({"info", "exists", v}).to_bool();
  };
  const std::string a = open_window(tree());
  const std::string b = open_window(tree());
  const std::string va = variable(a), vb = variable(b);
  tcl().call({"lappend", vb, "Kept>/b.exe"});
  tcl().call({"destroy", a});
  ASSERT_TRUE(pump_until([&] { return !exists(va); }, 10000));  // not the newest: gone
  tcl().call({"destroy", b});
  ASSERT_TRUE(run_until_idle()) << "the event loop never came to rest";
  // The newest window's list outlives it, for the searches and bulk adds it may get.
  EXPECT_TRUE(exists(vb));
  EXPECT_EQ(tcl().call({"set", vb}).str(), "Kept>/b.exe");
  const std::string c = open_window(tree());
  EXPECT_FALSE(exists(vb));  // a newer window took its place
  EXPECT_TRUE(exists(variable(c)));
}

}  // namespace
}  // namespace tv::test
