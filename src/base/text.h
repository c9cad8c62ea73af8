#pragma once
// Small byte-level text edits that several readers of config.ini share.
#include <string>
#include <string_view>

namespace tv::text {

// `text` without any of the bytes in `chars` (ASCII only, so no character is cut).
inline std::string without_chars(std::string_view text, std::string_view chars) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (chars.find(c) == std::string_view::npos) out += c;
  }
  return out;
}

}  // namespace tv::text
