#pragma once
// The image library, for the picture formats the tool has no decoder of its own for.
// It lives in a module of its own (tomevault_magick.so, beside the program or in the
// build folder), loaded when a picture first needs it: linked into the program, its
// thirty-odd shared libraries cost every start about 10 ms before main, though the
// tool's own pictures never use it.
#include <optional>
#include <string>
#include <string_view>

#include "imaging/picture.h"

namespace tv::imaging::library {

struct Decoded {
  Rgba pixels;
  bool whole = true;  // at the file's own size
};

// Decodes `bytes` of the library's format `coder` for drawing at `largest` at most
// (which only scales a JPEG down while decoding). Throws PictureError, also when the
// module cannot be loaded.
Decoded decode(std::string_view bytes, const std::string& coder, const std::string& shown_path,
               DrawSize largest);

// Whether the library reads `coder` and its security policy allows that; false when
// the module cannot be loaded.
bool reads(const std::string& coder);

// The library's name of the format that `first_bytes` show, if it knows one.
std::optional<std::string> format_of(std::string_view first_bytes);

// Removes the temporary files the library made and still holds; nothing when the
// module was never loaded.
void remove_files();

}  // namespace tv::imaging::library
