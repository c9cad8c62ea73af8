// The application object's book launching: the scheduler's launcher and the older
// list window that uses it.
#include <memory>
#include <vector>

#include "core/tomevault.h"
#include "platform/process.h"
#include "tk/dialogs.h"
#include "tk/gui_thread.h"

namespace tv {

void Tomevault::open_book(const std::string& window_path, const std::string& book_name,
                          const std::string& book_path, bool ignore_err) {
  // One element: spaces in the path belong to the program's path.
  const platform::StartResult started = platform::start_detached({book_path});
  if (started.started || ignore_err) return;
  const std::string message = "無法開啟電子書 " + book_name + " \n 未知錯誤: " + started.error_text;
  tk::Interp* tcl = &interp;
  tk::post([tcl, message, window_path] {
    tk::show_error(*tcl, "錯誤", message);
    tk::focus_window(*tcl, window_path);
  });
}

void Tomevault::open_book_window() {
  tk::Widget top = tk::Widget::create(interp, "toplevel", ".", {}, "open_book_window");
  interp.call({"wm", "title", top.path(), "OpenBook"});
  interp.call({"wm", "geometry", top.path(), "480x320"});
  interp.call({"wm", "resizable", top.path(), 0, 0});

  // Names and paths of one load, index for index, as they were when the window opened.
  const config::ListsSnapshot lists = shared_lists.snapshot();
  tk::Widget list = tk::Widget::create(interp, "listbox", top.path(), {}, "list");
  std::vector<tk::Obj> insert{"insert", "end"};
  for (const std::string& name : *lists.book_name_list) insert.emplace_back(name);
  list.call(insert);
  interp.call({"pack", list.path(), "-fill", "both", "-expand", 1});

  const std::string command = top.command([this, top, list, lists] {
    const std::vector<tk::Obj> rows = list("curselection").elements();
    if (rows.size() != 1) return;
    const auto n = static_cast<std::size_t>(rows.front().to_int());
    if (n >= lists.book_name_list->size() || n >= lists.book_executable_list->size()) return;
    open_book(top.path(), (*lists.book_name_list)[n], (*lists.book_executable_list)[n]);
  });
  tk::Widget button = tk::Widget::create(interp, "button", top.path(),
                                         {"-text", "開啟電子書", "-command", command}, "btn");
  interp.call({"pack", button.path(), "-pady", 5});
}

}  // namespace tv
