// Building the main window, in the order its steps must run: the boxes of the early
// steps let Tk lay the window out, which decides the size recorded before the buttons.
#include "core/main_window.h"

#include <filesystem>
#include <set>

#include "base/diagnostics.h"
#include "base/file_io.h"
#include "core/pictures.h"
#include "imaging/photo.h"
#include "imaging/window_icon.h"
#include "platform/dark_title_bar.h"
#include "tk/dialogs.h"

namespace tv::core {
namespace {

constexpr const char* kButtonFontFamily = "Cascadia Mono SemiBold";

struct PictureButton {
  const char* text;
  std::string Textures::*picture;
  int picture_size;
  int font_size;
  std::function<void()> MainWindowCommands::*command;
};

constexpr PictureButton kPictureButtons[] = {
    {"OpenBook", &Textures::open_book_picture, 100, 18, &MainWindowCommands::open_book},
    {"新增電子書", &Textures::add_book_picture, 100, 15, &MainWindowCommands::edit_book},
    {"快速搜索", &Textures::search_picture, 100, 15, &MainWindowCommands::lightweight_search},
    {"打開瀏覽器", &Textures::beach_ball_icon, 95, 15, &MainWindowCommands::open_web_browser},
    {"緩存電子書檔案", &Textures::download_picture, 95, 15, &MainWindowCommands::cache_book},
    {"排程", &Textures::clock_picture, 100, 15, &MainWindowCommands::automatic},
};

struct ToolBarButton {
  std::string Textures::*picture;
  int width;
  int height;
  const char* side;
  std::function<void()> MainWindowCommands::*command;
};

constexpr int kToolBarPictureSize = 32;

// In the order of creation: the about button is packed first so it takes the right
// end of the bar.
constexpr ToolBarButton kToolBarButtons[] = {
    {&Textures::about_picture, 70, 40, "right", &MainWindowCommands::about},
    {&Textures::setting_icon, 70, 35, "left", &MainWindowCommands::settings},
    {&Textures::refresh_icon, 70, 35, "left", &MainWindowCommands::refresh},
};

bool has_duplicate_names(const std::vector<std::string>& names) {
  return std::set<std::string>(names.begin(), names.end()).size() < names.size();
}

int winfo(tk::Interp& interp, const char* what, const tk::Widget& widget) {
  return static_cast<int>(interp.call({"winfo", what, widget.path()}).to_int());
}

}  // namespace

MainWindow::MainWindow(tk::Interp& interp, tk::Widget root, const Textures& textures,
                       Appearance& appearance)
    : interp_(interp), root_(std::move(root)), textures_(textures), appearance_(appearance) {}

MainWindow::~MainWindow() = default;

std::function<void()> MainWindow::guarded(std::function<void()> command) const {
  if (!command) return nullptr;
  return [command = std::move(command), alive = std::weak_ptr<int>(lifetime_)] {
    if (!alive.expired()) command();
  };
}

void MainWindow::build(const std::vector<std::string>& book_names, MainWindowCommands commands) {
  diag::info("正在設定icon中...");
  try {
    imaging::set_window_icon(interp_, root_.path(), textures_.tomevault);
  } catch (const std::exception& e) {
    tk::show_error(interp_, "錯誤", std::string("預設ico文件遺失。 ") + e.what());
  }

  // The canvas keeps at least 1280x750 and the bar 50 pixels of height; a smaller
  // window cuts them off instead of shrinking them.
  interp_.call({"grid", "rowconfigure", root_.path(), 0, "-weight", 1, "-minsize", 750});
  interp_.call({"grid", "rowconfigure", root_.path(), 1, "-weight", 0, "-minsize", 50});
  interp_.call({"grid", "columnconfigure", root_.path(), 0, "-weight", 1, "-minsize", 1280});

  try {
    const std::string id = interp_.call({"winfo", "id", root_.path()}).str();
    if (auto reason = platform::set_dark_title_bar(std::stoul(id, nullptr, 0)))
      diag::error("設定黑色標題欄失敗 " + *reason);
  } catch (const std::exception& e) {
    diag::error(std::string("設定黑色標題欄失敗 ") + e.what());
  }

  show_duplicate_name_warning(book_names);
  diag::info("主版面加載中...");

  main_label_ =
      tk::Widget::create(interp_, "canvas", root_.path(),
                         {"-borderwidth", 0, "-highlightthickness", 0, "-background",
                          appearance_.themes.main_label_background_color.value_or("#ffffff")},
                         "main_label");
  interp_.call({"grid", main_label_.path(), "-row", 0, "-column", 0, "-sticky", "nsew"});
  build_picture_buttons(commands);
  build_tool_bar(commands);

  // Bound on the root window, so it also sees the size events of every widget inside;
  // resize_main_label acts only when the canvas's size changed. Bound before the
  // wallpaper, whose box runs the event loop while the window is laid out.
  root_.bind("<Configure>",
             [this, alive = std::weak_ptr<int>(lifetime_)](const std::vector<tk::Obj>&) {
               if (!alive.expired()) resize_main_label("<Configure>");
               return tk::Obj();
             });
  // Last, as a large wallpaper may still be decoding on the picture thread while the
  // buttons are built; its canvas item lies under them (they are windows) all the same.
  draw_start_wallpaper();
}

void MainWindow::show_duplicate_name_warning(const std::vector<std::string>& book_names) {
  if (!has_duplicate_names(book_names)) return;
  tk::show_warning(interp_, "警告", "已在設定檔中檢測到重名的電子書!");
  tk::show_info(
      interp_, "資訊",
      "多個重名電子書可能會導致本程式無法正常解析或取得電子書資訊。請檢查設定檔並刪除重名的項目。");
}

void MainWindow::draw_start_wallpaper() {
  std::optional<std::string>& path = appearance_.main_label_background_path;
  if (!path) return;
  // A path dropped here holds for this run only; config.ini keeps it.
  diag::info("檢測到可用背景! 套用中...");
  std::error_code ec;
  if (!std::filesystem::exists(file::from_u8(*path), ec)) {
    tk::show_error(interp_, "錯誤", "指定背景文件不存在!");
    path.reset();
    return;
  }
  std::string photo;
  try {
    photo = core::resize_picture(interp_, *path, wallpaper_size().width, wallpaper_size().height);
  } catch (const std::exception&) {
    tk::show_warning(interp_, "警告", "指定的背景圖片可能已損壞");
    path.reset();
    return;
  }
  try {
    const std::string item =
        main_label_("create", "image", 0, 0, "-anchor", "nw", "-image", photo).str();
    wallpaper_ = Wallpaper{photo, item};
  } catch (const std::exception& e) {
    imaging::delete_photo(interp_, photo);
    tk::show_error(interp_, "錯誤", std::string("設定背景失敗! ") + e.what());
  }
}

std::vector<imaging::PictureRequest> MainWindow::button_pictures(const Textures& textures) {
  std::vector<imaging::PictureRequest> requests;
  for (const PictureButton& b : kPictureButtons)
    requests.push_back({textures.*b.picture, b.picture_size, b.picture_size});
  for (const ToolBarButton& b : kToolBarButtons)
    requests.push_back({textures.*b.picture, kToolBarPictureSize, kToolBarPictureSize});
  return requests;
}

void MainWindow::build_picture_buttons(const MainWindowCommands& commands) {
  // Every picture first: one that cannot be opened ends the start before any button.
  std::vector<themed::ScalableImage> pictures;
  for (const PictureButton& b : kPictureButtons)
    pictures.push_back(resize_picture_themed(textures_.*b.picture, b.picture_size, b.picture_size));

  // Before the first layout Tk reports a placeholder size; the first size event then
  // redraws the canvas at its real size.
  main_label_width_ = winfo(interp_, "width", main_label_);
  main_label_height_ = winfo(interp_, "height", main_label_);

  const std::string main_label_color = main_label_.cget("-background").str();
  btn_list_.clear();
  for (std::size_t column = 0; column < std::size(kPictureButtons); ++column) {
    const PictureButton& b = kPictureButtons[column];
    themed::ButtonOptions options;
    options.text = b.text;
    options.image = pictures[column];
    options.face_color = main_label_color;
    options.text_color = "black";
    options.font = themed::Font{kButtonFontFamily, b.font_size};
    options.command = guarded(commands.*b.command);
    themed::ImageTextButton button(interp_, main_label_.path(), std::move(options));
    interp_.call({"grid", button.path(), "-row", 0, "-column", static_cast<int>(column), "-padx",
                  30, "-pady", 10});
    btn_list_.push_back(std::move(button));
  }
}

void MainWindow::build_tool_bar(const MainWindowCommands& commands) {
  tool_bar_ = tk::Widget::create(interp_, "frame", root_.path(),
                                 {"-background", appearance_.themes.tool_bar_color}, "tool_bar");
  interp_.call({"grid", tool_bar_.path(), "-row", 1, "-column", 0, "-sticky", "nsew"});
  for (const ToolBarButton& b : kToolBarButtons) {
    themed::ButtonOptions options;
    options.image =
        resize_picture_themed(textures_.*b.picture, kToolBarPictureSize, kToolBarPictureSize);
    options.width = b.width;
    options.height = b.height;
    options.command = guarded(commands.*b.command);
    themed::ImageTextButton button(interp_, tool_bar_.path(), std::move(options));
    interp_.call({"pack", button.path(), "-side", b.side, "-padx", 10, "-pady", 5});
    tool_bar_buttons_.push_back(std::move(button));
  }
}

}  // namespace tv::core
