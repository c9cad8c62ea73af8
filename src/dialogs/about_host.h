#pragma once
// What the about boxes need of the application around them; apart from the boxes so
// that the application's header does not depend on theirs.
#include <string>

namespace tv::core {
class Textures;
}

namespace tv::dialogs {

class AboutHost {
 public:
  virtual ~AboutHost() = default;
  // The parent of every about box: the root window.
  virtual std::string main_window_path() const = 0;
  // The asset paths: the about icon and the program icon among them.
  virtual const core::Textures& textures() const = 0;
};

}  // namespace tv::dialogs
