// The first bytes of a file chosen as a picture: whatever they are, the format named
// must be one of the readable raster formats, never a document or a pseudo-format.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "imaging/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::set<std::string> allowed = {"PNG", "JPEG", "GIF",  "BMP", "ICO",
                                                "CUR", "TIFF", "WEBP", "PPM", "PGM",
                                                "PBM", "PNM",  "PCX",  "PSD", "JP2"};
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto format = tv::imaging::detect_picture_format(bytes);
  if (format && !allowed.count(*format)) std::abort();
  return 0;
}
