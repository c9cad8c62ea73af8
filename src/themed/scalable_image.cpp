/*
 * Holds a picture already scaled to its display size, shared read-only between copies, and turns
 * it into a new Tk photo whenever one is asked for.
 */
#include "themed/scalable_image.h"

#include "imaging/photo.h"
#include "imaging/prepared_pictures.h"

namespace tv::themed {
namespace {

void check_size(int width, int height) {
  if (width <= 0 || height <= 0)
    throw imaging::PictureError("image size must be positive, not " + std::to_string(width) + "x" +
                                std::to_string(height));
}

}  // namespace

ScalableImage::ScalableImage(imaging::Rgba pixels)
    : pixels_(std::make_shared<const imaging::Rgba>(std::move(pixels))) {
  check_size(pixels_->width, pixels_->height);
}

ScalableImage ScalableImage::from_file(const std::string& path, int width, int height) {
  // The size is checked before any lookup or decoding, so a bad size fails without touching the
  // file.
  check_size(width, height);
  const imaging::PictureRequest request{path, width, height, imaging::Filter::lanczos};
  // Without a prepared copy, the file is opened and resampled here with the same filter.
  if (auto prepared = imaging::take_prepared_picture(request))
    return ScalableImage(std::move(*prepared));
  return ScalableImage(imaging::open_picture(path).resampled(width, height, request.filter));
}

std::string ScalableImage::render(tk::Interp& interp) const {
  return imaging::create_photo(interp, *pixels_);
}

}  // namespace tv::themed
