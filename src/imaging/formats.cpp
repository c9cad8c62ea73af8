#include "imaging/formats.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "imaging/image_library.h"
#include "imaging/jpeg_decode.h"
#include "imaging/png_decode.h"

namespace tv::imaging {
namespace {

struct FormatExtension {
  const char* extension;
  const char* coder;  // the image library's name of the format
};

// Raster picture formats only, each one recognisable by its first bytes. Left out on
// purpose: formats without a signature (TGA), vector and document formats that run
// delegates (SVG, PDF, PS), and the library's pseudo-formats (TEXT, MSL, ...), which a
// chosen file must never reach.
constexpr FormatExtension kAllowlist[] = {
    {".png", "PNG"},  {".jpg", "JPEG"},  {".jpeg", "JPEG"}, {".jpe", "JPEG"}, {".jfif", "JPEG"},
    {".gif", "GIF"},  {".bmp", "BMP"},   {".dib", "BMP"},   {".ico", "ICO"},  {".cur", "CUR"},
    {".tif", "TIFF"}, {".tiff", "TIFF"}, {".webp", "WEBP"}, {".ppm", "PPM"},  {".pgm", "PGM"},
    {".pbm", "PBM"},  {".pnm", "PNM"},   {".pcx", "PCX"},   {".psd", "PSD"},  {".jp2", "JP2"},
};

// PNG and JPEG have decoders of their own, and an icon's directory is read by our own
// code: detecting and reading them starts nothing of the image library. (An icon that
// holds bitmaps is still decoded by it.)
bool decoded_without_library(const std::string& coder) {
  return coder == "PNG" || coder == "JPEG" || coder == "ICO" || coder == "CUR";
}

// Whether this build reads the coder and its policy allows that. Asked one coder at a
// time, as pictures need them: listing every coder would load each of the library's
// coder modules and the libraries behind them, which at start costs more than all
// the tool's own pictures.
bool readable_coder(const std::string& coder) {
  if (decoded_without_library(coder)) return true;
  static std::mutex mutex;
  static std::map<std::string, bool> known;
  std::lock_guard<std::mutex> lock(mutex);
  const auto found = known.find(coder);
  if (found != known.end()) return found->second;
  const bool readable = library::reads(coder);
  known.emplace(coder, readable);
  return readable;
}

bool allowed_coder(const std::string& coder) {
  const bool listed = std::any_of(std::begin(kAllowlist), std::end(kAllowlist),
                                  [&](const FormatExtension& f) { return coder == f.coder; });
  return listed && readable_coder(coder);
}

// The library's signature table has no entry for icons and cursors.
std::optional<std::string> icon_signature(std::string_view bytes) {
  if (bytes.size() < 6 || bytes[0] != 0 || bytes[1] != 0 || bytes[3] != 0) return std::nullopt;
  const bool some_images = bytes[4] != 0 || bytes[5] != 0;
  if (bytes[2] == 1 && some_images) return std::string("ICO");
  if (bytes[2] == 2 && some_images) return std::string("CUR");
  return std::nullopt;
}

}  // namespace

const std::vector<std::string>& readable_extensions() {
  static const std::vector<std::string> extensions = [] {
    std::vector<std::string> result;
    for (const FormatExtension& f : kAllowlist)
      if (readable_coder(f.coder)) result.emplace_back(f.extension);
    return result;
  }();
  return extensions;
}

bool is_readable_extension(std::string_view extension) {
  const auto& all = readable_extensions();
  return std::find(all.begin(), all.end(), extension) != all.end();
}

std::optional<std::string> detect_picture_format(std::string_view first_bytes) {
  std::optional<std::string> coder = icon_signature(first_bytes);
  if (!coder && has_png_signature(first_bytes)) coder = "PNG";
  if (!coder && has_jpeg_signature(first_bytes)) coder = "JPEG";
  if (!coder) coder = library::format_of(first_bytes);
  // Some signatures name a variant of a listed format.
  if (coder == "JPG" || coder == "PJPEG") coder = "JPEG";
  if (coder && allowed_coder(*coder)) return coder;
  return std::nullopt;
}

}  // namespace tv::imaging
