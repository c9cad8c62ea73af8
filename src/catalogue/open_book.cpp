#include "catalogue/open_book.h"

#include <iostream>
#include <vector>

#include "base/diagnostics.h"
#include "base/errors.h"
#include "catalogue/book_launch.h"
#include "catalogue/logic/book_name_display.h"
#include "catalogue/logic/catalogue_edits.h"
#include "core/logic/config_store.h"
#include "core/logic/globals.h"
#include "core/orbextra.h"
#include "imaging/window_icon.h"
#include "tk/dialogs.h"

namespace tv::catalogue {
namespace {

using tk::Obj;

constexpr const char* kNotSelected = "尚未選擇電子書";
constexpr const char* kNoBook = "無可用電子書";

Obj font(const char* family, int size, const char* weight = nullptr) {
  std::vector<Obj> words{family, size};
  if (weight) words.emplace_back(weight);
  return Obj(words);
}

std::string count_text(std::size_t count) { return "電子書數量 " + std::to_string(count); }

void pack(tk::Interp& tcl, const tk::Widget& widget, std::vector<Obj> options) {
  options.insert(options.begin(), {Obj("pack"), Obj(widget.path())});
  tcl.call(options);
}

}  // namespace

OpenBook::OpenBook(tk::Interp& interp, BooksDict& books_dict_in, OpenBookHost& host)
    : window(tk::Widget::create(interp, "toplevel", ".", {}, "open_book")),
      textures([&] {
        tk::Interp& tcl = interp;
        tcl.call({"wm", "title", window.path(), "OpenBook"});
        tcl.call({"wm", "resizable", window.path(), 1, 1});
        tcl.call({"wm", "geometry", window.path(), "700x520"});
        return core::Textures(core::globals().root_dir);
      }()),
      themes(core::globals().root_dir),
      books_dict(books_dict_in),
      host_(host) {
  tk::Interp& tcl = window.interp();
  imaging::set_window_icon(tcl, window.path(), textures.open_book_icon);
  tcl.call({"wm", "protocol", window.path(), "WM_DELETE_WINDOW",
            window.command([this] { safe_close(); })});
  tcl.call({"wm", "withdraw", window.path()});
  build_widgets();
}

OpenBook::~OpenBook() {
  // The callbacks hold this object: they must not outlive it when the window does
  // (tests build and drop the application object while the interpreter lives on).
  try {
    if (!window.exists()) return;
    if (!pending_deiconify_.empty()) window.interp().call({"after", "cancel", pending_deiconify_});
    window.destroy();
  } catch (const std::exception& e) {
    diag::error(std::string(" OpenBook>") + e.what());
  }
}

void OpenBook::build_widgets() {
  tk::Interp& tcl = window.interp();
  listbox_frame = tk::Widget::create(
      tcl, "label", window.path(),
      {"-background", themes.main_label_background_color.value_or("#ffffff")}, "listbox_frame");
  pack(tcl, listbox_frame, {"-fill", "both", "-expand", 1, "-anchor", "nw"});

  listbox = tk::Widget::create(tcl, "listbox", listbox_frame.path(),
                               {"-font", font("Cascadia Mono SemiBold", 12)}, "listbox");
  pack(tcl, listbox, {"-side", "left", "-fill", "both", "-expand", 1, "-anchor", "nw"});

  scrollbar_frame =
      tk::Widget::create(tcl, "frame", listbox_frame.path(), {"-width", 10}, "scrollbar_frame");
  pack(tcl, scrollbar_frame, {"-side", "right", "-fill", "y"});

  scrollbar = tk::Widget::create(
      tcl, "scrollbar", scrollbar_frame.path(),
      {"-orient", "vertical", "-command", Obj(std::vector<Obj>{listbox.path(), "yview"})},
      "scrollbar");
  listbox.configure({"-yscrollcommand", Obj(std::vector<Obj>{scrollbar.path(), "set"})});
  pack(tcl, scrollbar, {"-side", "right", "-fill", "y"});

  btn_and_info_frame =
      tk::Widget::create(tcl, "frame", window.path(), {"-width", 20}, "btn_and_info_frame");
  pack(tcl, btn_and_info_frame, {"-side", "bottom", "-fill", "x"});

  now_selected_message = tk::Widget::create(
      tcl, "label", btn_and_info_frame.path(),
      {"-text", kNotSelected, "-font", font("Cascadia Mono", 10, "bold")}, "now_selected_message");
  pack(tcl, now_selected_message, {"-side", "left"});

  length_of_books_info = tk::Widget::create(
      tcl, "label", btn_and_info_frame.path(),
      {"-text", count_text(books_dict.size()), "-font", font("Cascadia Mono", 10, "bold")},
      "length_of_books_info");
  pack(tcl, length_of_books_info, {"-side", "right"});

  btn = tk::Widget::create(
      tcl, "button", btn_and_info_frame.path(),
      {"-text", "開啟電子書", "-anchor", "se", "-padx", 10, "-pady", 10, "-borderwidth", 2,
       "-relief", "groove", "-background", "white", "-font", font("Cascadia Mono SemiBold", 10)},
      "btn");
  pack(tcl, btn, {"-anchor", "center"});

  // Made once and attached at each opening, so reopening adds no command.
  show_window_command_ = window.command([this] { bring_forward(); });
  show_selected_command_ = listbox.command([this] { show_selected(); });
  do_open_book_command_ = btn.command([this] { do_open_book(); });
}

void OpenBook::open_book_main_window() {
  tk::Interp& tcl = window.interp();
  // Shown once control is back in the event loop, with what the steps below build; a
  // reload that fails still leaves the window visible. One pending timer is enough.
  if (!pending_deiconify_.empty()) tcl.call({"after", "cancel", pending_deiconify_});
  pending_deiconify_ =
      tcl.call({"after", 0, Obj(std::vector<Obj>{Obj(show_window_command_)})}).str();
  host_.refresh_config(window.path(), false);
  now_selected_message.configure({"-text", kNotSelected});
  length_of_books_info.configure({"-text", count_text(books_dict.size())});
  no_book_available = books_dict.empty();
  listbox("delete", 0, "end");
  std::vector<Obj> insert{"insert", "end"};
  if (no_book_available) {
    insert.emplace_back(kNoBook);
  } else {
    for (const auto& [name, entry] : books_dict.entries())
      insert.emplace_back(name);
  }
  listbox.call(insert);
  if (no_book_available) now_selected_message.configure({"-text", "選擇框已關閉"});
  tcl.call({"bind", listbox.path(), "<<ListboxSelect>>",
            Obj(std::vector<Obj>{Obj(show_selected_command_)})});
  btn.configure({"-command", do_open_book_command_});
}

void OpenBook::bring_forward() {
  tk::Interp& tcl = window.interp();
  pending_deiconify_.clear();
  // Showing a window that is shown already does not lift it on X11: a second press
  // of the main window's button must still bring it out from behind other windows.
  tcl.call({"wm", "deiconify", window.path()});
  tcl.call({"raise", window.path()});
  tk::focus_window(tcl, window.path());
}

std::optional<std::string> OpenBook::selected_row_name() const {
  const std::vector<Obj> rows = listbox("curselection").elements();
  if (rows.size() != 1) return std::nullopt;
  std::string name = listbox("get", rows.front()).str();
  if (!books_dict.contains(name)) return std::nullopt;
  return name;
}

void OpenBook::show_selected() {
  if (no_book_available) return;
  const std::optional<std::string> name = selected_row_name();
  if (!name) return;
  now_selected_message.configure({"-text", catalogue::selection_text(*name)});
}

void OpenBook::do_open_book() {
  tk::Interp& tcl = window.interp();
  if (no_book_available) {
    tk::show_error(tcl, "錯誤", "無可用電子書。", window.path());
    tk::focus_window(tcl, window.path());
    return;
  }
  std::optional<std::string> name = selected_row_name();
  if (!name) return;
  selected_book_name = std::move(name);
  start_open_book();
}

void OpenBook::start_open_book() {
  core::orb_message_with_timeout(window.interp(), "正在打開電子書...", "準備中", "info", 800,
                                 window.path());
  // The map may have lost the name while the notice was up.
  if (!selected_book_name) return;
  const std::optional<std::string> exec_path = books_dict.exec_path(*selected_book_name);
  if (exec_path) execute_book(*exec_path);
}

void OpenBook::safe_close() {
  tk::Interp& tcl = window.interp();
  // A box of this window stands above it and is withdrawn with it: closing the window
  // under its own modal box would hide the box while it still holds the grab.
  const std::string grab = tcl.call({"grab", "current", window.path()}).str();
  if (!grab.empty() && tcl.widget_exists(grab)) {
    const std::string box = tcl.call({"winfo", "toplevel", grab}).str();
    if (tcl.call({"wm", "transient", box}).str() == window.path()) return;
  }
  tcl.call({"wm", "withdraw", window.path()});
}

void OpenBook::execute_book(const std::string& exec_path) {
  catalogue::execute_book(window.interp(), window.path(), exec_path);
}

bool OpenBook::del_book(const std::string& book_name) {
  core::Store store(core::globals().config);
  return catalogue::del_book(books_dict, store, book_name, std::cout);
}

bool OpenBook::add_book(const std::string& book_name, const std::string& book_path,
                        const std::string& box_owner) {
  core::Store store(core::globals().config);
  try {
    return catalogue::add_book(store, book_name, book_path, std::cout);
  } catch (const ValueError& refused) {
    // A line with such a character would make every later load fail, so it is
    // refused instead of being written.
    tk::show_warning(window.interp(), "警告", refused.what(), box_owner);
    return false;
  }
}

}  // namespace tv::catalogue
