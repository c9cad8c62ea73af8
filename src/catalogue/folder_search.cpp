#include "catalogue/folder_search.h"

#include <chrono>
#include <iostream>
#include <system_error>

#include "catalogue/logic/folder_walk.h"
#include "imaging/window_icon.h"
#include "themed/destroy_hook.h"
#include "tk/dialogs.h"
#include "tk/gui_thread.h"
#include "tk/widget.h"

namespace tv::catalogue {
namespace {

using tk::Obj;

constexpr std::chrono::milliseconds kStartDelay{2000};
constexpr int kBarStepMs = 5;
// The label is set at most once in this time: about 30 times a second, however fast
// the walk visits files.
constexpr int kLabelIntervalMs = 33;

Obj arial_10() { return Obj(std::vector<Obj>{"Arial", 10}); }

// One search, shared by the GUI thread and its worker. The worker uses only the end
// event and the label text; the rest belongs to the GUI thread.
struct SearchRun {
  SearchRun(tk::Interp& interp, std::string window, std::string label, std::string progress)
      : interp(interp),
        window(std::move(window)),
        label(std::move(label)),
        progress(std::move(progress)) {}

  tk::Interp& interp;
  std::string window;
  std::string label;
  std::string progress;
  catalogue::EndEvent end_event;
  catalogue::LatestText label_text;
  std::string label_command;  // looks at label_text again, from a timer
  std::string label_timer;    // the pending look, if any
};

// The newest visited path onto the label, and another look a moment later, until a
// look finds nothing new; the worker's next path then starts the looking again.
void show_latest_path(SearchRun& run) {
  run.label_timer.clear();
  const std::optional<std::string> path = run.label_text.take();
  if (!path || !run.interp.widget_exists(run.label)) return;
  run.interp.call({run.label, "configure", "-text", *path});
  run.label_timer = run.interp.call({"after", kLabelIntervalMs, run.label_command}).str();
}

// The worker's body (start_progress): the wait, the bar, the walk, the hand-over.
void start_progress(const std::shared_ptr<SearchRun>& run,
                    const std::shared_ptr<FoundList>& found_list, const std::string& search_path,
                    const catalogue::HitTest& hit_test) {
  tk::Interp& interp = run->interp;
  run->end_event.wait_for(kStartDelay);  // a close ends the wait; the walk then stops
  tk::post_for_widget(interp, run->progress, [run] {
    run->interp.call({run->progress, "start", kBarStepMs});
  });

  catalogue::WalkResult result;
  {
    catalogue::ConsoleLines console(std::cout);
    result = catalogue::search_file(
        search_path, hit_test, run->end_event, console, [&](std::string_view path) {
          if (!run->label_text.offer(path)) return;
          tk::post_for_widget(interp, run->label, [run] { show_latest_path(*run); });
        });
    if (result.stopped) {
      console.line("[info] 搜索執行緒中止!");
      return;
    }
  }
  // The window goes first, then the rows, in this order on the GUI thread.
  tk::post_for_widget(interp, run->window, [run] { run->interp.call({"destroy", run->window}); });
  if (!result.found.empty())
    tk::post([found_list, rows = std::move(result.found)] { found_list->append(rows); });
}

}  // namespace

void search_book(tk::Interp& interp, FolderSearchHost& host, const std::string& in_window,
                 const std::string& search_path,
                 const std::optional<std::vector<std::string>>& filter_list,
                 bool must_be_executable) {
  const std::vector<std::string> names = filter_list.value_or(std::vector<std::string>{});

  const tk::Widget window = tk::Widget::create(interp, "toplevel", in_window, {}, "search_window");
  const std::string& w = window.path();
  interp.call({"wm", "title", w, "搜索模式"});
  interp.call({"wm", "geometry", w, "400x150"});
  interp.call({"wm", "resizable", w, 0, 0});
  imaging::set_window_icon(interp, w, host.search_icon());
  interp.call({"grab", "set", w});
  interp.call({"wm", "attributes", w, "-topmost", 1});
  interp.call({"grid", "columnconfigure", w, 0, "-weight", 1});
  interp.call({"grid", "rowconfigure", w, 1, "-weight", 1});

  const tk::Widget label = tk::Widget::create(
      interp, "label", w, {"-text", "等待中....", "-font", arial_10(), "-anchor", "center"},
      "label");
  interp.call({"grid", label.path(), "-row", 0, "-column", 0});
  const tk::Widget progress = tk::Widget::create(
      interp, "ttk::progressbar", w, {"-length", 350, "-mode", "determinate"}, "progress");
  interp.call({"grid", progress.path(), "-row", 1, "-column", 0, "-pady", 20});

  auto run = std::make_shared<SearchRun>(interp, w, label.path(), progress.path());
  // Not tied to the window: a look already due when the window goes must still find
  // its command. Both go once the window has.
  run->label_command = interp.create_command([run] { show_latest_path(*run); }, "search_label");
  themed::run_when_destroyed(interp, w, [run] {
    if (run->interp.deleted()) return;
    if (!run->label_timer.empty()) run->interp.call({"after", "cancel", run->label_timer});
    run->interp.delete_command(run->label_command);
  });

  BackgroundThread& thread = host.search_thread();
  thread = BackgroundThread([run, found_list = host.found_list(), search_path,
                             hit_test = catalogue::HitTest(names, must_be_executable)] {
    start_progress(run, found_list, search_path, hit_test);
  });
  try {
    thread.start();
  } catch (const std::system_error& e) {
    tk::show_error(interp, "錯誤", std::string("無法啟動搜索執行緒。 ") + e.what(), w);
    tk::focus_window(interp, w);
  }

  // do_close_window
  interp.call({"wm", "protocol", w, "WM_DELETE_WINDOW", window.command([run] {
                 run->end_event.set();
                 run->interp.call({"destroy", run->window});
               })});
}

}  // namespace tv::catalogue
