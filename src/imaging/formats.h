#pragma once
// Which picture formats the tool reads: the picture formats of an allowlist that this
// build of the image library can read and its security policy permits.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv::imaging {

// The extensions of readable pictures, lower case with the leading dot (".png",
// ".jpg", ...), in a fixed order.
const std::vector<std::string>& readable_extensions();

// Exact, case-sensitive test against readable_extensions(): ".PNG" is not in it.
bool is_readable_extension(std::string_view extension);

// The image library's name of the readable picture format that the first bytes of a
// file show ("PNG", "JPEG", "ICO", ...), or no value for anything else: a text, a
// document, a script or a format that is not on the allowlist.
std::optional<std::string> detect_picture_format(std::string_view first_bytes);

}  // namespace tv::imaging
