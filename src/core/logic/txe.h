#pragma once
// The asset paths every window uses, and the main window's colour state.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tv::core {

// Absolute paths of the asset files. Building it fails at the first missing file:
// that failure is how start-up learns that the pictures must be written out again.
class Textures {
 public:
  // Throws tv::FileNotFoundError "資源 {} 遺失" naming the first missing path, in
  // field order.
  explicit Textures(const std::filesystem::path& root_dir);

  std::string half_life_icon;
  std::string tomevault;  // the program icon
  std::string open_book_picture;
  std::string open_book_icon;
  std::string add_book_picture;
  std::string add_book_icon;
  std::string setting_icon;
  std::string refresh_icon;
  std::string import_icon;
  std::string search_picture;
  std::string search_icon;
  std::string beach_ball_icon;
  std::string transparent;
  std::string download_picture;
  std::string download_icon;
  std::string clock_picture;
  std::string clock_icon;
  std::string about_picture;
  std::string about_icon;

  // The 19 paths in field order.
  std::vector<std::string> all() const;
};

class Themes {
 public:
  explicit Themes(const std::filesystem::path& root_dir = {});

  std::vector<std::string> window_style_list{"light", "dark"};
  std::string window_style = "light";
  std::string button_style = "default";
  std::vector<std::string> button_style_list{"default", "dark", "light", "original blue"};
  std::string tool_bar_color = "#ffb60a";
  // No value after a reset of the main window's appearance.
  std::optional<std::string> main_label_background_color = std::string("#ffffff");
};

// "#" and six hexadecimal digits.
bool check_text_valid_hex_code(const std::string& text);

}  // namespace tv::core
