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

namespace tv::app {
namespace {

// The wallpaper that config.ini names, read as the start will read it; none when the
// file is missing or does not parse, for the start to deal with.
std::optional<std::string> configured_wallpaper(const std::filesystem::path& config) {
  try {
    core::Store store(config);
    if (!store.exists()) return std::nullopt;
    BooksDict ignored;
    return core::parse(store.read(), "", "", ignored).background_path;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

void prepare_start_pictures(const std::filesystem::path& root_dir,
                            const std::filesystem::path& config) {
  std::optional<core::Textures> textures;
  try {
    textures.emplace(root_dir);
  } catch (const std::exception&) {
    return;
  }
  std::vector<imaging::CachedPictureRequest> cached{{textures->tomevault, {}, std::nullopt}};
  if (const auto wallpaper = configured_wallpaper(config)) {
    // Kept for the screen, as the main window will ask: the screen is asked on the
    // picture thread, not here, so the start does not wait for it.
    // Drawn at once at the size the main window first shows it.
    const imaging::DrawSize drawn = core::MainWindow::wallpaper_size();
    cached.push_back(
        {*wallpaper,
         [drawn] {
           const auto screen = platform::screen_size();
           return screen ? imaging::kept_draw_size(drawn, {screen->width, screen->height}) : drawn;
         },
         imaging::PictureRequest{*wallpaper, drawn.width, drawn.height}});
  }
  imaging::prepare_pictures(std::move(cached), core::MainWindow::button_pictures(*textures));
}

}  // namespace tv::app
