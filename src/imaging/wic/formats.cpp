// The picture formats read through the Windows imaging component: its own decoders
// only, each recognised by its first bytes before any decoder sees the file.
#include "imaging/formats.h"

#include <algorithm>

namespace tv::imaging {
namespace {

struct FormatExtension {
  const char* extension;
  const char* format;
};

// The component's built-in decoders that Windows has had since Vista; WebP and HEIF
// need codecs a user may not have, so they are left out rather than failing late.
constexpr FormatExtension kAllowlist[] = {
    {".png", "PNG"},   {".jpg", "JPEG"}, {".jpeg", "JPEG"}, {".jpe", "JPEG"},
    {".jfif", "JPEG"}, {".gif", "GIF"},  {".bmp", "BMP"},   {".dib", "BMP"},
    {".ico", "ICO"},   {".tif", "TIFF"}, {".tiff", "TIFF"},
};

bool starts_with(std::string_view bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() && bytes.substr(0, prefix.size()) == prefix;
}

}  // namespace

const std::vector<std::string>& readable_extensions() {
  static const std::vector<std::string> extensions = [] {
    std::vector<std::string> result;
    for (const FormatExtension& f : kAllowlist)
      result.emplace_back(f.extension);
    return result;
  }();
  return extensions;
}

bool is_readable_extension(std::string_view extension) {
  const auto& all = readable_extensions();
  return std::find(all.begin(), all.end(), extension) != all.end();
}

std::optional<std::string> detect_picture_format(std::string_view b) {
  using namespace std::string_view_literals;
  if (starts_with(b, "\x89PNG\r\n\x1a\n"sv)) return "PNG";
  if (starts_with(b, "\xff\xd8\xff"sv)) return "JPEG";
  if (starts_with(b, "GIF87a"sv) || starts_with(b, "GIF89a"sv)) return "GIF";
  if (starts_with(b, "BM"sv) && b.size() >= 14) return "BMP";
  if (starts_with(b, "II*\0"sv) || starts_with(b, "MM\0*"sv)) return "TIFF";
  // An icon directory: reserved 0, type 1, at least one picture.
  if (b.size() >= 6 && starts_with(b, "\0\0\1\0"sv) && (b[4] != 0 || b[5] != 0)) return "ICO";
  return std::nullopt;
}

}  // namespace tv::imaging
