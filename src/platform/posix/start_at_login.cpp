// The desktop's autostart entry: the session starts every entry of the autostart
// folder at login, in the folder its Path names.
#include "platform/start_at_login.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "base/file_io.h"
#include "platform/desktop_entry.h"

namespace tv::platform {
namespace {

// $HOME, or the user's home folder from the password database when it is unset.
std::string home_folder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir) {
    return found->pw_dir;
  }
  return {};
}

// Creates the missing folders down to `folder`, each readable by the user alone, as
// the base directory rules ask of the folders they name.
void make_folders(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> missing;
  for (std::filesystem::path p = folder; !p.empty(); p = p.parent_path()) {
    struct stat st {};
    if (stat(p.c_str(), &st) == 0) break;
    if (errno != ENOENT) file::throw_errno(errno, p);
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) file::throw_errno(errno, *it);
  }
}

}  // namespace

void register_start_at_login(const StartAtLoginEntry& entry) {
  const std::string home = home_folder();
  const std::filesystem::path path = autostart_entry_path(
      entry.name, std::getenv("XDG_CONFIG_HOME"), home.empty() ? nullptr : home.c_str());
  // The text first: a path it cannot hold touches nothing on disk.
  const std::string text = desktop_entry_text(entry);
  make_folders(path.parent_path());
  file::write_atomically(path, text);
}

}  // namespace tv::platform
