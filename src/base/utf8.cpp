/*
 * Decodes UTF-8 one code point at a time with decode_at, on which the scanning functions here
 * build: strip_white_space walks inward from both ends, find_fault stops at the first undecodable
 * byte, displayable escapes such bytes, and require_valid turns a fault into an EncodingError. A
 * length of 0 in Decoded is the mark of bytes that are no character.
 */
#include "base/utf8.h"

#include <cstdint>
#include <cstdio>

#include "base/errors.h"

namespace tv::utf8 {

Decoded decode_at(std::string_view text, std::size_t pos) {
  // byte(k) checks no bounds; the loop below tests pos + k against the size before each further
  // byte is read.
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[pos + k]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return {lead, 1, nullptr};
  std::size_t length = 0;
  char32_t cp = 0;
  // Bounds of the second byte exclude overlong forms, surrogates and values above
  // U+10FFFF in one test.
  std::uint8_t low = 0x80, high = 0xBF;
  // 0xC0 and 0xC1 could only begin overlong two-byte forms, and leads from 0xF5 up would pass
  // U+10FFFF, so both fall to "invalid start byte".
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {0, 0, "invalid start byte"};
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (pos + k >= text.size()) return {0, 0, "unexpected end of data"};
    const std::uint8_t b = byte(k);
    const bool in_range = k == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
    if (!in_range) return {0, 0, "invalid continuation byte"};
    // For E4 B8 AD: cp starts at 0x04, becomes 0x138, then 0x4E2D.
    cp = (cp << 6) | (b & 0x3F);
  }
  return {cp, length, nullptr};
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 ||
         c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

std::size_t white_space_length_at(std::string_view text, std::size_t pos) {
  const Decoded d = decode_at(text, pos);
  return d.length != 0 && is_white_space(d.code_point) ? d.length : 0;
}

std::string_view strip_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const Decoded d = decode_at(text, begin);
    if (d.length == 0 || !is_white_space(d.code_point)) break;
    begin += d.length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    std::size_t start = end - 1;
    // Backs up over continuation bytes to the lead; if that character does not end exactly at
    // `end`, the tail is a broken sequence and is kept rather than stripped.
    while (start > begin && !starts_code_point(text[start]))
      --start;
    const Decoded d = decode_at(text, start);
    if (d.length != end - start || !is_white_space(d.code_point)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

std::optional<Fault> find_fault(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const Decoded d = decode_at(text, pos);
    if (d.length == 0) return Fault{pos, d.fault};
    pos += d.length;
  }
  return std::nullopt;
}

std::string displayable(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const Decoded d = decode_at(text, pos);
    if (d.length == 0) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<std::uint8_t>(text[pos]));
      shown += escaped;
      // Only one byte is escaped, so a valid character right after a broken sequence is still
      // copied whole.
      ++pos;
    } else {
      shown.append(text, pos, d.length);
      pos += d.length;
    }
  }
  return shown;
}

void require_valid(std::string_view text, std::string_view where) {
  const auto fault = find_fault(text);
  if (!fault) return;
  char byte[8];
  // The position is always inside `text`, since find_fault returns only offsets below its size.
  std::snprintf(byte, sizeof byte, "0x%02x", static_cast<std::uint8_t>(text[fault->position]));
  std::string message = "'utf-8' codec can't decode byte " + std::string(byte) + " in position " +
                        std::to_string(fault->position) + ": " + fault->reason;
  if (!where.empty()) message += " ('" + std::string(where) + "')";
  throw EncodingError(message);
}

}  // namespace tv::utf8
