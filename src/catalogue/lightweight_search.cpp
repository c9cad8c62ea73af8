#include "catalogue/lightweight_search.h"

#include "base/diagnostics.h"
#include "catalogue/logic/book_row.h"
#include "catalogue/logic/bulk_add.h"
#include "imaging/window_icon.h"
#include "themed/destroy_hook.h"
#include "tk/dialogs.h"
#include "tk/fit_window.h"
#include "tk/widget.h"

namespace tv::catalogue {
namespace {

using tk::Obj;

Obj arial_10() { return Obj(std::vector<Obj>{"Arial", 10}); }

// One window's widgets and its folder, shared by its callbacks.
struct QuickSearch {
  tk::Interp& interp;
  LightweightSearchHost& host;
  tk::Widget window;
  std::string path;  // the folder chosen at opening; empty when cancelled
  tk::Widget filter_list;
  tk::Widget entry;
};

std::string entry_text(const QuickSearch& q) { return q.entry("get").str(); }

// The entry gains the focus: the placeholder makes way for typing.
void on_click(const QuickSearch& q) {
  if (entry_text(q) != kFilterPlaceholder) return;
  q.entry("delete", 0, "end");
  q.entry.configure({"-foreground", "black"});
}

// The entry loses the focus: an empty entry shows the placeholder again, in grey.
void out_of_the_box(const QuickSearch& q) {
  if (!entry_text(q).empty()) return;
  q.entry("insert", 0, kFilterPlaceholder);
  q.entry.configure({"-foreground", "gray"});
}

// Return in the entry: its text, exactly as typed, becomes a new row.
void add_new_filter_name(const QuickSearch& q) {
  const std::string name = entry_text(q);
  if (name.empty()) return;
  q.filter_list("insert", "end", name);
  q.entry("delete", 0, "end");
}

void do_search_book(const QuickSearch& q) {
  std::vector<std::string> names;
  for (const Obj& row : q.filter_list("get", 0, "end").elements())
    names.push_back(row.str());
  q.host.search_book(q.window.path(), q.path, names, true);
}

// Every result row of the newest window becomes a book line, then one reload. A row
// the file cannot carry is passed over; a failure of the file itself (read-only,
// unreadable) ends the bulk add there, in one box, not one box a row.
void add_all_to_config(const QuickSearch& q) {
  const std::string& w = q.window.path();
  const std::vector<std::string> rows = q.host.found_list()->rows();
  if (rows.empty()) {
    tk::show_error(q.interp, "錯誤", "找不到可用的電子書。", w);
    tk::focus_window(q.interp, w);
    return;
  }
  const BulkAddRows sorted = sort_bulk_add_rows(rows);
  for (const std::string& line : sorted.passed_over)
    diag::line(line);
  std::size_t added = 0;
  for (const SplitRow& book : sorted.books) {
    try {
      q.host.add_book_line(book.name, book.path);
    } catch (const std::exception& e) {
      diag::error(e.what());
      tk::show_error(q.interp, "錯誤", bulk_add_failure(added, e.what()), w);
      tk::focus_window(q.interp, w);
      return;
    }
    ++added;
  }
  q.host.refresh_config(w, true);
  const std::string notice = bulk_add_notice(added, sorted.passed_over.size());
  if (sorted.passed_over.empty())
    tk::show_info(q.interp, "資訊", notice, w);
  else
    tk::show_warning(q.interp, "警告", notice, w);
  tk::focus_window(q.interp, w);
}

void pack(tk::Interp& tcl, const tk::Widget& widget, std::vector<Obj> options) {
  options.insert(options.begin(), {Obj("pack"), Obj(widget.path())});
  tcl.call(options);
}

void grid(tk::Interp& tcl, const tk::Widget& widget, std::vector<Obj> options) {
  options.insert(options.begin(), {Obj("grid"), Obj(widget.path())});
  tcl.call(options);
}

void build_result_frame(const std::shared_ptr<QuickSearch>& q) {
  tk::Interp& tcl = q->interp;
  const tk::Widget frame = tk::Widget::create(tcl, "frame", q->window.path(), {}, "found_frame");
  pack(tcl, frame, {"-side", "left", "-padx", 20, "-pady", 20});

  // found_list: a new, empty list for this window, which becomes the newest.
  const std::shared_ptr<FoundList> found_list = q->host.found_list();
  const std::string variable = found_list->renew();
  themed::run_when_destroyed(tcl, q->window.path(), [&tcl, found_list, variable] {
    if (!tcl.deleted()) found_list->release(variable);
  });

  const tk::Widget caption = tk::Widget::create(
      tcl, "label", frame.path(), {"-text", "找到的電子書:", "-font", arial_10()}, "caption");
  grid(tcl, caption, {"-row", 0, "-column", 0, "-sticky", "w", "-padx", 5});
  const tk::Widget list = tk::Widget::create(
      tcl, "listbox", frame.path(),
      {"-font", arial_10(), "-width", 40, "-height", 29, "-listvariable", variable}, "found");
  grid(tcl, list, {"-row", 1, "-column", 0, "-padx", 5, "-pady", 5});
  const tk::Widget scrollbar = tk::Widget::create(tcl, "scrollbar", frame.path(),
                                                  {"-orient", "vertical", "-width", 28, "-command",
                                                   Obj(std::vector<Obj>{list.path(), "yview"})},
                                                  "scrollbar");
  list.configure({"-yscrollcommand", Obj(std::vector<Obj>{scrollbar.path(), "set"})});
  grid(tcl, scrollbar, {"-row", 0, "-column", 1, "-sticky", "ns"});
}

void build_filter_frame(const std::shared_ptr<QuickSearch>& q) {
  tk::Interp& tcl = q->interp;
  const tk::Widget frame = tk::Widget::create(tcl, "frame", q->window.path(), {}, "filter_frame");
  pack(tcl, frame, {"-side", "right", "-padx", 20});
  tcl.call({"grid", "columnconfigure", frame.path(), 0, "-weight", 1});
  tcl.call({"grid", "columnconfigure", frame.path(), 1, "-weight", 1});

  const tk::Widget caption = tk::Widget::create(
      tcl, "label", frame.path(), {"-text", "識別名稱:", "-font", arial_10()}, "caption");
  grid(tcl, caption, {"-row", 0, "-column", 0, "-sticky", "w", "-padx", 5, "-pady", 15});
  q->filter_list = tk::Widget::create(tcl, "listbox", frame.path(),
                                      {"-font", arial_10(), "-width", 40, "-height", 20}, "filter");
  grid(tcl, q->filter_list, {"-row", 1, "-column", 0, "-padx", 5, "-pady", 5});
  q->entry = tk::Widget::create(tcl, "entry", frame.path(), {"-width", 40, "-foreground", "gray"},
                                "entry");
  q->entry("insert", 0, kFilterPlaceholder);
  grid(tcl, q->entry, {"-row", 2, "-column", 0, "-padx", 3, "-pady", 3});

  struct ButtonSpec {
    const char* hint;
    const char* text;
    void (*command)(const QuickSearch&);
    const char* background;
    int column;
  };
  const ButtonSpec buttons[] = {
      {"add", "添加至設定檔", add_all_to_config, "#85e2ff", 0},
      {"search", "開始搜索", do_search_book, "#fcf003", 1},
  };
  for (const ButtonSpec& spec : buttons) {
    const tk::Widget button = tk::Widget::create(
        tcl, "button", frame.path(),
        {"-text", spec.text, "-padx", 10, "-pady", 10, "-borderwidth", 2, "-relief", "groove",
         "-background", spec.background, "-foreground", "black"},
        spec.hint);
    button.configure({"-command", button.command([q, command = spec.command] { command(*q); })});
    grid(tcl, button, {"-row", 3, "-column", spec.column, "-padx", 5, "-pady", 5, "-sticky", "ew"});
    // Where even the screen is too narrow for all the window holds, the frame gets
    // less than it asks; the lists then give way, never the search button in the
    // second column.
    if (spec.column == 1) {
      const long long width = tcl.call({"winfo", "reqwidth", button.path()}).to_int();
      tcl.call({"grid", "columnconfigure", frame.path(), 1, "-minsize", width + 10});
    }
  }

  const auto bind = [&](const char* sequence, void (*fn)(const QuickSearch&)) {
    q->entry.bind(sequence, [q, fn](const std::vector<Obj>&) {
      fn(*q);
      return Obj();
    });
  };
  bind("<FocusOut>", out_of_the_box);
  bind("<FocusIn>", on_click);
  bind("<Return>", add_new_filter_name);
}

}  // namespace

std::string lightweight_search_window(tk::Interp& interp, LightweightSearchHost& host) {
  auto q = std::make_shared<QuickSearch>(
      QuickSearch{interp,
                  host,
                  tk::Widget::create(interp, "toplevel", ".", {}, "lightweight_search"),
                  "",
                  {},
                  {}});
  const std::string& w = q->window.path();
  interp.call({"wm", "title", w, "快速搜索"});
  interp.call({"wm", "geometry", w, "750x600"});
  imaging::set_window_icon(interp, w, host.search_icon());
  interp.call({"wm", "resizable", w, 0, 0});

  const tk::Widget notice = tk::Widget::create(
      interp, "label", w, {"-text", "請先選擇搜索路徑(不支援網路硬碟)", "-font", arial_10()},
      "notice");
  pack(interp, notice, {"-anchor", "n", "-padx", 10, "-pady", 10});

  // This window's own chooser, so it stands above the window rather than under it.
  q->path = tk::choose_directory(interp, w, "").value_or("");
  // The chooser runs the event loop: the window may have been closed meanwhile.
  if (!q->window.exists()) return w;
  tk::focus_window(interp, w);

  const tk::Widget heading = tk::Widget::create(
      interp, "label", w, {"-text", "將在此路徑進行搜索:", "-font", arial_10()}, "heading");
  pack(interp, heading, {"-anchor", "n", "-padx", 10, "-pady", 10});
  const tk::Widget path_label =
      tk::Widget::create(interp, "label", w, {"-text", q->path, "-font", arial_10()}, "path");
  pack(interp, path_label, {"-anchor", "n"});

  build_result_frame(q);
  build_filter_frame(q);
  // 750x600, or more where the fonts at hand need it: with taller lines the result
  // list would be cut, its last rows neither shown nor scrolled to, and the buttons
  // under it cut off.
  tk::fit_to_contents(interp, w, 750, 600);
  return w;
}

}  // namespace tv::catalogue
