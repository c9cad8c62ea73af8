#pragma once
// The pictures the start shows, decoded while Tk starts: the main window's icon, the
// wallpaper that config.ini names, and the buttons' pictures at their sizes.
#include <filesystem>

namespace tv::app {

// Nothing is started for a tool folder whose pictures are still to be written; what
// cannot be read is left to the start proper, which reports it.
void prepare_start_pictures(const std::filesystem::path& root_dir,
                            const std::filesystem::path& config);

}  // namespace tv::app
