// The main window: the canvas with its wallpaper and six picture buttons above the
// tool bar, built in a fixed order, then the event loop.
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>

#include "catalogue/open_book.h"
#include "core/tomevault.h"
#include "imaging/photo.h"
#include "imaging/window_icon.h"
#include "platform/dark_title_bar.h"
#include "tk/dialogs.h"

namespace tv {
namespace {

constexpr const char* kButtonFontFamily = "Cascadia Mono SemiBold";

struct PictureButton {
  const char* text;
  std::string Textures::*picture;
  int picture_size;
  int font_size;
  // No value: the window this button opens is not part of the tool yet.
  std::function<void(Tomevault&)> command;
};

struct ToolBarButton {
  std::string Textures::*picture;
  int width;
  int height;
  const char* side;
  std::function<void(Tomevault&)> command;
};

// Not bound yet: 新增電子書 (edit_book), 快速搜索 (lightweight_search_window),
// 緩存電子書檔案 (cache_book), 排程 (automatic_window), and the tool bar's settings
// (settings_window) and about (about_window) buttons. Each becomes a one-line entry
// here once its window exists.
std::vector<PictureButton> picture_buttons() {
  return {
      {"OpenBook", &Textures::open_book_picture, 100, 18,
       [](Tomevault& t) { t.OpenBook->open_book_main_window(); }},
      {"新增電子書", &Textures::add_book_picture, 100, 15, nullptr},
      {"快速搜索", &Textures::search_picture, 100, 15, nullptr},
      {"打開瀏覽器", &Textures::beach_ball_icon, 95, 15, [](Tomevault& t) { t.open_web_browser(); }},
      {"緩存電子書檔案", &Textures::download_picture, 95, 15, nullptr},
      {"排程", &Textures::clock_picture, 100, 15, nullptr},
  };
}

// In the order of creation: the about button is packed first so it takes the right
// end of the bar.
std::vector<ToolBarButton> tool_bar_buttons() {
  return {
      {&Textures::about_picture, 70, 40, "right", nullptr},
      {&Textures::setting_icon, 70, 35, "left", nullptr},
      {&Textures::refresh_icon, 70, 35, "left",
       [](Tomevault& t) { t.refresh_config_from_tool_bar(); }},
  };
}

bool has_duplicate_names(const std::vector<std::string>& names) {
  return std::set<std::string>(names.begin(), names.end()).size() < names.size();
}

}  // namespace

void Tomevault::main() {
  // A command that does nothing once this object is gone (the root window and its
  // bindings may outlive it).
  auto guarded = [this](const std::function<void(Tomevault&)>& command) -> std::function<void()> {
    if (!command) return nullptr;
    return [this, command, alive = std::weak_ptr<int>(main_window_lifetime)] {
      if (!alive.expired()) command(*this);
    };
  };

  // 1. Window icon.
  std::cout << "[info]正在設定icon中..." << std::endl;
  try {
    imaging::set_window_icon(interp, window.path(), textures.tomevault);
  } catch (const std::exception& e) {
    tk::show_error(interp, "錯誤", std::string("預設ico文件遺失。 ") + e.what());
  }

  // 2. The canvas keeps at least 1280x750 and the bar 50 pixels of height; a smaller
  // window cuts them off instead of shrinking them.
  interp.call({"grid", "rowconfigure", window.path(), 0, "-weight", 1, "-minsize", 750});
  interp.call({"grid", "rowconfigure", window.path(), 1, "-weight", 0, "-minsize", 50});
  interp.call({"grid", "columnconfigure", window.path(), 0, "-weight", 1, "-minsize", 1280});

  // 3. Dark title bar, where the window system has one.
  try {
    const std::string id = interp.call({"winfo", "id", window.path()}).str();
    if (auto reason = platform::set_dark_title_bar(std::stoul(id, nullptr, 0)))
      std::cout << "[err]設定黑色標題欄失敗 " << *reason << std::endl;
  } catch (const std::exception& e) {
    std::cout << "[err]設定黑色標題欄失敗 " << e.what() << std::endl;
  }

  // 4. Duplicate book names.
  if (has_duplicate_names(book_name_list())) {
    tk::show_warning(interp, "警告", "已在設定檔中檢測到重名的電子書!");
    tk::show_info(interp, "資訊",
                  "多個重名電子書可能會導致本程式無法正常解析或取得電子書資訊。請檢查設定檔並刪除重名的項目。");
  }

  // 5.
  std::cout << "[info]主版面加載中..." << std::endl;

  // 6. Canvas.
  main_label = tk::Widget::create(
      interp, "canvas", window.path(),
      {"-borderwidth", 0, "-highlightthickness", 0, "-background",
       themes.main_label_background_color.value_or("#ffffff")},
      "main_label");
  interp.call({"grid", main_label->path(), "-row", 0, "-column", 0, "-sticky", "nsew"});

  // 7. Wallpaper. A path dropped here holds for this run only; config.ini keeps it.
  if (main_label_background_path) {
    std::cout << "[info]檢測到可用背景! 套用中..." << std::endl;
    std::error_code ec;
    if (!std::filesystem::exists(imaging::to_path(*main_label_background_path), ec)) {
      tk::show_error(interp, "錯誤", "指定背景文件不存在!");
      main_label_background_path.reset();
    } else {
      std::string photo;
      try {
        photo = resize_picture(*main_label_background_path, 1280, 750);
      } catch (const std::exception&) {
        tk::show_warning(interp, "警告", "指定的背景圖片可能已損壞");
        main_label_background_path.reset();
      }
      if (!photo.empty()) {
        try {
          const std::string item =
              (*main_label)("create", "image", 0, 0, "-anchor", "nw", "-image", photo).str();
          main_label_image = MainLabelImage{photo, item};
        } catch (const std::exception& e) {
          imaging::delete_photo(interp, photo);
          tk::show_error(interp, "錯誤", std::string("設定背景失敗! ") + e.what());
        }
      }
    }
  }

  // 8. Button pictures. A picture that cannot be opened ends the start here.
  const std::vector<PictureButton> buttons = picture_buttons();
  std::vector<themed::ScalableImage> pictures;
  for (const PictureButton& b : buttons)
    pictures.push_back(resize_picture_themed(textures.*b.picture, b.picture_size, b.picture_size));

  // 9. Before the first layout Tk reports a placeholder size; the first size event
  // then redraws the canvas at its real size.
  main_label_width = static_cast<int>(interp.call({"winfo", "width", main_label->path()}).to_int());
  main_label_height = static_cast<int>(interp.call({"winfo", "height", main_label->path()}).to_int());

  // 10.
  const std::string main_label_color = main_label->cget("-background").str();

  // 11. Picture buttons, at the canvas's top left.
  btn_list.clear();
  for (std::size_t column = 0; column < buttons.size(); ++column) {
    const PictureButton& b = buttons[column];
    themed::ButtonOptions options;
    options.text = b.text;
    options.image = pictures[column];
    options.face_color = main_label_color;
    options.text_color = "black";
    options.font = themed::Font{kButtonFontFamily, b.font_size};
    options.command = guarded(b.command);
    themed::ImageTextButton button(interp, main_label->path(), std::move(options));
    interp.call({"grid", button.path(), "-row", 0, "-column", static_cast<int>(column), "-padx", 30,
                 "-pady", 10});
    btn_list.push_back(std::move(button));
  }

  // 12. Tool bar.
  tool_bar = tk::Widget::create(interp, "frame", window.path(),
                                {"-background", themes.tool_bar_color}, "tool_bar");
  interp.call({"grid", tool_bar->path(), "-row", 1, "-column", 0, "-sticky", "nsew"});
  for (const ToolBarButton& b : tool_bar_buttons()) {
    themed::ButtonOptions options;
    options.image = resize_picture_themed(textures.*b.picture, 32, 32);
    options.width = b.width;
    options.height = b.height;
    options.command = guarded(b.command);
    themed::ImageTextButton button(interp, tool_bar->path(), std::move(options));
    interp.call({"pack", button.path(), "-side", b.side, "-padx", 10, "-pady", 5});
  }

  // 13. Bound on the root window, so it also sees the size events of every widget
  // inside; resize_main_label acts only when the canvas's size changed.
  window.bind("<Configure>", [this, alive = std::weak_ptr<int>(main_window_lifetime)](
                                 const std::vector<tk::Obj>&) {
    if (!alive.expired()) resize_main_label("<Configure>");
    return tk::Obj();
  });

  // 14.
  if (run_mode_ == RunMode::event_loop) interp.main_loop();
}

}  // namespace tv
