#include "platform/dark_title_bar.h"

namespace tv::platform {

std::optional<std::string> set_dark_title_bar(unsigned long) {
  // X11 window managers draw their own frames; there is no attribute to ask for.
  return std::string("no dark title bar on this window system");
}

}  // namespace tv::platform
