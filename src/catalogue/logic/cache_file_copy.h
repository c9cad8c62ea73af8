#pragma once
// One file's copy into the cache. A copy takes the place of the file of its name only
// once it is whole, so that a copy that fails midway (a full disk, a file size limit, a
// process killed) leaves the earlier copy, or nothing, and never a cut file under the
// book's own name.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace tv::catalogue {

// Copies the content and the permission bits of the file `from` to `to`, replacing a
// file of that name, through the kernel's own copy where it has one (on Windows
// CopyFileW, which brings the attributes, the read-only one among them). Throws
// tv::IoError (tv::FileNotFoundError for a missing file) whose text names the file at
// fault in the errno form: `from` or `to`, never a temporary name. Refuses, without
// touching either file, anything that is not a regular file (a FIFO would hang the
// copy, a device would never end), a destination that is the source itself, and, in
// place of `to`, a file the user may not write (a read-only earlier copy stays as it
// is; on Windows one with the read-only attribute) or something that is no file (a
// folder, a device). A symbolic link in place of `to` is replaced by the copy, and the
// file it names is left alone: a copy writes nothing outside the cache. Windows
// replaces no file that a program holds open without letting it be deleted, as
// readers do: such a book is refused there, and stays whole, until it is closed.
void copy_file(const std::filesystem::path& from, const std::filesystem::path& to);

// Puts a new file in place of `to` once it is whole. `write_temporary(temp)` gets a
// fresh name beside `to` (file::temporary_path_for), on the same file system, and must
// create that file only if no file has the name, returning false when one has (another
// name is then tried), and write it whole, throwing on any failure. The temporary file
// is then renamed over `to`. When writing or renaming fails, the temporary file is
// removed and `to` is as it was; a failed rename names `to`.
void replace_with_temporary(
    const std::filesystem::path& to,
    const std::function<bool(const std::filesystem::path& temp)>& write_temporary);

// The copies of the files of `source_folder` (`files`, each a path in it) into
// `dest_folder`, made in their order (copy(0), copy(1), ...) as copy_file makes them.
// Each file is opened a few files ahead of its copy, with the reading of its start
// begun: from a cold disk the small files of a book are then read together instead of
// one after the other, each waiting for the copy before it. In a folder the copy run
// has just made (`new_folder`) no earlier file can be in the way, so none is looked for.
class FolderCopy {
 public:
  FolderCopy(const std::filesystem::path& source_folder,
             const std::vector<std::filesystem::path>& files,
             const std::filesystem::path& dest_folder, bool new_folder);
  ~FolderCopy();
  FolderCopy(const FolderCopy&) = delete;
  FolderCopy& operator=(const FolderCopy&) = delete;

  // `to` is the file of that name in `dest_folder`.
  void copy(std::size_t index, const std::filesystem::path& to);

 private:
  struct Ahead;
  const std::filesystem::path& source_folder_;
  const std::vector<std::filesystem::path>& files_;
  const std::filesystem::path& dest_folder_;
  bool new_folder_;
  std::unique_ptr<Ahead> ahead_;
};

}  // namespace tv::catalogue
