#pragma once
// A book's path text is a whole Windows command line ("C:\Program Files\x.exe" -a).
// It is split into an argument vector by the rules the Windows C runtime uses, so the
// same text starts the same program with the same arguments on every platform, and
// no shell ever sees it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tv::platform {

// The rules:
// - The first word is the program: up to the first blank or tab outside double
//   quotes; the quotes are dropped and backslashes are plain characters there.
// - Later words are separated by blanks and tabs outside quotes. A double quote
//   toggles quoting. 2n backslashes before a double quote give n backslashes and the
//   quote toggles; 2n+1 give n backslashes and a literal quote. Backslashes not before
//   a quote are literal. Inside quotes, "" gives a literal quote. "" alone is an
//   empty argument.
std::vector<std::string> split_windows_command_line(std::string_view text);

// The later words of the rules above, read from the start of `text`.
std::vector<std::string> split_windows_arguments(std::string_view text);

// One argument written so that the rules above give it back whole: as it is when it
// holds no blank, tab, line feed, vertical tab or double quote (and is not empty);
// otherwise in double quotes, a quote inside escaped by a backslash and the
// backslashes before a quote (the closing one included) doubled.
std::string quote_windows_argument(std::string_view argument);

// The program of an unquoted command line may hold blanks, as the Windows process
// start takes it ("C:\Program Files\x.exe -a"): the text up to each blank or tab, and
// then the whole text, is tried, shortest first, and the first that `names_program`
// accepts is the program; what follows it are its arguments by the rules above. A
// path read from config.ini can never be quoted, so this is how one with blanks
// starts at all. A quoted program, a prefix reaching a double quote, and a text of
// which no prefix is accepted are split as split_windows_command_line does, so a
// failing start reports its first word.
std::vector<std::string> split_command_line_finding_program(
    std::string_view text, const std::function<bool(const std::string&)>& names_program);

}  // namespace tv::platform
