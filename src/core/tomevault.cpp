/*
 * The constructor builds the application in a fixed order, naming each step through in_step: the
 * root window titled and sized, textures, themes and the scheduler control, then command-line
 * parsing, the book opener, the config file, the tray and main. arguments_parser turns help and
 * usage errors into ProcessExit, and initialize_tray starts the tray and scheduler threads unless
 * no_background is set.
 */
#include "core/tomevault.h"

#include <iostream>

#include "catalogue/open_book.h"
#include "core/globals.h"
#include "core/logic/error_report.h"

namespace tv {

Tomevault::Tomevault(tk::Interp& interp_in, std::vector<std::string> command_line,
                     RunMode run_mode)
    : interp(interp_in),
      window(in_step("window", [&] {
        tk::Widget root(interp_in, ".");
        interp_in.call({"wm", "title", ".", "卷閣"});
        interp_in.call({"wm", "geometry", ".", "1280x800"});
        return root;
      })),
      textures(in_step("Textures", [] { return Textures(globals().root_dir); })),
      themes(globals().root_dir),
      auto_book_thread(std::make_unique<schedule::SchedulerControl>(
          [this](const schedule::StopEvent&) { auto_book_main(); }, scheduler_clock,
          [this] { show_scheduler_restarted(); })),
      command_line_(std::move(command_line)),
      run_mode_(run_mode) {
  // Runs after the member initialisers, so the root window exists for --background to withdraw,
  // and before initialize_tray, which reads no_background.
  in_step("arguments_parser", [&] { arguments_parser(); });
  in_step("OpenBook", [&] { OpenBook = std::make_unique<tv::OpenBook>(*this); });
  in_step("config", [&] {
    if (!std::filesystem::exists(globals().config)) {
      std::cout << "[info]正在建立配置檔案..." << std::endl;
      create_config();
    } else {
      load_config();
    }
  });
  in_step("initialize_tray", [&] { initialize_tray(); });
  in_step("main", [&] { main(); });
}

Tomevault::~Tomevault() = default;

void Tomevault::arguments_parser() {
  const CommandLineOutcome outcome = parse_command_line(command_line_);
  if (outcome.kind == CommandLineOutcome::Kind::help) {
    std::cout << outcome.text << std::flush;
    // Thrown rather than returned, so no later constructor step runs.
    throw ProcessExit{outcome.exit_code};
  }
  if (outcome.kind == CommandLineOutcome::Kind::usage_error) {
    std::cerr << outcome.text << std::flush;
    throw ProcessExit{outcome.exit_code};
  }
  args = outcome.flags;
  // Applied in the order --background, --no-background, --debug-mode.
  if (args->background) {
    start_background_only = true;
    interp.call({"wm", "withdraw", "."});
  }
  if (args->no_background) no_background = true;
  if (args->debug_mode) debug_mode = true;
}

void Tomevault::initialize_tray() {
  if (no_background) return;
  tomevault_tray_thread = BackgroundThread([this] { tomevault_tray_main(); });
  tomevault_tray_thread.start();
  // The scheduler starts only together with the tray, so with --no-background neither thread runs.
  auto_book_thread->start();
}

}  // namespace tv
