/*
 * Copies a book folder depth-first with a stack of pending folders, creating each destination
 * folder and copying its files through one FolderCopy per folder. Every failure becomes a line of
 * the CopyReport, and the walk goes on. list_folder splits a folder's entries into files and
 * subfolders. copy_one reports progress through the hooks and turns an exception into a failure
 * line. errno_of maps filesystem errors to errno, so failures read like file::errno_text.
 */
#include "catalogue/logic/cache_copy.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include "base/diagnostics.h"
#include "base/file_io.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tv::catalogue {

namespace fs = std::filesystem;

namespace {

struct Listing {
  std::vector<fs::path> files;
  std::vector<fs::path> folders;
};

// False when the folder cannot be listed (to the end).
bool list_folder(const fs::path& folder, Listing& out) {
  std::error_code error;
  // A folder that fails to open gives false at once. An increment that fails also ends the loop
  // with false, and the caller then skips that folder's partial listing.
  fs::directory_iterator it(folder, error);
  if (error) return false;
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    const fs::directory_entry& entry = *it;
    std::error_code type_error;
    // As a walk that does not follow links: a link to a folder is neither copied nor
    // entered, a link to a file is copied as the file it names.
    if (entry.is_directory(type_error)) {
      if (!entry.is_symlink(type_error)) out.folders.push_back(entry.path());
    } else if (!file::is_temporary_name(file::u8(entry.path().filename()))) {
      out.files.push_back(entry.path());
    }
  }
  return !error;
}

bool is_folder(const fs::path& folder, const fs::path& other) {
  std::error_code error;
  // With the error_code overload, a path that does not exist gives false instead of throwing, so
  // it never matches the cache folder.
  return fs::equivalent(folder, other, error);
}

void copy_one(FolderCopy& files, std::size_t index, const fs::path& from, const fs::path& to,
              const CopyHooks& hooks, CopyReport& report) {
  try {
    const std::string text = copying_text(from);
    if (hooks.status) hooks.status(text);
    if (hooks.console) diag::line(*hooks.console, text);
    if (hooks.copy_file) {
      hooks.copy_file(from, to);
    } else {
      files.copy(index, to);
    }
  } catch (const std::exception& e) {
    // Only std::exception is caught here. The file's failure is recorded, and the caller's loop
    // goes on to the next file.
    report.add(failure_line(from, e.what()));
  }
}

}  // namespace

fs::path destination_path(const fs::path& cache_folder, const std::string& source_folder) {
  const fs::path base = file::from_u8(source_folder).filename();
  // "C:/Books/Novel" gives cache/Novel. A trailing separator or a root has an empty filename, and
  // that gives the cache folder itself.
  return base.empty() ? cache_folder : cache_folder / base;
}

std::string copying_text(const fs::path& source_file) {
  return "拷貝" + file::u8(source_file) + "...";
}

std::string failure_line(const fs::path& source, const std::string& message) {
  return "無法移動檔案 " + file::u8(source) + " 錯誤: " + message;
}

int errno_of(const std::error_code& error) {
#ifdef _WIN32
  // A file in use, said as the C run-time's own calls say it, and so file::read_all.
  if (error.category() == std::system_category() &&
      (error.value() == ERROR_SHARING_VIOLATION || error.value() == ERROR_LOCK_VIOLATION))
    return EACCES;
#endif
  const std::error_condition condition = error.default_error_condition();
  // A code with no generic condition, such as a Windows code without a mapping, becomes EIO.
  return condition.category() == std::generic_category() ? condition.value() : EIO;
}

std::string error_text(const std::error_code& error, const fs::path& path) {
  return file::errno_text(errno_of(error), path);
}

void CopyReport::add(const std::string& line) {
  errors.push_back(line);
  error_log += line;
  error_log += '\n';
}

CopyReport copy_tree(const std::string& source_folder, const fs::path& dest,
                     const fs::path& cache_folder, const CopyHooks& hooks) {
  CopyReport report;
  const fs::path source = file::from_u8(source_folder);
  // This is tested before dest is created, so a source that is the cache folder creates nothing.
  if (!source_folder.empty() && is_folder(source, cache_folder)) return report;

  std::error_code error;
  const bool made = fs::create_directories(dest, error);
  if (error) {
    report.add(failure_line(source, error_text(error, dest)));
    return report;
  }
  if (source_folder.empty()) return report;

  struct Folder {
    fs::path source;
    fs::path dest;
    bool made = false;  // by this run, so it held nothing before
  };
  std::vector<Folder> pending{{source, dest, made}};
  while (!pending.empty()) {
    const Folder folder = std::move(pending.back());
    pending.pop_back();
    Listing listing;
    if (!list_folder(folder.source, listing)) continue;
    // create_directories returns true only when it made the folder. The top folder was already
    // made above, so folder.made carries that fact. new_folder lets FolderCopy skip checking for a
    // file already standing at each destination.
    const bool new_folder = fs::create_directories(folder.dest, error) || folder.made;
    if (error) {
      report.add(failure_line(folder.source, error_text(error, folder.dest)));
      continue;
    }
    FolderCopy files(folder.source, listing.files, folder.dest, new_folder);
    for (std::size_t i = 0; i < listing.files.size(); ++i) {
      const fs::path& file = listing.files[i];
      copy_one(files, i, file, folder.dest / file.filename(), hooks, report);
    }
    // Last pushed, first walked: the subfolders go in listing order.
    for (auto sub = listing.folders.rbegin(); sub != listing.folders.rend(); ++sub) {
      if (is_folder(*sub, cache_folder)) continue;
      pending.push_back({*sub, folder.dest / sub->filename()});
    }
  }
  return report;
}

}  // namespace tv::catalogue
