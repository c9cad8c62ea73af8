#include "catalogue/logic/folder_walk.h"

#include <deque>

#include "catalogue/logic/book_row.h"
#include "platform/folder_listing.h"

namespace tv::catalogue {
namespace {

constexpr std::string_view kExecutable = ".exe";

bool is_separator(char c, PathStyle style) {
  return c == '/' || (style == PathStyle::windows && c == '\\');
}

std::string_view last_component(std::string_view path, PathStyle style) {
  std::size_t at = path.size();
  while (at > 0 && !is_separator(path[at - 1], style))
    --at;
  return path.substr(at);
}

// Appends `name` to `path` by the join rule, in place.
void append_joined(std::string& path, std::string_view name, PathStyle style) {
  if (path.empty() || !is_separator(path.back(), style))
    path += style == PathStyle::windows ? '\\' : '/';
  path.append(name);
}

}  // namespace

FileNameParts split_file_name(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  if (name.find_first_not_of('.') >= dot) return {name, {}};  // only dots before it
  return {name.substr(0, dot), name.substr(dot)};
}

std::string join_path(std::string_view folder, std::string_view name, PathStyle style) {
  std::string path(folder);
  append_joined(path, name, style);
  return path;
}

HitTest::HitTest(const std::vector<std::string>& names, bool must_be_executable)
    : names_(names.begin(), names.end()), must_be_executable_(must_be_executable) {}

bool HitTest::operator()(std::string_view file_name) const {
  if (names_.empty()) return false;
  const FileNameParts parts = split_file_name(file_name);
  if (must_be_executable_ && parts.extension != kExecutable) return false;
  return names_.find(parts.base) != names_.end();
}

std::string result_row(std::string_view folder, std::string_view file_name,
                       std::string_view visited_path, PathStyle style) {
  std::string_view name = last_component(folder, style);
  if (name.empty()) name = split_file_name(file_name).base;
  std::string path(visited_path);
  if (style == PathStyle::windows) {
    for (char& c : path)
      if (c == '\\') c = '/';
  }
  return catalogue::book_row(name, path);
}

WalkResult search_file(const std::string& search_path, const HitTest& hit_test,
                       const EndEvent& end_event, ConsoleLines& console,
                       const std::function<void(std::string_view)>& show) {
  // One frame per folder on the way down: its path, its listing and the next
  // subfolder to enter. Frames are kept when the walk climbs back, so their buffers
  // serve the next folder of the same depth; a deque, since a new frame must not move
  // the listing whose name it is being made from.
  struct Frame {
    std::string path;
    platform::FolderListing listing;
    std::size_t next_folder = 0;
  };
  std::deque<Frame> frames;
  std::size_t depth = 0;
  std::string visited;
  WalkResult result;

  // Lists the frame's folder and visits its files; false when it cannot be listed.
  // Sets result.stopped when the end event is met.
  const auto enter = [&](Frame& frame) {
    frame.next_folder = 0;
    if (!platform::list_folder(frame.path, frame.listing)) return false;
    if (end_event.is_set()) {
      result.stopped = true;
      return true;
    }
    for (std::size_t i = 0; i < frame.listing.file_count(); ++i) {
      const std::string_view name = frame.listing.file(i);
      visited.assign(frame.path);
      append_joined(visited, name, kNativeStyle);
      console.line(visited);
      if (end_event.is_set()) continue;  // the window is gone: nothing to show or test
      show(visited);
      if (hit_test(name)) result.found.push_back(result_row(frame.path, name, visited));
    }
    return true;
  };

  frames.emplace_back();
  frames[0].path = search_path;
  if (!enter(frames[0])) return result;
  while (!result.stopped) {
    Frame& frame = frames[depth];
    if (frame.next_folder == frame.listing.folder_count()) {
      if (depth == 0) break;
      --depth;
      continue;
    }
    const std::string_view name = frame.listing.folder(frame.next_folder++);
    if (frames.size() == depth + 1) frames.emplace_back();
    Frame& child = frames[depth + 1];
    child.path.assign(frame.path);
    append_joined(child.path, name, kNativeStyle);
    if (enter(child)) ++depth;
  }
  return result;
}

}  // namespace tv::catalogue
