// The settings window, the about box and the start at login, as entry points of the
// application object and as the host the settings window sees.
#include "app/tomevault.h"
#include "core/logic/globals.h"
#include "platform/shell_open.h"
#include "scheduler/start_at_login.h"

namespace tv {

void Tomevault::settings_window() {
  dialogs::settings_window(interp_, static_cast<SettingsHost&>(*this));
}

void Tomevault::about_window() { about_boxes_.about_window(); }

void Tomevault::add_tomevault_to_background_program(const std::string& window) {
  schedule::add_tomevault_to_background_program(
      interp_, window, schedule::tomevault_login_entry(globals().root_dir));
}

void Tomevault::append_config_line(const std::string& line) { write_new_line_to_config(line); }

void Tomevault::delete_config_lines(const std::string& prefix) {
  delete_match_startswith_value_in_config(prefix);
}

void Tomevault::clean_config_over(const std::string& window) { clean_config(window); }

void Tomevault::redraw_main_window(const std::string& event) { resize_main_label(event, true); }

void Tomevault::reset_main_window() { reset_main_label(); }

void Tomevault::recolor_tool_bar(const std::string& color) { change_tool_bar_color(color); }

void Tomevault::register_login_start(const std::string& window) {
  add_tomevault_to_background_program(window);
}

platform::StartResult Tomevault::open_with_desktop(const std::string& file_or_folder) {
  return shell_open_ ? shell_open_(file_or_folder) : platform::shell_open(file_or_folder);
}

}  // namespace tv
