#include "imaging/window_icon.h"

#include <algorithm>
#include <vector>

#include "imaging/photo.h"
#include "imaging/prepared_pictures.h"

namespace tv::imaging {
namespace {

// Window managers scale the icon they are given; a large and a small one let each
// pick a sharp size without a 256-pixel icon being sent to every window.
constexpr int kLargeIcon = 128;
constexpr int kSmallIcon = 32;

}  // namespace

void set_window_icon(tk::Interp& interp, const std::string& window, const std::string& icon_path) {
  wait_for_prepared_picture(icon_path);
  const Picture picture = open_picture_cached(icon_path);
  const int side = std::max(picture.width(), picture.height());
  std::vector<Rgba> sizes;
  if (side > kLargeIcon) {
    sizes.push_back(picture.resampled(kLargeIcon * picture.width() / side,
                                      kLargeIcon * picture.height() / side));
  } else {
    sizes.push_back(picture.pixels());
  }
  if (side > kSmallIcon)
    sizes.push_back(picture.resampled(std::max(1, kSmallIcon * picture.width() / side),
                                      std::max(1, kSmallIcon * picture.height() / side)));

  std::vector<std::string> photos;
  try {
    std::vector<tk::Obj> words{"wm", "iconphoto", window};
    for (const Rgba& pixels : sizes) {
      photos.push_back(create_photo(interp, pixels));
      words.emplace_back(photos.back());
    }
#ifdef _WIN32
    // Tk for Windows gives a window that was never mapped its frame at once to hang
    // an icon on, and shows it; a later `wm resizable` or `wm transient` then builds
    // the frame anew. The window would appear empty and be replaced while it fills,
    // and a click in that time would be lost. So a window not mapped yet takes its
    // icon when idle, after Tk has mapped it once with all its settings. The root
    // takes it at once: the main window darkens the title bar of that frame straight
    // after, and nothing rebuilds it.
    if (window != "." && interp.call({"winfo", "ismapped", window}).str() == "0") {
      interp.call({"after", "idle", tk::Obj(std::vector<tk::Obj>{"catch", tk::Obj(words)})});
      std::vector<tk::Obj> remove{"image", "delete"};
      for (const auto& p : photos)
        remove.emplace_back(p);
      interp.call({"after", "idle", tk::Obj(std::vector<tk::Obj>{"catch", tk::Obj(remove)})});
      return;
    }
#endif
    interp.call(words);
  } catch (...) {
    for (const auto& p : photos)
      delete_photo(interp, p);
    throw;
  }
  // Tk copies the pixels into the window's icon property when it is called.
  for (const auto& p : photos)
    delete_photo(interp, p);
}

}  // namespace tv::imaging
