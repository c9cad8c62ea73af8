#include "platform/screen.h"

#include <X11/Xlib.h>

namespace tv::platform {

std::optional<ScreenSize> screen_size() {
  // A connection of its own, so no other thread's use of the toolkit's is touched.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return std::nullopt;
  const int screen = DefaultScreen(display);
  const ScreenSize size{DisplayWidth(display, screen), DisplayHeight(display, screen)};
  XCloseDisplay(display);
  return size;
}

}  // namespace tv::platform
