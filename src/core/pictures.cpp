/*
 * Passes each call on to the imaging or themed loader and turns its imaging::PictureFileMissing
 * into tv::FileNotFoundError with the same message; any other exception passes through untouched.
 */
#include "core/pictures.h"

#include "base/errors.h"
#include "imaging/photo.h"

namespace tv::core {

std::string resize_picture(tk::Interp& interp, const std::string& img_path, int sizeA, int sizeB,
                           imaging::Filter method) {
  try {
    return imaging::resize_picture(interp, img_path, sizeA, sizeB, method);
  } catch (const imaging::PictureFileMissing& e) {
    throw FileNotFoundError(e.what());
  }
}

themed::ScalableImage resize_picture_themed(const std::string& img_path, int sizeA, int sizeB,
                                            imaging::Filter /*method*/) {
  try {
    // The themed layer scales to the requested size itself, so the filter is dropped here.
    return themed::ScalableImage::from_file(img_path, sizeA, sizeB);
  } catch (const imaging::PictureFileMissing& e) {
    throw FileNotFoundError(e.what());
  }
}

}  // namespace tv::core
