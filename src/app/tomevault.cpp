/*
 * The application object that ties the tool together. Its constructor builds the root window, the
 * textures, themes and main window, the scheduler control with its clock, and the helpers for
 * configuration, window lifecycle, found list, cache windows and about boxes. It then runs four
 * named steps in order: command line, configuration, tray and main window. Most methods pass
 * straight to one of those helpers. The catalogue lists and the books dictionary are shared state
 * that the configuration operations, the book list window and the scheduler all read or change.
 * The tray's thread is stopped under tray_mutex_.
 */
#include "app/tomevault.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "base/diagnostics.h"
#include "base/error_report.h"
#include "base/file_io.h"
#include "catalogue/book_launch.h"
#include "catalogue/cache_book.h"
#include "catalogue/edit_book.h"
#include "catalogue/found_list.h"
#include "catalogue/open_book.h"
#include "core/config_operations.h"
#include "core/logic/globals.h"
#include "core/main_window.h"
#include "core/pictures.h"
#include "core/window_lifecycle.h"
#include "dialogs/about_window.h"
#include "platform/shell_open.h"
#include "platform/tray_icon.h"
#include "scheduler/auto_book.h"
#include "scheduler/automatic_window.h"
#include "scheduler/logic/scheduler_control.h"
#include "themed/scalable_image.h"

namespace tv::app {
namespace {

// Opened in the system's browser by open_web_browser through shell_open.
constexpr const char* kSearchEngineHome = "https://duckduckgo.com/";

}  // namespace

// Members are initialised in declaration order, and this list depends on it: main_window_ takes
// window_, textures_ and appearance_, and auto_book_thread_ takes *scheduler_clock_. Those must be
// built before these members use them. With no clock given, a LocalClock is used.
Tomevault::Tomevault(tk::Interp& interp, std::vector<std::string> command_line, RunMode run_mode,
                     std::unique_ptr<scheduler::Clock> scheduler_clock)
    : interp_(interp),
      command_line_(std::move(command_line)),
      run_mode_(run_mode),
      window_(in_step("window",
                      [&] {
                        // "." is Tk's root window. It gets the title and a 1280x800 geometry
                        // before anything is built into it.
                        tk::Widget root(interp, ".");
                        interp.call({"wm", "title", ".", "卷閣"});
                        interp.call({"wm", "geometry", ".", "1280x800"});
                        return root;
                      })),
      textures_(in_step("core::Textures", [] { return core::Textures(core::globals().root_dir); })),
      appearance_{core::Themes(core::globals().root_dir), std::nullopt},
      main_window_(std::make_unique<core::MainWindow>(interp, window_, textures_, appearance_)),
      scheduler_clock_(scheduler_clock ? std::move(scheduler_clock)
                                       : std::make_unique<scheduler::LocalClock>()),
      auto_book_thread_(std::make_unique<scheduler::SchedulerControl>(
          [this](const scheduler::StopEvent&) { auto_book_main(); }, *scheduler_clock_, nullptr)),
      config_operations_(std::make_unique<core::ConfigOperations>(
          interp, core::globals().config, appearance_, shared_lists_, books_dict_)),
      window_lifecycle_(std::make_unique<core::MainWindowLifecycle>(interp, window_)),
      found_list_(std::make_shared<catalogue::FoundList>(interp)),
      cache_windows_(std::make_unique<catalogue::CacheWindows>(
          interp, static_cast<catalogue::CacheBookHost&>(*this))),
      about_boxes_(
          std::make_unique<dialogs::AboutBoxes>(interp, static_cast<dialogs::AboutHost&>(*this))) {
  // The command line comes first. Help or a usage error then ends the start through ProcessExit
  // before config.ini is touched, and it sets no_background_ before the tray step reads it.
  in_step("arguments_parser", [&] { arguments_parser(); });
  in_step("config", [&] {
    // A missing config.ini is written fresh; an existing one is loaded.
    if (!std::filesystem::exists(core::globals().config)) {
      diag::info("正在建立配置檔案...");
      create_config();
    } else {
      load_config();
    }
  });
  // Skipped entirely with --no-background, so neither the tray thread nor the scheduler thread
  // runs.
  in_step("initialize_tray", [&] { initialize_tray(); });
  // Last, because with RunMode::event_loop this blocks in Tk's event loop. The constructor then
  // returns only once that loop has ended.
  in_step("main", [&] { main(); });
}

Tomevault::~Tomevault() {
  // Only tests drop the application object; the tool leaves it, and the tray thread,
  // to the end of the process.
  {
    // The flag is set under the same lock the tray thread's setup uses. A tray that is just being
    // made therefore sees the close, and one already made is stopped before the join.
    std::lock_guard lock(tray_mutex_);
    tray_closing_ = true;
    if (tomevault_tray_) tomevault_tray_->stop();
  }
  tomevault_tray_thread_.join();
}

void Tomevault::arguments_parser() {
  const core::CommandLineOutcome outcome = core::parse_command_line(command_line_);
  // Help text goes to standard output and a usage error to standard error. Both leave through
  // ProcessExit carrying the exit code, which run_tomevault turns into the process's return value.
  if (outcome.kind == core::CommandLineOutcome::Kind::help) {
    std::cout << outcome.text << std::flush;
    throw ProcessExit{outcome.exit_code};
  }
  if (outcome.kind == core::CommandLineOutcome::Kind::usage_error) {
    std::cerr << outcome.text << std::flush;
    throw ProcessExit{outcome.exit_code};
  }
  // Only a parsed command line reaches here, so args_ always holds flags after this step.
  args_ = outcome.flags;
  // Applied in the order --background, --no-background; --debug-mode changes nothing.
  if (args_->background) interp_.call({"wm", "withdraw", "."});
  if (args_->no_background) no_background_ = true;
}

void Tomevault::initialize_tray() {
  if (no_background_) return;
  tomevault_tray_thread_ = BackgroundThread([this] { tomevault_tray_main(); });
  tomevault_tray_thread_.start();
  auto_book_thread_->start();
}

void Tomevault::main() {
  main_window_->build(book_name_list(), main_window_commands());
  // Other run modes build the window without entering the loop, so the constructor returns to its
  // caller.
  if (run_mode_ == RunMode::event_loop) interp_.main_loop();
}

core::MainWindowCommands Tomevault::main_window_commands() {
  core::MainWindowCommands commands;
  // Each command captures this, so the buttons rely on the application object outliving the main
  // window.
  commands.open_book = [this] { book_list_window().open_book_main_window(); };
  commands.lightweight_search = [this] { lightweight_search_window(); };
  commands.open_web_browser = [this] { open_web_browser(); };
  commands.refresh = [this] { refresh_config_from_tool_bar(); };
  commands.edit_book = [this] { edit_book(); };
  commands.automatic = [this] { automatic_window(); };
  commands.cache_book = [this] { cache_book(); };
  commands.settings = [this] { settings_window(); };
  commands.about = [this] { about_window(); };
  return commands;
}

// --- book launching

void Tomevault::open_book_window() {
  // Takes a snapshot of the shared lists, so the window sees them as they were when it opened.
  catalogue::open_book_window(interp_, shared_lists_.snapshot());
}

void Tomevault::open_book(const std::string& window, const std::string& book_name,
                          const std::string& book_path, bool ignore_err) {
  catalogue::open_book(interp_, window, book_name, book_path, ignore_err);
}

void Tomevault::edit_book() {
  catalogue::edit_book(interp_, textures_.tomevault, static_cast<catalogue::EditBookHost&>(*this));
}

catalogue::OpenBook& Tomevault::book_list_window() {
  // Made on first use and kept. Later calls, and add_book or del_book, all work on the same window
  // object.
  if (!book_list_window_)
    book_list_window_ = std::make_unique<catalogue::OpenBook>(
        interp_, books_dict_, static_cast<catalogue::OpenBookHost&>(*this));
  return *book_list_window_;
}

bool Tomevault::del_book(const std::string& book_name) {
  return book_list_window().del_book(book_name);
}

bool Tomevault::add_book(const std::string& book_name, const std::string& book_path,
                         const std::string& box_owner) {
  return book_list_window().add_book(book_name, book_path, box_owner);
}

// --- cache window

void Tomevault::cache_book() { cache_windows_->cache_book(); }

void Tomevault::do_cache(const std::string& source_folder, const std::string& cache_folder,
                         const std::string& window) {
  // The cache folder arrives as UTF-8 text and is turned into a filesystem path, so names outside
  // the ANSI code page survive on Windows.
  cache_windows_->do_cache(source_folder, file::from_u8(cache_folder), window);
}

// --- main window

void Tomevault::open_web_browser() { platform::shell_open(kSearchEngineHome); }

// The toolbar refresh uses the root window as the owner of its boxes and asks for an alert.
void Tomevault::refresh_config_from_tool_bar() { refresh_config(window_.path(), true); }

void Tomevault::resize_main_label(const std::string& event, bool do_resize_now) {
  main_window_->resize_main_label(event, do_resize_now);
}

void Tomevault::reset_main_label() { main_window_->reset_main_label(); }

void Tomevault::change_tool_bar_color(const std::string& color) {
  main_window_->change_tool_bar_color(color);
}

std::string Tomevault::resize_picture(const std::string& img_path, int sizeA, int sizeB,
                                      imaging::Filter method) {
  return core::resize_picture(interp_, img_path, sizeA, sizeB, method);
}

themed::ScalableImage Tomevault::resize_picture_themed(const std::string& img_path, int sizeA,
                                                       int sizeB, imaging::Filter method) {
  return core::resize_picture_themed(img_path, sizeA, sizeB, method);
}

// --- configuration

void Tomevault::create_config() { config_operations_->create_config(); }

core::ConfigResults Tomevault::read_config_file() { return config_operations_->read_config_file(); }

void Tomevault::load_config() { config_operations_->load_config(); }

void Tomevault::refresh_config(const std::string& window, bool alert) {
  config_operations_->refresh_config(window, alert);
}

void Tomevault::write_new_line_to_config(const std::string& new_data) {
  config_operations_->write_new_line_to_config(new_data);
}

void Tomevault::add_book_to_config(const std::string& window, const std::string& book_name,
                                   const std::string& book_path, bool normal_name,
                                   bool no_message) {
  config_operations_->add_book_to_config(window, book_name, book_path, normal_name, no_message);
}

void Tomevault::delete_match_startswith_value_in_config(const std::string& startswith_string) {
  config_operations_->delete_match_startswith_value_in_config(startswith_string);
}

void Tomevault::clean_config(const std::string& window) {
  config_operations_->clean_config(window);
}

// --- scheduler

void Tomevault::auto_book_main() {
  // Runs on the scheduler's thread. The bindings share the lists, clock, timers and fired-once
  // state with the scheduler, and books it opens report their errors, since ignore_err is false.
  scheduler::auto_book_main(
      scheduler::AutoBookBindings{
          interp_, shared_lists_, textures_.tomevault, *scheduler_clock_, scheduler_timers_,
          scheduler_fired_once_,
          [this](const std::string& window, const std::string& name, const std::string& path) {
            open_book(window, name, path, false);
          }},
      stop_auto_book_thread_flag());
}

scheduler::StopEvent& Tomevault::stop_auto_book_thread_flag() {
  // The stop event belongs to the scheduler control, so a restart reuses whatever it hands out.
  return auto_book_thread_->stop_event();
}

void Tomevault::reset_auto_book_thread(const std::string& box_owner) {
  // Once the restart has let go of its lock: the box waits in the event loop, and a
  // restart from the tray meanwhile must not wait for the user's answer.
  auto_book_thread_->restart();
  // Shown only after restart() has returned.
  scheduler::show_scheduler_restarted(interp_, box_owner);
}

void Tomevault::automatic_window() {
  scheduler::automatic_window(interp_, textures_.clock_icon,
                              static_cast<scheduler::AutomaticWindowHost&>(*this));
}

std::vector<std::string> Tomevault::schedulable_books() const {
  // A row per position that both catalogue lists hold.
  const core::ListsSnapshot lists = shared_lists_.snapshot();
  // Both lists come from one snapshot, so they belong to the same moment. For example, 5 names and
  // 3 executables give the first 3 names; any names past the shorter list are dropped.
  std::vector<std::string> names = *lists.book_name_list;
  names.resize(std::min(names.size(), lists.book_executable_list->size()));
  return names;
}

void Tomevault::append_auto_open_line(const std::string& line) {
  // Goes through the shared lists, which the scheduler thread reads as well.
  shared_lists_.append_auto_open_line(line);
}

}  // namespace tv::app
