#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "core/logic/base64_assets_data.h"

namespace tv::core {
namespace {

struct Vector {
  std::string bytes;
  std::string text;
};

// RFC 4648, section 10, plus bytes that need the whole alphabet and the high bit.
const Vector kVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
    {std::string("\x00\x00\x00", 3), "AAAA"},
    {"\xFB\xFF\xBF", "+/+/"},
    {"\xFF\xFE", "//4="},
};

TEST(Base64, EncodesAndDecodesKnownVectors) {
  for (const auto& v : kVectors) {
    EXPECT_EQ(encode_base64(v.bytes), v.text) << v.text;
    EXPECT_EQ(decode_base64(v.text), v.bytes) << v.text;
  }
}

TEST(Base64, EveryByteValueAtEveryOffsetRoundTrips) {
  std::string all;
  for (int i = 0; i < 256; ++i)
    all += static_cast<char>(i);
  for (std::size_t cut = 0; cut < 3; ++cut) {
    const std::string bytes = all.substr(cut);
    const std::string text = encode_base64(bytes);
    EXPECT_EQ(text.size() % 4, 0u);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(decode_base64(text), bytes);
  }
}

TEST(Base64, RejectsTextThatIsNotBase64) {
  const char* bad[] = {
      "Zg=",        // length not a multiple of four
      "Zm9vY",      // the same without padding
      "Zm9v!A==",   // character outside the alphabet
      "Zm9v YQ==",  // a space inside
      "Zm9v\nYQ==",
      "Zm-_",      // the URL-safe alphabet is another alphabet
      "=Zg=",      // padding at the start
      "Zg==Zm8=",  // padding in the middle
      "Z===",      // three padding characters
      "====",       "Zm=v",
  };
  for (const char* text : bad) {
    EXPECT_THROW(decode_base64(text), ValueError) << text;
  }
}

}  // namespace
}  // namespace tv::core
