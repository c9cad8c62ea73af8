#pragma once
// A reader of desktop entries by the Desktop Entry rules, small and independent of
// the writer, so that the tests read the autostart entry back as a session would.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv::test {

// The string escapes undone: \s \n \t \r \\ (a backslash before anything else stays).
inline std::string unescape_string(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      const std::string_view from = "sntr\\", to = " \n\t\r\\";
      if (const auto at = from.find(value[i + 1]); at != std::string_view::npos) {
        out += to[at];
        ++i;
        continue;
      }
    }
    out += value[i];
  }
  return out;
}

// The value of `key`, the blanks around "=" trimmed, then unescaped; no value when
// the key is missing.
inline std::optional<std::string> key_value(const std::string& text, const std::string& key) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string name = line.substr(0, eq);
    while (!name.empty() && name.back() == ' ')
      name.pop_back();
    if (name != key) continue;
    std::size_t value_start = eq + 1;
    while (value_start < line.size() && line[value_start] == ' ')
      ++value_start;
    return unescape_string(std::string_view(line).substr(value_start));
  }
  return std::nullopt;
}

// An Exec value split into its words: double quotes group (inside them a backslash
// before ", `, $ or \ gives that character), blanks separate, "%%" gives "%".
inline std::vector<std::string> exec_words(std::string_view exec) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false, quoted = false;
  for (std::size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    const bool percent = c == '%' && i + 1 < exec.size() && exec[i + 1] == '%';
    if (quoted) {
      if (c == '\\' && i + 1 < exec.size() &&
          std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos) {
        word += exec[++i];
      } else if (c == '"') {
        quoted = false;
      } else if (percent) {
        word += '%';
        ++i;
      } else {
        word += c;
      }
      continue;
    }
    if (c == ' ') {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
      continue;
    }
    in_word = true;
    if (c == '"') {
      quoted = true;
    } else if (percent) {
      word += '%';
      ++i;
    } else {
      word += c;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

}  // namespace tv::test
