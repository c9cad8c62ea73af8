#include "platform/folder_listing.h"

#include "platform/win32/wide.h"

namespace tv::platform {

bool list_folder(const std::string& path, FolderListing& out) {
  out.clear();
  if (path.empty()) return false;
  std::wstring pattern;
  try {
    pattern = win32::widen(path);
  } catch (...) {
    return false;
  }
  if (pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found{};
  HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                 nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return false;
  bool whole = true;
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::string utf8 = win32::narrow(name);
    const bool folder = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    // A junction or a symbolic link to a folder is not entered, so a link back up
    // the tree cannot make the walk loop.
    if (folder && (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    if (folder) {
      out.add_folder(utf8);
    } else {
      out.add_file(utf8);
    }
  } while (FindNextFileW(find, &found));
  whole = GetLastError() == ERROR_NO_MORE_FILES;
  FindClose(find);
  if (!whole) out.clear();
  return whole;
}

}  // namespace tv::platform
