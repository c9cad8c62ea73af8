#pragma once
// Window icons from picture files. X11 takes no .ico file (`wm iconbitmap` wants an
// XBM there), so the icon is decoded and given as photos through `wm iconphoto`.
#include <string>

#include "tk/interp.h"

namespace tv::imaging {

// Sets the icon of the toplevel `window` from the picture file `icon_path` (an .ico
// or any readable picture). Throws PictureFileMissing, PictureError or tk::TclError.
void set_window_icon(tk::Interp& interp, const std::string& window, const std::string& icon_path);

}  // namespace tv::imaging
