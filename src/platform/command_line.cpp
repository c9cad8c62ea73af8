#include "platform/command_line.h"

namespace tv::platform {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> split_windows_command_line(std::string_view text) {
  std::vector<std::string> args;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && is_blank(text[i]))
    ++i;
  if (i >= n) return args;

  // The program name: quotes group, backslashes are path separators, not escapes.
  std::string program;
  bool in_quotes = false;
  while (i < n && (in_quotes || !is_blank(text[i]))) {
    if (text[i] == '"') {
      in_quotes = !in_quotes;
    } else {
      program += text[i];
    }
    ++i;
  }
  args.push_back(std::move(program));

  while (true) {
    while (i < n && is_blank(text[i]))
      ++i;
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

}  // namespace tv::platform
