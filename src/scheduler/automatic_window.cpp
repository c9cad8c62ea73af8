#include "scheduler/automatic_window.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "base/diagnostics.h"
#include "imaging/window_icon.h"
#include "scheduler/logic/schedule_input.h"
#include "scheduler/logic/schedule_line.h"
#include "tk/dialogs.h"
#include "tk/fit_window.h"
#include "tk/variable_array.h"

namespace tv::scheduler {
namespace {

using tk::Obj;

constexpr const char* kHelp =
    "定時開啟格式A: 星期:十:分\n# 星期用數字1~7代替\n# 格式A開啟時間不受到年月日控制\n"
    "定時開啟格式B: 年:月:日:十:分\n===========================\n"
    "例: 2024/4/27下午2點5分開啟S本\n在可用電子書選擇S本並回到輸入框\n"
    "如果使用格式A瑱入'7:14:5'\n或是格式B瑱入'2024:4:27:14:5'\n# 不含撇號，不能同時使用兩種格式!";

Obj arial10() { return Obj(std::vector<Obj>{"Arial", 10}); }

// A caption of 100 pixels, wider when its font needs more for the text on one line.
int caption_width(tk::Interp& tcl, const Obj& font, const char* text) {
  return std::max(100, static_cast<int>(tcl.call({"font", "measure", font, text}).to_int()));
}

void grid(tk::Interp& tcl, const tk::Widget& widget, std::vector<Obj> options) {
  options.insert(options.begin(), {Obj("grid"), Obj(widget.path())});
  tcl.call(options);
}

// An entry that shows a grey hint while it holds nothing the user typed. The hint is
// ordinary text of the entry: the add cannot tell it from typed text.
struct HintedEntry {
  tk::Widget widget;
  std::string variable;  // the element of the window's array the entry is bound to
  const char* placeholder;

  std::string text(tk::Interp& tcl) const { return tcl.call({"set", variable}).str(); }
  void set(tk::Interp& tcl, const std::string& text, const char* colour = nullptr) const {
    tcl.call({"set", variable, text});
    if (colour) widget.configure({"-foreground", colour});
  }
};

// One editor window's widgets and its callbacks. The callbacks share it, so it lives
// as long as the window's widgets do.
struct AutomaticWindow {
  AutomaticWindow(tk::Interp& tcl_in, AutomaticWindowHost& host_in)
      : tcl(tcl_in), host(host_in), variables(tcl_in, "automatic_window") {}

  void focus_window() { tk::focus_window(tcl, window.path()); }
  // Every box of the editor is its own, so it stands above the editor, not behind it.
  void error_box(const std::string& message) {
    tk::show_error(tcl, "錯誤", message, window.path());
    focus_window();
  }

  // Focus entering one entry takes its hint away and empties the other one, so at
  // most one of them keeps typed text.
  void on_click(const HintedEntry& self, const HintedEntry& other) {
    if (self.text(tcl) == self.placeholder) self.set(tcl, "", "black");
    other.set(tcl, "", "black");
  }
  void out_of_the_box(const HintedEntry& self) {
    if (self.text(tcl).empty()) self.set(tcl, self.placeholder, "gray");
  }

  void show_selected() {
    const std::vector<Obj> selected = listbox("curselection").elements();
    if (selected.empty()) {
      // The list lost its selection, for instance to text selected in an entry.
      diag::line("警告: 無法從listbox取得現在選取的項目。 沒有選取的項目");
      return;
    }
    if (no_book_available) return;
    // The row's own text is the name: the catalogue lists may have been reloaded
    // since the rows were made, and the choice must be the book the row shows.
    const std::string name = listbox("get", selected.front()).str();
    host.choose_book(name);
    info_name.configure({"-text", "目前已選擇:\n " + name});
  }

  std::optional<scheduler::ScheduleInput> convert(
      const HintedEntry& entry, scheduler::ScheduleInput (*converter)(std::string_view)) {
    const std::string text = entry.text(tcl);
    focus_window();
    scheduler::ScheduleInput input = converter(text);
    switch (input.outcome) {
      case scheduler::ScheduleInput::Outcome::wrong_part_count:
        error_box("解析格式失敗。");
        return std::nullopt;
      case scheduler::ScheduleInput::Outcome::unreadable:
        error_box(scheduler::parse_failure_message(input.error));
        return std::nullopt;
      case scheduler::ScheduleInput::Outcome::converted:
        break;
    }
    focus_window();
    return input;
  }
  std::optional<scheduler::ScheduleInput> do_convert_time_a() {
    return convert(entry1, &scheduler::convert_weekly_input);
  }
  std::optional<scheduler::ScheduleInput> do_convert_time_b() {
    return convert(entry2, &scheduler::convert_one_time_input);
  }

  void add_auto_open() {
    focus_window();
    // Taken now: another editor window may change the shared choice while a box of
    // this one waits.
    const std::optional<std::string> book = host.chosen_book();
    if (!book) {
      error_box("尚未選擇電子書。");
      return;
    }
    const bool has_a = !entry1.text(tcl).empty();
    const bool has_b = !entry2.text(tcl).empty();
    if (has_a && has_b) {
      tk::show_error(tcl, "錯誤", "無法同時使用兩種格式!", window.path());
      entry1.set(tcl, "");
      entry2.set(tcl, "");
      focus_window();
      return;
    }
    if (!has_a && !has_b) {
      error_box("轉換時間格式失敗。");
      return;
    }
    const std::optional<scheduler::ScheduleInput> time =
        has_a ? do_convert_time_a() : do_convert_time_b();
    if (!time) return;

    diag::line("Time : " + time->time_value);
    const std::string line = scheduler::format_schedule_line(*book, time->time_value);
    try {
      host.write_new_line_to_config(line);
    } catch (const std::exception& e) {
      // Not written: the scheduler must not take up a line that the next start loses.
      error_box(std::string("寫入設定檔失敗。ERR: ") + e.what());
      return;
    }
    host.append_auto_open_line(line);
    tk::show_info(tcl, "資訊",
                  "電子書 " + *book + " 將會在時間 " + time->description + " 自動開啟!",
                  window.path());
    focus_window();
    host.reset_auto_book_thread(window.path());
    focus_window();
  }

  tk::Interp& tcl;
  AutomaticWindowHost& host;
  tk::VariableArray variables;
  bool no_book_available = false;
  tk::Widget window;
  tk::Widget listbox;
  tk::Widget info_name;
  HintedEntry entry1;
  HintedEntry entry2;
  tk::Widget add_button;
};

// Left: the caption and the books.
void build_book_list(AutomaticWindow& w) {
  tk::Interp& tcl = w.tcl;
  const tk::Widget left = tk::Widget::create(tcl, "frame", w.window.path(), {}, "left");
  tcl.call({"pack", left.path(), "-side", "left", "-padx", 20, "-pady", 20});
  const tk::Widget caption =
      tk::Widget::create(tcl, "message", left.path(),
                         {"-text", "可用電子書列表:", "-width",
                          caption_width(tcl, arial10(), "可用電子書列表:"), "-font", arial10()},
                         "caption");
  grid(tcl, caption, {"-row", 0, "-column", 0, "-sticky", "w", "-padx", 5});
  w.variables.set("exists_books", Obj(std::vector<Obj>{}));
  w.listbox = tk::Widget::create(tcl, "listbox", left.path(),
                                 {"-font", arial10(), "-height", 27, "-width", 45, "-listvariable",
                                  w.variables.element("exists_books")},
                                 "listbox");
  grid(tcl, w.listbox, {"-row", 1, "-column", 0, "-padx", 5, "-pady", 5});
  const std::vector<std::string> books = w.host.schedulable_books();
  w.no_book_available = books.empty();
  std::vector<Obj> rows;
  if (w.no_book_available) rows.emplace_back("無可用電子書");
  for (const std::string& name : books)
    rows.emplace_back(name);
  w.variables.set("exists_books", Obj(rows));
}

// Right: the choice, the help, the two entries and the button.
void build_schedule_inputs(AutomaticWindow& w) {
  tk::Interp& tcl = w.tcl;
  const tk::Widget right = tk::Widget::create(tcl, "frame", w.window.path(), {}, "right");
  tcl.call({"pack", right.path(), "-side", "right", "-padx", 25});
  auto place = [&](const tk::Widget& widget, int row) {
    grid(tcl, widget, {"-row", row, "-column", 0, "-padx", 10, "-pady", 10});
  };
  w.info_name =
      tk::Widget::create(tcl, "message", right.path(),
                         {"-text", "尚未選擇", "-width", 100, "-font", arial10()}, "info_name");
  place(w.info_name, 0);
  place(
      tk::Widget::create(tcl, "label", right.path(), {"-font", arial10(), "-text", kHelp}, "help"),
      1);
  const auto make_entry = [&](const char* key, const char* placeholder, int row) {
    HintedEntry entry{{}, w.variables.element(key), placeholder};
    entry.set(tcl, placeholder);
    entry.widget = tk::Widget::create(
        tcl, "entry", right.path(),
        {"-width", 40, "-textvariable", entry.variable, "-foreground", "gray"}, key);
    place(entry.widget, row);
    return entry;
  };
  w.entry1 = make_entry("entry_var1", "請輸入格式A...", 2);
  w.entry2 = make_entry("entry_var2", "請輸入格式B...", 3);
  w.add_button =
      tk::Widget::create(tcl, "button", right.path(),
                         {"-text", "添加至排程", "-padx", 10, "-pady", 10, "-borderwidth", 2,
                          "-relief", "groove", "-background", "#85e2ff", "-foreground", "black"},
                         "add");
  place(w.add_button, 4);
}

// The callbacks hold the window's state, so it lives as long as its widgets do.
void bind_callbacks(const std::shared_ptr<AutomaticWindow>& w) {
  w->add_button.configure({"-command", w->add_button.command([w] { w->add_auto_open(); })});
  const auto bind = [](const tk::Widget& widget, const char* sequence, std::function<void()> fn) {
    widget.bind(sequence, [fn = std::move(fn)](const std::vector<Obj>&) {
      fn();
      return Obj();
    });
  };
  bind(w->entry1.widget, "<FocusOut>", [w] { w->out_of_the_box(w->entry1); });
  bind(w->entry1.widget, "<FocusIn>", [w] { w->on_click(w->entry1, w->entry2); });
  bind(w->entry2.widget, "<FocusOut>", [w] { w->out_of_the_box(w->entry2); });
  bind(w->entry2.widget, "<FocusIn>", [w] { w->on_click(w->entry2, w->entry1); });
  bind(w->listbox, "<<ListboxSelect>>", [w] { w->show_selected(); });
}

// 700x600, or more where the fonts at hand need it: the window cannot be resized,
// so content that does not fit would stay cut off.
void show_at_fitted_size(const AutomaticWindow& w) {
  tk::fit_to_contents(w.tcl, w.window.path(), 700, 600);
  w.tcl.call({"wm", "deiconify", w.window.path()});
}

}  // namespace

tk::Widget automatic_window(tk::Interp& tcl, const std::string& icon, AutomaticWindowHost& host) {
  auto w = std::make_shared<AutomaticWindow>(tcl, host);
  w->window = tk::Widget::create(tcl, "toplevel", ".", {}, "automatic_window");
  const std::string& top = w->window.path();
  // Built out of sight, so that it shows at its final size (see show_at_fitted_size).
  tcl.call({"wm", "withdraw", top});
  tcl.call({"wm", "title", top, "排程"});
  try {
    imaging::set_window_icon(tcl, top, icon);
  } catch (const std::exception& e) {
    diag::error(e.what());
  }
  tcl.call({"wm", "resizable", top, 0, 0});
  host.forget_chosen_book();

  build_book_list(*w);
  build_schedule_inputs(*w);
  bind_callbacks(w);
  show_at_fitted_size(*w);
  return w->window;
}

}  // namespace tv::scheduler
