/*
 * Shortens a UTF-8 name by code points for the selection label.
 */
#include "catalogue/logic/book_name_display.h"

#include "base/utf8.h"

namespace tv::catalogue {

std::string shorten_name(std::string_view name, std::size_t max_chars) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (!utf8::starts_code_point(name[i])) continue;
    // With max_chars 6, the start of a seventh code point cuts the name there. A name of exactly
    // six code points ends the loop whole.
    if (seen == max_chars) return std::string(name.substr(0, i)) + "...";
    ++seen;
  }
  return std::string(name);
}

std::string selection_text(std::string_view name) { return "目前已選擇:\n " + shorten_name(name); }

}  // namespace tv::catalogue
