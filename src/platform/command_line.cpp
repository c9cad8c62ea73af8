/*
 * Turns a Windows command line into an argument vector and back. The program word is read by its
 * own rules and the rest goes to split_windows_arguments. quote_windows_argument writes one
 * argument that those rules give back unchanged, and split_command_line_finding_program lets an
 * unquoted program path hold blanks.
 */
#include "platform/command_line.h"

namespace tv::platform {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::size_t skip_blanks(std::string_view text, std::size_t i) {
  while (i < text.size() && is_blank(text[i]))
    ++i;
  return i;
}

}  // namespace

std::vector<std::string> split_windows_command_line(std::string_view text) {
  std::size_t i = skip_blanks(text, 0);
  const std::size_t n = text.size();
  // Blank or empty text gives no words at all, not an empty program name.
  if (i >= n) return {};

  // The program name: quotes group, backslashes are path separators, not escapes.
  std::string program;
  bool in_quotes = false;
  // Example: "C:\Program Files\x.exe" -a gives the program C:\Program Files\x.exe, and the loop
  // stops at the blank before -a, which is left for the argument rules.
  while (i < n && (in_quotes || !is_blank(text[i]))) {
    if (text[i] == '"') {
      in_quotes = !in_quotes;
    } else {
      program += text[i];
    }
    ++i;
  }
  std::vector<std::string> args{std::move(program)};
  for (std::string& arg : split_windows_arguments(text.substr(i)))
    args.push_back(std::move(arg));
  return args;
}

std::vector<std::string> split_windows_arguments(std::string_view text) {
  std::vector<std::string> args;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (true) {
    i = skip_blanks(text, i);
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n && (quoted || !is_blank(text[i]))) {
      if (text[i] == '\\') {
        std::size_t backslashes = 0;
        while (i < n && text[i] == '\\') {
          ++backslashes;
          ++i;
        }
        // Example: three backslashes then a quote give one backslash and a literal quote; two give
        // one backslash, and the quote is then read as a toggle.
        if (i < n && text[i] == '"') {
          arg.append(backslashes / 2, '\\');
          if (backslashes % 2 == 1) {
            arg += '"';
            ++i;
          }
          // An even count leaves the quote to toggle below.
        } else {
          arg.append(backslashes, '\\');
        }
        continue;
      }
      if (text[i] == '"') {
        // Inside quotes, "a""b" yields a"b: the pair is one literal quote and quoting stays on.
        if (quoted && i + 1 < n && text[i + 1] == '"') {
          arg += '"';
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      arg += text[i++];
    }
    args.push_back(std::move(arg));
  }
  return args;
}

std::string quote_windows_argument(std::string_view argument) {
  // An empty argument is quoted too, or it would vanish between blanks.
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos) {
    return std::string(argument);
  }
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      out.append(backslashes * 2 + 1, '\\');
    } else {
      out.append(backslashes, '\\');
    }
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

std::vector<std::string> split_command_line_finding_program(
    std::string_view text, const std::function<bool(const std::string&)>& names_program) {
  const std::string_view line = text.substr(skip_blanks(text, 0));
  if (line.empty() || line.front() == '"') return split_windows_command_line(text);
  // A candidate ends only at the last character of a run of non-blanks: for C:\Program Files\x.exe
  // -a they are C:\Program, C:\Program Files\x.exe and the whole text, in that order.
  for (std::size_t end = 1; end <= line.size(); ++end) {
    if (line[end - 1] == '"') break;
    const bool word_ends = end == line.size() || is_blank(line[end]);
    if (!word_ends || is_blank(line[end - 1])) continue;
    std::string program(line.substr(0, end));
    if (!names_program(program)) continue;
    std::vector<std::string> args{std::move(program)};
    for (std::string& arg : split_windows_arguments(line.substr(end)))
      args.push_back(std::move(arg));
    return args;
  }
  return split_windows_command_line(text);
}

}  // namespace tv::platform
