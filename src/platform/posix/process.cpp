#include "platform/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

extern char** environ;

namespace tv::platform {
namespace {

StartResult failure(int error) { return {false, error, std::strerror(error)}; }

// PATH lookup done before forking, so the child only calls async-signal-safe
// functions between fork and exec.
std::string resolve_program(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  const std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string_view::npos) end = dirs.size();
    std::string_view dir = dirs.substr(start, end - start);
    if (dir.empty()) dir = ".";  // an empty entry names the working directory
    std::string candidate;
    candidate.reserve(dir.size() + 1 + program.size());
    candidate.append(dir).append("/").append(program);
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return program;  // exec reports the failure
}

}  // namespace

StartResult start_detached(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return failure(ENOENT);
  const std::string program = resolve_program(argv[0]);
  std::vector<char*> args;
  for (const auto& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // The grandchild writes exec's errno here; a closed pipe without data means it ran.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return failure(errno);

  const pid_t child = fork();
  if (child < 0) {
    const int error = errno;
    close(report[0]);
    close(report[1]);
    return failure(error);
  }
  if (child == 0) {
    // The book gets a session of its own and is adopted by init once this
    // intermediate child exits, so it never lingers as a zombie of the tool and is
    // not ended with the tool's process group.
    close(report[0]);
    setsid();
    const pid_t grandchild = fork();
    if (grandchild < 0) {
      int error = errno;
      (void)!write(report[1], &error, sizeof error);
      _exit(1);
    }
    if (grandchild == 0) {
      execve(program.c_str(), args.data(), environ);
      int error = errno;
      (void)!write(report[1], &error, sizeof error);
      _exit(127);
    }
    _exit(0);
  }

  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got;
  do {
    got = read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof error)) return failure(error);
  return {true, 0, {}};
}

}  // namespace tv::platform
