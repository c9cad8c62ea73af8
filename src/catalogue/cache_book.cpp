#include "catalogue/cache_book.h"

#include <iostream>
#include <optional>
#include <vector>

#include "base/background_thread.h"
#include "base/diagnostics.h"
#include "base/file_io.h"
#include "catalogue/logic/cache_run.h"
#include "core/logic/globals.h"
#include "imaging/window_icon.h"
#include "tk/dialogs.h"
#include "tk/gui_thread.h"
#include "tk/latest_text.h"
#include "tk/widget.h"

namespace tv::catalogue {
namespace {

namespace fs = std::filesystem;
using tk::Obj;

constexpr const char* kNotice =
    "請先選擇要緩存的電子書路徑\n(檔案夾內可包含多個電子書)"
    "\n所有檔案將緩存到工具根目錄的cache資料夾";

Obj arial_10() { return Obj(std::vector<Obj>{"Arial", 10}); }

tk::BoxIcon icon_of(catalogue::BoxKind kind) {
  switch (kind) {
    case catalogue::BoxKind::info:
      return tk::BoxIcon::info;
    case catalogue::BoxKind::warning:
      return tk::BoxIcon::warning;
    case catalogue::BoxKind::error:
      return tk::BoxIcon::error;
  }
  return tk::BoxIcon::info;
}

// The run's window seen from the worker: every operation goes to the GUI thread, and
// does nothing to the window once the user has closed it.
class PostedRunWindow final : public catalogue::RunWindow {
 public:
  PostedRunWindow(tk::Interp& interp, std::string window, std::string main_window)
      : interp_(&interp), window_(std::move(window)), main_window_(std::move(main_window)) {}

  void add_status_label(const std::string& text) override {
    tk::Interp* tcl = interp_;
    // Named here, so that the worker need not wait for the GUI thread to make it.
    const std::string label = tk::child_path(window_, "status");
    tk::post_for_widget(*tcl, window_, [tcl, label, text] {
      tcl->call({"label", label, "-text", text, "-font", arial_10(), "-anchor", "center"});
      tcl->call({"pack", label});
    });
    status_.emplace([tcl, label](const std::string& status) {
      if (tcl->widget_exists(label)) tcl->call({label, "configure", "-text", status});
    });
  }

  void set_status(const std::string& text) override {
    if (status_) status_->offer(text);
  }

  void show_box(catalogue::BoxKind kind, const std::string& title,
                const std::string& message) override {
    tk::post_and_wait([&] {
      tk::Interp& tcl = *interp_;
      const std::string owner = tcl.widget_exists(window_) ? window_ : main_window_;
      tk::message_box(tcl, {title, message, icon_of(kind), "ok", owner});
      tk::focus_window(tcl, window_);
    });
  }

  void close() override {
    tk::Interp* tcl = interp_;
    const std::string window = window_;
    tk::post_for_widget(*tcl, window, [tcl, window] { tcl->call({"destroy", window}); });
  }

 private:
  tk::Interp* interp_;
  std::string window_;
  std::string main_window_;
  std::optional<tk::LatestText> status_;
};

void run_copy(tk::Interp& interp, const catalogue::CacheRequest& request, const std::string& window,
              const std::string& main_window, std::mutex& turns) {
  PostedRunWindow posted(interp, window, main_window);
  catalogue::do_cache(request, posted, std::cout, turns);
}

// What the runs of one cache window share, fixed when it opens.
struct WindowRuns {
  tk::Interp* interp = nullptr;
  std::string window;
  std::string main_window;
  std::string progress_bar;
  catalogue::CacheRequest request;
  std::shared_ptr<std::mutex> turns;
  bool running = false;  // GUI thread only
};

void start_progress(const std::shared_ptr<WindowRuns>& runs) {
  // A second run of the same folder into the same destination would only write the
  // same files again, over the first run's shoulder.
  if (runs->running) return;
  runs->running = true;
  runs->interp->call({runs->progress_bar, "start", 5});
  BackgroundThread worker([runs] {
    try {
      run_copy(*runs->interp, runs->request, runs->window, runs->main_window, *runs->turns);
    } catch (const std::exception& e) {
      diag::error(e.what());
    }
    tk::post([runs] { runs->running = false; });
  });
  worker.start();
}

}  // namespace

CacheWindows::CacheWindows(tk::Interp& interp, CacheBookHost& host)
    : interp_(interp), host_(host) {}

void CacheWindows::cache_book() {
  tk::Interp& tcl = interp_;
  const std::string main_window = host_.main_window_path();
  const tk::Widget window = tk::Widget::create(tcl, "toplevel", main_window, {}, "cache_book");
  tcl.call({"wm", "title", window.path(), "緩存電子書檔案"});
  tcl.call({"wm", "geometry", window.path(), "500x320"});
  imaging::set_window_icon(tcl, window.path(), host_.textures().download_icon);
  tcl.call({"wm", "resizable", window.path(), 0, 0});

  const tk::Widget notice = tk::Widget::create(tcl, "label", window.path(),
                                               {"-text", kNotice, "-font", arial_10()}, "notice");
  tcl.call({"pack", notice.path(), "-side", "top", "-anchor", "n", "-padx", 10, "-pady", 10});

  // On the screen first: a chooser stands above only a window that is shown, and one
  // below its own window would hold the grab out of sight.
  tcl.call({"update", "idletasks"});
  const std::string source_folder = tk::choose_directory(tcl, window.path(), "").value_or("");
  // Closed while the chooser was open: nothing is left to build.
  if (!window.exists()) return;
  tk::focus_window(tcl, window.path());

  const fs::path cache_folder = core::globals().root_dir / "cache";
  fs::create_directories(cache_folder);

  auto runs = std::make_shared<WindowRuns>();
  runs->interp = &tcl;
  runs->window = window.path();
  runs->main_window = main_window;
  runs->request.source_folder = source_folder;
  runs->request.cache_folder = cache_folder;
  runs->request.log_file = core::globals().root_dir / "logs" / "error.txt";
  runs->turns = turns_;

  const tk::Widget start =
      tk::Widget::create(tcl, "button", window.path(),
                         {"-text", "開始緩存", "-padx", 10, "-pady", 10, "-borderwidth", 2,
                          "-relief", "groove", "-background", "#fcf003", "-foreground", "black",
                          "-command", window.command([runs] { start_progress(runs); })},
                         "start");
  tcl.call({"pack", start.path()});

  const tk::Widget bar = tk::Widget::create(tcl, "ttk::progressbar", window.path(),
                                            {"-length", 350, "-mode", "determinate"}, "progress");
  tcl.call({"pack", bar.path(), "-side", "bottom", "-pady", 10});
  runs->progress_bar = bar.path();
}

void CacheWindows::do_cache(const std::string& source_folder, const fs::path& cache_folder,
                            const std::string& window) {
  catalogue::CacheRequest request;
  request.source_folder = source_folder;
  request.cache_folder = cache_folder;
  request.log_file = core::globals().root_dir / "logs" / "error.txt";
  run_copy(interp_, request, window, host_.main_window_path(), *turns_);
}

}  // namespace tv::catalogue
