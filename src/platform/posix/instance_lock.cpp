/*
 * Takes the one-instance lock with flock on a file named by a hash of the executable's resolved
 * path, in the user's runtime folder or else the temporary folder. The lock lasts as long as the
 * returned object keeps its descriptor open.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace tv::platform {
namespace {

class FlockInstanceLock : public InstanceLock {
 public:
  explicit FlockInstanceLock(int fd) : fd_(fd) {}
  ~FlockInstanceLock() override { close(fd_); }

 private:
  int fd_;
};

std::filesystem::path lock_folder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    std::error_code ec;
    if (std::filesystem::is_directory(runtime, ec)) return runtime;
  }
  return std::filesystem::temp_directory_path();
}

// FNV-1a: stable across runs and builds, unlike std::hash.
std::string path_hash(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buffer[17];
  // Sixteen hex digits plus the terminator fill the buffer exactly.
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(h));
  return buffer;
}

}  // namespace

std::filesystem::path current_executable() {
  return std::filesystem::read_symlink("/proc/self/exe");
}

std::unique_ptr<InstanceLock> take_instance_lock(const std::filesystem::path& executable) {
  std::error_code ec;
  // Resolving links lets two paths to the same executable share one lock; when that fails, the
  // absolute path is used as given.
  std::filesystem::path real = std::filesystem::weakly_canonical(executable, ec);
  if (ec) real = std::filesystem::absolute(executable);
  const auto file = lock_folder() / ("tomevault-" + path_hash(real.string()) + ".lock");
  // O_CLOEXEC keeps a started book from inheriting the descriptor and holding the lock after the
  // tool ends.
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "open " + file.string());
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(fd);
    // Only a lock already held elsewhere means another instance; the descriptor is closed in both
    // cases.
    if (error == EWOULDBLOCK) return nullptr;
    throw std::system_error(error, std::generic_category(), "flock " + file.string());
  }
  return std::make_unique<FlockInstanceLock>(fd);
}

}  // namespace tv::platform
