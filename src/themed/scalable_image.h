#pragma once
// A picture at the size it is shown at. Only those pixels are kept: a button's
// picture file is often several times its size, and decoded at full depth.
#include <memory>
#include <string>

#include "imaging/picture.h"
#include "tk/interp.h"

namespace tv::themed {

class ScalableImage {
 public:
  explicit ScalableImage(imaging::Rgba pixels);

  // The file at `path` stretched to `width` x `height` with the sharpest filter, taken
  // from the pictures prepared at start where it is one of them. Throws
  // imaging::PictureFileMissing or PictureError.
  static ScalableImage from_file(const std::string& path, int width, int height);

  int width() const { return pixels_->width; }
  int height() const { return pixels_->height; }

  // A new photo of the picture at its display size; the caller deletes it.
  std::string render(tk::Interp& interp) const;

 private:
  std::shared_ptr<const imaging::Rgba> pixels_;
};

}  // namespace tv::themed
