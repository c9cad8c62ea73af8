/*
 * Builds the login entry that starts Tomevault with --background, registers it, and reports
 * success in a dialog.
 */
#include "scheduler/start_at_login.h"

#include <stdexcept>

#include "tk/dialogs.h"

namespace tv::scheduler {

const std::vector<std::string>& login_arguments() {
  // The vector is a function-local static, so every call returns the same vector.
  static const std::vector<std::string> arguments{"--background"};
  return arguments;
}

platform::StartAtLoginEntry tomevault_login_entry(const std::filesystem::path& root_dir) {
  return {"Tomevault", platform::login_executable(root_dir), root_dir, login_arguments()};
}

void add_tomevault_to_background_program(tk::Interp& interp, const std::string& window,
                                         const platform::StartAtLoginEntry& entry) {
  try {
    platform::register_start_at_login(entry);
  } catch (const std::exception& e) {
    // A failure is rethrown with a Chinese prefix and the original message, and no dialog is
    // shown.
    throw std::runtime_error(std::string("加入開機啟動項失敗: ") + e.what());
  }
  tk::show_info(interp, "資訊", "加入開機啟動項成功!", window);
  tk::focus_window(interp, window);
}

}  // namespace tv::scheduler
