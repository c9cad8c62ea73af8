#pragma once
// A catalogue row as the add/delete window lists it and the folder search produces
// it: the name, ">" and the executable's path, joined with nothing around them. A
// loaded book never holds ">" (the loader splits its line there), so the first ">"
// ends the name.
#include <optional>
#include <string>
#include <string_view>

namespace tv::catalogue {

// The path shown for an entry that has none.
inline constexpr std::string_view kNoPathShown = "不適用";

inline std::string book_row(std::string_view name, const std::optional<std::string>& path) {
  std::string row(name);
  row += '>';
  row += path ? std::string_view(*path) : kNoPathShown;
  return row;
}

struct SplitRow {
  std::string name;
  std::string path;
};

// The row cut at its first ">"; a row without one is all name, with an empty path.
inline SplitRow split_book_row(std::string_view row) {
  const std::size_t at = row.find('>');
  if (at == std::string_view::npos) return {std::string(row), {}};
  return {std::string(row.substr(0, at)), std::string(row.substr(at + 1))};
}

}  // namespace tv::catalogue
