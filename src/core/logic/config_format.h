#pragma once
// config.ini as text: splitting it into lines, the one-pass parser of a load, and the
// writers as pure text transformations. No file access here (config_store does that),
// so every rule can be checked with a table of texts.
//
// Line ends: on reading, CR LF, a lone LF and a lone CR each end a line. The texts
// these functions produce use "\n" only; the store turns each line end into CR LF when
// it writes the file, and reading the store gives "\n" again.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/books_dict.h"

namespace tv::core {

// --- lines ------------------------------------------------------------------

// The lines of `text` without their line ends. A text that ends with a line end has
// no empty line after it; the empty text has no lines. A byte-order mark is not
// special: it stays part of the first line's text.
std::vector<std::string> split_lines(std::string_view text);

struct LineWithEnd {
  std::string text;
  bool has_end = false;  // the line was ended by CR LF, LF or CR (the last may not be)
};
std::vector<LineWithEnd> split_lines_with_ends(std::string_view text);

// Every CR LF and every lone CR of `text` become "\n".
std::string normalize_line_ends(std::string_view text);

// Every line end of `text` (CR LF, LF, CR) becomes CR LF: the form on disk.
std::string to_crlf(std::string_view text);

// `text` without white space at both ends, white space being every character that
// counts as such in Unicode (blanks, tabs, line ends, U+3000 and the like).
std::string_view strip_white_space(std::string_view text);

// --- the loader's parse -------------------------------------------------------

// What one load yields. The first five are the loader's results; `auto_open_list`
// holds the schedule lines of the file, each once, in file order.
struct LoadResult {
  std::vector<std::string> book_name_list;
  std::vector<std::string> book_executable_list;
  std::optional<std::string> background_path;
  std::string background_color;
  std::string tool_bar_color;
  std::vector<std::string> auto_open_list;
};

// Parses the whole text of config.ini in one pass. `background_color` and
// `tool_bar_color` are the colours in force; they stay when no line sets them. Sets
// one entry of `books_dict` per book line (never removes one).
//
// A selected directive line without exactly one ">", or a book value without exactly
// one "~", throws tv::ValueError naming the line and its number. A bad directive line
// stops the reading before any book entry is set; a bad book value stops after the
// entries before it have been set, and those stay.
LoadResult parse(std::string_view text, std::string background_color, std::string tool_bar_color,
                 BooksDict& books_dict);

// --- writers ------------------------------------------------------------------

// The text after appending `new_line` as one line: the old text, a line feed, the new
// line. After a text that ends with a line end this leaves one empty line; after an
// earlier append the new line follows directly. The result has no final line end.
std::string append_line(std::string_view old_text, std::string_view new_line);

struct DeleteResult {
  std::string text;                        // the text without the removed lines
  std::vector<std::string> removed_lines;  // as read, each with "\n" when it had an end
};
// Removes every line whose text, stripped of white space at both ends, starts with
// `prefix`. Every other line keeps its text, its place and its line end.
DeleteResult delete_prefixed(std::string_view old_text, std::string_view prefix);

// "Add>{name}~{path}", nothing escaped, nothing trimmed.
std::string book_line(std::string_view name, std::string_view path);

// A name or path that the book line cannot carry through a load: ">" and "~" break
// the line's form, a line break cuts it, braces vanish from name and path, and double
// quotes vanish from the path; bytes that are not UTF-8 (a folder name from the disk
// may hold any) would make the whole file unreadable. Returns the warning text to
// show, or no value when both are fine. Double quotes in the name are kept by the
// loader and so allowed.
std::optional<std::string> forbidden_book_character(std::string_view name, std::string_view path);
inline constexpr std::string_view kNotUtf8Name = "電子書名稱含有不是 UTF-8 的位元組!";
inline constexpr std::string_view kNotUtf8Path = "電子書路徑含有不是 UTF-8 的位元組!";

// The console lines of the writers: "[info]新增 {name} 到配置檔案" after a book line
// was appended, "[info]刪除: {line}" for a removed line (as read, its line end kept).
std::string added_book_report(std::string_view name);
std::string removed_line_report(std::string_view line_as_read);

}  // namespace tv::core
