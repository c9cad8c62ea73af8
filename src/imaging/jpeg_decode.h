#pragma once
// JPEG pictures read by the JPEG library itself, straight into 8-bit rows and scaled
// down while decoding: a camera photo as wallpaper costs a fraction of what the image
// library's full-depth decode does.
#include <optional>
#include <string>
#include <string_view>

#include "imaging/picture.h"

namespace tv::imaging {

inline bool has_jpeg_signature(std::string_view bytes) {
  return bytes.substr(0, 3) == std::string_view("\xff\xd8\xff", 3);
}

struct DecodedJpeg {
  Rgba pixels;
  bool whole = true;  // at the file's own size, not scaled while decoding
};

// The JPEG in `bytes` as 8-bit RGBA, decoded at 1/2, 1/4 or 1/8 of its size when that
// still covers `largest` (at its own size for an unbounded `largest`). No value for a
// CMYK or YCCK JPEG, which needs the image library's colour conversion. Throws
// PictureError for a damaged or cut-off file, or one beyond the picture limits.
std::optional<DecodedJpeg> decode_jpeg(std::string_view bytes, DrawSize largest,
                                       const std::string& shown_path);

}  // namespace tv::imaging
