#pragma once
// The notification-area icon: a picture, a tooltip title and a menu of labelled items.
// The icon is made, run and destroyed on one thread of its own (the tray thread); its
// loop dispatches the menu's callbacks there. While a callback runs the icon answers
// no gesture: clicks made meanwhile are dropped, not replayed afterwards.
//
// On X11 the icon is a freedesktop tray icon (tktray) in a Tcl interpreter of its own,
// with its own Tk, on the tray thread: it lives above the Tk binding, in src/tray/,
// which defines make_tray_icon for the Linux build. On Windows it is a Shell_NotifyIconW
// icon owned by a message-only window with its own message loop on that thread
// (platform/win32/tray_icon.cpp). Both share the loop's handshake (tray_loop_state.h).
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tv::platform {

class TrayIcon;

// 8-bit RGBA pixels, rows top to bottom, no padding between rows.
struct TrayPicture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
};

struct TrayMenuItem {
  std::string label;
  // Runs on the tray thread, inside the icon's loop; an exception ends it only.
  std::function<void(TrayIcon& icon, const TrayMenuItem& item)> on_choose;
};

struct TrayIconSpec {
  std::string name;
  // The icon's picture at a height of `height` pixels, the notification area's own
  // (the width is the picture's choice). Called on the tray thread when the icon is
  // made and again whenever the area gives the icon another height.
  std::function<TrayPicture(int height)> picture;
  std::string title;               // the tooltip text
  std::vector<TrayMenuItem> menu;  // no item is the default: a left click does nothing
  // Whether the icon is in a notification area now: called on the tray thread once
  // when the icon has been made and again, from the loop, at every change (the area's
  // program ended or started). Without a notification area the icon exists but
  // nobody sees it.
  std::function<void(bool shown)> on_shown_changed;
};

// The icon could not be made: no toolkit, no tray support, no picture.
class TrayIconError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TrayIcon {
 public:
  virtual ~TrayIcon() = default;  // on the thread that made the icon, after run()
  // Shows the icon and runs its loop on the calling thread, the one that made it,
  // until stop() is called.
  virtual void run() = 0;
  // Ends the loop; callable from any thread, also before run() (which then returns at
  // once) and after it has returned (nothing happens).
  virtual void stop() = 0;
};

// Makes the icon on the calling thread, which must then run it. Throws TrayIconError.
std::unique_ptr<TrayIcon> make_tray_icon(TrayIconSpec spec);

// Takes every icon of the process out of the notification area now, from any thread:
// for the end of the process, which runs no destructor and leaves the tray thread
// where it is. Windows keeps an icon whose owner is gone until the pointer passes over
// it; on X11 the area drops it with the process's connection, and nothing is needed.
void remove_tray_icons();

}  // namespace tv::platform
