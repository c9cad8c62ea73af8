// The settings window, the about box and the start at login, as entry points of the
// application object and as the host the settings window sees.
#include "app/tomevault.h"
#include "core/logic/globals.h"
#include "dialogs/about_window.h"
#include "dialogs/settings_window.h"
#include "platform/shell_open.h"
#include "scheduler/start_at_login.h"

namespace tv::app {

void Tomevault::settings_window() {
  dialogs::settings_window(interp_, static_cast<SettingsHost&>(*this));
}

void Tomevault::about_window() { about_boxes_->about_window(); }

void Tomevault::add_tomevault_to_background_program(const std::string& window) {
  scheduler::add_tomevault_to_background_program(
      interp_, window, scheduler::tomevault_login_entry(core::globals().root_dir));
}

platform::StartResult Tomevault::open_with_desktop(const std::string& file_or_folder) {
  return shell_open_ ? shell_open_(file_or_folder) : platform::shell_open(file_or_folder);
}

}  // namespace tv::app
