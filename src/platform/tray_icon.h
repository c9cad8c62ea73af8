#pragma once
// The notification-area icon: a picture, a tooltip title and a menu of labelled items.
// Its loop runs on a thread of its own, and the menu callbacks run on that thread.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv::platform {

struct TrayMenuItem {
  std::string label;
  std::function<void()> on_choose;  // runs on the tray thread
};

struct TrayIconSpec {
  std::string name;
  std::filesystem::path picture;
  std::string title;
  std::vector<TrayMenuItem> menu;  // no item is the default: a left click does nothing
};

class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  // Shows the icon and runs its loop on the calling thread until stop() is called.
  virtual void run() = 0;
  // Ends the loop and removes the icon; callable from any thread.
  virtual void stop() = 0;
};

std::unique_ptr<TrayIcon> make_tray_icon(TrayIconSpec spec);

}  // namespace tv::platform
