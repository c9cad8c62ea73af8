#pragma once
// UTF-8 text by code points: decoding one character, and white space as Unicode
// counts it (hand-edited files hold blanks such as U+3000 as often as ASCII ones).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tv::utf8 {

struct Decoded {
  char32_t code_point = 0;
  std::size_t length = 0;       // 0 when the bytes at the position are no character
  const char* fault = nullptr;  // why not: "invalid start byte", ...
};

// The character starting at byte `pos`; no overlong forms, surrogates or values above
// U+10FFFF.
Decoded decode_at(std::string_view text, std::size_t pos);

bool is_white_space(char32_t c);

// Byte length of the white-space character starting at `pos`, or 0.
std::size_t white_space_length_at(std::string_view text, std::size_t pos);

// `text` without white space at both ends.
std::string_view strip_white_space(std::string_view text);

// Whether `byte` begins a character rather than continuing one.
inline bool starts_code_point(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

struct Fault {
  std::size_t position = 0;  // byte offset of the first byte that cannot be decoded
  std::string reason;        // "invalid start byte", "invalid continuation byte", ...
  bool operator==(const Fault&) const = default;
};
// No value when `text` is well-formed UTF-8.
std::optional<Fault> find_fault(std::string_view text);

// `text` as it can be shown on a UTF-8 console: unchanged when well-formed, else each
// byte that is no character written as "\xNN" (a folder name from the disk may hold
// any bytes).
std::string displayable(std::string_view text);

// Throws tv::EncodingError naming the first bad byte; `where` (for example the file's
// path) is added to the message when given.
void require_valid(std::string_view text, std::string_view where = {});

}  // namespace tv::utf8
