#include "catalogue/edit_book.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/books_dict.h"
#include "base/diagnostics.h"
#include "catalogue/logic/book_row.h"
#include "catalogue/logic/edit_book_rows.h"
#include "core/config_operations.h"
#include "imaging/window_icon.h"
#include "tk/variable_array.h"

namespace tv::catalogue {
namespace {

using tk::Obj;

Obj font(int size) { return Obj(std::vector<Obj>{"Cascadia Mono SemiBold", size}); }

constexpr const char* kNotice =
    "\n        電子書路徑不能出現特殊字符\n        (如 \"'\", '\"', \"\\\", \"*\", \"%\", \"~\")\n"
    "        如果路徑包含特殊字符可能\n        在啟動電子書時失敗\n"
    "        (可以在執行檔路徑的頭部加入\n        WebURL(網址)來打開網頁電子書)\n        ";

// A caption of 100 pixels, wider when its font needs more for the text on one line.
int caption_width(tk::Interp& tcl, const char* text) {
  return std::max(100, static_cast<int>(tcl.call({"font", "measure", font(10), text}).to_int()));
}

void pack(tk::Interp& tcl, const tk::Widget& widget, std::vector<Obj> options) {
  options.insert(options.begin(), {Obj("pack"), Obj(widget.path())});
  tcl.call(options);
}

// One window's widgets and the two callbacks over them. The callbacks share it, so it
// lives as long as the window's widgets do.
struct EditBookWindow {
  EditBookWindow(tk::Interp& tcl, EditBookHost& host_in)
      : host(host_in), variables(tcl, "edit_book") {}

  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (const Obj& row : listbox("get", 0, "end").elements())
      out.push_back(row.str());
    return out;
  }

  // The book of the selected row, found from the row's own text, and every row of it
  // removed before the book list window deletes it.
  void del_book() {
    const std::vector<Obj> selected = listbox("curselection").elements();
    std::optional<std::string> name;
    if (selected.size() == 1) name = catalogue::row_book_name(listbox("get", selected[0]).str());
    if (!name || !host.books_dict().contains(*name)) {
      diag::error("取得book資訊失敗");
      return;
    }
    for (const std::size_t row : catalogue::rows_of_book(rows(), *name))
      listbox("delete", static_cast<long long>(row));
    host.del_book(*name);
  }

  void add_book() {
    // Whole and as typed: the text widget's own final line end is not part of it.
    const std::string name = name_box("get", "1.0", "end-1c").str();
    const std::string path = path_box("get", "1.0", "end-1c").str();
    const bool added = host.add_book(name, path, window.path());
    host.read_config_file();
    // Only a line that was written gets a row: an empty text or a refused character
    // leaves the list as the file is.
    if (added) listbox("insert", "end", catalogue::book_row(name, path));
  }

  EditBookHost& host;
  tk::VariableArray variables;
  tk::Widget window;
  tk::Widget listbox;
  tk::Widget name_box;
  tk::Widget path_box;
  tk::Widget delete_button;
  tk::Widget add_button;
};

// Left column: the caption, the rows and their scroll bar.
void build_book_list(tk::Interp& tcl, EditBookWindow& w) {
  const tk::Widget left = tk::Widget::create(tcl, "frame", w.window.path(), {}, "left");
  pack(tcl, left, {"-side", "left", "-fill", "both", "-expand", 1});
  const tk::Widget list_caption =
      tk::Widget::create(tcl, "message", left.path(),
                         {"-text", "可用電子書列表:", "-width",
                          caption_width(tcl, "可用電子書列表:"), "-font", font(10)},
                         "caption");
  pack(tcl, list_caption,
       {"-side", "top", "-anchor", "nw", "-padx", 10, "-pady", 10, "-fill", "x"});
  w.variables.set("exists_books", Obj(std::vector<Obj>{}));
  w.listbox = tk::Widget::create(tcl, "listbox", left.path(),
                                 {"-font", font(11), "-height", 27, "-width", 50, "-listvariable",
                                  w.variables.element("exists_books")},
                                 "listbox");
  pack(tcl, w.listbox,
       {"-side", "left", "-padx", 10, "-pady", 10, "-anchor", "w", "-fill", "both", "-expand", 1});
  const tk::Widget scrollbar = tk::Widget::create(
      tcl, "scrollbar", left.path(),
      {"-orient", "vertical", "-command", Obj(std::vector<Obj>{w.listbox.path(), "yview"})},
      "scrollbar");
  w.listbox.configure({"-yscrollcommand", Obj(std::vector<Obj>{scrollbar.path(), "set"})});
  pack(tcl, scrollbar, {"-side", "right", "-fill", "y"});
}

// Right column: the two boxes with their captions, the notice and the buttons.
void build_book_form(tk::Interp& tcl, EditBookWindow& w) {
  const tk::Widget right = tk::Widget::create(tcl, "frame", w.window.path(), {}, "right");
  pack(tcl, right, {"-side", "left", "-fill", "both", "-expand", 1});
  const tk::Widget name_caption = tk::Widget::create(
      tcl, "message", right.path(),
      {"-text", "電子書名稱", "-width", caption_width(tcl, "電子書名稱"), "-font", font(10)},
      "name_caption");
  pack(tcl, name_caption, {"-side", "top", "-pady", 12});
  w.name_box = tk::Widget::create(tcl, "text", right.path(), {"-height", 5}, "name_box");
  pack(tcl, w.name_box, {"-fill", "both", "-expand", 1, "-padx", 10, "-pady", 22});
  const tk::Widget path_caption = tk::Widget::create(
      tcl, "message", right.path(),
      {"-text", "執行檔路徑", "-width", caption_width(tcl, "執行檔路徑"), "-font", font(10)},
      "path_caption");
  pack(tcl, path_caption, {"-side", "top"});
  w.path_box =
      tk::Widget::create(tcl, "text", right.path(), {"-height", 5, "-width", 40}, "path_box");
  pack(tcl, w.path_box, {"-fill", "both", "-expand", 1, "-padx", 10});
  const tk::Widget notice = tk::Widget::create(tcl, "label", right.path(),
                                               {"-font", font(10), "-text", kNotice}, "notice");
  pack(tcl, notice, {"-fill", "both"});

  // The delete button is packed first, so it is the lowest.
  w.delete_button = tk::Widget::create(
      tcl, "button", right.path(),
      {"-text", "刪除電子書", "-padx", 98, "-pady", 10, "-borderwidth", 2, "-relief", "groove",
       "-background", "#eb3434", "-foreground", "white", "-font", font(10)},
      "delete");
  pack(tcl, w.delete_button, {"-side", "bottom", "-fill", "both", "-padx", 10, "-pady", 10});
  w.add_button = tk::Widget::create(
      tcl, "button", right.path(),
      {"-text", "立即新增!", "-padx", 100, "-pady", 10, "-borderwidth", 2, "-relief", "groove",
       "-background", "#85e2ff", "-foreground", "black", "-font", font(10)},
      "add");
  pack(tcl, w.add_button, {"-side", "bottom", "-fill", "both", "-padx", 10});
}

// The commands hold the window's state, so it lives as long as its widgets do.
void bind_buttons(const std::shared_ptr<EditBookWindow>& w) {
  w->delete_button.configure({"-command", w->delete_button.command([w] { w->del_book(); })});
  w->add_button.configure({"-command", w->add_button.command([w] { w->add_book(); })});
}

// Decided once, at opening: the catalogue as it is now, or the placeholder row.
void fill_rows(EditBookWindow& w) {
  std::vector<Obj> rows;
  for (const std::string& row : catalogue::catalogue_rows(w.host.books_dict()))
    rows.emplace_back(row);
  w.variables.set("exists_books", Obj(rows));
}

}  // namespace

tk::Widget edit_book(tk::Interp& tcl, const std::string& icon, EditBookHost& host) {
  auto w = std::make_shared<EditBookWindow>(tcl, host);
  w->window = tk::Widget::create(tcl, "toplevel", ".", {}, "edit_book");
  const std::string& top = w->window.path();
  tcl.call({"wm", "title", top, "新增電子書"});
  tcl.call({"wm", "geometry", top, "900x600"});
  try {
    imaging::set_window_icon(tcl, top, icon);
  } catch (const std::exception& e) {
    diag::error(e.what());
  }

  build_book_list(tcl, *w);
  build_book_form(tcl, *w);
  bind_buttons(w);
  fill_rows(*w);
  return w->window;
}

}  // namespace tv::catalogue
