#pragma once
// The main window's look as config.ini and the settings window set it: the colours of
// `themes` and the wallpaper path. The loader writes it, the settings window changes
// it, and the main window draws from it, so it is one object that all three share.
#include <optional>
#include <string>

#include "core/logic/txe.h"

namespace tv::core {

struct Appearance {
  Themes themes;
  // No value: no wallpaper; the canvas shows the background colour of `themes`.
  std::optional<std::string> main_label_background_path;
};

}  // namespace tv::core
