#pragma once
// The settings window: the main window's wallpaper and colours, three shortcuts to
// config.ini and the tool folder, and two to the scheduler (start at login, restart).
// Every change takes effect at once and is recorded as a line appended to config.ini;
// a reset deletes the lines of its kind. The window keeps no state of its own but its
// widgets and its colour list.
#include <string>

#include "core/logic/appearance.h"
#include "platform/process.h"
#include "tk/interp.h"

namespace tv {

// What the settings window needs of the application around it.
class SettingsHost {
 public:
  virtual ~SettingsHost() = default;
  // The program icon's picture file.
  virtual std::string program_icon() const = 0;
  // The main window's look: the wallpaper path and the colours of `themes`.
  virtual Appearance& appearance() = 0;

  // config.ini. Appends one line; deletes every line whose stripped text starts with
  // `prefix`; writes the template anew and says so over `window`, which then gets the
  // focus back. The first two throw when the file cannot be read or written.
  virtual void append_config_line(const std::string& line) = 0;
  virtual void delete_config_lines(const std::string& prefix) = 0;
  virtual void clean_config_over(const std::string& window) = 0;

  // The main window. Draws it now from the appearance (`event` is not read); throws
  // when the wallpaper cannot be drawn. Back to a plain white canvas without wallpaper
  // or colour. The tool bar's colour, kept in the appearance.
  virtual void redraw_main_window(const std::string& event) = 0;
  virtual void reset_main_window() = 0;
  virtual void recolor_tool_bar(const std::string& color) = 0;

  // Stops the scheduler and starts it anew, then says so over `window`; holds up the
  // GUI thread while it waits for the old run.
  virtual void restart_scheduler(const std::string& window) = 0;
  // Registers the tool to start at login in background mode and says so over
  // `window`; throws, having shown nothing, when it cannot.
  virtual void register_login_start(const std::string& window) = 0;
  // Opens a file or folder with the desktop's program for it, without waiting.
  virtual platform::StartResult open_with_desktop(const std::string& file_or_folder) = 0;
};

namespace dialogs {

// Builds and shows one new settings window, independent of any other open one, and
// leaves it to the event loop. Gives the window's path. GUI thread only.
std::string settings_window(tk::Interp& interp, SettingsHost& host);

}  // namespace dialogs
}  // namespace tv
