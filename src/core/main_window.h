#pragma once
// The main window: one canvas (`main_label`) with the wallpaper or background colour
// and the six picture buttons, above the tool bar with the settings, refresh and about
// buttons. It owns those widgets, the wallpaper photo and the size last drawn; the
// colours and the wallpaper path it draws come from the shared Appearance.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/logic/appearance.h"
#include "core/logic/txe.h"
#include "imaging/prepared_pictures.h"
#include "themed/image_text_button.h"
#include "tk/interp.h"
#include "tk/widget.h"

namespace tv::core {

// What the buttons do. An empty command leaves its button without one.
struct MainWindowCommands {
  std::function<void()> open_book;           // "OpenBook"
  std::function<void()> edit_book;           // "新增電子書"
  std::function<void()> lightweight_search;  // "快速搜索"
  std::function<void()> open_web_browser;    // "打開瀏覽器"
  std::function<void()> cache_book;          // "緩存電子書檔案"
  std::function<void()> automatic;           // "排程"
  std::function<void()> settings;            // tool bar, left
  std::function<void()> refresh;             // tool bar, beside settings
  std::function<void()> about;               // tool bar, right end
};

class MainWindow {
 public:
  // `root` is the root window; nothing is built until build().
  MainWindow(tk::Interp& interp, tk::Widget root, const Textures& textures, Appearance& appearance);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Dresses the root window: icon, grid, dark title bar, the duplicate-name warning
  // for `book_names`, canvas, wallpaper, buttons, tool bar and the size binding. A
  // failure outside the steps that report their own ends the build.
  void build(const std::vector<std::string>& book_names, MainWindowCommands commands);

  // The pictures build() shows on its buttons, in the order it shows them: what the
  // start may prepare while Tk starts.
  static std::vector<imaging::PictureRequest> button_pictures(const Textures& textures);
  // The size build() draws the wallpaper at, before the window has its own.
  static imaging::DrawSize wallpaper_size() { return {1280, 750}; }

  // Redraws the canvas when its size changed since the last call, or at once with
  // `do_resize_now`. `event` is not read (the size event, or any text).
  void resize_main_label(const std::string& event = "", bool do_resize_now = false);
  // Back to a plain white canvas with white buttons; no wallpaper, no colour.
  void reset_main_label();
  // The bar, and what shows of it around its buttons' rounded faces; the faces keep
  // their colour. A colour Tk rejects fails before anything changes.
  void change_tool_bar_color(const std::string& color);

  const tk::Widget& root() const { return root_; }
  // Valid once built.
  const tk::Widget& main_label() const { return main_label_; }
  const tk::Widget& tool_bar() const { return tool_bar_; }
  std::vector<themed::ImageTextButton>& btn_list() { return btn_list_; }
  const std::vector<themed::ImageTextButton>& btn_list() const { return btn_list_; }
  std::optional<int> main_label_width() const { return main_label_width_; }
  std::optional<int> main_label_height() const { return main_label_height_; }

 private:
  struct Wallpaper {
    std::string photo;
    std::string item;
  };
  void show_duplicate_name_warning(const std::vector<std::string>& book_names);
  void draw_start_wallpaper();
  void build_picture_buttons(const MainWindowCommands& commands);
  void build_tool_bar(const MainWindowCommands& commands);
  // A command that does nothing once this object is gone: the root window and its
  // bindings outlive it in tests that build and drop the application object.
  std::function<void()> guarded(std::function<void()> command) const;
  // Drops the canvas's wallpaper: its item's photo.
  void release_wallpaper();

  tk::Interp& interp_;
  tk::Widget root_;
  const Textures& textures_;
  Appearance& appearance_;
  tk::Widget main_label_;
  tk::Widget tool_bar_;
  std::vector<themed::ImageTextButton> tool_bar_buttons_;
  std::vector<themed::ImageTextButton> btn_list_;
  std::optional<int> main_label_width_;
  std::optional<int> main_label_height_;
  std::optional<Wallpaper> wallpaper_;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace tv::core
