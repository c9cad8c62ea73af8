#pragma once
// Pictures as Tk photo images. A photo lives until it is deleted: whoever creates one
// deletes it when nothing shows it any more.
#include <string>

#include "imaging/picture.h"
#include "tk/interp.h"

namespace tv::imaging {

// A new photo image holding `pixels`; gives its name.
std::string create_photo(tk::Interp& interp, const Rgba& pixels);
// Replaces the content of an existing photo; everything that shows it is redrawn.
void put_photo(tk::Interp& interp, const std::string& photo, const Rgba& pixels);
// Deletes a photo; nothing happens when it is already gone or the interpreter is ending.
void delete_photo(tk::Interp& interp, const std::string& photo);

// The largest size a picture drawn at `width` x `height` in one of the interpreter's
// windows will be drawn at later: that size, or the screen's where it is larger.
DrawSize largest_draw_size(tk::Interp& interp, int width, int height);

// Opens `path` (through the picture cache, kept for largest_draw_size), stretches it
// to exactly `width` x `height` and gives the name of a new photo holding it. Throws
// PictureFileMissing or PictureError.
std::string resize_picture(tk::Interp& interp, const std::string& path, int width, int height,
                           Filter filter = Filter::lanczos);

}  // namespace tv::imaging
