#pragma once
// The dark title bar of the main window, where the window system has one.
#include <optional>
#include <string>

namespace tv::platform {

// `native_window` is the toolkit's handle of the root window (its `winfo id`).
// Gives the reason when the window system offers no dark title bar.
std::optional<std::string> set_dark_title_bar(unsigned long native_window);

}  // namespace tv::platform
