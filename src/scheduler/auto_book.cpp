// The background scheduler of the application object: the engine's hooks, bound to
// the shared lists, the notice window and the book launcher. The scheduler thread
// never waits for the GUI thread; every window operation is handed over.
#include <iostream>

#include "core/tomevault.h"
#include "imaging/window_icon.h"
#include "scheduler/logic/auto_book_runner.h"
#include "tk/dialogs.h"
#include "tk/gui_thread.h"
#include "tk/widget.h"

namespace tv {
namespace {

// The small window that names the book being opened. It takes the size of its label.
void show_notice_window(Tomevault& app, const std::string& path, const std::string& book_name) {
  tk::Interp& interp = app.interp;
  interp.call({"toplevel", path});
  interp.call({"wm", "title", path, "排程"});
  try {
    imaging::set_window_icon(interp, path, app.textures.tomevault);
  } catch (const std::exception& e) {
    std::cout << "[err]" << e.what() << std::endl;
  }
  tk::Widget label = tk::Widget::create(interp, "label", path, {"-text", "正在打開電子書 " + book_name});
  interp.call({"grid", label.path(), "-row", 0, "-column", 0});
}

}  // namespace

void Tomevault::auto_book_main() {
  // The notice window of the book being opened; the scheduler thread names it, the
  // GUI thread makes and closes it.
  std::string notice;
  schedule::AutoBookHooks hooks;
  hooks.read_auto_open_list = [this] { return *shared_lists.snapshot().auto_open_list; };
  hooks.read_catalogue = [this] {
    const config::ListsSnapshot lists = shared_lists.snapshot();
    return schedule::CatalogueSnapshot{*lists.book_name_list, *lists.book_executable_list};
  };
  hooks.show_notice = [this, &notice](const std::string& book_name) {
    notice = tk::child_path(".", "schedule_notice");
    tk::post([this, path = notice, book_name] { show_notice_window(*this, path, book_name); });
  };
  hooks.close_notice = [this, &notice] {
    tk::post_for_widget(interp, notice, [this, path = notice] { interp.call({"destroy", path}); });
  };
  hooks.open_book = [this, &notice](const std::string& book_name, const std::string& book_path) {
    open_book(notice, book_name, book_path, false);
  };
  schedule::AutoBookRunner runner(std::move(hooks), scheduler_clock, scheduler_timers, std::cout);
  runner.run(stop_auto_book_thread_flag());
}

void Tomevault::reset_auto_book_thread() { auto_book_thread->restart(); }

void Tomevault::show_scheduler_restarted() {
  if (tk::on_gui_thread()) {
    tk::show_info(interp, "資訊", "排程已重新啟動!");
    return;
  }
  tk::post([this] { tk::show_info(interp, "資訊", "排程已重新啟動!"); });
}

}  // namespace tv
