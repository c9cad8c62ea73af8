#pragma once
// One folder's entries as the folder search needs them: its files and the subfolders
// it may enter, in the order the file system lists them. A long walk lists every
// folder once, so the names go into one buffer that is kept from folder to folder.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tv::platform {

class FolderListing {
 public:
  std::size_t file_count() const { return files_.size(); }
  std::size_t folder_count() const { return folders_.size(); }
  std::string_view file(std::size_t i) const { return name(files_[i]); }
  std::string_view folder(std::size_t i) const { return name(folders_[i]); }

  // Empties the listing, keeping its memory for the next folder.
  void clear() {
    names_.clear();
    files_.clear();
    folders_.clear();
  }
  void add_file(std::string_view name) { files_.push_back(keep(name)); }
  void add_folder(std::string_view name) { folders_.push_back(keep(name)); }

 private:
  struct Span {
    std::uint32_t at;
    std::uint32_t size;
  };
  Span keep(std::string_view name) {
    const Span span{static_cast<std::uint32_t>(names_.size()),
                    static_cast<std::uint32_t>(name.size())};
    names_.append(name);
    return span;
  }
  std::string_view name(Span s) const { return std::string_view(names_).substr(s.at, s.size); }

  std::string names_;
  std::vector<Span> files_;
  std::vector<Span> folders_;
};

// Fills `out` with the entries of the folder at `path` and tells whether it could be
// listed. A symbolic link to a folder is neither a file nor a subfolder: it is not
// entered, so a link back up the tree cannot make the walk loop. Every other entry
// that is not a folder (a file, a link to one, a dangling link, a device) is a file.
// A folder whose listing fails part way is not listed at all.
bool list_folder(const std::string& path, FolderListing& out);

}  // namespace tv::platform
