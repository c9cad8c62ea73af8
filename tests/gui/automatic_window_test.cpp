// The schedule editor: its window, the choice of a book, the two entries and their
// hints, and what the add button writes, shows and restarts.
#include <algorithm>
#include <chrono>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/main_window.h"
#include "gui/opened_window_fixture.h"
#include "gui/window_support.h"
#include "support/precondition.h"

namespace tv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

struct Box {
  std::string title;
  std::string message;
  friend bool operator==(const Box&, const Box&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << b.title << ": " << b.message;
  }
};

std::vector<Box> boxes_of(const BoxAnswerer& answerer) {
  std::vector<Box> out;
  for (const auto& seen : answerer.seen())
    out.push_back({seen.title, seen.message});
  return out;
}

class AutomaticWindow : public OpenedWindowTest {
 protected:
  void TearDown() override {
    if (!focus_recorder_.empty()) {
      tcl().call({"trace", "remove", "execution", "focus", "enter", focus_recorder_});
      tcl().delete_command(focus_recorder_);
    }
    OpenedWindowTest::TearDown();
  }

  void open_window() override {
    window = one_more_window("排程", [&] { tomevault->automatic_window(); });
    listbox = widgets_of_class(window, "Listbox").at(0);
    const auto entries = widgets_of_class(window, "Entry");
    if (entries.size() != 2) test::give_up("the editor has not its two entries");
    entry_a = entries[0];
    entry_b = entries[1];
    button = widgets_of_class(window, "Button").at(0);
    const auto messages = widgets_of_class(window, "Message");
    if (messages.size() != 2) test::give_up("the editor has not its two texts");
    info_name = messages[1];
    // Tk gives a window the focus only once it is on the screen.
    wait_viewable(window);
  }

  std::string text(const std::string& entry) { return tcl().call({entry, "get"}).str(); }
  std::string colour(const std::string& entry) {
    return tcl().call({entry, "cget", "-foreground"}).str();
  }
  std::string info() { return tcl().call({info_name, "cget", "-text"}).str(); }
  // Moves the keyboard focus as a click into `to` does: runs what the two widgets
  // bind to losing and getting the focus, as Tk runs it. Real focus changes are not
  // used: the display's focus is shared with every test running on it, and Tk drops
  // focus events while another program holds it.
  void move_focus(const std::string& to) {
    if (!focused_.empty()) run_binding(focused_, "<FocusOut>");
    focused_ = to;
    run_binding(to, "<FocusIn>");
  }
  void run_binding(const std::string& widget, const char* sequence) {
    const tk::Obj script = tcl().call({"bind", widget, sequence});
    if (script.str().empty()) return;  // the list binds nothing to focus
    tcl().call(script.elements());
  }
  void type_into(const std::string& entry, const std::string& typed) {
    move_focus(entry);
    tcl().call({entry, "insert", "end", typed});
  }
  // Records each `focus -force` from now on. Who holds the display's focus is not
  // asked: the other tests running on the display take it as they please.
  void record_focus_calls() {
    const std::string recorder = tcl().create_command(
        [this](const std::vector<tk::Obj>& args) {
          const std::string call = args.at(0).str();
          if (call.starts_with("focus -force")) forced_focus_.push_back(call);
          return tk::Obj();
        },
        "focus_recorder");
    tcl().call({"trace", "add", "execution", "focus", "enter", recorder});
    focus_recorder_ = recorder;
  }
  const std::vector<std::string>& recorded_focus_calls() const { return forced_focus_; }
  // Presses the add button; gives the boxes it showed, in order.
  std::vector<Box> press_add() {
    const std::string asking = tcl().call({"winfo", "toplevel", button}).str();
    BoxAnswerer answerer;
    tcl().call({button, "invoke"});
    run_ready_events();
    // Every box of the add, the restart's too, stands above the editor that asked.
    for (const SeenBox& seen : answerer.seen()) {
      EXPECT_EQ(seen.transient_for, asking) << seen.message;
      EXPECT_TRUE(stands_above(seen.stack_order, seen.path, asking)) << seen.message;
    }
    return boxes_of(answerer);
  }
  std::vector<std::string> schedule() { return tomevault->auto_open_list(); }

  std::string window, listbox, entry_a, entry_b, button, info_name;

 private:
  std::string focused_;
  std::vector<std::string> forced_focus_;
  std::string focus_recorder_;
};

TEST_F(AutomaticWindow, TheMainWindowButtonOpensAFurtherEditorAtEachClick) {
  start_on(book_line("S本", "/s"));
  expect_each_click_opens_one_more(5, "排程");
}

TEST_F(AutomaticWindow, WindowAndLayout) {
  open_on(book_line("S本", "/s") + book_line("甲", "/a") + book_line("S本", "/s2"));
  wait_viewable(window);
  EXPECT_EQ(tcl().call({"winfo", "parent", window}).str(), ".");
  EXPECT_EQ(tcl().call({"wm", "resizable", window}).str(), "0 0");
  // 700x600 at the least, and large enough for all it holds.
  const auto width = tcl().call({"winfo", "width", window}).to_int();
  const auto height = tcl().call({"winfo", "height", window}).to_int();
  EXPECT_GE(width, 700);
  EXPECT_GE(height, 600);
  EXPECT_GE(width, tcl().call({"winfo", "reqwidth", window}).to_int());
  EXPECT_GE(height, tcl().call({"winfo", "reqheight", window}).to_int());

  const auto frames = strings(tcl().call({"pack", "slaves", window}));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_THAT(tcl().call({"pack", "info", frames[0]}).str(),
              HasSubstr("-padx 20 -pady 20 -side left"));
  EXPECT_THAT(tcl().call({"pack", "info", frames[1]}).str(),
              HasSubstr("-padx 25 -pady 0 -side right"));
  // The right frame is whole inside the window.
  EXPECT_LE(tcl().call({"winfo", "x", frames[1]}).to_int() +
                tcl().call({"winfo", "width", frames[1]}).to_int(),
            width);

  const std::string caption = widgets_of_class(window, "Message").at(0);
  EXPECT_EQ(tcl().call({caption, "cget", "-text"}).str(), "可用電子書列表:");
  EXPECT_EQ(tcl().call({caption, "cget", "-font"}).str(), "Arial 10");
  EXPECT_GE(tcl().call({caption, "cget", "-width"}).to_int(), 100);
  EXPECT_THAT(tcl().call({"grid", "info", caption}).str(),
              HasSubstr("-column 0 -row 0 -columnspan 1 -rowspan 1 -ipadx 0 -ipady 0 -padx 5 "
                        "-pady 0 -sticky w"));
  EXPECT_EQ(tcl().call({listbox, "cget", "-font"}).str(), "Arial 10");
  EXPECT_EQ(tcl().call({listbox, "cget", "-height"}).to_int(), 27);
  EXPECT_EQ(tcl().call({listbox, "cget", "-width"}).to_int(), 45);
  EXPECT_THAT(tcl().call({"grid", "info", listbox}).str(),
              HasSubstr("-column 0 -row 1 -columnspan 1 -rowspan 1 -ipadx 0 -ipady 0 -padx 5 "
                        "-pady 5"));
  // One row per book line, duplicates kept; the names alone.
  EXPECT_THAT(listbox_rows(listbox), ElementsAre("S本", "甲", "S本"));
  EXPECT_EQ(listbox_variable_rows(listbox), listbox_rows(listbox));

  // Right: rows 0 to 4 of column 0.
  const auto right = strings(tcl().call({"grid", "slaves", frames[1]}));
  ASSERT_EQ(right.size(), 5u);
  for (int row = 0; row < 5; ++row) {
    const std::string widget =
        strings(tcl().call({"grid", "slaves", frames[1], "-row", row})).at(0);
    EXPECT_THAT(tcl().call({"grid", "info", widget}).str(),
                HasSubstr("-column 0 -row " + std::to_string(row) +
                          " -columnspan 1 -rowspan 1 -ipadx 0 -ipady 0 -padx 10 -pady 10"));
  }
  EXPECT_EQ(info(), "尚未選擇");
  EXPECT_EQ(tcl().call({info_name, "cget", "-width"}).to_int(), 100);
  EXPECT_EQ(tcl().call({info_name, "cget", "-font"}).str(), "Arial 10");
  const std::string help = strings(tcl().call({"grid", "slaves", frames[1], "-row", 1})).at(0);
  const std::string help_text = tcl().call({help, "cget", "-text"}).str();
  EXPECT_EQ(help_text,
            "定時開啟格式A: 星期:十:分\n# 星期用數字1~7代替\n# 格式A開啟時間不受到年月日控制\n"
            "定時開啟格式B: 年:月:日:十:分\n===========================\n"
            "例: 2024/4/27下午2點5分開啟S本\n在可用電子書選擇S本並回到輸入框\n"
            "如果使用格式A瑱入'7:14:5'\n或是格式B瑱入'2024:4:27:14:5'\n"
            "# 不含撇號，不能同時使用兩種格式!");
  EXPECT_EQ(std::count(help_text.begin(), help_text.end(), '\n'), 9);
  EXPECT_THAT(help_text, HasSubstr("\n" + std::string(27, '=') + "\n"));
  EXPECT_EQ(tcl().call({help, "cget", "-font"}).str(), "Arial 10");
  for (const auto& [entry, hint] :
       {std::pair{entry_a, "請輸入格式A..."}, std::pair{entry_b, "請輸入格式B..."}}) {
    EXPECT_EQ(text(entry), hint);
    EXPECT_EQ(colour(entry), "gray");
    EXPECT_EQ(tcl().call({entry, "cget", "-width"}).to_int(), 40);
  }
  EXPECT_EQ(tcl().call({button, "cget", "-text"}).str(), "添加至排程");
  EXPECT_EQ(tcl().call({button, "cget", "-padx"}).to_int(), 10);
  EXPECT_EQ(tcl().call({button, "cget", "-pady"}).to_int(), 10);
  EXPECT_EQ(tcl().call({button, "cget", "-borderwidth"}).to_int(), 2);
  EXPECT_EQ(tcl().call({button, "cget", "-relief"}).str(), "groove");
  EXPECT_EQ(tcl().call({button, "cget", "-background"}).str(), "#85e2ff");
  EXPECT_EQ(tcl().call({button, "cget", "-foreground"}).str(), "black");
}

TEST_F(AutomaticWindow, ChoosingABookShowsItAndKeepsItWhenTheListLosesItsSelection) {
  open_on(book_line("S本", "/s") + book_line("甲", "/a"));
  EXPECT_FALSE(tomevault->chosen_book().has_value());
  CoutCapture out;
  select_row(listbox, 1);
  EXPECT_EQ(tomevault->chosen_book(), "甲");
  EXPECT_EQ(info(), "目前已選擇:\n 甲");
  EXPECT_EQ(out.text(), "");
  // Text selected in an entry takes the selection away from the list (text selected
  // in another program on the display would do the same).
  type_into(entry_a, "7:14:5");
  tcl().call({entry_a, "selection", "range", 0, "end"});
  EXPECT_TRUE(pump_until([&] { return !out.text().empty(); }, 10000));
  EXPECT_THAT(tcl().call({listbox, "curselection"}).elements(), IsEmpty());
  EXPECT_EQ(out.text(), "警告: 無法從listbox取得現在選取的項目。 沒有選取的項目\n");
  EXPECT_EQ(tomevault->chosen_book(), "甲");
  EXPECT_EQ(info(), "目前已選擇:\n 甲");
}

TEST_F(AutomaticWindow, EachOpeningClearsTheSharedChoice) {
  open_on(book_line("S本", "/s"));
  select_row(listbox, 0);
  ASSERT_EQ(tomevault->chosen_book(), "S本");
  const std::string first = window;
  open_window();
  EXPECT_FALSE(tomevault->chosen_book().has_value());
  // The first window still shows its choice, but adding there finds none.
  EXPECT_EQ(tcl().call({widgets_of_class(first, "Message").at(1), "cget", "-text"}).str(),
            "目前已選擇:\n S本");
  button = widgets_of_class(first, "Button").at(0);
  EXPECT_THAT(press_add(), ElementsAre(Box{"錯誤", "尚未選擇電子書。"}));
}

TEST_F(AutomaticWindow, AnEmptyCatalogueListsThePlaceholderAndChoosesNothing) {
  open_on("");
  EXPECT_THAT(listbox_rows(listbox), ElementsAre("無可用電子書"));
  select_row(listbox, 0);
  EXPECT_FALSE(tomevault->chosen_book().has_value());
  EXPECT_EQ(info(), "尚未選擇");
  EXPECT_THAT(press_add(), ElementsAre(Box{"錯誤", "尚未選擇電子書。"}));
}

TEST_F(AutomaticWindow, FocusTakesTheHintAwayAndEmptiesTheOtherEntry) {
  open_on(book_line("S本", "/s"));
  move_focus(entry_a);
  EXPECT_EQ(text(entry_a), "");
  EXPECT_EQ(colour(entry_a), "black");
  EXPECT_EQ(text(entry_b), "");
  EXPECT_EQ(colour(entry_b), "black");
  tcl().call({entry_a, "insert", "end", "7:14:5"});
  // Entering B empties A, typed text and all; leaving A full would have kept it.
  move_focus(entry_b);
  EXPECT_EQ(text(entry_a), "");
  EXPECT_EQ(colour(entry_a), "black");
  EXPECT_EQ(text(entry_b), "");
  // Leaving an empty entry puts its hint back in grey.
  move_focus(entry_a);
  EXPECT_EQ(text(entry_b), "");  // emptied again by the focus entering A
  tcl().call({entry_a, "insert", "end", "1:2:3"});
  move_focus(listbox);
  EXPECT_EQ(text(entry_a), "1:2:3");
  EXPECT_EQ(colour(entry_a), "black");
  move_focus(entry_b);
  move_focus(listbox);
  EXPECT_EQ(text(entry_b), "請輸入格式B...");
  EXPECT_EQ(colour(entry_b), "gray");
  EXPECT_EQ(text(entry_a), "");
}

TEST_F(AutomaticWindow, BothHintsAreTwoFormatsThenNeitherEntryHoldsAny) {
  open_on(book_line("S本", "/s"));
  select_row(listbox, 0);
  const std::string file = read_config();
  EXPECT_THAT(press_add(), ElementsAre(Box{"錯誤", "無法同時使用兩種格式!"}));
  EXPECT_EQ(text(entry_a), "");
  EXPECT_EQ(text(entry_b), "");
  EXPECT_EQ(colour(entry_a), "gray");  // the colours stay as they were
  EXPECT_EQ(colour(entry_b), "gray");
  EXPECT_THAT(press_add(), ElementsAre(Box{"錯誤", "轉換時間格式失敗。"}));
  EXPECT_EQ(read_config(), file);
  EXPECT_THAT(schedule(), IsEmpty());
}

// A book chosen, one entry typed into, the button pressed: what is written and shown.
struct AddCase {
  const char* name;
  char entry;  // 'A' or 'B'
  const char* typed;
  const char* line;  // the schedule line written, or nullptr for none
  std::vector<Box> boxes;
};

class AutomaticWindowAdd : public AutomaticWindow, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AutomaticWindowAdd, WritesShowsAndRestarts) {
  const AddCase& c = GetParam();
  open_on(book_line("甲", "/a") + book_line("S本", "/s"));
  select_row(listbox, 1);
  type_into(c.entry == 'A' ? entry_a : entry_b, c.typed);
  record_focus_calls();
  const std::string file = read_config();
  CoutCapture out;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(press_add(), c.boxes);
  if (c.line) {
    EXPECT_EQ(read_config(), file + "\r\n" + c.line);
    EXPECT_THAT(schedule(), ElementsAre(c.line));
    const std::string line = c.line;
    EXPECT_THAT(
        out.text(),
        HasSubstr("Time : " + line.substr(line.find("~[") + 2, line.size() - line.find("~[") - 3) +
                  "\n"));
    // The restart waits before it starts the scheduler again.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_THAT(out.text(), HasSubstr("[排程] 參數解析完畢。 開始監控排程..."));
  } else {
    EXPECT_EQ(read_config(), file);
    EXPECT_THAT(schedule(), IsEmpty());
    EXPECT_THAT(out.text(), Not(HasSubstr("Time : ")));
  }
  // The window stays open for further lines and takes the focus back.
  EXPECT_TRUE(tcl().call({"winfo", "exists", window}).to_bool());
  const std::vector<std::string> forced = recorded_focus_calls();
  ASSERT_FALSE(forced.empty());
  EXPECT_EQ(forced.back(), "focus -force " + window);
}

const Box kRestarted{"資訊", "排程已重新啟動!"};

INSTANTIATE_TEST_SUITE_P(
    Table, AutomaticWindowAdd,
    ::testing::Values(
        AddCase{"Weekly",
                'A',
                "7:14:5",
                "AutoOpen>[S本]~[FORMAT-A=Week:7Hour:14Min:5]",
                {{"資訊", "電子書 S本 將會在時間 每個星期7的 14點 5分 自動開啟!"}, kRestarted}},
        AddCase{"WeeklyOutOfRangeIsWrittenAsTyped",
                'A',
                " +9 :25:070",
                "AutoOpen>[S本]~[FORMAT-A=Week:9Hour:25Min:70]",
                {{"資訊", "電子書 S本 將會在時間 每個星期9的 25點 70分 自動開啟!"}, kRestarted}},
        AddCase{"OneTime",
                'B',
                "2024:4:27:14:5",
                "AutoOpen>[S本]~[FORMAT-B=2024-04-27 14:05]",
                {{"資訊", "電子書 S本 將會在時間 2024年 4月:27日:14點:5分 自動開啟!"}, kRestarted}},
        AddCase{"WeeklyTooFewParts", 'A', "7:14", nullptr, {{"錯誤", "解析格式失敗。"}}},
        AddCase{
            "OneTimeTooManyParts", 'B', "2024:4:27:14:5:0", nullptr, {{"錯誤", "解析格式失敗。"}}},
        AddCase{"WeeklyNoIntegers",
                'A',
                "a:b:c",
                nullptr,
                {{"錯誤", "解析格式失敗。ERR: 星期「a」不是整數\n請檢查格式是否正確。"}}},
        AddCase{"OneTimeNoSuchDay",
                'B',
                "2024:2:30:10:0",
                nullptr,
                {{"錯誤", "解析格式失敗。ERR: 2024年2月沒有30日\n請檢查格式是否正確。"}}},
        AddCase{"OneTimeNoSuchHour",
                'B',
                "2024:2:3:24:0",
                nullptr,
                {{"錯誤",
                  "解析格式失敗。ERR: 小時必須在 0~23 之間，輸入的是 24\n"
                  "請檢查格式是否正確。"}}}),
    [](const ::testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

TEST_F(AutomaticWindow, NoBookChosenIsToldFirst) {
  open_on(book_line("S本", "/s"));
  type_into(entry_a, "7:14:5");
  EXPECT_THAT(press_add(), ElementsAre(Box{"錯誤", "尚未選擇電子書。"}));
  EXPECT_EQ(text(entry_a), "7:14:5");
  EXPECT_THAT(schedule(), IsEmpty());
}

TEST_F(AutomaticWindow, AFileThatCannotBeWrittenIsToldAndNothingIsScheduled) {
  open_on(book_line("S本", "/s"));
  select_row(listbox, 0);
  type_into(entry_a, "7:14:5");
  std::filesystem::remove(folder() / "config.ini");
  const auto boxes = press_add();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "錯誤");
  EXPECT_THAT(boxes[0].message, ::testing::StartsWith("寫入設定檔失敗。ERR: "));
  EXPECT_THAT(boxes[0].message, HasSubstr("No such file or directory"));
  EXPECT_THAT(schedule(), IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(folder() / "config.ini"));
}

TEST_F(AutomaticWindow, ANameWithBracketsAndQuotesIsWrittenAsCatalogued) {
  open_on(book_line("a ]b[ \"c\" $d\\", "/s"));
  select_row(listbox, 0);
  EXPECT_EQ(info(), "目前已選擇:\n a ]b[ \"c\" $d\\");
  type_into(entry_a, "1:8:0");
  press_add();
  EXPECT_THAT(schedule(), ElementsAre("AutoOpen>[a ]b[ \"c\" $d\\]~[FORMAT-A=Week:1Hour:8Min:0]"));
}

}  // namespace
}  // namespace tv::test
