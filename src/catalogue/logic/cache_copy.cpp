#include "catalogue/logic/cache_copy.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include "base/errors.h"
#include "base/file_io.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tv::cache {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void not_a_regular_file(const fs::path& path) {
  throw IoError("'" + file::u8(path) + "' is not a regular file");
}

[[noreturn]] void same_file(const fs::path& from, const fs::path& to) {
  throw IoError("'" + file::u8(from) + "' and '" + file::u8(to) + "' are the same file");
}

#ifndef _WIN32

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

void copy_by_reading(int in, int out, const fs::path& from, const fs::path& to) {
  thread_local std::string buffer(std::size_t{1} << 17, '\0');
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got == 0) return;
    if (got < 0) {
      if (errno == EINTR) continue;
      file::throw_errno(errno, from);
    }
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        file::throw_errno(errno, to);
      }
      done += put;
    }
  }
}

#ifdef __linux__
// The kernel has no copy between these two files (another file system, an old
// kernel, a filter that forbids the call): the bytes then go through user space.
bool no_kernel_copy(int error) {
  return error == EXDEV || error == ENOSYS || error == EINVAL || error == EOPNOTSUPP ||
         error == EPERM || error == EBADF;
}

constexpr off_t kLargeFile = off_t{1} << 20;

// Errors that belong to the file being written rather than the one being read.
bool writing_error(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }
#endif

void copy_content(int in, int out, off_t size, const fs::path& from, const fs::path& to) {
#ifdef __linux__
  if (size > 0) {
    // Read once, front to back: a larger read-ahead when it is not in memory yet.
    if (size >= kLargeFile) ::posix_fadvise(in, 0, 0, POSIX_FADV_SEQUENTIAL);
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    bool copied_any = false;
    for (;;) {
      const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, kChunk, 0);
      if (n > 0) {
        copied_any = true;
        continue;
      }
      if (n == 0 && copied_any) return;
      // Nothing at all from a file that says it has bytes: some file systems give
      // their content only to read(). The offsets have moved by what was copied, so
      // reading goes on from there.
      if (n == 0) break;
      if (errno == EINTR) continue;
      if (no_kernel_copy(errno)) break;
      file::throw_errno(errno, writing_error(errno) ? to : from);
    }
  }
#else
  (void)size;
#endif
  copy_by_reading(in, out, from, to);
}

#endif  // !_WIN32

struct Listing {
  std::vector<fs::path> files;
  std::vector<fs::path> folders;
};

// False when the folder cannot be listed (to the end).
bool list_folder(const fs::path& folder, Listing& out) {
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return false;
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    const fs::directory_entry& entry = *it;
    std::error_code type_error;
    // As a walk that does not follow links: a link to a folder is neither copied nor
    // entered, a link to a file is copied as the file it names.
    if (entry.is_directory(type_error)) {
      if (!entry.is_symlink(type_error)) out.folders.push_back(entry.path());
    } else {
      out.files.push_back(entry.path());
    }
  }
  return !error;
}

bool is_folder(const fs::path& folder, const fs::path& other) {
  std::error_code error;
  return fs::equivalent(folder, other, error);
}

void copy_one(const fs::path& from, const fs::path& to, const CopyHooks& hooks,
              CopyReport& report) {
  try {
    const std::string text = copying_text(from);
    if (hooks.status) hooks.status(text);
    if (hooks.console) *hooks.console << text + "\n";
    hooks.copy_file(from, to);
  } catch (const std::exception& e) {
    report.add(failure_line(from, e.what()));
  }
}

}  // namespace

fs::path destination_path(const fs::path& cache_folder, const std::string& source_folder) {
  const fs::path base = file::from_u8(source_folder).filename();
  return base.empty() ? cache_folder : cache_folder / base;
}

std::string copying_text(const fs::path& source_file) {
  return "拷貝" + file::u8(source_file) + "...";
}

std::string failure_line(const fs::path& source, const std::string& message) {
  return "無法移動檔案 " + file::u8(source) + " 錯誤: " + message;
}

std::string error_text(const std::error_code& error, const fs::path& path) {
  return "[Errno " + std::to_string(error.value()) + "] " + error.message() + ": '" +
         file::u8(path) + "'";
}

void CopyReport::add(const std::string& line) {
  errors.push_back(line);
  error_log += line;
  error_log += '\n';
}

#ifndef _WIN32

void copy_file(const fs::path& from, const fs::path& to) {
  // Non-blocking, so that a FIFO can be refused instead of waited on; a regular file
  // ignores the flag.
  Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (in.get() < 0) file::throw_errno(errno, from);
  struct stat source {};
  if (::fstat(in.get(), &source) != 0) file::throw_errno(errno, from);
  if (!S_ISREG(source.st_mode)) not_a_regular_file(from);
  const mode_t mode = source.st_mode & 07777;

  // Not truncated on opening: it may be the source itself under another name.
  Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, mode));
  if (out.get() < 0) file::throw_errno(errno, to);
  struct stat dest {};
  if (::fstat(out.get(), &dest) != 0) file::throw_errno(errno, to);
  if (dest.st_dev == source.st_dev && dest.st_ino == source.st_ino) same_file(from, to);
  if (!S_ISREG(dest.st_mode)) not_a_regular_file(to);
  if (dest.st_size > 0 && ::ftruncate(out.get(), 0) != 0) file::throw_errno(errno, to);

  copy_content(in.get(), out.get(), source.st_size, from, to);

  // A new file got the mode less the umask, an old one kept its own; writing clears
  // the set-id bits.
  if ((dest.st_mode & 07777) != mode || (mode & 07000) != 0) {
    if (::fchmod(out.get(), mode) != 0) file::throw_errno(errno, to);
  }
  if (::close(out.release()) != 0) file::throw_errno(errno, to);
}

#else

void copy_file(const fs::path& from, const fs::path& to) {
  std::error_code error;
  const fs::file_status status = fs::status(from, error);
  if (error) throw IoError(error_text(error, from));
  if (!fs::is_regular_file(status)) not_a_regular_file(from);
  if (fs::exists(to, error) && fs::equivalent(from, to, error)) same_file(from, to);
  // CopyFileW: the content and the attributes, the read-only one among them.
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  if (error) throw IoError(error_text(error, to));
}

#endif

CopyReport copy_tree(const std::string& source_folder, const fs::path& dest,
                     const fs::path& cache_folder, const CopyHooks& hooks) {
  CopyReport report;
  const fs::path source = file::from_u8(source_folder);
  if (!source_folder.empty() && is_folder(source, cache_folder)) return report;

  std::error_code error;
  fs::create_directories(dest, error);
  if (error) {
    report.add(failure_line(source, error_text(error, dest)));
    return report;
  }
  if (source_folder.empty()) return report;

  struct Folder {
    fs::path source;
    fs::path dest;
  };
  std::vector<Folder> pending{{source, dest}};
  while (!pending.empty()) {
    const Folder folder = std::move(pending.back());
    pending.pop_back();
    Listing listing;
    if (!list_folder(folder.source, listing)) continue;
    fs::create_directories(folder.dest, error);
    if (error) {
      report.add(failure_line(folder.source, error_text(error, folder.dest)));
      continue;
    }
    for (const fs::path& file : listing.files)
      copy_one(file, folder.dest / file.filename(), hooks, report);
    // Last pushed, first walked: the subfolders go in listing order.
    for (auto sub = listing.folders.rbegin(); sub != listing.folders.rend(); ++sub) {
      if (is_folder(*sub, cache_folder)) continue;
      pending.push_back({*sub, folder.dest / sub->filename()});
    }
  }
  return report;
}

}  // namespace tv::cache
