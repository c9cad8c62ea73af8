#pragma once
// A picture file's bytes, read as both builds read them before they decode.
#include <string>

namespace tv::imaging {

struct PictureFile {
  std::string bytes;
  std::string format;  // as detect_picture_format names it
};

// Reads the file at `path` (UTF-8) and tells its format by its content, never by its
// name. Throws PictureFileMissing when nothing is there, PictureError for a folder,
// an unreadable file or one that is not a readable picture format.
PictureFile read_picture_file(const std::string& path);

}  // namespace tv::imaging
