#pragma once
// The desktop's autostart entry as text, by the Desktop Entry and the base directory
// rules of freedesktop.org. Pure, so every quoting rule is checked by a table of paths.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/start_at_login.h"

namespace tv::platform {

// `value` as a string value of a desktop entry: backslash, line feed, tab and carriage
// return as "\\", "\n", "\t" and "\r", and a blank at either end as "\s" (a reader
// trims blanks around the "="). Throws tv::EncodingError for text that is not UTF-8
// and tv::ValueError for another control character, which no escape can carry.
std::string desktop_string_value(std::string_view value);

// One word of an Exec line, before the string escapes: in double quotes when `always`
// or when it holds a reserved character (or is empty), with """, "`", "$" and "\"
// escaped by a backslash inside them; "%" doubled in every case, so that no word is
// read as a field code.
std::string exec_word(std::string_view word, bool always = false);

// The whole entry: an application started without a terminal, named `name`, whose
// Exec runs the executable (always quoted) with the arguments, and whose Path is the
// tool folder. Throws as desktop_string_value does.
std::string desktop_entry_text(const StartAtLoginEntry& entry);

// $XDG_CONFIG_HOME/autostart/<name>.desktop; the variable unset, empty or relative
// (the base directory rules ignore a relative one) means $HOME/.config. The two
// values are given as the environment holds them, or null when unset. Throws
// tv::ValueError when neither gives an absolute folder, or for a name that is no
// plain file name.
std::filesystem::path autostart_entry_path(std::string_view name, const char* xdg_config_home,
                                           const char* home);

}  // namespace tv::platform
