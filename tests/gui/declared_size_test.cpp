// The sizes picture headers declare, which the Windows build checks against the
// picture limits before its decoder opens the file; needs no display.
#include "imaging/declared_size.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace tv::imaging {
namespace {

// Writes the value high byte first, as PNG stores its numbers; be32(13) gives the bytes 00 00 00
// 0D of the header chunk's length field.
std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}
std::string le16(std::uint32_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }
// Built from two le16 halves, low half first, so each byte lands least significant first;
// le32(0x80000000) gives 00 00 00 80.
std::string le32(std::uint32_t v) { return le16(v & 0xffff) + le16(v >> 16); }

// The explicit length keeps the string at exactly the eight signature bytes.
const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);

std::string png(std::uint32_t width, std::uint32_t height) {
  // Signature, chunk length, chunk type, then width and height big-endian and five more header
  // bytes; no chunk CRC is appended.
  return kPngSignature + be32(13) + "IHDR" + be32(width) + be32(height) +
         std::string("\x08\x06\x00\x00\x00", 5);
}
std::string bmp(std::uint32_t header_size, const std::string& sides) {
  // Zero file size and reserved fields and a pixel offset of 54, then the info header's size field
  // before the sides; the cases pair 40 with two 32-bit sides and 12 with two 16-bit ones.
  return "BM" + le32(0) + le32(0) + le32(54) + le32(header_size) + sides + std::string(16, '\0');
}

struct Case {
  const char* what;
  std::string bytes;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> size;
};

TEST(DeclaredSize, EachFormatGivesItsHeadersSize) {
  // Cut at 20 bytes, the PNG holds signature (8), length (4), type (4) and width (4) but no
  // height. The top-down BMP stores -200 and expects 200 back; 0x80000000 expects 2^31, which fits
  // the 64-bit fields.
  const Case cases[] = {
      {"a PNG", png(20000, 20000), {{20000, 20000}}},
      {"a PNG at 32-bit sides", png(0xffffffffu, 1), {{0xffffffffu, 1}}},
      {"a PNG whose first chunk is not its header",
       kPngSignature + be32(13) + "tEXt" + be32(1) + be32(1), std::nullopt},
      {"a PNG cut inside its header", png(1, 1).substr(0, 20), std::nullopt},
      {"a GIF87a", "GIF87a" + le16(640) + le16(480) + std::string(3, '\0'), {{640, 480}}},
      {"a GIF89a", "GIF89a" + le16(65535) + le16(2), {{65535, 2}}},
      {"a BMP, top-down",
       bmp(40, le32(300) + le32(static_cast<std::uint32_t>(-200))),
       {{300, 200}}},
      {"a BMP, bottom-up", bmp(40, le32(300) + le32(200)), {{300, 200}}},
      {"a BMP at the most negative height",
       bmp(40, le32(1) + le32(0x80000000u)),
       {{1, 0x80000000u}}},
      {"a BMP of the oldest header", bmp(12, le16(30) + le16(20) + le32(0)), {{30, 20}}},
      {"a JPEG, whose size needs its segments read", "\xff\xd8\xff\xe0" + std::string(40, '\0'),
       std::nullopt},
      {"no picture", "hello, world: no picture here at all", std::nullopt},
      {"nothing", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto declared = declared_picture_size(c.bytes);
    // ASSERT_EQ returns from the whole test, so a mismatch here skips every case after it.
    ASSERT_EQ(declared.has_value(), c.size.has_value());
    if (!declared) continue;
    EXPECT_EQ(declared->width, c.size->first);
    EXPECT_EQ(declared->height, c.size->second);
  }
}

}  // namespace
}  // namespace tv::imaging
