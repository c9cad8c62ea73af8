#pragma once
// The about box's text: the product name, the version and the credits, one line of the
// scrolling text per line of the text.
#include <string>
#include <vector>

namespace tv::dialogs {

// The 16 lines joined by line breaks, `version` in the version line. The first line is
// empty and the last two are blank, so the scrolling starts on an empty line and leaves
// a gap before it wraps round.
std::string about_text(const std::string& version);

// `text` split at its line breaks, each line kept as it is, leading blanks included.
std::vector<std::string> split_lines(const std::string& text);

}  // namespace tv::dialogs
