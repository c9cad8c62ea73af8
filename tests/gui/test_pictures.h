#pragma once
// Picture files made on the spot for the imaging and main-window tests.
#include <filesystem>
#include <fstream>
#include <string>

#include "imaging/magick/magick_headers.h"
#include "support/file_bytes.h"

namespace tv::test {

inline void init_magick_for_tests() { Magick::InitializeMagick(nullptr); }

// A `width` x `height` picture, left half `left`, right half `right`, written in the
// format `magick` ("PNG", "JPEG", ...) whatever the file's name says.
inline void write_two_colour_picture(const std::filesystem::path& file, int width, int height,
                                     const std::string& left, const std::string& right,
                                     const std::string& magick = "PNG") {
  init_magick_for_tests();
  Magick::Image picture(Magick::Geometry(width, height), Magick::Color(left));
  Magick::Image half(Magick::Geometry(width - width / 2, height), Magick::Color(right));
  picture.composite(half, width / 2, 0, Magick::OverCompositeOp);
  picture.magick(magick);
  Magick::Blob blob;
  picture.write(&blob);
  std::ofstream(file, std::ios::binary)
      .write(static_cast<const char*>(blob.data()), static_cast<std::streamsize>(blob.length()));
}

inline void write_text_file(const std::filesystem::path& file, const std::string& text) {
  write_bytes(file, text);
}

}  // namespace tv::test
