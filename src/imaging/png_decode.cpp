/*
 * Decodes a PNG with the PNG library's simplified reader into 8-bit RGBA. The header is read
 * first, so the size is checked against the picture limits before any pixel memory is sized. The
 * pixels are then read straight into the output.
 */
#include "imaging/png_decode.h"

#include <png.h>

#include "base/memory.h"
#include "imaging/picture_limits.h"

namespace tv::imaging {

Rgba decode_png(std::string_view bytes, const std::string& shown_path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // The simplified reader frees what it holds on any failure; on success we free it.
  auto fail = [&](const char* reason) {
    const std::string text = reason && *reason ? reason : "damaged PNG";
    png_image_free(&image);
    throw PictureError("cannot decode picture '" + shown_path + "': " + text);
  };
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) fail(image.message);
  try {
    // A picture beyond the limits throws here, after the header was read, so the reader's hold is
    // freed before rethrowing.
    check_picture_limits(image.width, image.height, shown_path);
  } catch (...) {
    png_image_free(&image);
    throw;
  }
  image.format = PNG_FORMAT_RGBA;
  Rgba out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  size_for_filling(out.data, PNG_IMAGE_SIZE(image));
  // A row stride of 0 lets the library derive it, giving packed rows as Rgba requires.
  if (!png_image_finish_read(&image, nullptr, out.data.data(), 0, nullptr)) fail(image.message);
  return out;
}

}  // namespace tv::imaging
