#pragma once
// The application object: one instance, built by start_program, whose constructor
// runs the program's whole life, the GUI event loop included. Every window is opened
// by one of its operations; each operation here is a short entry point into the
// module where its work lives, and each window gets only the narrow host interface it
// needs, never this object.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/background_thread.h"
#include "base/books_dict.h"
#include "catalogue/cache_book.h"
#include "catalogue/open_book.h"
#include "core/config_operations.h"
#include "core/logic/appearance.h"
#include "core/logic/command_line.h"
#include "core/logic/shared_lists.h"
#include "core/logic/txe.h"
#include "core/main_window.h"
#include "imaging/picture.h"
#include "scheduler/logic/clock.h"
#include "scheduler/logic/scheduler_control.h"
#include "scheduler/logic/timers.h"
#include "themed/scalable_image.h"
#include "tk/interp.h"
#include "tk/widget.h"

namespace tv {

class Tomevault : private OpenBookHost, private CacheBookHost {
 public:
  // Whether the constructor ends by running the event loop (the tool) or returns
  // once the main window is built (tests drive the loop themselves).
  enum class RunMode { event_loop, build_only };

  // Runs the constructor steps, then the event loop; returns when the loop has ended.
  // `interp` is the GUI thread's interpreter; its root window becomes `window`.
  Tomevault(tk::Interp& interp, std::vector<std::string> command_line,
            RunMode run_mode = RunMode::event_loop);
  ~Tomevault() override;
  Tomevault(const Tomevault&) = delete;
  Tomevault& operator=(const Tomevault&) = delete;

  // --- start-up
  void arguments_parser();
  void initialize_tray();
  // Builds the main window, then runs the event loop (unless built for a test).
  void main();

  // --- book launching
  // The older list window over book_name_list; no control opens it.
  void open_book_window();
  // The scheduler's launcher: `book_path` as the program itself, without waiting.
  void open_book(const std::string& window, const std::string& book_name,
                 const std::string& book_path, bool ignore_err = false);

  // --- cache window
  void cache_book();
  void do_cache(const std::string& source_folder, const std::string& cache_folder,
                const std::string& window);

  // --- main window
  void open_web_browser();
  void refresh_config_from_tool_bar();
  void resize_main_label(const std::string& event = "", bool do_resize_now = false);
  void reset_main_label();
  void change_tool_bar_color(const std::string& color);
  std::string resize_picture(const std::string& img_path, int sizeA, int sizeB,
                             imaging::Filter method = imaging::Filter::lanczos);
  themed::ScalableImage resize_picture_themed(const std::string& img_path, int sizeA, int sizeB,
                                              imaging::Filter method = imaging::Filter::lanczos);

  // --- configuration
  void create_config();
  ConfigResults read_config_file();
  void load_config();
  void refresh_config(const std::string& window, bool alert = true);
  void write_new_line_to_config(const std::string& new_data);
  void add_book_to_config(const std::string& window, const std::string& book_name,
                          const std::string& book_path, bool normal_name = false,
                          bool no_message = false);
  void delete_match_startswith_value_in_config(const std::string& startswith_string);
  void clean_config(const std::string& window);

  // --- scheduler
  // One run of the scheduler, on its thread.
  void auto_book_main();
  // Stops the running scheduler, waits for it, starts a new run that reads
  // auto_open_list afresh, then says so in a box. Holds up the calling thread.
  void reset_auto_book_thread();
  schedule::StopEvent& stop_auto_book_thread_flag() { return auto_book_thread_->stop_event(); }

  // --- tray
  void tomevault_tray_main();

  // --- what other parts and tests read
  tk::Interp& interp() { return interp_; }
  const tk::Widget& window() const { return window_; }
  const Textures& textures() const { return textures_; }
  Themes& themes() { return appearance_.themes; }
  std::optional<std::string>& main_label_background_path() {
    return appearance_.main_label_background_path;
  }
  // Copies: the scheduler thread reads the lists while a load replaces them.
  std::vector<std::string> book_name_list() const {
    return *shared_lists_.snapshot().book_name_list;
  }
  std::vector<std::string> book_executable_list() const {
    return *shared_lists_.snapshot().book_executable_list;
  }
  std::vector<std::string> auto_open_list() const {
    return *shared_lists_.snapshot().auto_open_list;
  }
  const BooksDict& books_dict() const { return books_dict_; }
  MainWindow& main_window() { return main_window_; }
  tv::OpenBook& book_list_window() { return *OpenBook_; }
  schedule::SchedulerControl& auto_book_thread() { return *auto_book_thread_; }
  bool no_background() const { return no_background_; }

 private:
  void reload_catalogue(const std::string& window) override { refresh_config(window, false); }
  std::string cache_main_window() const override { return window_.path(); }
  const Textures& cache_textures() const override { return textures_; }
  MainWindowCommands main_window_commands();

  tk::Interp& interp_;
  std::vector<std::string> command_line_;
  RunMode run_mode_;

  // Fields, in the order the constructor sets them.
  tk::Widget window_;
  Textures textures_;
  // The colours and the wallpaper path: the loader, the main window and the settings
  // window share them.
  Appearance appearance_;
  // book_name_list, book_executable_list and auto_open_list: the GUI thread replaces
  // them on a load while the scheduler thread reads them, so they live behind one
  // lock as whole lists (see SharedLists), not as plain fields.
  config::SharedLists shared_lists_;
  MainWindow main_window_;
  // The scheduler thread: made here, started by initialize_tray, replaced by each
  // reset_auto_book_thread. Its stop event is stop_auto_book_thread_flag().
  schedule::LocalClock scheduler_clock_;
  schedule::ThreadTimers scheduler_timers_;
  std::unique_ptr<schedule::SchedulerControl> auto_book_thread_;
  bool no_background_ = false;
  std::optional<CommandLineFlags> args_;
  // The catalogue map; the book list window holds it, the loader fills it.
  BooksDict books_dict_;
  std::unique_ptr<tv::OpenBook> OpenBook_;
  ConfigOperations config_operations_;

  BackgroundThread tomevault_tray_thread_;
  CacheWindows cache_windows_{interp_, static_cast<CacheBookHost&>(*this)};
};

}  // namespace tv
