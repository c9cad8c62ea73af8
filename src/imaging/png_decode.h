#pragma once
// PNG pictures read by the PNG library itself: the tool's own pictures are PNG, and
// reading them needs none of the image library's start-up, modules or 16-bit pixels.
#include <string>
#include <string_view>

#include "imaging/picture.h"

namespace tv::imaging {

inline bool has_png_signature(std::string_view bytes) {
  return bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
}

// The PNG in `bytes` as 8-bit RGBA (palette, grey, 16-bit and transparency converted).
// Throws PictureError for a damaged file or one beyond the picture limits.
Rgba decode_png(std::string_view bytes, const std::string& shown_path);

}  // namespace tv::imaging
