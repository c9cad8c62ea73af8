#pragma once
// What the cache windows need of the application around them; apart from the windows
// so that the application's header does not depend on theirs.
#include <string>

namespace tv::core {
class Textures;
}

namespace tv::catalogue {

class CacheBookHost {
 public:
  virtual ~CacheBookHost() = default;
  // The main window: parent of every cache window, and owner of a run's boxes once
  // the run's own window has been closed.
  virtual std::string main_window_path() const = 0;
  // The asset paths; the cache window's icon is among them.
  virtual const core::Textures& textures() const = 0;
};

}  // namespace tv::catalogue
