/*
 * Turns config.ini text into lines, parses a load in one pass and builds the texts the writers
 * store. The parse records each directive's value as it meets it, but holds the book lines back
 * and splits them on "~" only after the whole text has been read. This way a malformed directive
 * anywhere stops the load before any book reaches the dictionary. The writers work on the "\n"
 * form the store reads, and forbidden_book_character keeps the line that book_line builds readable
 * by this parse.
 */
#include "core/logic/config_format.h"

#include <utility>

#include "base/errors.h"
#include "base/text.h"
#include "base/utf8.h"

namespace tv::core {

// --- lines ------------------------------------------------------------------

std::vector<LineWithEnd> split_lines_with_ends(std::string_view text) {
  std::vector<LineWithEnd> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\n' && c != '\r') {
      ++i;
      continue;
    }
    lines.push_back({std::string(text.substr(start, i - start)), true});
    // CR LF counts as one end and is stepped over in two; a CR at the very end or before any other
    // character ends the line alone. Example: "a\r\nb\rc" gives "a" and "b" with ends and "c"
    // without.
    i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  if (start < text.size()) lines.push_back({std::string(text.substr(start)), false});
  return lines;
}

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> out;
  for (auto& line : split_lines_with_ends(text))
    out.push_back(std::move(line.text));
  return out;
}

namespace {

std::string replace_line_ends(std::string_view text, std::string_view end) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += end;
    } else if (c == '\n') {
      out += end;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string normalize_line_ends(std::string_view text) { return replace_line_ends(text, "\n"); }

std::string to_crlf(std::string_view text) { return replace_line_ends(text, "\r\n"); }

std::string_view strip_white_space(std::string_view text) { return utf8::strip_white_space(text); }

// --- the loader's parse -------------------------------------------------------

namespace {

[[noreturn]] void throw_format_error(std::size_t line_number, std::string_view rule,
                                     std::string_view line) {
  throw ValueError("config.ini 第" + std::to_string(line_number) + "行格式錯誤(" +
                   std::string(rule) + "): " + std::string(line));
}

// The part after the one `separator` of `text`; a text with none or several fails.
std::string_view second_of_two(std::string_view text, char separator, std::size_t line_number,
                               std::string_view rule, std::string_view line) {
  const std::size_t at = text.find(separator);
  // Zero separators and two or more fail alike: "Add>a>b" throws, while "Add>a" gives "a".
  if (at == std::string_view::npos || text.find(separator, at + 1) != std::string_view::npos) {
    throw_format_error(line_number, rule, line);
  }
  return text.substr(at + 1);
}

constexpr std::string_view kOneGreaterThan = "須恰好有一個「>」";
constexpr std::string_view kOneTilde = "電子書項目須恰好有一個「~」";

// A directive line's value with its braces and double quotes taken off.
std::string appearance_value(std::string_view line, std::size_t line_number) {
  // Braces and double quotes are removed from anywhere in the value, not only its ends:
  // SetToolBarColor>{"red"} gives red.
  return text::without_chars(second_of_two(line, '>', line_number, kOneGreaterThan, line), "{}\"");
}

struct BookValue {
  std::string value;  // the part after ">"
  std::string line;
  std::size_t line_number;
};

}  // namespace

LoadResult parse(std::string_view text, std::string background_color, std::string tool_bar_color,
                 BooksDict& books_dict) {
  LoadResult result;
  result.background_color = std::move(background_color);
  result.tool_bar_color = std::move(tool_bar_color);
  std::vector<BookValue> book_values;

  std::size_t line_number = 0;
  for (const std::string& line : split_lines(text)) {
    ++line_number;
    // Only a "#" in the first column marks a comment; an indented "#" line still goes through the
    // tests below.
    if (line.starts_with('#')) continue;
    // Each test is tried whatever the earlier ones found, in this order.
    if (line.starts_with("Add")) {
      book_values.push_back(
          {std::string(second_of_two(line, '>', line_number, kOneGreaterThan, line)), line,
           line_number});
    }
    // SetBackgroundColor must be tried before SetBackground, which is its prefix; the else keeps a
    // colour line from also being taken as the wallpaper path.
    if (line.starts_with("SetBackgroundColor")) {
      result.background_color = appearance_value(line, line_number);
    } else if (line.starts_with("SetBackground")) {
      result.background_path = appearance_value(line, line_number);
    }
    // Here the name must be followed directly by ">", whereas the Add, SetBackgroundColor and
    // SetBackground tests select any line that starts with the name.
    if (line.starts_with("SetToolBarColor>")) {
      result.tool_bar_color = appearance_value(line, line_number);
    }
    if (line.starts_with("SetMainOptionsColor>")) {
      appearance_value(line, line_number);  // must be well formed; nothing uses it
    }
    if (line.starts_with("AutoOpen")) result.auto_open_list.push_back(line);
  }

  for (const BookValue& book : book_values) {
    // The position is taken before the check; when there is no "~" the check throws, so the substr
    // calls below never see npos.
    const std::size_t tilde = book.value.find('~');
    second_of_two(book.value, '~', book.line_number, kOneTilde, book.line);
    // The name loses only braces and keeps double quotes; the path loses both. A name given twice
    // is set twice in books_dict and appears twice in each list.
    std::string name = text::without_chars(std::string_view(book.value).substr(0, tilde), "{}");
    std::string path = text::without_chars(std::string_view(book.value).substr(tilde + 1), "{}\"");
    books_dict.set(name, BookEntry{path});
    result.book_name_list.push_back(std::move(name));
    result.book_executable_list.push_back(std::move(path));
  }
  return result;
}

// --- writers ------------------------------------------------------------------

std::string append_line(std::string_view old_text, std::string_view new_line) {
  std::string out;
  out.reserve(old_text.size() + 1 + new_line.size());
  out += old_text;
  out += '\n';
  out += new_line;
  return out;
}

DeleteResult delete_prefixed(std::string_view old_text, std::string_view prefix) {
  DeleteResult result;
  for (const LineWithEnd& line : split_lines_with_ends(old_text)) {
    std::string as_read = line.text;
    if (line.has_end) as_read += '\n';
    // Leading white space does not hide a line from the prefix, so an indented matching line is
    // removed too. Every line goes back with "\n" as its end, the form the store reads.
    if (strip_white_space(line.text).starts_with(prefix)) {
      result.removed_lines.push_back(std::move(as_read));
    } else {
      result.text += as_read;
    }
  }
  return result;
}

std::string book_line(std::string_view name, std::string_view path) {
  std::string out = "Add>{";
  out += name;
  out += "}~{";
  out += path;
  out += "}";
  return out;
}

namespace {

std::optional<std::string> forbidden_in(std::string_view text, std::string_view chars,
                                        std::string_view what) {
  const std::size_t at = text.find_first_of(chars);
  if (at == std::string_view::npos) return std::nullopt;
  const char c = text[at];
  if (c == '\r' || c == '\n') return std::string(what) + "不能包含換行!";
  // Reports only the first forbidden character in text order; a CR or LF gets the line-break
  // warning instead of the character itself.
  return std::string(what) + "不能包含字元「" + std::string(1, c) + "」!";
}

}  // namespace

// Checks in a fixed order, name before path and UTF-8 before characters, and returns the first
// warning only.
std::optional<std::string> forbidden_book_character(std::string_view name, std::string_view path) {
  if (utf8::find_fault(name)) return std::string(kNotUtf8Name);
  if (auto warning = forbidden_in(name, ">~\r\n{}", "電子書名稱")) return warning;
  if (utf8::find_fault(path)) return std::string(kNotUtf8Path);
  return forbidden_in(path, ">~\r\n{}\"", "電子書路徑");
}

std::string added_book_report(std::string_view name) {
  return "[info]新增 " + std::string(name) + " 到配置檔案";
}

std::string removed_line_report(std::string_view line_as_read) {
  return "[info]刪除: " + std::string(line_as_read);
}

}  // namespace tv::core
