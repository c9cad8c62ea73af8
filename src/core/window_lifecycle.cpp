/*
 * Carries out the main window's close, show, quit and tray-presence changes. The *_later methods
 * post closures to the GUI thread through guarded, which holds only a weak pointer to lifetime_,
 * so a closure that runs after this object is destroyed does nothing. close_window and
 * set_tray_presence read and write presence_ directly and so belong on the GUI thread.
 */
#include "core/window_lifecycle.h"

#include "base/diagnostics.h"
#include "tk/gui_thread.h"

namespace tv::core {

MainWindowLifecycle::MainWindowLifecycle(tk::Interp& interp, tk::Widget window)
    : interp_(interp), window_(std::move(window)) {}

MainWindowLifecycle::~MainWindowLifecycle() = default;

std::function<void()> MainWindowLifecycle::guarded(std::function<void()> work) const {
  // The weak pointer does not keep lifetime_ alive: once the object's shared_ptr is destroyed,
  // expired() is true and work is skipped.
  return [work = std::move(work), alive = std::weak_ptr<int>(lifetime_)] {
    if (!alive.expired()) work();
  };
}

void MainWindowLifecycle::install_close_handler_later(std::function<void()> close_window) {
  tk::post_for_widget(
      interp_, window_.path(), guarded([this, close_window] {
        // The name returned for the registered callback is what wm protocol runs when the close
        // button is pressed.
        const std::string command = window_.command(close_window);
        interp_.call({"wm", "protocol", window_.path(), "WM_DELETE_WINDOW", command});
      }));
}

void MainWindowLifecycle::show_window_later() {
  tk::post_for_widget(
      interp_, window_.path(), guarded([this] {
        interp_.call(
            {"after", 0, tk::Obj(std::vector<tk::Obj>{"wm", "deiconify", window_.path()})});
      }));
}

void MainWindowLifecycle::quit_later() {
  tk::post_for_widget(interp_, window_.path(), guarded([this] { window_.destroy(); }));
  // This step is not guarded and captures the interpreter, not this, so the loop still ends if the
  // object is gone; posted after the destroy, it runs after it.
  tk::post([&interp = interp_] { interp.quit_main_loop(); });
}

void MainWindowLifecycle::tray_presence_later(TrayPresence presence) {
  tk::post(guarded([this, presence] { set_tray_presence(presence); }));
}

void MainWindowLifecycle::close_window() {
  if (close_button_hides(presence_)) {
    interp_.call({"wm", "withdraw", window_.path()});
    return;
  }
  diag::line(close_ends_program_notice());
  delete_window();
}

void MainWindowLifecycle::delete_window() {
  if (window_.exists()) window_.destroy();
}

void MainWindowLifecycle::set_tray_presence(TrayPresence presence) {
  const TrayPresence before = presence_;
  presence_ = presence;
  if (auto notice = presence_notice(before, presence)) diag::line(*notice);
  // The window is shown again only when the close button no longer hides it, the window still
  // exists and it is withdrawn, so a hidden window is not left without a way back.
  if (close_button_hides(presence) || !window_.exists() || !hidden()) return;
  diag::line(window_shown_again_notice());
  interp_.call({"wm", "deiconify", window_.path()});
}

bool MainWindowLifecycle::hidden() const {
  // Only a window hidden by wm withdraw counts; an iconified window reports "iconic" and is not
  // hidden here.
  return interp_.call({"wm", "state", window_.path()}).str() == "withdrawn";
}

}  // namespace tv::core
