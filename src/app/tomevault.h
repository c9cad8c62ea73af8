#pragma once
// The application object: one instance, built by start_program, whose constructor
// runs the program's whole life, the GUI event loop included. Every window is opened
// by one of its operations; each operation here is a short entry point into the
// module where its work lives, and each window gets only the narrow host interface it
// needs, never this object. An operation a window asks for keeps its name in the
// window's interface, so a public operation marked override is also what a window calls.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/background_thread.h"
#include "base/books_dict.h"
#include "catalogue/cache_book_host.h"
#include "catalogue/edit_book_host.h"
#include "catalogue/folder_search_host.h"
#include "catalogue/lightweight_search_host.h"
#include "catalogue/open_book_host.h"
#include "core/logic/appearance.h"
#include "core/logic/command_line.h"
#include "core/logic/shared_lists.h"
#include "core/logic/txe.h"
#include "dialogs/about_host.h"
#include "dialogs/settings_host.h"
#include "imaging/picture.h"
#include "platform/process.h"
#include "scheduler/automatic_window_host.h"
#include "scheduler/logic/clock.h"
#include "scheduler/logic/fired_one_time.h"
#include "scheduler/logic/timers.h"
#include "tk/interp.h"
#include "tk/widget.h"

// Held through pointers and references only, so that a change to a window does not
// rebuild everything that includes this header.
namespace tv::catalogue {
class CacheWindows;
class OpenBook;
}  // namespace tv::catalogue
namespace tv::core {
class ConfigOperations;
struct ConfigResults;
class MainWindow;
class MainWindowLifecycle;
struct MainWindowCommands;
}  // namespace tv::core
namespace tv::dialogs {
class AboutBoxes;
}
namespace tv::platform {
class TrayIcon;
struct TrayIconSpec;
struct TrayMenuItem;
}  // namespace tv::platform
namespace tv::scheduler {
class SchedulerControl;
class StopEvent;
}  // namespace tv::scheduler
namespace tv::themed {
class ScalableImage;
}

namespace tv::app {

class Tomevault : private catalogue::OpenBookHost,
                  private catalogue::EditBookHost,
                  private catalogue::FolderSearchHost,
                  private catalogue::LightweightSearchHost,
                  private scheduler::AutomaticWindowHost,
                  private catalogue::CacheBookHost,
                  private dialogs::SettingsHost,
                  private dialogs::AboutHost {
 public:
  // Whether the constructor ends by running the event loop (the tool) or returns
  // once the main window is built (tests drive the loop themselves).
  enum class RunMode { event_loop, build_only };

  // Runs the constructor steps, then the event loop; returns when the loop has ended.
  // `interp` is the GUI thread's interpreter; its root window becomes `window`. The
  // scheduler reads `scheduler_clock` (the system's local clock unless a test gives
  // another).
  Tomevault(tk::Interp& interp, std::vector<std::string> command_line,
            RunMode run_mode = RunMode::event_loop,
            std::unique_ptr<scheduler::Clock> scheduler_clock = nullptr);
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
  // The add/delete window; each call opens a further one.
  void edit_book();

  // --- quick search
  void lightweight_search_window();
  // Returns once the progress window is shown; the rows reach found_list later.
  void search_book(const std::string& in_window, const std::string& search_path,
                   const std::optional<std::vector<std::string>>& filter_list = std::nullopt,
                   bool must_be_executable = true) override;

  // --- cache window
  void cache_book();
  void do_cache(const std::string& source_folder, const std::string& cache_folder,
                const std::string& window);

  // --- main window
  void open_web_browser();
  void refresh_config_from_tool_bar();
  void resize_main_label(const std::string& event = "", bool do_resize_now = false) override;
  void reset_main_label() override;
  void change_tool_bar_color(const std::string& color) override;
  std::string resize_picture(const std::string& img_path, int sizeA, int sizeB,
                             imaging::Filter method = imaging::Filter::lanczos);
  themed::ScalableImage resize_picture_themed(const std::string& img_path, int sizeA, int sizeB,
                                              imaging::Filter method = imaging::Filter::lanczos);

  // --- configuration
  void create_config();
  core::ConfigResults read_config_file() override;
  void load_config();
  void refresh_config(const std::string& window, bool alert = true) override;
  void write_new_line_to_config(const std::string& new_data) override;
  void add_book_to_config(const std::string& window, const std::string& book_name,
                          const std::string& book_path, bool normal_name = false,
                          bool no_message = false);
  void delete_match_startswith_value_in_config(const std::string& startswith_string) override;
  void clean_config(const std::string& window) override;

  // --- scheduler
  // One run of the scheduler, on its thread.
  void auto_book_main();
  // Stops the running scheduler, waits for it, starts a new run that reads
  // auto_open_list afresh, then says so in a box over `box_owner`, the window that
  // asked (the root window when empty). Holds up the calling thread.
  void reset_auto_book_thread(const std::string& box_owner = "") override;
  scheduler::StopEvent& stop_auto_book_thread_flag();
  // The schedule editor; each call opens a further one.
  void automatic_window();
  // The book chosen in the schedule editor, shared by its windows.
  std::optional<std::string> chosen_book() const override { return chosen_book_; }

  // --- tray and the main window's life
  // The tray thread's body: hands the close-button handler to the GUI thread, makes
  // the icon and runs its loop until the process ends.
  void tomevault_tray_main();
  // The icon with its menu, its picture taken from `picture`.
  platform::TrayIconSpec tray_icon_spec(imaging::Picture picture);
  // The close button's handler while the tray runs (GUI thread).
  void close_window();
  // Destroys the main window, which ends the event loop; nothing calls it.
  void delete_window();
  // The tray items "打開視窗" and "退出" (tray thread); the arguments are not read.
  void show_window(platform::TrayIcon* icon = nullptr,
                   const platform::TrayMenuItem* item = nullptr);
  void quit_tomevault(platform::TrayIcon* icon = nullptr,
                      const platform::TrayMenuItem* item = nullptr);

  // --- settings and start at login
  // A new settings window at each call.
  void settings_window();
  // Registers the tool to start at login with "--background", then the box and the
  // focus back to `window`; a failure shows nothing and passes on.
  void add_tomevault_to_background_program(const std::string& window) override;
  // How the settings window opens config.ini and the tool folder; tests put their own.
  using ShellOpen = std::function<platform::StartResult(const std::string&)>;
  void replace_shell_open(ShellOpen shell_open) { shell_open_ = std::move(shell_open); }

  // --- about box
  // A new about box at each call.
  void about_window();

  // --- what other parts and tests read
  tk::Interp& interp() { return interp_; }
  const tk::Widget& window() const { return window_; }
  const core::Textures& textures() const override { return textures_; }
  core::Themes& themes() { return appearance_.themes; }
  const std::optional<std::string>& main_label_background_path() const {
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
  const BooksDict& books_dict() const override { return books_dict_; }
  core::MainWindow& main_window() { return *main_window_; }
  // Built when first needed: hidden until then, it would cost the start its fonts and
  // icon and the idle process their memory.
  catalogue::OpenBook& book_list_window();
  scheduler::SchedulerControl& auto_book_thread() { return *auto_book_thread_; }

 private:
  // For the add/delete window: the book list window's edits.
  bool del_book(const std::string& book_name) override;
  bool add_book(const std::string& book_name, const std::string& book_path,
                const std::string& box_owner) override;
  // For the schedule editor.
  std::vector<std::string> schedulable_books() const override;
  void choose_book(const std::string& book_name) override { chosen_book_ = book_name; }
  void forget_chosen_book() override { chosen_book_.reset(); }
  void append_auto_open_line(const std::string& line) override;
  // For the cache windows and the about boxes.
  std::string main_window_path() const override { return window_.path(); }
  core::MainWindowCommands main_window_commands();

  // The quick-search and folder-search windows' hosts.
  std::string search_icon() const override { return textures_.search_icon; }
  std::shared_ptr<catalogue::FoundList> found_list() override { return found_list_; }
  BackgroundThread& search_thread() override { return search_thread_; }
  void add_book_line(const std::string& book_name, const std::string& book_path) override;

  // The settings window's host.
  std::string program_icon() const override { return textures_.tomevault; }
  void set_main_label_background_path(const std::string& path) override {
    appearance_.main_label_background_path = path;
  }
  void set_main_label_background_color(const std::string& code) override {
    appearance_.themes.main_label_background_color = code;
  }
  platform::StartResult open_with_desktop(const std::string& file_or_folder) override;

  tk::Interp& interp_;
  std::vector<std::string> command_line_;
  RunMode run_mode_;

  // Fields, in the order the constructor sets them.
  tk::Widget window_;
  core::Textures textures_;
  // The colours and the wallpaper path: the loader, the main window and the settings
  // window share them.
  core::Appearance appearance_;
  // book_name_list, book_executable_list and auto_open_list: the GUI thread replaces
  // them on a load while the scheduler thread reads them, so they live behind one
  // lock as whole lists (see SharedLists), not as plain fields.
  core::SharedLists shared_lists_;
  std::unique_ptr<core::MainWindow> main_window_;
  // The scheduler thread: made here, started by initialize_tray, replaced by each
  // reset_auto_book_thread. Its stop event is stop_auto_book_thread_flag().
  std::unique_ptr<scheduler::Clock> scheduler_clock_;
  scheduler::ThreadTimers scheduler_timers_;
  // The one-time lines fired so far; every run shares it, so a restart does not
  // open a one-time book a second time.
  scheduler::FiredOneTimeTasks scheduler_fired_once_;
  std::unique_ptr<scheduler::SchedulerControl> auto_book_thread_;
  bool no_background_ = false;
  std::optional<core::CommandLineFlags> args_;
  // The catalogue map; the book list window holds it, the loader fills it.
  BooksDict books_dict_;
  std::unique_ptr<catalogue::OpenBook> book_list_window_;
  std::unique_ptr<core::ConfigOperations> config_operations_;

  std::unique_ptr<core::MainWindowLifecycle> window_lifecycle_;
  // The icon is made, run and dropped on the tray thread; the lock lets the
  // destructor stop it from the GUI thread.
  std::mutex tray_mutex_;
  std::unique_ptr<platform::TrayIcon> tomevault_tray_;
  bool tray_closing_ = false;
  BackgroundThread tomevault_tray_thread_;

  // The result list of the newest quick-search window, and the latest search's worker.
  std::shared_ptr<catalogue::FoundList> found_list_;
  BackgroundThread search_thread_;
  // The book chosen in the latest schedule editor.
  std::optional<std::string> chosen_book_;
  std::unique_ptr<catalogue::CacheWindows> cache_windows_;
  std::unique_ptr<dialogs::AboutBoxes> about_boxes_;

  ShellOpen shell_open_;
};

}  // namespace tv::app
