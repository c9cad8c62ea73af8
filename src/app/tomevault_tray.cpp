// The notification-area icon and the main window's life around it.
#include <algorithm>
#include <cmath>

#include "app/tomevault.h"
#include "base/diagnostics.h"
#include "core/window_lifecycle.h"
#include "platform/tray_icon.h"

namespace tv::app {

// The close handler is handed over before any attempt at the icon, so the GUI thread gets it even
// when the picture or the icon fails below.
void Tomevault::tomevault_tray_main() {
  window_lifecycle_->install_close_handler_later([this] { close_window(); });
  try {
    platform::TrayIconSpec spec = tray_icon_spec(imaging::open_picture(textures_.tomevault));
    {
      std::lock_guard lock(tray_mutex_);
      // Checked under the same lock that guards the icon: once the flag is set, no icon is made
      // and the thread returns without running a loop, so there is nothing left to reset.
      if (tray_closing_) return;
      tomevault_tray_ = platform::make_tray_icon(std::move(spec));
    }
    diag::info("背景程式已創建");
    // This blocks until the icon's loop ends. It is called outside the lock, so the lock stays
    // free for whoever stops the icon meanwhile.
    tomevault_tray_->run();
  } catch (const std::exception& e) {
    diag::error(std::string("無法建立系統托盤圖示: ") + e.what());
    // Any throw from opening the picture, making the icon or running it is logged and reported to
    // the window lifecycle as a failed tray.
    window_lifecycle_->tray_presence_later(core::TrayPresence::failed);
  }
  std::lock_guard lock(tray_mutex_);
  // Reached both after run returns and after a failure.
  tomevault_tray_.reset();  // on the thread that made it
}

platform::TrayIconSpec Tomevault::tray_icon_spec(imaging::Picture picture) {
  platform::TrayIconSpec spec;
  spec.name = "卷閣";
  spec.title = "卷閣";
  spec.menu = {
      {"打開視窗", [this](platform::TrayIcon& icon,
                          const platform::TrayMenuItem& item) { show_window(&icon, &item); }},
      {"重新啟動排程",
       [this](platform::TrayIcon&, const platform::TrayMenuItem&) { reset_auto_book_thread(); }},
      {"退出", [this](platform::TrayIcon& icon,
                      const platform::TrayMenuItem& item) { quit_tomevault(&icon, &item); }},
  };
  // Example: a 64x32 picture asked for at height 16 gives width lround(64*16/32) = 32. The inner
  // max guards a zero picture height, and the outer one keeps the width at least 1.
  spec.picture = [picture = std::move(picture)](int height) {
    // The tray sets the height; the width keeps the picture's proportions.
    const int width =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(picture.width()) * height /
                                                 std::max(1, picture.height()))));
    imaging::Rgba pixels = picture.resampled(width, height);
    return platform::TrayPicture{pixels.width, pixels.height, std::move(pixels.data)};
  };
  // Each change in whether the icon is shown is passed to the window lifecycle as a tray presence.
  spec.on_shown_changed = [this](bool shown) {
    window_lifecycle_->tray_presence_later(shown ? core::TrayPresence::shown
                                                 : core::TrayPresence::not_shown);
  };
  return spec;
}

void Tomevault::close_window() { window_lifecycle_->close_window(); }

void Tomevault::delete_window() { window_lifecycle_->delete_window(); }

void Tomevault::show_window(platform::TrayIcon*, const platform::TrayMenuItem*) {
  window_lifecycle_->show_window_later();
}

void Tomevault::quit_tomevault(platform::TrayIcon*, const platform::TrayMenuItem*) {
  window_lifecycle_->quit_later();
}

}  // namespace tv::app
