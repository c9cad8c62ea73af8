#include "themed/scalable_image.h"

#include "imaging/photo.h"

namespace tv::themed {

ScalableImage::ScalableImage(imaging::Picture picture, int width, int height)
    : picture_(std::move(picture)), width_(width), height_(height) {
  if (width <= 0 || height <= 0)
    throw imaging::PictureError("image size must be positive, not " + std::to_string(width) + "x" +
                                std::to_string(height));
}

ScalableImage ScalableImage::from_file(const std::string& path, int width, int height) {
  return ScalableImage(imaging::open_picture(path), width, height);
}

std::string ScalableImage::render(tk::Interp& interp) const {
  return imaging::create_photo(interp,
                               picture_.resampled(width_, height_, imaging::Filter::lanczos));
}

}  // namespace tv::themed
