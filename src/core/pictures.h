#pragma once
// Loading pictures at a given size, for Tk and for the themed widgets, as every window
// of the tool does it. A missing picture file is a missing asset to the start-up
// guard, which then offers to write the pictures out again; so it leaves here as
// tv::FileNotFoundError, any other failure as imaging::PictureError.
#include <string>

#include "imaging/picture.h"
#include "themed/scalable_image.h"
#include "tk/interp.h"

namespace tv::core {

// A new photo of the picture stretched to `sizeA` x `sizeB`; the caller deletes it
// (imaging::delete_photo) when nothing shows it any more.
std::string resize_picture(tk::Interp& interp, const std::string& img_path, int sizeA, int sizeB,
                           imaging::Filter method = imaging::Filter::lanczos);

// The picture for a themed widget at display size `sizeA` x `sizeB`; `method` is not
// read (the themed layer does its own scaling).
themed::ScalableImage resize_picture_themed(const std::string& img_path, int sizeA, int sizeB,
                                            imaging::Filter method = imaging::Filter::lanczos);

}  // namespace tv::core
