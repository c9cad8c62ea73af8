#include "core/logic/txe.h"

#include <cctype>

#include "base/errors.h"
#include "base/file_io.h"

namespace tv::core {
namespace {

// UTF-8 on every platform: path::string() would give the ANSI code page on Windows,
// which cannot name a tool folder outside it.
std::string in_assets(const std::filesystem::path& root_dir, const char* file) {
  return file::u8(root_dir / "assets" / file);
}

}  // namespace

Textures::Textures(const std::filesystem::path& root_dir)
    : half_life_icon(in_assets(root_dir, "half_life.ico")),
      // The written name and this path are one name: on a file system that tells
      // letter case apart, "Tomevault.ico" would never be found here.
      tomevault(in_assets(root_dir, "tomevault.ico")),
      open_book_picture(in_assets(root_dir, "open_book.png")),
      open_book_icon(in_assets(root_dir, "open_book.ico")),
      add_book_picture(in_assets(root_dir, "add_book.png")),
      add_book_icon(in_assets(root_dir, "add_book.ico")),
      setting_icon(in_assets(root_dir, "settings_icon.png")),
      refresh_icon(in_assets(root_dir, "refresh.png")),
      import_icon(in_assets(root_dir, "download2.png")),
      search_picture(in_assets(root_dir, "search_icon.png")),
      search_icon(in_assets(root_dir, "search_icon.ico")),
      beach_ball_icon(in_assets(root_dir, "beach_ball.png")),
      transparent(in_assets(root_dir, "transparent.png")),
      download_picture(in_assets(root_dir, "download.png")),
      download_icon(in_assets(root_dir, "download.ico")),
      clock_picture(in_assets(root_dir, "clock.png")),
      clock_icon(in_assets(root_dir, "clock.ico")),
      about_picture(in_assets(root_dir, "about.png")),
      about_icon(in_assets(root_dir, "about.ico")) {
  for (const std::string& path : all()) {
    std::error_code ec;
    if (!std::filesystem::exists(file::from_u8(path), ec))
      throw FileNotFoundError("資源 " + path + " 遺失");
  }
}

std::vector<std::string> Textures::all() const {
  return {half_life_icon, tomevault,       open_book_picture, open_book_icon,   add_book_picture,
          add_book_icon,  setting_icon,    refresh_icon,      import_icon,      search_picture,
          search_icon,    beach_ball_icon, transparent,       download_picture, download_icon,
          clock_picture,  clock_icon,      about_picture,     about_icon};
}

Themes::Themes(const std::filesystem::path&) {}

bool check_text_valid_hex_code(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

}  // namespace tv::core
