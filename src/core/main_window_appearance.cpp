// Changing the main window's look after it is built: the canvas follows its size and
// the wallpaper or colour in force; the tool bar takes a new colour.
#include <iostream>

#include "core/tomevault.h"
#include "imaging/photo.h"

namespace tv {
namespace {

// Drops the canvas's wallpaper: its item and its photo.
void release_wallpaper(tk::Interp& interp, std::optional<Tomevault::MainLabelImage>& image) {
  if (!image) return;
  imaging::delete_photo(interp, image->photo);
  image.reset();
}

}  // namespace

void Tomevault::resize_main_label(const std::string& /*event*/, bool do_resize_now) {
  if (!main_label || !main_label->exists()) return;
  const int width = static_cast<int>(interp.call({"winfo", "width", main_label->path()}).to_int());
  const int height = static_cast<int>(interp.call({"winfo", "height", main_label->path()}).to_int());
  if (width == main_label_width && height == main_label_height && !do_resize_now) return;
  // Stored first: a wallpaper that fails to load is not tried again at the same size.
  main_label_width = width;
  main_label_height = height;

  if (main_label_background_path) {
    // Bicubic while resizing: a window being dragged sends many sizes.
    const std::string photo =
        resize_picture(*main_label_background_path, width, height, imaging::Filter::bicubic);
    std::string item;
    try {
      item = (*main_label)("create", "image", 0, 0, "-anchor", "nw", "-image", photo).str();
    } catch (...) {
      imaging::delete_photo(interp, photo);
      throw;
    }
    // The new picture covers the whole canvas; the one before it goes.
    if (main_label_image) (*main_label)("delete", main_label_image->item);
    release_wallpaper(interp, main_label_image);
    main_label_image = MainLabelImage{photo, item};
    return;
  }
  if (const auto& color = themes.main_label_background_color) {
    (*main_label)("delete", "all");
    release_wallpaper(interp, main_label_image);
    main_label->configure({"-background", *color});
    for (themed::ImageTextButton& button : btn_list) {
      button.set_face_color(*color);
      button.set_outer_color(*color);
    }
  }
}

void Tomevault::reset_main_label() {
  (*main_label)("delete", "all");
  release_wallpaper(interp, main_label_image);
  themes.main_label_background_color.reset();
  main_label_background_path.reset();
  main_label->configure({"-background", "#ffffff"});
  interp.call({"update"});
  interp.call({"update", "idletasks"});
  const std::string color = main_label->cget("-background").str();
  std::cout << color << std::endl;
  for (themed::ImageTextButton& button : btn_list) {
    button.set_face_color(color);
    button.set_outer_color(color);
    interp.call({"update", "idletasks"});
    interp.call({"update"});
  }
}

void Tomevault::change_tool_bar_color(const std::string& color) {
  // A colour Tk rejects fails here, before the theme changes.
  tool_bar->configure({"-background", color});
  themes.tool_bar_color = color;
}

}  // namespace tv
