#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/command_line.h"
#include "platform/posix/child_setup.h"

extern char** environ;

namespace tv::platform {
namespace {

StartResult failure(int error) { return {false, error, std::strerror(error)}; }

bool is_file(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// The first executable file of that name on PATH. Done before forking, so the child
// only calls async-signal-safe functions between fork and exec.
std::optional<std::string> find_on_path(const std::string& program) {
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
    if (access(candidate.c_str(), X_OK) == 0 && is_file(candidate)) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

std::string resolve_program(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  return find_on_path(program).value_or(program);  // exec reports the failure
}

bool names_program(const std::string& candidate) {
  if (candidate.find('/') != std::string::npos) return is_file(candidate);
  return find_on_path(candidate).has_value();
}

// The children call the kernel directly, not the C library's wrappers of these
// calls: a sanitizer wraps them again, and its wrappers take locks that a thread
// which did not come through the fork may have held (a start hung so in the thread
// sanitizer's sigaction).
namespace raw {

// The kernel's signal set and action. An action of all zeros is the default one,
// with no flags and an empty mask, whatever the order of the fields.
constexpr unsigned long kSignalSetBytes = (NSIG - 1) / 8;
struct SignalSet {
  unsigned char bits[kSignalSetBytes] = {};
};
struct DefaultAction {
  unsigned long words[8] = {};  // more than any architecture's action holds
};

void set_default_action(int signal) {
  const DefaultAction action{};
  syscall(SYS_rt_sigaction, signal, &action, nullptr, kSignalSetBytes);
}

void unblock_all_signals() {
  const SignalSet empty{};
  syscall(SYS_rt_sigprocmask, SIG_SETMASK, &empty, nullptr, kSignalSetBytes);
}

int open_folder(const char* path) {
  return static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

void close_descriptor(int fd) { syscall(SYS_close, fd); }

void report_error(int fd, int error) { syscall(SYS_write, fd, &error, sizeof error); }

[[noreturn]] void exit_now(int code) {
  syscall(SYS_exit_group, code);
  __builtin_unreachable();
}

}  // namespace raw

// Both forks skip the fork handlers. The tool has many threads, so only
// async-signal-safe calls may follow in the child; but fork() runs the handlers
// that libraries register, and Tcl's child handler sets up its notifier again,
// allocating, in a copy whose allocator locks may be held by threads that are not
// there (seen as a hang of a scheduled start under the thread sanitizer). The
// children here only exec or exit, so they need none of what those handlers mend.
pid_t fork_without_handlers() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  return _Fork();
#else
  return fork();
#endif
}

}  // namespace

namespace posix {

ChildSetup prepare_child_setup() {
  ChildSetup setup{};
  // Only the last way out walks every number up to it; a huge limit is cut.
  constexpr rlim_t kMostDescriptors = 1 << 20;
  rlimit limit{};
  setup.descriptor_limit = 1024;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0)
    setup.descriptor_limit = static_cast<int>(std::min(limit.rlim_cur, kMostDescriptors));
  return setup;
}

bool mark_close_on_exec_by_walk(int lowest) {
  const int dir = raw::open_folder("/proc/self/fd");
  if (dir < 0) return false;
  // The kernel's record of one entry, as getdents64 fills it.
  struct Entry {
    std::uint64_t inode;
    std::int64_t offset;
    unsigned short length;
    unsigned char type;
    char name[1];
  };
  alignas(8) char buffer[2048];
  bool read_all = true;
  while (true) {
    const long got = syscall(SYS_getdents64, dir, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      read_all = false;
      break;
    }
    for (long at = 0; at < got;) {
      const Entry* entry = reinterpret_cast<const Entry*>(buffer + at);
      at += entry->length;
      int fd = 0;
      bool digits = entry->name[0] != '\0';
      for (const char* c = entry->name; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') {
          digits = false;
          break;
        }
        fd = fd * 10 + (*c - '0');
      }
      if (digits && fd >= lowest && fd != dir) fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  raw::close_descriptor(dir);
  return read_all;
}

void reset_inherited_state(const ChildSetup& setup) {
  // Dispositions first: a signal let through by the empty mask must not reach a
  // handler of the tool's in this child.
  for (int signal = 1; signal < NSIG; ++signal)
    raw::set_default_action(signal);  // fails harmlessly for KILL, STOP
  raw::unblock_all_signals();
  if (close_range(3, ~0u, CLOSE_RANGE_CLOEXEC) == 0) return;
  if (mark_close_on_exec_by_walk(3)) return;
  for (int fd = 3; fd < setup.descriptor_limit; ++fd)
    fcntl(fd, F_SETFD, FD_CLOEXEC);
}

}  // namespace posix

StartResult start_detached(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return failure(ENOENT);
  const std::string program = resolve_program(argv[0]);
  std::vector<char*> args;
  for (const auto& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const posix::ChildSetup setup = posix::prepare_child_setup();

  // The grandchild writes exec's errno here; a closed pipe without data means it ran.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return failure(errno);

  const pid_t child = fork_without_handlers();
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
    setsid();
    const pid_t grandchild = fork_without_handlers();
    if (grandchild < 0) {
      raw::report_error(report[1], errno);
      raw::exit_now(1);
    }
    if (grandchild == 0) {
      posix::reset_inherited_state(setup);
      execve(program.c_str(), args.data(), environ);
      raw::report_error(report[1], errno);
      raw::exit_now(127);
    }
    raw::exit_now(0);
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

std::vector<std::string> command_line_argv(std::string_view text) {
  return split_command_line_finding_program(text, names_program);
}

StartResult start_command_line(std::string_view text) {
  return start_detached(command_line_argv(text));
}

}  // namespace tv::platform
