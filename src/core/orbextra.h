#pragma once
// Small widgets: the message box that closes itself after a while (one that makes its
// caller wait and one that does not) and a little modal input dialog. Nothing here
// keeps state between calls: each call builds what it shows and takes it down again.
// The rolling text widgets of the same family live in core/rolling_text.h.
#include <functional>
#include <string>
#include <variant>

#include "tk/interp.h"

namespace tv::core {

// Milliseconds, given as a number or as a text of decimal digits.
using OrbTimeout = std::variant<int, std::string>;

// Shows a modal box of `type` ("info", "warning" or "error", compared exactly) with
// `title` and `message`, and returns when it has closed: when the user pressed its
// button or closed it, or when `timeout` ran out. While it waits the event loop keeps
// running. The box belongs to a hidden toplevel made for this call alone, never to the
// main window, and the call leaves no window or timer behind. Given an `owner` on the
// screen, the box stands above that window and is centred over it, as a box of the
// window that asked; without one it is centred on the screen.
// Any other type prints "[orb]Unknown usage..." and shows nothing; a failure while the
// box is prepared or shown prints "[orb]Exception: ..." and is not passed on. Only a
// failure to make, hide or take down the hidden toplevel reaches the caller (as
// tk::TclError). From another thread the call is handed to the GUI thread and waits
// there (tk::GuiThreadClosed when the GUI thread no longer takes work).
void orb_message_with_timeout(tk::Interp& interp, const std::string& message,
                              const std::string& title, const std::string& type = "info",
                              const OrbTimeout& timeout = 2500, const std::string& owner = "");

// The same box without the wait and without a root of its own: it is shown and the
// call returns at once; the box closes itself after `timeout` or when the user closes
// it. No grab is taken, so many such boxes can be open together.
// `on_closed` runs exactly once on the GUI thread: from the event loop once the box
// has closed (by its button, its timer, or its window being destroyed), or before the
// return when no box could be shown (with the same console lines as above). From another thread the
// work is handed to the GUI thread and the call returns at once; tk::GuiThreadClosed when it no
// longer takes work.
void orb_message_with_timeout_no_wait(tk::Interp& interp, const std::string& message,
                                      const std::string& title, const std::string& type = "info",
                                      const OrbTimeout& timeout = 2500,
                                      std::function<void()> on_closed = {});

// Builds a small modal input dialog on top of `main_window` and returns once it is
// built (it holds the input grab). The entry is bound to the Tcl variable named
// `string_var`, which keeps what the user typed after the button `send_info` has
// closed the dialog. GUI thread only.
void orb_input_window(tk::Interp& interp, const std::string& main_window,
                      const std::string& string_var, const std::string& title,
                      const std::string& input_info, const std::string& send_info);

}  // namespace tv::core
