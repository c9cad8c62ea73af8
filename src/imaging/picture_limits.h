#pragma once
// The largest picture the tool decodes, whichever decoder reads it. Beyond these a
// picture fails at once as undecodable instead of taking a minute and hundreds of
// megabytes: 256 MiB holds a decoded 24-megapixel photo with room to resample it at
// the image library's 8 bytes a pixel, and a wallpaper of a larger JPEG is decoded
// scaled down and never needs that much.
#include <cstdint>
#include <string>

#include "imaging/picture.h"

namespace tv::imaging {

inline constexpr std::uint64_t kMaxPictureBytes = 256ull << 20;
inline constexpr std::uint64_t kMaxPicturePixels = kMaxPictureBytes / 8;
inline constexpr std::uint64_t kMaxPictureSide = 16384;

// Whether a picture decoded at `width` x `height` keeps within them.
inline bool within_picture_limits(std::uint64_t width, std::uint64_t height) {
  return width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

// Throws PictureError when a picture decoded at `width` x `height` would pass them.
inline void check_picture_limits(std::uint64_t width, std::uint64_t height,
                                 const std::string& shown_path) {
  if (within_picture_limits(width, height)) return;
  throw PictureError("cannot decode picture '" + shown_path + "': too large (" +
                     std::to_string(width) + "x" + std::to_string(height) + ")");
}

}  // namespace tv::imaging
