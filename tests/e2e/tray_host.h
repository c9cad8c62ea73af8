#pragma once
// A notification area on the test program's display (Debian's trayer), and the
// gestures a user makes on a tray icon: pointer, clicks and the menu's keys.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "e2e/tool_process.h"

namespace tv::e2e {

// How long the tray tests wait for what they expect.
inline constexpr int kTrayDeadlineMs = kDeadlineMs;

// trayer on the display, started by the test and ended with it. Its icon places are
// `height` pixels high (trayer keeps a little of that for its frame).
class TrayHost {
 public:
  // Returns once trayer owns the tray selection; ends the test when it does not.
  explicit TrayHost(int height = 24);
  ~TrayHost();
  TrayHost(const TrayHost&) = delete;
  TrayHost& operator=(const TrayHost&) = delete;

  // Ends trayer now and waits until the display has no notification area; gives
  // whether it has none.
  bool end();
  // Stops trayer where it is, and lets it go on: a panel that holds the area but is
  // slow to answer, as at a login where everything starts at once.
  void freeze();
  void thaw();

 private:
  pid_t pid_ = -1;
};

bool tray_host_present();

// A mapped window of a given WM_CLASS, with its place on the screen.
struct Place {
  std::string id;
  int x = 0, y = 0, width = 0, height = 0;
  int center_x() const { return x + width / 2; }
  int center_y() const { return y + height / 2; }
};

// Mapped windows whose WM_CLASS class is `window_class`, right now.
std::vector<Place> windows_of_class(const std::string& window_class);
// The icon docked in the notification area (its WM_CLASS class is the icon's name),
// waiting up to `timeout_ms`, until `fits` holds when given.
std::optional<Place> docked_icon(const std::string& name, int timeout_ms = kTrayDeadlineMs,
                                 bool (*fits)(const Place&) = nullptr);
// Mapped menus and tooltips titled `title`, right now.
std::vector<std::string> popups_now(const std::string& title);
// Tk's popup menus that are open now.
std::vector<Place> open_menus();
bool wait_menu_open(int timeout_ms = kTrayDeadlineMs);
bool wait_menu_closed(int timeout_ms = kTrayDeadlineMs);

void move_pointer(int x, int y);
// Moves the pointer there and clicks `button` (1 left, 3 right).
void click(int x, int y, int button);
// Presses keys (X key names: "Down", "Return", "Escape") one after the other.
void press_keys(const std::vector<std::string>& keys);

}  // namespace tv::e2e
