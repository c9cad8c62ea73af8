#include "base/file_io.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "base/errors.h"
#include "base/memory.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tv::file {

namespace fs = std::filesystem;

namespace {

// The little of the C run-time's file descriptors needed here; Windows spells it
// differently and takes UTF-16 paths.
#ifdef _WIN32
int open_for_reading(const fs::path& p) { return ::_wopen(p.c_str(), _O_RDONLY | _O_BINARY); }
int create_new(const fs::path& p) {
  return ::_wopen(p.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
long read_some(int fd, char* buffer, std::size_t size) {
  return ::_read(fd, buffer, static_cast<unsigned>(size));
}
long write_some(int fd, const char* bytes, std::size_t size) {
  return ::_write(fd, bytes, static_cast<unsigned>(size));
}
int sync_file(int fd) { return ::_commit(fd); }
int close_file(int fd) { return ::_close(fd); }
int unlink_file(const fs::path& p) { return ::_wunlink(p.c_str()); }
int process_id() { return ::_getpid(); }
void copy_mode(int, const fs::path&) {}
void sync_folder(const fs::path&) {}
// The read-only attribute is the one mark a user gives a file not to be changed.
int write_refused(const fs::path& p) {
  struct _stat64 st {};
  if (::_wstat64(p.c_str(), &st) != 0) return 0;  // none yet: it is made
  return (st.st_mode & _S_IWRITE) ? 0 : EACCES;
}
#else
int open_for_reading(const fs::path& p) {
  // Non-blocking, so a FIFO in place of a file cannot hang the reader; it is then
  // refused below as no regular file.
  return ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}
int create_new(const fs::path& p) {
  return ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
long read_some(int fd, char* buffer, std::size_t size) { return ::read(fd, buffer, size); }
long write_some(int fd, const char* bytes, std::size_t size) { return ::write(fd, bytes, size); }
int sync_file(int fd) { return ::fsync(fd); }
int close_file(int fd) { return ::close(fd); }
int unlink_file(const fs::path& p) { return ::unlink(p.c_str()); }
int process_id() { return static_cast<int>(::getpid()); }
// The replacement keeps the permissions the user gave the old file.
void copy_mode(int fd, const fs::path& old_file) {
  struct stat st {};
  if (::stat(old_file.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
}
// A file the user may not write, or made read-only, stays as it is: the rename would
// replace it all the same, since only the folder's permission counts for that. Also
// for root, who may write anything: no write bit at all is the user's wish.
int write_refused(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return 0;  // none yet: it is made
  if ((st.st_mode & 0222) == 0) return EACCES;
  if (::faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) != 0 &&
      (errno == EACCES || errno == EPERM || errno == EROFS))
    return errno;
  return 0;
}
// Makes the rename itself survive a power cut; a folder that cannot be synced
// changes nothing about the outcome, so failures are not reported.
void sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
#endif

// A regular file, or the errno that says why not.
int regular_file_error(int fd) {
#ifdef _WIN32
  (void)fd;
  return 0;
#else
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  // Back to blocking reads: a regular file never blocks, and EAGAIN must not surprise
  // the read loop.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return 0;
#endif
}

// The size of the open file, or 0 where it cannot be told.
std::size_t file_size(int fd) {
#ifdef _WIN32
  struct _stat64 st {};
  if (::_fstat64(fd, &st) != 0 || st.st_size < 0) return 0;
#else
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size < 0) return 0;
#endif
  return static_cast<std::size_t>(st.st_size);
}

fs::path folder_of(const fs::path& file) {
  fs::path folder = file.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

constexpr std::string_view kTempSuffix = ".tmp";

// A name no other write uses, beside the file so that the rename stays on one device.
fs::path fresh_temp_path(const fs::path& file, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) about its own inlined
  // copy in "literal" + std::string.
  std::string name(1, '.');
  for (const std::string& piece : {u8(file.filename()), std::to_string(process_id()),
                                   std::to_string(counter++), std::to_string(attempt)}) {
    name += piece;
    name += '.';
  }
  name.pop_back();
  name += kTempSuffix;
  return folder_of(file) / from_u8(name);
}

}  // namespace

std::string u8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

fs::path from_u8(std::string_view utf8_path) {
  return fs::path(std::u8string(utf8_path.begin(), utf8_path.end()));
}

std::string errno_text(int error, const fs::path& path) {
  return "[Errno " + std::to_string(error) + "] " + std::strerror(error) + ": '" + u8(path) + "'";
}

void throw_errno(int error, const fs::path& path) {
  if (error == ENOENT) throw FileNotFoundError(errno_text(error, path));
  throw IoError(errno_text(error, path));
}

std::string read_all(const fs::path& path) {
  const int fd = open_for_reading(path);
  if (fd < 0) throw_errno(errno, path);
  if (const int error = regular_file_error(fd)) {
    close_file(fd);
    throw_errno(error, path);
  }
  // Read into one buffer of the file's size (a photo runs to megabytes); a file that
  // grows meanwhile is read to its end all the same.
  std::string bytes;
  size_for_filling(bytes, file_size(fd) + 1);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
    const long n = read_some(fd, bytes.data() + filled, bytes.size() - filled);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      close_file(fd);
      throw_errno(error, path);
    }
    filled += static_cast<std::size_t>(n);
  }
  close_file(fd);
  bytes.resize(filled);
  return bytes;
}

void write_all_bytes(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const long n = write_some(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError("[Errno " + std::to_string(errno) + "] " + std::strerror(errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

namespace {

// The file a write replaces: `path` itself, or, when it is a symbolic link, the file
// the link names at the end of its chain. Replacing the link by a plain file would cut
// it off from the file it points at, which would then stop getting the changes.
fs::path replaced_file(const fs::path& path) {
  fs::path file = path;
  for (int hops = 0;; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(file, ec)) return file;
    if (hops == 40) throw IoError(errno_text(ELOOP, path));
    const fs::path next = fs::read_symlink(file, ec);
    if (ec) throw IoError(errno_text(ec.value(), path));
    file = next.is_absolute() ? next : folder_of(file) / next;
  }
}

}  // namespace

void write_atomically(const fs::path& path, std::string_view bytes, const ByteWriter& writer) {
  const fs::path target = replaced_file(path);
  if (const int refused = write_refused(target)) throw IoError(errno_text(refused, path));
  fs::path temp;
  int fd = -1;
  for (unsigned attempt = 0; fd < 0; ++attempt) {
    temp = fresh_temp_path(target, attempt);
    fd = create_new(temp);
    if (fd >= 0 || (errno == EEXIST && attempt < 100)) continue;
    const int error = errno;
    // The file may well be writable: what failed is the new copy beside it, which its
    // folder would not take (read-only, full). A missing folder is a missing file.
    if (error == ENOENT || error == ENOTDIR) throw IoError(errno_text(error, path));
    std::string message(kFolderTakesNoNewFile);
    message += errno_text(error, folder_of(target));
    throw IoError(message);
  }

  // From here on a failure removes the temporary file; the old file was never touched.
  // Each error names the file the user knows, not the temporary one.
  const auto fail = [&](int error) {
    if (fd >= 0) close_file(fd);
    unlink_file(temp);
    throw IoError(errno_text(error, path));
  };
  copy_mode(fd, target);
  try {
    writer(fd, bytes);
  } catch (const std::exception& e) {
    if (fd >= 0) close_file(fd);
    unlink_file(temp);
    throw IoError(std::string(e.what()) + ": '" + u8(path) + "'");
  }
  if (sync_file(fd) != 0) fail(errno);
  const int closing = close_file(fd);
  fd = -1;
  if (closing != 0) fail(errno);
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) fail(ec.value());
  sync_folder(folder_of(target));
}

bool is_temporary_name_for(std::string_view name, std::string_view target_name) {
  std::string head(1, '.');
  head += target_name;
  head += '.';
  if (!name.starts_with(head) || !name.ends_with(kTempSuffix)) return false;
  std::string_view middle =
      name.substr(head.size(), name.size() - head.size() - kTempSuffix.size());
  // pid.counter.attempt: three runs of digits.
  int runs = 0;
  while (!middle.empty()) {
    const std::size_t dot = middle.find('.');
    const std::string_view run = middle.substr(0, dot);
    if (run.empty() || run.find_first_not_of("0123456789") != std::string_view::npos) return false;
    ++runs;
    if (dot == std::string_view::npos) break;
    middle.remove_prefix(dot + 1);
    if (middle.empty()) return false;
  }
  return runs == 3;
}

int remove_leftover_temporaries(const fs::path& target) {
  const std::string target_name = u8(target.filename());
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator entry(folder_of(target), ec), end; !ec && entry != end;
       entry.increment(ec)) {
    if (!is_temporary_name_for(u8(entry->path().filename()), target_name)) continue;
    std::error_code kind;
    if (!entry->is_regular_file(kind) || entry->is_symlink(kind)) continue;
    if (unlink_file(entry->path()) == 0) ++removed;
  }
  return removed;
}

fs::path temporary_path_for(const fs::path& file, unsigned attempt) {
  // File systems take names of up to 255 bytes (UTF-16 units on Windows, never more
  // than the UTF-8 bytes). A dot goes before the name and at most 30 bytes after it.
  constexpr std::size_t kNameRoom = 255 - 31;
  std::string name = u8(file.filename());
  if (name.size() <= kNameRoom) return fresh_temp_path(file, attempt);
  std::size_t cut = kNameRoom;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
    --cut;
  name.resize(cut);
  return fresh_temp_path(file.parent_path() / from_u8(name), attempt);
}

bool is_temporary_name(std::string_view name) {
  if (!name.starts_with('.') || !name.ends_with(kTempSuffix)) return false;
  name.remove_suffix(kTempSuffix.size());
  // Three runs of digits at the end, each after a dot, and a target before them.
  for (int run = 0; run < 3; ++run) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == name.size() ||
        name.find_first_not_of("0123456789", dot + 1) != std::string_view::npos)
      return false;
    name = name.substr(0, dot);
  }
  return name.size() > 1;
}

}  // namespace tv::file
