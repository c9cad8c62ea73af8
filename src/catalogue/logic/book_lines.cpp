/*
 * Matches and removes a book's lines in the text of config.ini. is_book_line_of decides one line,
 * and remove_book_lines keeps every other line exactly as read. removal_report words each removed
 * line for the console.
 */
#include "catalogue/logic/book_lines.h"

#include <algorithm>

#include "base/text.h"
#include "core/logic/config_format.h"

namespace tv::catalogue {
namespace {

// One left-to-right pass, so "AddAdd>>" keeps the "Add>" that the pass uncovers.
std::string without_occurrences(std::string_view text, std::string_view word) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, from)) {
    out.append(text.substr(from, at - from));
    from = at + word.size();
  }
  out.append(text.substr(from));
  return out;
}

}  // namespace

bool is_book_line_of(std::string_view line, std::string_view book_name) {
  if (line.starts_with('#')) return false;
  const std::string_view trimmed = core::strip_white_space(line);
  if (!trimmed.starts_with("Add")) return false;
  const std::string value = without_occurrences(trimmed, "Add>");
  // Example: "Add>{Book}~path" loses "Add>" and becomes "{Book}~path". That holds one "~", and the
  // part before it without braces is "Book".
  if (std::count(value.begin(), value.end(), '~') != 1) return false;
  return text::without_chars(std::string_view(value).substr(0, value.find('~')), "{}") == book_name;
}

BookLinesRemoval remove_book_lines(std::string_view text, std::string_view book_name) {
  const std::vector<core::LineWithEnd> lines = core::split_lines_with_ends(text);
  BookLinesRemoval result;
  for (const core::LineWithEnd& line : lines) {
    std::string as_read = line.text;
    // The end is added back, so the kept text is the input without the removed lines, and a last
    // line without an end stays without one.
    if (line.has_end) as_read += '\n';
    if (!is_book_line_of(line.text, book_name)) {
      result.text += as_read;
      continue;
    }
    // The position is that of the first line equal in text and end, so the same line at 3 and at 7
    // reports 3 twice.
    const auto first = std::find_if(lines.begin(), lines.end(), [&](const core::LineWithEnd& l) {
      return l.text == line.text && l.has_end == line.has_end;
    });
    result.removed.push_back({std::move(as_read), static_cast<std::size_t>(first - lines.begin())});
  }
  return result;
}

std::string removal_report(const RemovedBookLine& line) {
  return core::removed_line_report(line.as_read) + " 在第" + std::to_string(line.position) + "行";
}

}  // namespace tv::catalogue
