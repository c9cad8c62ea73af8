#pragma once
// The error log of a copy with failures, "logs/error.txt": plain text as the system
// writes it (the ANSI code page on Windows, the locale's encoding elsewhere) with
// CR LF line ends, so that the user's own editor shows the paths as they are.
#include <filesystem>
#include <string>
#include <string_view>

namespace tv::catalogue {

// The name of the encoding plain text files are written in here: "cp<N>" for the
// ANSI code page on Windows, otherwise the codeset of the locale the environment
// names, where the bare C locale counts as UTF-8, as it does for current tools.
std::string system_text_encoding();

// `utf8_text` in `encoding` (a name as system_text_encoding gives). Throws
// tv::EncodingError, naming the encoding and the first character it cannot hold, for
// a character the encoding lacks and for bytes that are no UTF-8 at all (a file name
// that is no text).
std::string encode_text(std::string_view utf8_text, const std::string& encoding);

// Every "\n" as "\r\n".
std::string with_crlf(std::string_view text);

// Replaces `log_file` by `error_log` with CR LF line ends in `encoding`, all or
// nothing, creating its folder when missing. Throws tv::EncodingError or tv::IoError,
// leaving an earlier log as it was.
void write_error_log(const std::filesystem::path& log_file, std::string_view error_log,
                     const std::string& encoding = system_text_encoding());

}  // namespace tv::catalogue
