/*
 * Binds the scheduler engine to the tool: auto_book_main fills AutoBookHooks that read snapshots
 * of the shared lists and post window work to the GUI thread, then runs an AutoBookRunner on the
 * calling thread until stop is set. show_scheduler_restarted shows its box at once or posts it.
 */
#include "scheduler/auto_book.h"

#include <iostream>

#include "base/diagnostics.h"
#include "imaging/window_icon.h"
#include "scheduler/logic/auto_book_runner.h"
#include "tk/dialogs.h"
#include "tk/gui_thread.h"
#include "tk/widget.h"

namespace tv::scheduler {
namespace {

// The small window that names the book being opened. It takes the size of its label.
void show_notice_window(tk::Interp& interp, const std::string& icon, const std::string& path,
                        const std::string& book_name) {
  interp.call({"toplevel", path});
  interp.call({"wm", "title", path, "排程"});
  // An icon that fails to load is only logged; the window still gets its label.
  try {
    imaging::set_window_icon(interp, path, icon);
  } catch (const std::exception& e) {
    diag::error(e.what());
  }
  tk::Widget label =
      tk::Widget::create(interp, "label", path, {"-text", "正在打開電子書 " + book_name});
  interp.call({"grid", label.path(), "-row", 0, "-column", 0});
}

}  // namespace

void auto_book_main(const AutoBookBindings& bindings, const StopEvent& stop) {
  tk::Interp& interp = bindings.interp;
  // The notice window of the book being opened; the scheduler thread names it, the
  // GUI thread makes and closes it.
  std::string notice;
  AutoBookHooks hooks;
  hooks.read_auto_open_list = [&] { return *bindings.lists.snapshot().auto_open_list; };
  hooks.read_catalogue = [&] {
    const core::ListsSnapshot lists = bindings.lists.snapshot();
    // Both lists come from one snapshot, so a name's position matches its path's.
    return CatalogueSnapshot{*lists.book_name_list, *lists.book_executable_list};
  };
  hooks.show_notice = [&](const std::string& book_name) {
    notice = tk::child_path(".", "schedule_notice");
    // The lambda gets copies of the path and the name: `notice` is rewritten by the scheduler
    // thread, while the window is built later on the GUI thread.
    tk::post([&interp, icon = bindings.notice_icon, path = notice, book_name] {
      show_notice_window(interp, icon, path, book_name);
    });
  };
  hooks.close_notice = [&] {
    // The path named by the latest show_notice; only a copy crosses to the GUI thread.
    tk::post_for_widget(interp, notice, [&interp, path = notice] {
      interp.call({"destroy", path});
    });
  };
  hooks.open_book = [&](const std::string& book_name, const std::string& book_path) {
    bindings.open_book(notice, book_name, book_path);
  };
  AutoBookRunner runner(std::move(hooks), bindings.clock, bindings.timers, bindings.fired_once,
                        std::cout);
  runner.run(stop);
}

void show_scheduler_restarted(tk::Interp& interp, const std::string& box_owner) {
  if (tk::on_gui_thread()) {
    tk::show_info(interp, "資訊", "排程已重新啟動!", box_owner);
    return;
  }
  tk::post([&interp, box_owner] { tk::show_info(interp, "資訊", "排程已重新啟動!", box_owner); });
}

}  // namespace tv::scheduler
