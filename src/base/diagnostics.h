#pragma once
// The diagnostic lines of the console: what the tool tells whoever watches its
// standard output ("[info]加載配置檔案", "[err]...", "[排程]..."). Threads of the GUI,
// the tray, the scheduler and the workers all write them, so each line is handed over
// whole, in one write and flushed, under one lock: two lines never mix, and a line is
// out before the process can end under it.
#include <iosfwd>
#include <string_view>

namespace tv::diag {

// `text` as it is (its own tag, or none) and a line end, on standard output.
void line(std::string_view text);
// "[info]" followed by `text`.
void info(std::string_view text);
// "[err]" followed by `text`, most often an exception's what().
void error(std::string_view text);

// The same on `out`: the code that is given its console (tests give a string stream).
void line(std::ostream& out, std::string_view text);
// Several whole lines at once, each ending in '\n', as one write: a batch of the
// folder search's lines costs one write, not one a line.
void lines(std::ostream& out, std::string_view whole_lines);

}  // namespace tv::diag
