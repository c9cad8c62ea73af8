#pragma once
// The folder search without its window: which file names are hits, how a visited
// file is named and turned into a catalogue row, and the walk itself, which runs on
// the search's worker thread and touches no widget.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "catalogue/logic/search_progress.h"

namespace tv::catalogue {

// How paths are joined and cut. On Windows both "\" and "/" separate folders and the
// walk joins with "\"; elsewhere only "/" does, and a backslash is an ordinary
// character of a file name.
enum class PathStyle { windows, posix };
#ifdef _WIN32
inline constexpr PathStyle kNativeStyle = PathStyle::windows;
#else
inline constexpr PathStyle kNativeStyle = PathStyle::posix;
#endif

struct FileNameParts {
  std::string_view base;
  std::string_view extension;  // from its "." on; empty when the name has none
};
// The extension starts at the last "." unless only dots stand before it, so ".exe"
// and "..exe" are base names without one, and "Reader.tar.exe" is "Reader.tar" and
// ".exe".
FileNameParts split_file_name(std::string_view name);

// The path the walk gives a file or subfolder `name` of `folder`: one separator
// between them, none added when `folder` already ends with one (a drive root C:/).
std::string join_path(std::string_view folder, std::string_view name,
                      PathStyle style = kNativeStyle);

// Whether a file name is a hit: its base name equals one of the names, whole and
// case-sensitive, and, when it must be executable, its extension is exactly ".exe".
class HitTest {
 public:
  explicit HitTest(const std::vector<std::string>& names, bool must_be_executable = true);
  bool operator()(std::string_view file_name) const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_set<std::string, Hash, std::equal_to<>> names_;
  bool must_be_executable_;
};

// The catalogue row of a hit: the last component of the folder that holds it (the
// file's base name when the folder path ends with a separator, as a drive root
// does), ">", and the visited path with forward slashes. Here a backslash belongs to
// a file's name and is kept, so the row's path always names the file that was found.
std::string result_row(std::string_view folder, std::string_view file_name,
                       std::string_view visited_path, PathStyle style = kNativeStyle);

struct WalkResult {
  bool stopped = false;            // met a set end event at the start of a folder
  std::vector<std::string> found;  // the rows of the hits, in the order found
};

// Walks the tree under `search_path` depth first, in listing order: each folder's
// files, then each subfolder with its whole subtree. A folder that cannot be listed
// is passed over silently with everything under it; links to folders are not
// entered. Every file visited is written to `console` as one line and then offered
// to `show`, except once `end_event` is set: then the rest of the folder is written
// but neither shown nor tested, and the walk stops at the next folder it can list.
WalkResult search_file(const std::string& search_path, const HitTest& hit_test,
                       const EndEvent& end_event, ConsoleLines& console,
                       const std::function<void(std::string_view)>& show);

}  // namespace tv::catalogue
