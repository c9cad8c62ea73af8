#pragma once
// Finding a book's lines in the text of config.ini, for deleting a book. The rule is
// looser than the loader's on purpose: an indented book line is removed too, so a
// hand-edited file does not keep a line the user meant to delete. Comment lines are
// never touched, whatever they hold after their "#".
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tv::catalogue {

struct RemovedBookLine {
  std::string as_read;   // the line's text, with "\n" when it had a line end
  std::size_t position;  // first line (from 0) with the same text and line end
};

struct BookLinesRemoval {
  std::string text;  // the text without the removed lines; other lines unchanged
  std::vector<RemovedBookLine> removed;
};

// Whether `line` (one line's text, without its line end) is a book line of
// `book_name`: not starting with "#"; stripped of white space it starts with "Add";
// with every "Add>" taken out it holds exactly one "~"; the part before it, without
// braces, is exactly `book_name`.
bool is_book_line_of(std::string_view line, std::string_view book_name);

// `text` in the "\n" form of config_store; removes every book line of `book_name`.
BookLinesRemoval remove_book_lines(std::string_view text, std::string_view book_name);

// The console line for one removed line: "[info]刪除: " + the line as read (its line
// end included, so the rest shows on the next line) + " 在第N行".
std::string removal_report(const RemovedBookLine& line);

}  // namespace tv::catalogue
