/*
 * Builds the text of a freedesktop autostart entry and the path of its file. desktop_entry_text
 * quotes each Exec word with exec_word, then passes the joined line and the other values through
 * desktop_string_value for the entry's string escapes. autostart_entry_path picks the
 * configuration folder from the two environment values.
 */
#include "platform/desktop_entry.h"

#include "base/errors.h"
#include "base/file_io.h"
#include "base/utf8.h"

namespace tv::platform {
namespace {

// The characters that oblige an Exec word to be quoted. A carriage return is not
// among the rules' reserved ones, but a reader splitting words by the shell's rules
// would take it for part of no word we mean; quoting keeps it inside the word.
constexpr std::string_view kReserved = " \t\n\r\"'\\><~|&;$*?#()`";

bool is_absolute_folder(const char* value) {
  // Null and empty values count as unset, and a relative one is passed over as if it were unset.
  return value && *value && file::from_u8(value).is_absolute();
}

}  // namespace

std::string desktop_string_value(std::string_view value) {
  utf8::require_valid(value);
  // first and last bound the text without its outer blanks, and only blanks outside them become
  // \s; example: "  a b " gives \s\sa b\s.
  std::size_t first = 0, last = value.size();
  while (first < last && value[first] == ' ')
    ++first;
  while (last > first && value[last - 1] == ' ')
    --last;
  std::string out;
  out.reserve(value.size() + 8);
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    switch (c) {
      case '\\':
        out += "\\\\";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case ' ':
        out += (i < first || i >= last) ? "\\s" : " ";
        continue;
      default:
        break;
    }
    const auto byte = static_cast<unsigned char>(c);
    // Control characters other than the four escaped above have no escape here, so they are
    // refused; DEL counts among them.
    if (byte < 0x20 || byte == 0x7f) {
      throw ValueError("啟動項的文字不能包含控制字元 (0x" +
                       std::string(1, "0123456789abcdef"[byte >> 4]) +
                       std::string(1, "0123456789abcdef"[byte & 0xf]) + "): " + std::string(value));
    }
    out += c;
  }
  return out;
}

std::string exec_word(std::string_view word, bool always) {
  const bool quoted =
      always || word.empty() || word.find_first_of(kReserved) != std::string_view::npos;
  std::string out;
  out.reserve(word.size() + 4);
  if (quoted) out += '"';
  for (const char c : word) {
    if (c == '%') {
      out += "%%";
      continue;
    }
    if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
    out += c;
  }
  if (quoted) out += '"';
  return out;
}

std::string desktop_entry_text(const StartAtLoginEntry& entry) {
  // The Exec escapes run before the string escapes, so a backslash in a quoted word ends up as
  // four in the file.
  std::string exec = exec_word(file::u8(entry.executable), true);
  for (const std::string& argument : entry.arguments) {
    exec += ' ';
    exec += exec_word(argument);
  }
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" +
         desktop_string_value(entry.name) +
         "\n"
         "Exec=" +
         desktop_string_value(exec) +
         "\n"
         "Path=" +
         desktop_string_value(file::u8(entry.tool_folder)) +
         "\n"
         "Terminal=false\n";
}

std::filesystem::path autostart_entry_path(std::string_view name, const char* xdg_config_home,
                                           const char* home) {
  // A dot name, or one holding a slash or a NUL, would not name a plain file inside the autostart
  // folder, so it is refused.
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
    throw ValueError("啟動項名稱必須是檔案名稱: " + std::string(name));
  }
  std::filesystem::path config;
  if (is_absolute_folder(xdg_config_home)) {
    config = file::from_u8(xdg_config_home);
  } else if (is_absolute_folder(home)) {
    config = file::from_u8(home) / ".config";
  } else {
    throw ValueError("找不到使用者的設定資料夾: XDG_CONFIG_HOME 與 HOME 皆非絕對路徑");
  }
  return config / "autostart" / file::from_u8(std::string(name) + ".desktop");
}

}  // namespace tv::platform
