/*
 * Lists one folder with opendir and readdir, sorting each entry into a file or a subfolder by
 * kind_of and dropping links to folders. A listing that hits a read error is emptied and reported
 * as failed.
 */
#include "platform/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace tv::platform {
namespace {

enum class Kind { file, folder, linked_folder };

// The entry's kind from the listing itself where the file system gives it; a stat
// only for links and for file systems that leave the type unknown.
Kind kind_of(int folder_fd, const dirent& entry) {
  struct stat st {};
  switch (entry.d_type) {
    case DT_DIR:
      return Kind::folder;
    case DT_LNK:
      // The stat follows the link, so a dangling or unreadable one fails it and counts as a file.
      return fstatat(folder_fd, entry.d_name, &st, 0) == 0 && S_ISDIR(st.st_mode)
                 ? Kind::linked_folder
                 : Kind::file;
    case DT_UNKNOWN:
      // Not following first, so a link is told apart from the folder it points to.
      if (fstatat(folder_fd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return Kind::file;
      if (S_ISDIR(st.st_mode)) return Kind::folder;
      if (S_ISLNK(st.st_mode) && fstatat(folder_fd, entry.d_name, &st, 0) == 0 &&
          S_ISDIR(st.st_mode))
        return Kind::linked_folder;
      return Kind::file;
    default:
      return Kind::file;
  }
}

bool is_dot_or_dot_dot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

bool list_folder(const std::string& path, FolderListing& out) {
  // Cleared first, so every false return leaves an empty listing.
  out.clear();
  if (path.empty()) return false;
  DIR* folder = opendir(path.c_str());
  if (!folder) return false;
  const int fd = dirfd(folder);
  bool whole = true;
  for (;;) {
    // readdir returns null both at the end and on an error; only errno, cleared before each call,
    // tells the two apart.
    errno = 0;
    const dirent* entry = readdir(folder);
    if (!entry) {
      whole = errno == 0;
      break;
    }
    if (is_dot_or_dot_dot(entry->d_name)) continue;
    switch (kind_of(fd, *entry)) {
      case Kind::file:
        out.add_file(entry->d_name);
        break;
      case Kind::folder:
        out.add_folder(entry->d_name);
        break;
      case Kind::linked_folder:
        break;
    }
  }
  closedir(folder);
  if (!whole) out.clear();
  return whole;
}

}  // namespace tv::platform
