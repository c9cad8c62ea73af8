#pragma once
// Pictures that the start of the program will show, decoded on a thread of their own
// while the GUI thread starts Tk. Some are opened into the picture cache, where the
// window that shows them finds them; the others are made at the size they are shown
// at and taken from here. What was never asked for, or failed, the window decodes as
// it always would, and so meets any error where it would have met it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "imaging/picture.h"

namespace tv::imaging {

struct PictureRequest {
  std::string path;  // UTF-8
  int width = 0;
  int height = 0;
  Filter filter = Filter::lanczos;

  bool operator==(const PictureRequest& other) const {
    return path == other.path && width == other.width && height == other.height &&
           filter == other.filter;
  }
};

// Opened with open_picture_cached for drawing at `largest()` at most, which is asked
// on the background thread (no bound when it is not given). With a `first_draw` (of
// the same path), it is also resampled at once for the first window that shows it,
// which takes that with take_prepared_picture.
struct CachedPictureRequest {
  std::string path;  // UTF-8
  std::function<DrawSize()> largest;
  std::optional<PictureRequest> first_draw;
};

// Starts preparing on a background thread: first `cached`, then `resampled`, each in
// its order. What an earlier call prepared and was not taken is dropped.
void prepare_pictures(std::vector<CachedPictureRequest> cached,
                      std::vector<PictureRequest> resampled);

// Returns once no request of `cached` for `path` is still being opened, so that the
// caller's open_picture_cached finds it instead of decoding it a second time.
void wait_for_prepared_picture(const std::string& path);

// The pixels of `request`, once: waits while they are still being made. No value when
// it was not requested, was taken already, or failed.
std::optional<Rgba> take_prepared_picture(const PictureRequest& request);

}  // namespace tv::imaging
