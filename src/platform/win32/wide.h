#pragma once
// The tool keeps text as UTF-8; every Windows call takes and gives UTF-16. These are
// the only crossings, so no call ever goes through the ANSI code page.
#include <windows.h>

#include <string>
#include <string_view>

namespace tv::platform::win32 {

// Throws tv::EncodingError for text that is not UTF-8.
std::wstring widen(std::string_view utf8);
// A lone surrogate becomes U+FFFD.
std::string narrow(std::wstring_view utf16);

// The system's own text for an error code (GetLastError's), without the line break.
std::string error_text(DWORD code);

}  // namespace tv::platform::win32
