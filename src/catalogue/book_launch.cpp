#include "catalogue/book_launch.h"

#include <vector>

#include "base/diagnostics.h"
#include "platform/process.h"
#include "tk/dialogs.h"
#include "tk/gui_thread.h"
#include "tk/widget.h"

namespace tv::catalogue {

bool execute_book(tk::Interp& interp, const std::string& window, const std::string& exec_path) {
  diag::line("[OpenBook]Exec info : " + exec_path);
  const platform::StartResult started = platform::start_command_line(exec_path);
  if (started.started) return true;
  const std::string message = "指定的電子書/程式無法打開，錯誤代碼:\n" + started.error_text +
                              "\n執行檔案路徑: " + exec_path;
  diag::error(" OpenBook>" + message);
  tk::show_error(interp, "錯誤", message, window);
  tk::focus_window(interp, window);
  return false;
}

namespace {

// `box_owner` empty: the box belongs to the root window.
void start_program(tk::Interp& interp, const std::string& window, const std::string& box_owner,
                   const std::string& book_name, const std::string& book_path, bool ignore_err) {
  // One element: spaces in the path belong to the program's path.
  const platform::StartResult started = platform::start_detached({book_path});
  if (started.started || ignore_err) return;
  const std::string message = "無法開啟電子書 " + book_name + " \n 未知錯誤: " + started.error_text;
  tk::post([tcl = &interp, message, window, box_owner] {
    tk::show_error(*tcl, "錯誤", message, box_owner);
    tk::focus_window(*tcl, window);
  });
}

}  // namespace

void open_book(tk::Interp& interp, const std::string& window, const std::string& book_name,
               const std::string& book_path, bool ignore_err) {
  // The scheduler's notice window closes a few seconds after the start: a box it
  // owned would be taken down with it before the user could read it.
  start_program(interp, window, "", book_name, book_path, ignore_err);
}

void open_book_window(tk::Interp& interp, const core::ListsSnapshot& lists) {
  tk::Widget top = tk::Widget::create(interp, "toplevel", ".", {}, "open_book_window");
  interp.call({"wm", "title", top.path(), "OpenBook"});
  interp.call({"wm", "geometry", top.path(), "480x320"});
  interp.call({"wm", "resizable", top.path(), 0, 0});

  // Names and paths of one load, index for index, as they were when the window opened.
  tk::Widget list = tk::Widget::create(interp, "listbox", top.path(), {}, "list");
  std::vector<tk::Obj> insert{"insert", "end"};
  for (const std::string& name : *lists.book_name_list)
    insert.emplace_back(name);
  list.call(insert);
  interp.call({"pack", list.path(), "-fill", "both", "-expand", 1});

  const std::string command = top.command([&interp, top, list, lists] {
    const std::vector<tk::Obj> rows = list("curselection").elements();
    if (rows.size() != 1) return;
    const auto n = static_cast<std::size_t>(rows.front().to_int());
    if (n >= lists.book_name_list->size() || n >= lists.book_executable_list->size()) return;
    // This window stays, so its box stands above it rather than behind it.
    start_program(interp, top.path(), top.path(), (*lists.book_name_list)[n],
                  (*lists.book_executable_list)[n], false);
  });
  tk::Widget button = tk::Widget::create(interp, "button", top.path(),
                                         {"-text", "開啟電子書", "-command", command}, "btn");
  interp.call({"pack", button.path(), "-pady", 5});
}

}  // namespace tv::catalogue
