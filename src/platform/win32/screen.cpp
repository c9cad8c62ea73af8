#include "platform/screen.h"

#include <windows.h>

namespace tv::platform {

std::optional<ScreenSize> screen_size() {
  // The primary monitor, which is what Tk reports as the screen.
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  if (width <= 0 || height <= 0) return std::nullopt;
  return ScreenSize{width, height};
}

}  // namespace tv::platform
