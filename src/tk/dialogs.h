#pragma once
// Modal message boxes and the file and folder choosers. Each blocks the caller while
// the event loop keeps running underneath (Tk's own dialog on X11). Each belongs to
// its `parent` (transient for it, so it stands above it) once that window is on the
// screen; a parent made a moment ago and not yet mapped is shown first.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tv::tk {

class Interp;

enum class BoxIcon { info, warning, error, question };

struct MessageBoxOptions {
  std::string title;
  std::string message;
  BoxIcon icon = BoxIcon::info;
  std::string type = "ok";  // "ok", "yesno", "okcancel", ...
  std::string parent;       // empty: the root window
};

// Gives the name of the button pressed ("ok", "yes", "no", ...).
std::string message_box(Interp& interp, const MessageBoxOptions& options);

void show_info(Interp& interp, const std::string& title, const std::string& message,
               const std::string& parent = "");
void show_warning(Interp& interp, const std::string& title, const std::string& message,
                  const std::string& parent = "");
void show_error(Interp& interp, const std::string& title, const std::string& message,
                const std::string& parent = "");
bool ask_yes_no(Interp& interp, const std::string& title, const std::string& message,
                const std::string& parent = "");

// No value when the user cancelled, or closed `parent` while the chooser was open.
std::optional<std::string> choose_directory(Interp& interp, const std::string& parent,
                                            const std::string& title,
                                            const std::string& initial_dir = "");
// `file_types`: pairs of a label and a pattern list such as {"圖片", "*.png *.jpg"}.
// No value as for choose_directory.
std::optional<std::string> choose_open_file(
    Interp& interp, const std::string& parent, const std::string& title,
    const std::vector<std::pair<std::string, std::string>>& file_types = {});

// Gives the keyboard focus to a window, if it still exists.
void focus_window(Interp& interp, const std::string& path);

}  // namespace tv::tk
