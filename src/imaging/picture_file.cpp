/*
 * Reads a picture file whole and names its format from its content, throwing PictureFileMissing or
 * PictureError before any decoding starts.
 */
#include "imaging/picture_file.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "base/file_io.h"
#include "imaging/formats.h"
#include "imaging/picture.h"

namespace tv::imaging {

PictureFile read_picture_file(const std::string& path) {
  const std::filesystem::path file = file::from_u8(path);
  std::error_code ec;
  // exists returns false when it cannot check the path, so such a path is also reported as
  // missing.
  if (!std::filesystem::exists(file, ec))
    throw PictureFileMissing("No such file or directory: '" + path + "'");
  if (std::filesystem::is_directory(file, ec)) throw PictureError("is a directory: '" + path + "'");
  PictureFile picture;
  try {
    picture.bytes = file::read_all(file);
  } catch (const std::exception& e) {
    throw PictureError(std::string("cannot read picture file: ") + e.what());
  }
  const std::optional<std::string> format =
      detect_picture_format(std::string_view(picture.bytes).substr(0, 8192));
  if (!format) throw PictureError("cannot identify image file '" + path + "'");
  picture.format = *format;
  return picture;
}

}  // namespace tv::imaging
