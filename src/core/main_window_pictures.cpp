// Loading pictures at a given size, for Tk and for the themed widgets.
#include "core/logic/errors.h"
#include "core/tomevault.h"
#include "imaging/photo.h"

namespace tv {

// A missing picture file is a missing asset to the start-up guard, which then offers
// to write the pictures out again; so it leaves here as FileNotFoundError.
std::string Tomevault::resize_picture(const std::string& img_path, int sizeA, int sizeB,
                                      imaging::Filter method) {
  try {
    return imaging::resize_picture(interp, img_path, sizeA, sizeB, method);
  } catch (const imaging::PictureFileMissing& e) {
    throw FileNotFoundError(e.what());
  }
}

themed::ScalableImage Tomevault::resize_picture_themed(const std::string& img_path, int sizeA,
                                                       int sizeB, imaging::Filter /*method*/) {
  try {
    return themed::ScalableImage::from_file(img_path, sizeA, sizeB);
  } catch (const imaging::PictureFileMissing& e) {
    throw FileNotFoundError(e.what());
  }
}

}  // namespace tv
