#pragma once
// The tool registered to start when the user logs in: with "--background", so the
// main window starts hidden while the tray icon and the scheduler run.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/start_at_login.h"
#include "tk/interp.h"

namespace tv::scheduler {

// The arguments a start at login gets.
const std::vector<std::string>& login_arguments();

// The entry "Tomevault" that starts the tool of `root_dir` there at login.
platform::StartAtLoginEntry tomevault_login_entry(const std::filesystem::path& root_dir);

// Writes `entry` (a second registration replaces the first), then the box
// "加入開機啟動項成功!" and the focus back to `window`. A failure shows nothing, does
// not move the focus and passes on to the caller: a button's command ends there and
// the error stream reports it. GUI thread only.
void add_tomevault_to_background_program(tk::Interp& interp, const std::string& window,
                                         const platform::StartAtLoginEntry& entry);

}  // namespace tv::scheduler
