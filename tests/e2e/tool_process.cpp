/*
 * Test helpers that start the tool as a child process and drive its windows on a private X
 * display. A ToolProcess forks, moves into the tool's folder, sends stdout and stderr to files,
 * and can cap file sizes before exec; wait_exit and running poll the child and cache its exit
 * code. Windows are found, inspected and closed by running the X11_DRIVER helper through
 * run_capture, and keys and clicks go through xdotool the same way. The global PrivateDisplay sets
 * DISPLAY before any test, so every child process inherits that display.
 */
#include "e2e/tool_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "support/eventually.h"
#include "support/file_bytes.h"
#include "support/xvfb_display.h"

namespace tv::e2e {

// Runs argv[0] by its path, because execv does no PATH search, and returns everything the child
// wrote to stdout; stderr is left inherited. A failed pipe returns an empty string, and a failed
// exec exits 127 with no output. The exit status is read only to reap the child.
std::string run_capture(const std::vector<std::string>& argv) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> args;
    for (const auto& a : argv)
      args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  // The parent must close its write end, or read would never see end-of-file once the child exits.
  close(fds[1]);
  std::string out;
  char buffer[512];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
    out.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status;
  waitpid(child, &status, 0);
  return out;
}

namespace {

// Each test program gets an X display of its own, so the windows it looks for are
// those of the tools it started and of nothing else running beside it. Without one
// no test runs, and the cause is the failure.
class PrivateDisplay : public ::testing::Environment {
 public:
  void SetUp() override {
    const std::string name = xvfb_.start(std::chrono::milliseconds(kDeadlineMs));
    ASSERT_FALSE(name.empty()) << "no X display for the end-to-end tests: " << xvfb_.error();
    setenv("DISPLAY", name.c_str(), 1);
  }
  void TearDown() override { xvfb_.stop(); }

 private:
  test::XvfbDisplay xvfb_;
};

// Registered during static initialisation, so the display exists before any test runs; gtest takes
// ownership of the object.
const auto* const private_display = ::testing::AddGlobalTestEnvironment(new PrivateDisplay);

}  // namespace

// Each folder gets its own copy of the built tool, so locks, assets and config.ini stay local to
// one test.
ToolFolder::ToolFolder(const std::string& name_part) : dir_("tv_e2e" + name_part) {
  fs::copy_file(TOMEVAULT_EXE, executable());
}

// Creating the parent folders first lets callers pass nested names such as "assets/clock.png".
void ToolFolder::write_file(const std::string& name, const std::string& bytes) const {
  fs::create_directories((dir_ / name).parent_path());
  test::write_bytes(dir_ / name, bytes);
}

std::string ToolFolder::read_file(const std::string& name) const {
  return test::read_bytes(dir_ / name);
}

ToolProcess::ToolProcess(const ToolFolder& folder, const std::vector<std::string>& args,
                         const ProcessLimits& limits, const Environment& environment) {
  std::vector<std::string> argv{folder.executable().string()};
  argv.insert(argv.end(), args.begin(), args.end());
  start(argv, folder.dir(), limits, environment);
}

// Runs argv exactly as given from working_dir, with no file-size limit; used to start an autostart
// entry's Exec words from its Path.
ToolProcess::ToolProcess(const std::vector<std::string>& argv, const fs::path& working_dir,
                         const Environment& environment) {
  start(argv, working_dir, {}, environment);
}

void ToolProcess::start(const std::vector<std::string>& argv, const fs::path& working_dir,
                        const ProcessLimits& limits, const Environment& environment) {
  const std::string dir = working_dir.string();
  // The parent returns at once; the tests then poll output files and windows.
  pid_ = fork();
  if (pid_ == 0) {
    // Exit 126 for a failed chdir stays distinct from 127 for a failed exec.
    if (chdir(dir.c_str()) != 0) _exit(126);
    for (const auto& [name, value] : environment)
      setenv(name.c_str(), value.c_str(), 1);
    // Both files are truncated at each start, so out() and err() show this run only.
    const int out = open(out_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 1);
    dup2(err, 2);
    if (limits.max_file_bytes) {
      // An ignored signal stays ignored in the program this process becomes.
      signal(SIGXFSZ, SIG_IGN);
      // Soft and hard limits are the same; with SIGXFSZ ignored, a write beyond 50000 bytes, for
      // instance, fails with EFBIG ("File too large") instead of killing the tool.
      const rlimit limit{static_cast<rlim_t>(*limits.max_file_bytes),
                         static_cast<rlim_t>(*limits.max_file_bytes)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> words;
    for (const auto& a : argv)
      words.push_back(const_cast<char*>(a.c_str()));
    words.push_back(nullptr);
    execv(words[0], words.data());
    _exit(127);
  }
}

// Kills a still-running child with SIGKILL and reaps it; no exit code is recorded.
ToolProcess::~ToolProcess() {
  if (running()) {
    kill(pid_, SIGKILL);
    int status;
    waitpid(pid_, &status, 0);
  }
}

// Polls every 20 ms and caches the code, because a reaped child cannot be waited for again. Death
// by a signal maps to 128 plus its number, so SIGKILL gives 137.
std::optional<int> ToolProcess::wait_exit(int timeout_ms) {
  // Whether it held is whether there is an exit code.
  static_cast<void>(test::eventually(
      [&] {
        if (exit_code_) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
      },
      std::chrono::milliseconds(timeout_ms), std::chrono::milliseconds(20)));
  return exit_code_;
}

// Not const, because the check may reap the child and record its code.
bool ToolProcess::running() { return !wait_exit(0).has_value(); }

std::string ToolProcess::out() const { return test::read_bytes(out_file_); }
std::string ToolProcess::err() const { return test::read_bytes(err_file_); }

// The driver prints one window id per line; blank lines are skipped.
std::vector<std::string> windows_now(const std::string& title) {
  std::vector<std::string> argv{X11_DRIVER, "find", title};
  std::vector<std::string> ids;
  std::istringstream lines(run_capture(argv));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) ids.push_back(line);
  return ids;
}

// Polls every 50 ms until at least count windows carry the title, then returns the last list,
// which may be shorter if the time ran out.
std::vector<std::string> wait_windows(const std::string& title, std::size_t count, int timeout_ms) {
  // The caller reads from the windows found whether there are enough.
  std::vector<std::string> ids;
  static_cast<void>(test::eventually([&] { return (ids = windows_now(title)).size() >= count; },
                                     std::chrono::milliseconds(timeout_ms),
                                     std::chrono::milliseconds(50)));
  return ids;
}

// Trailing newlines are removed, so an unowned window gives an empty string.
std::string transient_for(const std::string& id) {
  std::string owner = run_capture({X11_DRIVER, "transient", id});
  while (!owner.empty() && owner.back() == '\n')
    owner.pop_back();
  return owner;
}

// Only the exact reply "above\n" counts as true.
bool stands_above(const std::string& upper, const std::string& lower) {
  return run_capture({X11_DRIVER, "above", upper, lower}) == "above\n";
}

std::vector<std::string> ToolProcess::windows(const std::string& title, int timeout_ms) const {
  return wait_windows(title, 1, timeout_ms);
}

void ToolProcess::press_return(const std::string& id) const {
  // Focusing with --sync first makes the key go to this window and not to whichever had focus.
  run_capture({"/usr/bin/xdotool", "windowfocus", "--sync", id});
  run_capture({"/usr/bin/xdotool", "key", "Return"});
}

void ToolProcess::click(const std::string& id, int x, int y) const {
  // The coordinates are relative to the window's top-left corner.
  run_capture({"/usr/bin/xdotool", "mousemove", "--window", id, "--sync", std::to_string(x),
               std::to_string(y)});
  run_capture({"/usr/bin/xdotool", "click", "1"});
}

// All keys go in one xdotool call, in the order given.
void ToolProcess::press_keys(const std::string& id, const std::vector<std::string>& keys) const {
  run_capture({"/usr/bin/xdotool", "windowfocus", "--sync", id});
  std::vector<std::string> argv{"/usr/bin/xdotool", "key"};
  argv.insert(argv.end(), keys.begin(), keys.end());
  run_capture(argv);
}

// The driver closes the window like its title bar button; the tests rely on a yes/no box closed
// this way answering no.
void ToolProcess::close_window(const std::string& id) const {
  run_capture({X11_DRIVER, "close", id});
}

}  // namespace tv::e2e
