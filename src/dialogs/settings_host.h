#pragma once
// What the settings window needs of the application around it; apart from the window
// so that the application's header does not depend on the window's.
#include <string>

namespace tv::platform {
struct StartResult;
}

namespace tv::dialogs {

class SettingsHost {
 public:
  virtual ~SettingsHost() = default;
  // The program icon's picture file.
  virtual std::string program_icon() const = 0;
  // The main window's look, taken into use at its next draw: the wallpaper, and the
  // background colour (also the options' colour while a wallpaper shows).
  virtual void set_main_label_background_path(const std::string& path) = 0;
  virtual void set_main_label_background_color(const std::string& code) = 0;

  // config.ini. Appends one line; deletes every line whose stripped text starts with
  // `startswith_string`; writes the template anew and says so over `window`, which
  // then gets the focus back. The first two throw when the file cannot be read or
  // written.
  virtual void write_new_line_to_config(const std::string& new_data) = 0;
  virtual void delete_match_startswith_value_in_config(const std::string& startswith_string) = 0;
  virtual void clean_config(const std::string& window) = 0;

  // The main window. Draws it from the appearance, at once with `do_resize_now`
  // (`event` is not read); throws when the wallpaper cannot be drawn. Back to a plain
  // white canvas without wallpaper or colour. The tool bar's colour, kept in the
  // appearance.
  virtual void resize_main_label(const std::string& event, bool do_resize_now) = 0;
  virtual void reset_main_label() = 0;
  virtual void change_tool_bar_color(const std::string& color) = 0;

  // Stops the scheduler and starts it anew, then says so over `box_owner`; holds up
  // the GUI thread while it waits for the old run.
  virtual void reset_auto_book_thread(const std::string& box_owner) = 0;
  // Registers the tool to start at login in background mode and says so over
  // `window`; throws, having shown nothing, when it cannot.
  virtual void add_tomevault_to_background_program(const std::string& window) = 0;
  // Opens a file or folder with the desktop's program for it, without waiting.
  virtual platform::StartResult open_with_desktop(const std::string& file_or_folder) = 0;
};

}  // namespace tv::dialogs
