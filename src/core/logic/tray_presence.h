#pragma once
// Whether the notification-area icon can bring the main window back. The close button
// may only hide the window while it can: a hidden window with no icon would leave the
// tool running out of every user's reach, and a second start would be refused.
#include <optional>
#include <string>

namespace tv::core {

enum class TrayPresence {
  starting,   // the tray thread runs; the icon is not made yet
  shown,      // the icon is in a notification area
  not_shown,  // the icon exists, but no notification area takes it
  failed,     // the icon could not be made, or its loop failed
};

// The close button hides the main window (true) or ends the program (false).
bool close_button_hides(TrayPresence presence);

// The console line for a change of the icon's presence; none when the user's means of
// reaching the tool stay as they were.
std::optional<std::string> presence_notice(TrayPresence before, TrayPresence now);

// The console line when the close button ends the program for want of an icon.
std::string close_ends_program_notice();

// The console line when a hidden main window is shown again for want of an icon.
std::string window_shown_again_notice();

}  // namespace tv::core
