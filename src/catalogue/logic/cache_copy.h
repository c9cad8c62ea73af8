#pragma once
// The copy of a book folder into the tool's cache folder: the destination, the walk
// and its failures (each file's own copy is cache_file_copy.h). Every file that cannot
// be copied becomes one line of the failure list and the walk goes on, so one bad file
// never costs the others.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "catalogue/logic/cache_file_copy.h"

namespace tv::catalogue {

// The cache folder joined with the base name of `source_folder` (the text the folder
// chooser gave, empty when the choice was cancelled). A source with no base name (a
// drive root, or no source at all) goes straight into the cache folder.
std::filesystem::path destination_path(const std::filesystem::path& cache_folder,
                                       const std::string& source_folder);

// "拷貝{}..." with the file's source path: the status text and console line of a file.
std::string copying_text(const std::filesystem::path& source_file);
// "無法移動檔案 {} 錯誤: {}".
std::string failure_line(const std::filesystem::path& source, const std::string& message);

// The errno a failure stands for. Windows' own error codes (std::filesystem gives some,
// the system's calls give nothing else) become the errno of the same meaning, as
// std::system_category maps them; one it has none for counts as EIO.
int errno_of(const std::error_code& error);

// A failure std::filesystem or the system reported, in the same form as
// file::errno_text: "[Errno 13] Permission denied: 'path'" on every platform.
std::string error_text(const std::error_code& error, const std::filesystem::path& path);

// The failures of a copy, in the order they happened.
struct CopyReport {
  std::vector<std::string> errors;  // failure_line texts
  std::string error_log;            // the same lines, each followed by "\n"
  bool failed() const { return !errors.empty(); }
  void add(const std::string& line);
};

struct CopyHooks {
  // Told the copying_text of each file before it is copied (the window's status).
  std::function<void(const std::string&)> status;
  // Gets the same text as a line.
  std::ostream* console = nullptr;
  // When set, copies one file in place of copy_file; a test may make it fail.
  std::function<void(const std::filesystem::path&, const std::filesystem::path&)> copy_file;
};

// Copies the tree of `source_folder` into `dest`. `dest` is created first (also when the
// source cannot be listed); every folder met, empty ones too, is created under `dest`
// at its place relative to the source, and each of its files is copied into it (as
// copy_file does), a folder's own files before its subfolders, each folder's entries in
// the order the file system lists them. A folder that cannot be listed is left out
// without a word; a link to a folder is not followed; a file with a temporary name
// (file::is_temporary_name), as a copy killed midway leaves, is no book's file and is
// left out too. The cache folder itself is never entered: a source that holds it (the
// tool folder, a folder above it) would otherwise copy the copy into itself, and a
// source that is the cache folder copies and creates nothing. A folder whose
// destination cannot be created is one failure and nothing below it is tried; an empty
// `source_folder` copies nothing.
CopyReport copy_tree(const std::string& source_folder, const std::filesystem::path& dest,
                     const std::filesystem::path& cache_folder, const CopyHooks& hooks);

}  // namespace tv::catalogue
