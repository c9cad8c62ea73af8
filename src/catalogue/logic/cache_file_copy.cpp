#include "catalogue/logic/cache_file_copy.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>
#include <utility>

#include "base/errors.h"
#include "base/file_io.h"
#include "catalogue/logic/cache_copy.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#else
#include <windows.h>
#endif

namespace tv::catalogue {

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
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = other.release();
    }
    return *this;
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  void reset() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  }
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

// A file as the calls name it: relative to an open folder, which spares the system
// walking the whole path again for each call, or, with AT_FDCWD, by its path.
struct Place {
  int folder;
  const char* name;
};

Place by_path(const fs::path& path) { return {AT_FDCWD, path.c_str()}; }

// `path`'s last part, in the open folder `folder` that holds it.
Place in_folder(int folder, const fs::path& path) {
  if (folder < 0) return by_path(path);
  const std::string& text = path.native();
  return {folder, text.c_str() + text.rfind('/') + 1};
}

// A source file opened for its copy, or the errno that kept it closed.
struct Source {
  Fd fd;
  struct stat status {};
  int error = 0;
};

Source open_source(Place from) {
  Source source;
  // Non-blocking, so that a FIFO can be refused instead of waited on; a regular file
  // ignores the flag.
  source.fd = Fd(::openat(from.folder, from.name, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (source.fd.get() < 0 || ::fstat(source.fd.get(), &source.status) != 0) {
    source.error = errno;
    source.fd = Fd();
  }
  return source;
}

bool has_bytes(const Source& source) {
  return source.error == 0 && S_ISREG(source.status.st_mode) && source.status.st_size > 0;
}

// Whether the start of the file is in memory already. A file system that cannot tell
// counts as a disk to read from.
bool in_memory(const Source& source) {
#ifdef RWF_NOWAIT
  char byte = 0;
  iovec into{&byte, 1};
  return ::preadv2(source.fd.get(), &into, 1, 0, RWF_NOWAIT) >= 0;
#else
  (void)source;
  return false;
#endif
}

// Asks for the start of the file, so that its read waits in the disk's queue while
// the files before it are copied.
void start_reading(const Source& source) {
#ifdef __linux__
  if (has_bytes(source)) {
    ::posix_fadvise(source.fd.get(), 0, std::min(source.status.st_size, kLargeFile),
                    POSIX_FADV_WILLNEED);
  }
#else
  (void)source;
#endif
}

bool same_inode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

mode_t mode_of(const Source& source) { return source.status.st_mode & 07777; }

// A new file got the bits less the umask, and writing clears the set-id bits.
void set_mode(int fd, mode_t mode, const fs::path& to) {
  struct stat written {};
  if (::fstat(fd, &written) != 0) file::throw_errno(errno, to);
  if ((written.st_mode & 07777) != mode && ::fchmod(fd, mode) != 0) file::throw_errno(errno, to);
}

// Whether a file stands at `to` that the copy may replace: nothing, a file the user
// may write, or a symbolic link, which the rename replaces while the file it names
// stays as it was. A file without write permission would be replaced all the same
// (only its folder's permission counts for a rename), so it is refused here; a running
// program may be replaced, as it keeps its own copy.
bool check_destination(const struct stat& source, const fs::path& from, Place place,
                       const fs::path& to) {
  struct stat dest {};
  if (::fstatat(place.folder, place.name, &dest, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return false;
    file::throw_errno(errno, to);
  }
  if (same_inode(dest, source)) same_file(from, to);
  if (S_ISLNK(dest.st_mode)) {
    // A link to the source itself, in a folder copied onto itself, stays a link.
    struct stat named {};
    if (::fstatat(place.folder, place.name, &named, 0) == 0 && same_inode(named, source))
      same_file(from, to);
    return true;
  }
  if (S_ISDIR(dest.st_mode)) file::throw_errno(EISDIR, to);
  if (!S_ISREG(dest.st_mode)) not_a_regular_file(to);
  if (::faccessat(place.folder, place.name, W_OK, AT_EACCESS) != 0 &&
      (errno == EACCES || errno == EPERM || errno == EROFS))
    file::throw_errno(errno, to);
  return true;
}

// The copy under a temporary name, renamed over `to`.
void copy_named(Source& source, const fs::path& from, const fs::path& to) {
  const mode_t mode = mode_of(source);
  replace_with_temporary(to, [&](const fs::path& temp) {
    Fd out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (out.get() < 0) {
      if (errno == EEXIST) return false;
      file::throw_errno(errno, to);
    }
    copy_content(source.fd.get(), out.get(), source.status.st_size, from, to);
    set_mode(out.get(), mode, to);
    // Some file systems (NFS among them) tell only here that the bytes did not fit.
    if (::close(out.release()) != 0) file::throw_errno(errno, to);
    return true;
  });
}

#ifdef O_TMPFILE

// How this process names a file made without a name: by its descriptor (root may, and
// everyone from Linux 6.10 on), else through /proc. Found out at the first link.
enum class Linking { untried, by_descriptor, through_proc, refused };
std::atomic<Linking> g_linking{Linking::untried};

// 0, or the errno of the failed link.
int link_unnamed(int fd, Place name) {
  const Linking way = g_linking.load();
  if (way == Linking::untried || way == Linking::by_descriptor) {
    if (::linkat(fd, "", name.folder, name.name, AT_EMPTY_PATH) == 0) {
      g_linking = Linking::by_descriptor;
      return 0;
    }
    // The kernel's refusal of a link by descriptor reads as a missing file.
    if (errno != ENOENT || way == Linking::by_descriptor) return errno;
  }
  char proc_path[48];
  std::snprintf(proc_path, sizeof proc_path, "/proc/self/fd/%d", fd);
  if (::linkat(AT_FDCWD, proc_path, name.folder, name.name, AT_SYMLINK_FOLLOW) == 0) {
    g_linking = Linking::through_proc;
    return 0;
  }
  const int error = errno;
  // The folder was there a moment ago, when the file was made in it: a first link
  // that fails both ways tells that this process may name such files neither way (no
  // /proc, or a root folder closed to it), and its copies go by temporary names.
  if (way == Linking::untried) g_linking = Linking::refused;
  return error;
}

// The copy as a file without a name in the folder of `to`, named only once whole: when
// the copy fails, or the process dies midway, nothing is left, not even a temporary
// file. For a name no file has. False, with the source back at its start, when the
// folder's file system makes no such files or this process cannot name them.
bool copy_unnamed(Source& source, const fs::path& from, Place place, const fs::path& to) {
  if (g_linking.load() == Linking::refused) return false;
  const mode_t mode = mode_of(source);
  constexpr int kUnnamed = O_TMPFILE | O_WRONLY | O_CLOEXEC;
  Fd out;
  if (place.folder != AT_FDCWD) {
    out = Fd(::openat(place.folder, ".", kUnnamed, mode));
  } else {
    const fs::path folder = to.parent_path();
    out = Fd(::open(folder.empty() ? "." : folder.c_str(), kUnnamed, mode));
  }
  if (out.get() < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR) return false;
    file::throw_errno(errno, to);
  }
  copy_content(source.fd.get(), out.get(), source.status.st_size, from, to);
  set_mode(out.get(), mode, to);
  const int error = link_unnamed(out.get(), place);
  if (error == EEXIST) {
    // A file came in its place meanwhile: it is replaced as an earlier copy is.
    replace_with_temporary(to, [&](const fs::path& temp) {
      const int linking = link_unnamed(out.get(), by_path(temp));
      if (linking == EEXIST) return false;
      if (linking != 0) file::throw_errno(linking, to);
      return true;
    });
  } else if (error != 0) {
    if (g_linking.load() != Linking::refused) file::throw_errno(error, to);
    if (::lseek(source.fd.get(), 0, SEEK_SET) != 0) file::throw_errno(errno, from);
    return false;
  }
  if (::close(out.release()) != 0) {
    // Named a moment too early: the copy that failed goes again, and no file is left
    // under the name, as before it.
    const int closing = errno;
    ::unlinkat(place.folder, place.name, 0);
    file::throw_errno(closing, to);
  }
  return true;
}

#else

bool copy_unnamed(Source&, const fs::path&, Place, const fs::path&) { return false; }

#endif  // O_TMPFILE

// `place` is `to`, as the calls name it. `unnamed_works` turns false for good when the
// folder makes no unnamed files.
void copy_source(Source& source, const fs::path& from, Place place, const fs::path& to,
                 bool new_folder, bool& unnamed_works) {
  if (source.error != 0) file::throw_errno(source.error, from);
  if (!S_ISREG(source.status.st_mode)) not_a_regular_file(from);
  const bool in_the_way = !new_folder && check_destination(source.status, from, place, to);
  if (!in_the_way && unnamed_works) {
    if (copy_unnamed(source, from, place, to)) return;
    unnamed_works = false;
  }
  copy_named(source, from, to);
}

#else  // _WIN32

[[noreturn]] void throw_system_error(DWORD code, const fs::path& path) {
  file::throw_errno(errno_of(std::error_code(static_cast<int>(code), std::system_category())),
                    path);
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (*this) ::CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// Opened as a reader opens it, letting others read, write and delete meanwhile; with
// the backup flag a folder opens too, to be told apart.
Handle open_for_looking(const fs::path& path, DWORD access) {
  return Handle(::CreateFileW(path.c_str(), access,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

bool same_file_id(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

// The source as it is to be copied: readable now (its open tells a file that another
// program holds without sharing, naming `from`), and a file on a disk.
BY_HANDLE_FILE_INFORMATION check_source(const fs::path& from) {
  const Handle source = open_for_looking(from, GENERIC_READ);
  if (!source) throw_system_error(::GetLastError(), from);
  if (::GetFileType(source.get()) != FILE_TYPE_DISK) not_a_regular_file(from);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(source.get(), &info))
    throw_system_error(::GetLastError(), from);
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) not_a_regular_file(from);
  return info;
}

// Whether the copy may replace what stands at `to`: nothing, or a file that is not the
// source itself and not read-only. The attribute is asked here rather than left to
// the rename, as not every file system refuses to replace a read-only file.
void check_destination(const BY_HANDLE_FILE_INFORMATION& source, const fs::path& from,
                       const fs::path& to) {
  const DWORD attributes = ::GetFileAttributesW(to.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    // No folder either: the copy says so, naming `to`.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return;
    throw_system_error(error, to);
  }
  const Handle dest = open_for_looking(to, 0);
  BY_HANDLE_FILE_INFORMATION info{};
  if (dest && ::GetFileInformationByHandle(dest.get(), &info) && same_file_id(info, source))
    same_file(from, to);
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) file::throw_errno(EISDIR, to);
  if (dest && ::GetFileType(dest.get()) != FILE_TYPE_DISK) not_a_regular_file(to);
  if (attributes & FILE_ATTRIBUTE_READONLY) file::throw_errno(EACCES, to);
}

// Failures of CopyFileW that belong to the file being read; the rest belong to the new
// copy.
bool reading_error(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_SHARING_VIOLATION ||
         error == ERROR_LOCK_VIOLATION || error == ERROR_READ_FAULT || error == ERROR_CRC ||
         error == ERROR_HANDLE_EOF;
}

#endif  // _WIN32

// A temporary file that will not take the place: a copy of a read-only book is
// read-only too, and Windows deletes no such file.
void remove_temporary(const fs::path& temp) {
#ifdef _WIN32
  ::SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
  std::error_code ignored;
  fs::remove(temp, ignored);
}

}  // namespace

void replace_with_temporary(const fs::path& to,
                            const std::function<bool(const fs::path&)>& write_temporary) {
  fs::path temp;
  for (unsigned attempt = 0;; ++attempt) {
    temp = file::temporary_path_for(to, attempt);
    try {
      if (write_temporary(temp)) break;
    } catch (...) {
      remove_temporary(temp);
      throw;
    }
    if (attempt >= 100) file::throw_errno(EEXIST, to);
  }
#ifdef _WIN32
  // The system's own rename, with the replace said in full; without a copy allowed,
  // it never falls back to one that a failure could leave cut under the book's name.
  if (!::MoveFileExW(temp.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    const DWORD error = ::GetLastError();
    remove_temporary(temp);
    throw_system_error(error, to);
  }
#else
  std::error_code error;
  fs::rename(temp, to, error);
  if (error) {
    remove_temporary(temp);
    file::throw_errno(error.value(), to);
  }
#endif
}

#ifndef _WIN32

struct FolderCopy::Ahead {
  static constexpr std::size_t kFiles = 32;
  // The two folders, opened at the first copy (-1 when they cannot be: their files
  // are then named by their paths).
  bool folders_open = false;
  Fd source_folder;
  Fd dest_folder;
  std::array<Source, kFiles + 1> sources;
  std::size_t opened = 0;
  // Asking for files costs a call each, which is in vain when they are in memory (a
  // folder copied again, or read a moment ago): it begins when one file is not, as a
  // look at every so many files tells, and then goes on for the folder.
  bool reading = false;
  std::size_t next_look = 0;
  bool unnamed_works = true;

  Source& slot(std::size_t index) { return sources[index % sources.size()]; }
};

void copy_file(const fs::path& from, const fs::path& to) {
  Source source = open_source(by_path(from));
  bool unnamed_works = true;
  copy_source(source, from, by_path(to), to, false, unnamed_works);
}

void FolderCopy::copy(std::size_t index, const fs::path& to) {
  Ahead& ahead = *ahead_;
  if (!ahead.folders_open) {
    constexpr int kFolder = O_PATH | O_DIRECTORY | O_CLOEXEC;
    ahead.source_folder = Fd(::open(source_folder_.c_str(), kFolder));
    ahead.dest_folder = Fd(::open(dest_folder_.c_str(), kFolder));
    ahead.folders_open = true;
  }
  while (ahead.opened < files_.size() && ahead.opened <= index + Ahead::kFiles) {
    Source& slot = ahead.slot(ahead.opened);
    slot = open_source(in_folder(ahead.source_folder.get(), files_[ahead.opened]));
    if (!ahead.reading && ahead.opened >= ahead.next_look && has_bytes(slot)) {
      ahead.next_look = ahead.opened + Ahead::kFiles;
      if (!in_memory(slot)) {
        ahead.reading = true;
        for (std::size_t waiting = index; waiting < ahead.opened; ++waiting)
          start_reading(ahead.slot(waiting));
      }
    }
    if (ahead.reading) start_reading(slot);
    ++ahead.opened;
  }
  Source source = std::move(ahead.slot(index));
  // Opened again at its turn, so that its error is the one of that moment.
  if (source.error != 0) source = open_source(by_path(files_[index]));
  copy_source(source, files_[index], in_folder(ahead.dest_folder.get(), to), to, new_folder_,
              ahead.unnamed_works);
}

#else

struct FolderCopy::Ahead {};

void copy_file(const fs::path& from, const fs::path& to) {
  check_destination(check_source(from), from, to);
  // CopyFileW: the content and the attributes, the read-only one among them, into a
  // name no file has.
  replace_with_temporary(to, [&](const fs::path& temp) {
    if (::CopyFileW(from.c_str(), temp.c_str(), TRUE)) return true;
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return false;
    throw_system_error(error, reading_error(error) ? from : to);
  });
}

void FolderCopy::copy(std::size_t index, const fs::path& to) {
  catalogue::copy_file(files_[index], to);
}

#endif  // !_WIN32

FolderCopy::FolderCopy(const fs::path& source_folder, const std::vector<fs::path>& files,
                       const fs::path& dest_folder, bool new_folder)
    : source_folder_(source_folder),
      files_(files),
      dest_folder_(dest_folder),
      new_folder_(new_folder),
      ahead_(std::make_unique<Ahead>()) {}

FolderCopy::~FolderCopy() = default;

}  // namespace tv::catalogue
