#pragma once
// The size a picture's header declares, read from its first bytes without decoding.
// Some decoders take the whole picture into memory as soon as they open it (the
// imaging component as Wine provides it reads a PNG's every pixel on open), so the
// picture limits are asked of the header before such a decoder sees the file.
#include <cstdint>
#include <optional>
#include <string_view>

namespace tv::imaging {

struct DeclaredSize {
  std::uint64_t width = 0;
  std::uint64_t height = 0;
};

// For PNG, GIF and BMP, the size their header gives; no value for any other format or
// for a header too short to say. A BMP stored bottom-up declares a negative height:
// its size is the same.
std::optional<DeclaredSize> declared_picture_size(std::string_view bytes);

}  // namespace tv::imaging
