#include "app/start_pictures.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "core/logic/config_store.h"
#include "core/logic/txe.h"
#include "core/main_window.h"
#include "imaging/prepared_pictures.h"
#include "platform/screen.h"

namespace tv {
namespace {

// The wallpaper that config.ini names, read as the start will read it; none when the
// file is missing or does not parse, for the start to deal with.
std::optional<std::string> configured_wallpaper(const std::filesystem::path& config) {
  try {
    config::Store store(config);
    if (!store.exists()) return std::nullopt;
    BooksDict ignored;
    return config::parse(store.read(), "", "", ignored).background_path;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

void prepare_start_pictures(const std::filesystem::path& root_dir,
                            const std::filesystem::path& config) {
  std::optional<Textures> textures;
  try {
    textures.emplace(root_dir);
  } catch (const std::exception&) {
    return;
  }
  std::vector<imaging::CachedPictureRequest> cached{{textures->tomevault, {}}};
  if (const auto wallpaper = configured_wallpaper(config)) {
    // Kept for the screen, as the main window will ask: the screen is asked on the
    // picture thread, not here, so the start does not wait for it.
    cached.push_back({*wallpaper, [] {
                        const auto screen = platform::screen_size();
                        const imaging::DrawSize drawn = MainWindow::wallpaper_size();
                        if (!screen) return drawn;
                        return imaging::DrawSize{std::max(drawn.width, screen->width),
                                                 std::max(drawn.height, screen->height)};
                      }});
  }
  imaging::prepare_pictures(std::move(cached), MainWindow::button_pictures(*textures));
}

}  // namespace tv
