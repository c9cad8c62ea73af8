#pragma once
// The settings window's rules, apart from its widgets: the colour list, which colour a
// text of the drop-down list stands for, which picture files may become the wallpaper,
// and the configuration lines the window appends.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv::dialogs {

struct NamedColor {
  const char* name;  // as the drop-down list shows it
  const char* code;  // "#rrggbb"
};

// The 17 colours in the drop-down list's order; the last is 黑色 "#000000".
const std::vector<NamedColor>& color_table();
// The names and the codes of color_table(), as two lists of the same order.
std::vector<std::string> color_list();
std::vector<std::string> html_color_list();

// The code for the index the drop-down list reports for its text: -1 (the text is no
// name of the list, or nothing was chosen) and any other index outside the list count
// as the last entry, 黑色.
std::string chosen_color(long long index);

// The extension of a chosen file's path: from the last dot of its file name, the dot
// included, exactly as typed; empty when the name has no dot (and for no path).
std::string file_extension(std::string_view utf8_path);

// Why a wallpaper path cannot go into config.ini, or no value when it can. The
// SetBackground line holds the path between braces and double quotes: a ">" makes the
// line unreadable, and with it every later start; braces and double quotes vanish on
// loading, so another file would be named; a line break cuts the line.
std::optional<std::string> forbidden_wallpaper_character(std::string_view utf8_path);

// "<directive>>{\"<value>\"}", as the loader reads SetBackground, SetBackgroundColor,
// SetToolBarColor and SetMainOptionsColor lines.
std::string appearance_line(std::string_view directive, std::string_view value);

// The note after a wallpaper change, in its two sentences.
std::string wallpaper_note();

}  // namespace tv::dialogs
