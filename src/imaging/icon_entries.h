#pragma once
// The directory of an icon or cursor file, read without the image library: an icon of
// today holds its large sizes as PNG, which the PNG decoder reads directly.
#include <optional>
#include <string_view>

namespace tv::imaging {

// The bytes of the icon's largest entry (by area; the first of equal ones) when that
// entry is a PNG; no value when it is a bitmap or the directory is damaged, for the
// image library to read the whole file.
std::optional<std::string_view> largest_png_icon_entry(std::string_view icon);

}  // namespace tv::imaging
