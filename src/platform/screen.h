#pragma once
// The size of the screen, asked of the window system directly: for work that starts
// before the toolkit has a window to ask.
#include <optional>

namespace tv::platform {

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// The default screen's size in pixels, as the toolkit will report it; no value when
// no window system can be reached. Any thread may ask.
std::optional<ScreenSize> screen_size();

}  // namespace tv::platform
