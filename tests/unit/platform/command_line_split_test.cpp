/*
 * Splits Windows command lines by the C runtime's rules through a table of cases, and checks that
 * quote_windows_argument's output splits back into the very arguments it was given. The first word
 * follows the program rules, where backslashes are literal and quotes only group, and later words
 * follow the argument rules, where backslashes before a double quote escape.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace tv::platform {
namespace {

struct Case {
  const char* text;
  std::vector<std::string> argv;
};

class WindowsCommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(WindowsCommandLine, SplitsByTheRuntimeRules) {
  EXPECT_EQ(split_windows_command_line(GetParam().text), GetParam().argv) << GetParam().text;
}

// In arguments 2n backslashes before a quote give n and the quote groups, 2n+1 give n and a
// literal quote, so a\\\\"b c" yields a\\b c; backslashes not before a quote stay as they are, and
// "" inside quotes gives one literal quote.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowsCommandLine,
    ::testing::Values(
        Case{"", {}}, Case{"   \t ", {}}, Case{"prog", {"prog"}}, Case{"prog arg", {"prog", "arg"}},
        Case{"  prog   a\tb  ", {"prog", "a", "b"}},
        // The program: quotes group, backslashes are not escapes.
        Case{R"("C:\Program Files\Books\reader.exe" book.pdf)",
             {R"(C:\Program Files\Books\reader.exe)", "book.pdf"}},
        Case{R"(C:\dir\prog.exe)", {R"(C:\dir\prog.exe)"}}, Case{R"("C:\a b\"x)", {R"(C:\a b\x)"}},
        Case{R"(C:\a\\" b")", {R"(C:\a\\ b)"}},
        Case{R"("/tmp/my books/run")", {"/tmp/my books/run"}},
        // Arguments: quotes and the backslash rules.
        Case{R"(p "a b" c)", {"p", "a b", "c"}}, Case{R"(p a"b c"d)", {"p", "ab cd"}},
        Case{R"(p "")", {"p", ""}}, Case{R"(p "" "")", {"p", "", ""}},
        Case{R"(p a "" b)", {"p", "a", "", "b"}}, Case{R"(p \"a\")", {"p", R"("a")"}},
        Case{R"(p a\\b)", {"p", R"(a\\b)"}}, Case{R"(p a\\\b)", {"p", R"(a\\\b)"}},
        Case{R"(p "a\\" b)", {"p", R"(a\)", "b"}}, Case{R"(p a\\\"b)", {"p", R"(a\"b)"}},
        Case{R"(p a\\\\"b c")", {"p", R"(a\\b c)"}}, Case{R"(p "C:\dir\\")", {"p", R"(C:\dir\)"}},
        Case{R"(p "a""b")", {"p", R"(a"b)"}}, Case{R"(p "a"""b")", {"p", R"(a"b)"}},
        Case{R"(p "unterminated arg)", {"p", "unterminated arg"}},
        Case{R"(p trailing\)", {"p", R"(trailing\)"}}, Case{"p 書 \"路 徑\"", {"p", "書", "路 徑"}},
        Case{R"(p $x [exit] {a})", {"p", "$x", "[exit]", "{a}"}}));

// What quote_windows_argument writes, the splitter reads back whole.
TEST(QuoteWindowsArgument, EveryArgumentSplitsBackAsItWas) {
  const std::vector<std::string> arguments{
      "plain",  "",          "a b",        "a\"b",   "end\\", "two\\\\",    "q\\\"x",
      "\\\\\"", "tab\there", "line\nfeed", "v\vtab", "卷 閣", "back\\slash"};
  std::string line = "prog";
  for (const std::string& argument : arguments) {
    line += ' ';
    line += quote_windows_argument(argument);
  }
  std::vector<std::string> expected{"prog"};
  expected.insert(expected.end(), arguments.begin(), arguments.end());
  EXPECT_EQ(split_windows_command_line(line), expected) << line;
  EXPECT_EQ(quote_windows_argument("plain"), "plain");
  EXPECT_EQ(quote_windows_argument(""), "\"\"");
  // A trailing backslash is doubled before the closing quote, so that quote is not read as
  // escaped.
  EXPECT_EQ(quote_windows_argument("a b\\"), "\"a b\\\\\"");
}

}  // namespace
}  // namespace tv::platform
