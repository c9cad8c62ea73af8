/*
 * Finds the largest image in an icon file's directory and gives its bytes when they are a PNG. The
 * header's count at offset 4 gives the number of 16-byte entries that follow; each entry holds
 * width, height, data size at +8 and data offset at +12.
 */
#include "imaging/icon_entries.h"

#include <cstdint>

#include "imaging/png_decode.h"

namespace tv::imaging {
namespace {

std::uint32_t little_endian(std::string_view bytes, std::size_t at, int length) {
  std::uint32_t value = 0;
  for (int i = length - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

std::optional<std::string_view> largest_png_icon_entry(std::string_view icon) {
  constexpr std::size_t kHeader = 6, kEntry = 16;
  if (icon.size() < kHeader) return std::nullopt;
  const std::size_t count = little_endian(icon, 4, 2);
  // No entries, or a directory running past the data, gives no value.
  if (count == 0 || icon.size() < kHeader + count * kEntry) return std::nullopt;
  std::size_t best = 0;
  std::uint32_t best_area = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = kHeader + i * kEntry;
    // A side of 0 stands for 256.
    const std::uint32_t width = little_endian(icon, entry, 1) ? little_endian(icon, entry, 1) : 256;
    const std::uint32_t height =
        little_endian(icon, entry + 1, 1) ? little_endian(icon, entry + 1, 1) : 256;
    // Strictly greater, so among equal areas the first entry wins.
    if (width * height > best_area) {
      best = entry;
      best_area = width * height;
    }
  }
  const std::uint32_t size = little_endian(icon, best + 8, 4);
  const std::uint32_t offset = little_endian(icon, best + 12, 4);
  // Written without adding offset and size, so the test cannot overflow.
  if (offset > icon.size() || size > icon.size() - offset) return std::nullopt;
  const std::string_view data = icon.substr(offset, size);
  // Only the largest entry is tried; if it holds a bitmap, no value is given even when a smaller
  // entry is a PNG.
  if (!has_png_signature(data)) return std::nullopt;
  return data;
}

}  // namespace tv::imaging
