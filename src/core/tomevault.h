#pragma once
// The application object: one instance, built by start_program, whose constructor
// runs the program's whole life, the GUI event loop included. Every window is opened
// by one of its operations; each operation here is a short entry point into the
// module where its work lives.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/background_thread.h"
#include "core/logic/command_line.h"
#include "core/logic/error_report.h"
#include "core/logic/txe.h"
#include "core/logic/shared_lists.h"
#include "scheduler/logic/clock.h"
#include "scheduler/logic/scheduler_control.h"
#include "scheduler/logic/timers.h"
#include "imaging/picture.h"
#include "themed/image_text_button.h"
#include "tk/interp.h"
#include "tk/widget.h"

namespace tv {

class OpenBook;

class Tomevault {
 public:
  // Whether the constructor ends by running the event loop (the tool) or returns
  // once the main window is built (tests drive the loop themselves).
  enum class RunMode { event_loop, build_only };

  // Runs the constructor steps, then the event loop; returns when the loop has ended.
  // `interp` is the GUI thread's interpreter; its root window becomes `window`.
  Tomevault(tk::Interp& interp, std::vector<std::string> command_line,
            RunMode run_mode = RunMode::event_loop);
  ~Tomevault();
  Tomevault(const Tomevault&) = delete;
  Tomevault& operator=(const Tomevault&) = delete;

  // start-up
  void arguments_parser();
  void initialize_tray();

  // book launching (catalogue/tomevault_books.cpp)
  // The older list window over book_name_list; no control opens it.
  void open_book_window();
  // Starts `book_path` as the program itself, no arguments, without waiting. Runs on
  // the scheduler thread: a failure's box and the focus change for `window` are
  // handed to the GUI thread without waiting for them.
  void open_book(const std::string& window, const std::string& book_name,
                 const std::string& book_path, bool ignore_err = false);
  // Builds the main window, then runs the event loop (unless built for a test).
  void main();

  // main window (core/main_window*.cpp)
  void open_web_browser();
  void refresh_config_from_tool_bar();
  // Redraws the canvas when its size changed since the last call, or at once with
  // `do_resize_now`. `event` is not read (the size event, or any text).
  void resize_main_label(const std::string& event = "", bool do_resize_now = false);
  void reset_main_label();
  void change_tool_bar_color(const std::string& color);
  // A new photo of the picture stretched to `sizeA` x `sizeB`; the caller deletes it
  // (imaging::delete_photo) when nothing shows it any more. A missing file throws
  // FileNotFoundError, any other failure imaging::PictureError.
  std::string resize_picture(const std::string& img_path, int sizeA, int sizeB,
                             imaging::Filter method = imaging::Filter::lanczos);
  // The picture for a themed widget at display size `sizeA` x `sizeB`; `method` is not
  // read (the themed layer does its own scaling).
  themed::ScalableImage resize_picture_themed(const std::string& img_path, int sizeA, int sizeB,
                                              imaging::Filter method = imaging::Filter::lanczos);

  // configuration store
  void create_config();
  struct ConfigResults {
    std::vector<std::string> book_name_list;
    std::vector<std::string> book_executable_list;
    std::optional<std::string> background_path;
    std::optional<std::string> background_color;
    std::string tool_bar_color;
  };
  ConfigResults read_config_file();
  void load_config();
  void refresh_config(const std::string& window, bool alert = true);
  void write_new_line_to_config(const std::string& new_data);
  // With `normal_name` false, `book_name` and `book_path` are text boxes (their paths)
  // whose contents are taken; with it true they are the texts themselves.
  void add_book_to_config(const std::string& window, const std::string& book_name,
                          const std::string& book_path, bool normal_name = false,
                          bool no_message = false);
  void delete_match_startswith_value_in_config(const std::string& startswith_string);
  void clean_config(const std::string& window);

  // scheduler (scheduler/auto_book.cpp)
  // One run of the scheduler, on its thread: passes once a second until
  // stop_auto_book_thread_flag is set.
  void auto_book_main();
  // Stops the running scheduler, waits for it, starts a new run that reads
  // auto_open_list afresh, then says so in a box. Holds up the calling thread.
  void reset_auto_book_thread();
  schedule::StopEvent& stop_auto_book_thread_flag() { return auto_book_thread->stop_event(); }

  // tray
  void tomevault_tray_main();

  tk::Interp& interp;

  // Fields, in the order the constructor sets them.
  tk::Widget window;
  Textures textures;
  Themes themes;
  // book_name_list, book_executable_list and auto_open_list: the GUI thread replaces
  // them on a load while the scheduler thread reads them, so they live behind one
  // lock as whole lists (see SharedLists), not as plain fields.
  config::SharedLists shared_lists;
  std::vector<std::string> book_name_list() const { return *shared_lists.snapshot().book_name_list; }
  std::vector<std::string> book_executable_list() const {
    return *shared_lists.snapshot().book_executable_list;
  }
  std::vector<std::string> auto_open_list() const { return *shared_lists.snapshot().auto_open_list; }
  std::optional<std::string> main_label_background_path;
  bool no_book_in_list = false;
  std::optional<tk::Widget> main_label;
  std::optional<int> main_label_height;
  std::optional<int> main_label_width;
  // The wallpaper the canvas shows: its photo and canvas item, freed when replaced.
  struct MainLabelImage {
    std::string photo;
    std::string item;
  };
  std::optional<MainLabelImage> main_label_image;
  // Expires with this object: the main window's bindings and buttons hold a weak
  // reference, so an event that reaches them after the object is gone does nothing.
  std::shared_ptr<int> main_window_lifetime = std::make_shared<int>(0);
  std::vector<themed::ImageTextButton> btn_list;
  std::optional<tk::Widget> tool_bar;
  // The scheduler thread: made here, started by initialize_tray, replaced by each
  // reset_auto_book_thread. Its stop event is stop_auto_book_thread_flag().
  schedule::LocalClock scheduler_clock;
  schedule::ThreadTimers scheduler_timers;
  std::unique_ptr<schedule::SchedulerControl> auto_book_thread;
  bool start_background_only = false;
  bool no_background = false;
  bool debug_mode = true;
  std::optional<CommandLineFlags> args;
  std::unique_ptr<tv::OpenBook> OpenBook;

  BackgroundThread tomevault_tray_thread;

 private:
  // The restart's "排程已重新啟動!" box: shown directly on the GUI thread, handed to
  // it otherwise.
  void show_scheduler_restarted();

  std::vector<std::string> command_line_;
  RunMode run_mode_;
};

}  // namespace tv
