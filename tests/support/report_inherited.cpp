// A book that tells what it inherited beyond its arguments: each signal it finds
// ignored ("ignored PIPE"), each signal blocked in its mask ("blocked USR2") and each
// open descriptor above the standard streams ("fd 7"), and the tool's session, whose
// number the tool names in TOOL_SESSION ("in the tool's session"). Written in record_args's
// format to the file named by RECORD_ARGS_OUT, so the same reader serves; a book
// started cleanly writes an empty list.
#include <dirent.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string signal_name(int signal) {
  const char* abbreviation = sigabbrev_np(signal);
  return abbreviation ? abbreviation : std::to_string(signal);
}

}  // namespace

int main() {
  const char* out = std::getenv("RECORD_ARGS_OUT");
  if (!out) return 3;
  std::vector<std::string> found;
  sigset_t blocked;
  sigprocmask(SIG_BLOCK, nullptr, &blocked);
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction action;
    if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
      found.push_back("ignored " + signal_name(signal));
    if (sigismember(&blocked, signal) == 1) found.push_back("blocked " + signal_name(signal));
  }
  // Listed before the report is opened, so its own descriptor is not among them.
  if (DIR* fds = opendir("/proc/self/fd")) {
    while (const dirent* entry = readdir(fds)) {
      if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
      const int fd = std::atoi(entry->d_name);
      if (fd > 2 && fd != dirfd(fds)) found.push_back("fd " + std::to_string(fd));
    }
    closedir(fds);
  } else {
    found.push_back("no /proc/self/fd");
  }
  if (const char* tool = std::getenv("TOOL_SESSION"); tool && std::atol(tool) == getsid(0))
    found.push_back("in the tool's session");
  std::FILE* f = std::fopen(out, "w");
  if (!f) return 4;
  std::fprintf(f, "%zu\n", found.size());
  for (const std::string& line : found)
    std::fprintf(f, "[%s]\n", line.c_str());
  std::fclose(f);
  return 0;
}
