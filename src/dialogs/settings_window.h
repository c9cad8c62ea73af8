#pragma once
// The settings window: the main window's wallpaper and colours, three shortcuts to
// config.ini and the tool folder, and two to the scheduler (start at login, restart).
// Every change takes effect at once and is recorded as a line appended to config.ini;
// a reset deletes the lines of its kind. The window keeps no state of its own but its
// widgets and its colour list.
#include <string>

#include "dialogs/settings_host.h"
#include "tk/interp.h"

namespace tv::dialogs {

// Builds and shows one new settings window, independent of any other open one, and
// leaves it to the event loop. Gives the window's path. GUI thread only.
std::string settings_window(tk::Interp& interp, SettingsHost& host);

}  // namespace tv::dialogs
