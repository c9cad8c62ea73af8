#include "imaging/photo.h"
#include "imaging/prepared_pictures.h"

#include <tk.h>

#include <algorithm>

namespace tv::imaging {

std::string create_photo(tk::Interp& interp, const Rgba& pixels) {
  const std::string name = interp.call({"image", "create", "photo"}).str();
  try {
    put_photo(interp, name, pixels);
  } catch (...) {
    delete_photo(interp, name);
    throw;
  }
  return name;
}

void put_photo(tk::Interp& interp, const std::string& photo, const Rgba& pixels) {
  Tk_PhotoHandle handle = Tk_FindPhoto(interp.raw(), photo.c_str());
  if (!handle) throw tk::TclError("no photo image " + photo, "");
  Tk_PhotoImageBlock block;
  block.pixelPtr = const_cast<unsigned char*>(pixels.data.data());
  block.width = pixels.width;
  block.height = pixels.height;
  block.pitch = pixels.width * 4;
  block.pixelSize = 4;
  block.offset[0] = 0;
  block.offset[1] = 1;
  block.offset[2] = 2;
  block.offset[3] = 3;
  // The photo takes exactly the new size, also when it held a larger picture before.
  if (Tk_PhotoSetSize(interp.raw(), handle, pixels.width, pixels.height) != TCL_OK ||
      Tk_PhotoPutBlock(interp.raw(), handle, &block, 0, 0, pixels.width, pixels.height,
                       TK_PHOTO_COMPOSITE_SET) != TCL_OK) {
    const std::string message = Tcl_GetStringResult(interp.raw());
    Tcl_ResetResult(interp.raw());
    throw tk::TclError(message, message);
  }
}

void delete_photo(tk::Interp& interp, const std::string& photo) {
  if (!interp.raw() || Tcl_InterpDeleted(interp.raw())) return;
  try {
    interp.call({"image", "delete", photo});
  } catch (const tk::TclError&) {
    // already deleted: nothing to free
  }
}

DrawSize largest_draw_size(tk::Interp& interp, int width, int height) {
  try {
    const DrawSize screen{static_cast<int>(interp.call({"winfo", "screenwidth", "."}).to_int()),
                          static_cast<int>(interp.call({"winfo", "screenheight", "."}).to_int())};
    return kept_draw_size({width, height}, screen);
  } catch (const tk::TclError&) {
    // no root window any more: the size asked for is all there is to go by
    return {width, height};
  }
}

std::string resize_picture(tk::Interp& interp, const std::string& path, int width, int height,
                           Filter filter) {
  // Kept for the screen, so that a window that grows later is drawn from the same
  // decoded copy, in full quality.
  wait_for_prepared_picture(path);
  if (auto prepared = take_prepared_picture({path, width, height, filter}))
    return create_photo(interp, *prepared);
  const Picture picture = open_picture_cached(path, largest_draw_size(interp, width, height));
  return create_photo(interp, picture.resampled(width, height, filter));
}

}  // namespace tv::imaging
