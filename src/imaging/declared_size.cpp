#include "imaging/declared_size.h"

namespace tv::imaging {
namespace {

std::uint32_t byte_at(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}

std::uint32_t big_endian_32(std::string_view bytes, std::size_t at) {
  return byte_at(bytes, at) << 24 | byte_at(bytes, at + 1) << 16 | byte_at(bytes, at + 2) << 8 |
         byte_at(bytes, at + 3);
}

std::uint32_t little_endian_16(std::string_view bytes, std::size_t at) {
  return byte_at(bytes, at) | byte_at(bytes, at + 1) << 8;
}

std::uint32_t little_endian_32(std::string_view bytes, std::size_t at) {
  return little_endian_16(bytes, at) | little_endian_16(bytes, at + 2) << 16;
}

// A 32-bit two's complement side without its sign, as unsigned arithmetic keeps it
// defined for the most negative value too.
std::uint64_t magnitude(std::uint32_t side) {
  return (side & 0x80000000u) ? std::uint64_t{~side} + 1 : side;
}

}  // namespace

std::optional<DeclaredSize> declared_picture_size(std::string_view bytes) {
  // The signature, then the first chunk, which must be the header.
  if (bytes.size() >= 24 && bytes.substr(0, 8) == "\x89PNG\r\n\x1a\n" &&
      bytes.substr(12, 4) == "IHDR")
    return DeclaredSize{big_endian_32(bytes, 16), big_endian_32(bytes, 20)};
  // The logical screen, which every frame lies inside.
  if (bytes.size() >= 10 && (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a"))
    return DeclaredSize{little_endian_16(bytes, 6), little_endian_16(bytes, 8)};
  if (bytes.size() >= 26 && bytes.substr(0, 2) == "BM") {
    // The oldest header has 16-bit sides; every later one 32-bit signed sides.
    if (little_endian_32(bytes, 14) == 12)
      return DeclaredSize{little_endian_16(bytes, 18), little_endian_16(bytes, 20)};
    return DeclaredSize{magnitude(little_endian_32(bytes, 18)),
                        magnitude(little_endian_32(bytes, 22))};
  }
  return std::nullopt;
}

}  // namespace tv::imaging
