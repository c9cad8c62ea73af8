#pragma once
// A picture with the size it is shown at. Widgets render it when they show it, so one
// decoded picture serves every size.
#include <string>

#include "imaging/picture.h"
#include "tk/interp.h"

namespace tv::themed {

class ScalableImage {
 public:
  ScalableImage(imaging::Picture picture, int width, int height);

  // Decodes the file at `path`; throws imaging::PictureFileMissing or PictureError.
  static ScalableImage from_file(const std::string& path, int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  const imaging::Picture& picture() const { return picture_; }

  // A new photo of the picture at its display size; the caller deletes it.
  std::string render(tk::Interp& interp) const;

 private:
  imaging::Picture picture_;
  int width_;
  int height_;
};

}  // namespace tv::themed
