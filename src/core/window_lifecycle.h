#pragma once
// The main window's life beside the notification-area icon. While the icon can bring
// the window back, the close button only hides it; otherwise the close button ends
// the program, and a hidden window is shown again, so the tool never runs out of
// reach. The tray thread never touches the window: the *_later operations hand their
// work to the GUI thread, which carries it out in the order handed over.
#include <functional>
#include <memory>
#include <string>

#include "core/logic/tray_presence.h"
#include "tk/interp.h"
#include "tk/widget.h"

namespace tv::core {

class MainWindowLifecycle {
 public:
  // `window` is the main window (the root window in the tool).
  MainWindowLifecycle(tk::Interp& interp, tk::Widget window);
  ~MainWindowLifecycle();
  MainWindowLifecycle(const MainWindowLifecycle&) = delete;
  MainWindowLifecycle& operator=(const MainWindowLifecycle&) = delete;

  // --- from any thread
  // Makes `close_window` the handler of the window's close button.
  void install_close_handler_later(std::function<void()> close_window);
  // Shows the window in its normal state, hidden or iconified before, from a timer of
  // 0 ms: at the next turn of the event loop. Does not wait.
  void show_window_later();
  // Destroys the window, then ends the event loop. Does not wait.
  void quit_later();
  void tray_presence_later(TrayPresence presence);

  // --- on the GUI thread
  // Hides the window while the icon can bring it back; otherwise says so on the
  // console and destroys it, which ends the program.
  void close_window();
  // Destroys the window, which ends the event loop.
  void delete_window();
  void set_tray_presence(TrayPresence presence);
  TrayPresence tray_presence() const { return presence_; }

 private:
  // A closure that does nothing once this object is gone; posted closures outlive it
  // in tests that build and drop the application object.
  std::function<void()> guarded(std::function<void()> work) const;
  bool hidden() const;

  tk::Interp& interp_;
  tk::Widget window_;
  TrayPresence presence_ = TrayPresence::starting;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace tv::core
