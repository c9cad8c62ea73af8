#include "core/logic/config_store.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "core/logic/config_template.h"
#include "core/logic/errors.h"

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

namespace tv::config {

namespace fs = std::filesystem;

namespace {

// The little of the C run-time's file descriptors that the store needs; Windows
// spells it differently and takes UTF-16 paths.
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
#else
int open_for_reading(const fs::path& p) { return ::open(p.c_str(), O_RDONLY | O_CLOEXEC); }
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
// Makes the rename itself survive a power cut; a folder that cannot be synced
// changes nothing about the outcome, so failures are not reported.
void sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
#endif

std::string quoted(const fs::path& p) {
  const auto text = p.u8string();
  return "'" + std::string(text.begin(), text.end()) + "'";
}

std::string errno_text(int error, const fs::path& p) {
  return "[Errno " + std::to_string(error) + "] " + std::strerror(error) + ": " + quoted(p);
}

[[noreturn]] void throw_errno(int error, const fs::path& p) {
  if (error == ENOENT) throw FileNotFoundError(errno_text(error, p));
  throw IoError(errno_text(error, p));
}

fs::path folder_of(const fs::path& file) {
  fs::path folder = file.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// A name no other write uses, beside the file so that the rename stays on one device.
fs::path fresh_temp_path(const fs::path& file, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  const auto own = file.filename().u8string();
  const std::string name = "." + std::string(own.begin(), own.end()) + "." +
                           std::to_string(process_id()) + "." + std::to_string(counter++) +
                           "." + std::to_string(attempt) + ".tmp";
  return folder_of(file) / fs::path(std::u8string(name.begin(), name.end()));
}

}  // namespace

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

Store::Store(fs::path path, ByteWriter writer) : path_(std::move(path)), writer_(std::move(writer)) {}

bool Store::exists() const {
  std::error_code ec;
  return fs::exists(path_, ec);
}

std::string Store::read() const {
  const int fd = open_for_reading(path_);
  if (fd < 0) throw_errno(errno, path_);
  std::string bytes;
  char buffer[1 << 14];
  for (;;) {
    const long n = read_some(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      close_file(fd);
      throw IoError(errno_text(error, path_));
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  close_file(fd);
  const auto where = path_.u8string();
  require_utf8(bytes, std::string_view(reinterpret_cast<const char*>(where.data()), where.size()));
  return normalize_line_ends(bytes);
}

void Store::write(std::string_view text) {
  const std::string bytes = to_crlf(text);

  fs::path temp;
  int fd = -1;
  for (unsigned attempt = 0; fd < 0; ++attempt) {
    temp = fresh_temp_path(path_, attempt);
    fd = create_new(temp);
    if (fd < 0 && (errno != EEXIST || attempt >= 100)) throw IoError(errno_text(errno, temp));
  }

  // From here on a failure removes the temporary file; the old file was never touched.
  const auto discard = [&] {
    if (fd >= 0) close_file(fd);
    unlink_file(temp);
  };
  try {
    copy_mode(fd, path_);
    writer_(fd, bytes);
    if (sync_file(fd) != 0) throw IoError(errno_text(errno, temp));
    const int closing = close_file(fd);
    fd = -1;
    if (closing != 0) throw IoError(errno_text(errno, temp));
    std::error_code ec;
    fs::rename(temp, path_, ec);
    if (ec) {
      throw IoError("[Errno " + std::to_string(ec.value()) + "] " + ec.message() + ": " +
                    quoted(path_));
    }
  } catch (const IoError&) {
    discard();
    throw;
  } catch (const std::exception& e) {
    discard();
    throw IoError(e.what());
  } catch (...) {
    discard();
    throw IoError("writing " + quoted(path_) + " failed");
  }
  sync_folder(folder_of(path_));
}

void Store::create_from_template() {
  if (!exists()) write(data);
}

void Store::remove() {
  if (unlink_file(path_) != 0) throw_errno(errno, path_);
}

// --- the operations the tool performs on the file ---------------------------

LoadResult load(Store& store, std::string background_color, std::string tool_bar_color,
                BooksDict& books_dict) {
  store.create_from_template();
  return parse(store.read(), std::move(background_color), std::move(tool_bar_color),
               books_dict);
}

void append(Store& store, std::string_view line) {
  store.write(append_line(store.read(), line));
}

void add_book(Store& store, std::string_view name, std::string_view path) {
  if (auto warning = forbidden_book_character(name, path)) throw ValueError(*warning);
  store.create_from_template();
  append(store, book_line(name, path));
}

std::vector<std::string> delete_matching(Store& store, std::string_view prefix) {
  DeleteResult result = delete_prefixed(store.read(), prefix);
  store.write(result.text);
  return std::move(result.removed_lines);
}

void clean(Store& store) {
  store.remove();
  store.create_from_template();
}

}  // namespace tv::config
