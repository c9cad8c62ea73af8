#pragma once
// A book's path text is a whole Windows command line ("C:\Program Files\x.exe" -a).
// It is split into an argument vector by the rules the Windows C runtime uses, so the
// same text starts the same program with the same arguments on every platform, and
// no shell ever sees it.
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

}  // namespace tv::platform
