#pragma once
// How the book list window's selection label shows a name: short enough to fit beside
// the button, cut by characters (code points) so that a Chinese name is not cut inside
// a character.
#include <cstddef>
#include <string>
#include <string_view>

namespace tv::catalogue {

// `name` when it has at most `max_chars` code points, else its first `max_chars`
// followed by "...". `name` is UTF-8.
std::string shorten_name(std::string_view name, std::size_t max_chars = 6);

// "目前已選擇:\n " followed by the shortened name.
std::string selection_text(std::string_view name);

}  // namespace tv::catalogue
