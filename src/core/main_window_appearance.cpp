// Changing the main window's look after it is built: the canvas follows its size and
// the wallpaper or colour in force; the tool bar takes a new colour.
#include "base/diagnostics.h"
#include "core/main_window.h"
#include "core/pictures.h"
#include "imaging/photo.h"

namespace tv::core {

void MainWindow::release_wallpaper() {
  if (!wallpaper_) return;
  imaging::delete_photo(interp_, wallpaper_->photo);
  wallpaper_.reset();
}

void MainWindow::resize_main_label(const std::string& /*event*/, bool do_resize_now) {
  if (!main_label_.exists()) return;
  const int width = static_cast<int>(interp_.call({"winfo", "width", main_label_.path()}).to_int());
  const int height =
      static_cast<int>(interp_.call({"winfo", "height", main_label_.path()}).to_int());
  if (width == main_label_width_ && height == main_label_height_ && !do_resize_now) return;
  // Stored first: a wallpaper that fails to load is not tried again at the same size.
  main_label_width_ = width;
  main_label_height_ = height;

  if (const auto& path = appearance_.main_label_background_path) {
    // Bicubic while resizing: a window being dragged sends many sizes.
    const std::string photo =
        core::resize_picture(interp_, *path, width, height, imaging::Filter::bicubic);
    std::string item;
    try {
      item = main_label_("create", "image", 0, 0, "-anchor", "nw", "-image", photo).str();
    } catch (...) {
      imaging::delete_photo(interp_, photo);
      throw;
    }
    // The new picture covers the whole canvas; the one before it goes.
    if (wallpaper_) main_label_("delete", wallpaper_->item);
    release_wallpaper();
    wallpaper_ = Wallpaper{photo, item};
    return;
  }
  if (const auto& color = appearance_.themes.main_label_background_color) {
    main_label_("delete", "all");
    release_wallpaper();
    main_label_.configure({"-background", *color});
    for (themed::ImageTextButton& button : btn_list_) {
      button.set_face_color(*color);
      button.set_outer_color(*color);
    }
  }
}

void MainWindow::reset_main_label() {
  main_label_("delete", "all");
  release_wallpaper();
  appearance_.themes.main_label_background_color.reset();
  appearance_.main_label_background_path.reset();
  main_label_.configure({"-background", "#ffffff"});
  interp_.call({"update"});
  interp_.call({"update", "idletasks"});
  const std::string color = main_label_.cget("-background").str();
  // The colour read back from the canvas, as the settings window's reset reports it.
  diag::line(color);
  for (themed::ImageTextButton& button : btn_list_) {
    button.set_face_color(color);
    button.set_outer_color(color);
    interp_.call({"update", "idletasks"});
    interp_.call({"update"});
  }
}

void MainWindow::change_tool_bar_color(const std::string& color) {
  tool_bar_.configure({"-background", color});
  // The corners around a button's rounded face are the bar showing through; painted
  // in the bar's old colour they would stand out on the new one.
  for (themed::ImageTextButton& button : tool_bar_buttons_)
    button.set_outer_color(color);
  appearance_.themes.tool_bar_color = color;
}

}  // namespace tv::core
