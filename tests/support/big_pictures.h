#pragma once
// Pictures of any size written a row at a time, so that making one costs no more
// memory than a row: camera-sized photos for the wallpaper tests and benches, and
// pictures whose header promises more pixels than any decoder should take on.
#include <filesystem>

namespace tv::test {

// A JPEG of `width` x `height`: a smooth gradient with fine noise, detailed as a
// photograph is, and never pure magenta (#ff00ff), so a background of that colour
// shows where the picture is not drawn.
void write_photo_jpeg(const std::filesystem::path& file, int width, int height, int quality = 90);

// A valid PNG of `width` x `height`, every pixel black (8-bit RGB), compressed to
// about 1/1000 of its pixels' bytes: 375 KB for 11000 x 11000.
void write_blank_png(const std::filesystem::path& file, int width, int height);

}  // namespace tv::test
