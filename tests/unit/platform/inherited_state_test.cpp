// A started book begins clean, whatever the tool inherited or set up for itself:
// no signal ignored or blocked, no descriptor open above the standard streams. The
// book here is report_inherited, which writes what it found.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/posix/child_setup.h"
#include "platform/process.h"
#include "support/eventually.h"
#include "support/file_bytes.h"
#include "support/precondition.h"
#include "support/temp_folder.h"

extern char** environ;

namespace tv::platform {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;

class InheritedState : public ::testing::Test {
 protected:
  // What a tool may carry: Tcl ignores SIGPIPE, a parent may leave signals ignored or
  // blocked and descriptors open without close-on-exec; and a child is in the tool's
  // session unless it is given one of its own.
  void SetUp() override {
    setenv("RECORD_ARGS_OUT", report_.c_str(), 1);
    setenv("TOOL_SESSION", std::to_string(getsid(0)).c_str(), 1);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old_pipe_);
    sigaction(SIGUSR1, &ignore, &old_usr1_);
    sigset_t usr2;
    sigemptyset(&usr2);
    sigaddset(&usr2, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &usr2, &old_mask_);
    ASSERT_EQ(pipe(leaked_), 0);
  }
  void TearDown() override {
    close(leaked_[0]);
    close(leaked_[1]);
    pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
    sigaction(SIGUSR1, &old_usr1_, nullptr);
    sigaction(SIGPIPE, &old_pipe_, nullptr);
    unsetenv("RECORD_ARGS_OUT");
    unsetenv("TOOL_SESSION");
  }

  // The book's report once it has written it all, within seconds.
  std::optional<std::vector<std::string>> report() {
    // The caller reads from the report whether there is one.
    std::optional<std::vector<std::string>> got;
    static_cast<void>(test::eventually([&] { return (got = read_report()).has_value(); }));
    return got;
  }

  // Forks and execs the book directly, after `in_child`, and waits for it.
  void fork_and_exec(void (*in_child)()) {
    char* argv[] = {const_cast<char*>(REPORT_INHERITED_PATH), nullptr};
    const pid_t child = fork();
    if (child < 0) test::give_up("cannot fork the book");
    if (child == 0) {
      if (in_child) in_child();
      execve(REPORT_INHERITED_PATH, argv, environ);
      _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) test::give_up("the book could not be waited for");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      test::give_up("the book did not end with 0: status " + std::to_string(status));
  }

  std::string fd(int n) { return "fd " + std::to_string(n); }

  test::TempFolder folder_;
  std::filesystem::path report_ = folder_ / "report.txt";
  int leaked_[2] = {-1, -1};

 private:
  std::optional<std::vector<std::string>> read_report() {
    std::ifstream in(report_);
    std::string line;
    if (!in || !std::getline(in, line) || line.empty()) return std::nullopt;
    const std::size_t count = std::stoul(line);
    std::vector<std::string> found;
    while (found.size() < count && std::getline(in, line)) {
      if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
      found.push_back(line.substr(1, line.size() - 2));
    }
    if (found.size() != count) return std::nullopt;
    return found;
  }

  struct sigaction old_pipe_ {};
  struct sigaction old_usr1_ {};
  sigset_t old_mask_{};
};

TEST_F(InheritedState, APlainForkAndExecPassesItAllOn) {
  // The book sees what it is meant to report, so a clean report below means clean.
  fork_and_exec(nullptr);
  const auto found = report();
  ASSERT_TRUE(found.has_value());
  EXPECT_THAT(*found, Contains("ignored PIPE"));
  EXPECT_THAT(*found, Contains("ignored USR1"));
  EXPECT_THAT(*found, Contains("blocked USR2"));
  EXPECT_THAT(*found, Contains(fd(leaked_[0])));
  EXPECT_THAT(*found, Contains(fd(leaked_[1])));
  EXPECT_THAT(*found, Contains("in the tool's session"));
}

TEST_F(InheritedState, AStartedBookInheritsNoSignalStateAndNoDescriptor) {
  const StartResult started = start_detached({REPORT_INHERITED_PATH});
  ASSERT_TRUE(started.started) << started.error_text;
  const auto found = report();
  ASSERT_TRUE(found.has_value());
  EXPECT_THAT(*found, IsEmpty());
}

// Where a fork handler writes, while a test listens; -1 otherwise.
int fork_handler_marker = -1;

void mark_fork_in_child() {
  if (fork_handler_marker >= 0) (void)!write(fork_handler_marker, "x", 1);
}

TEST_F(InheritedState, TheStartRunsNoForkHandlerInTheChildren) {
  // A library's child handler may allocate, in a copy of a many-threaded process
  // whose locks may be held by threads that are gone. A handler of the test's own
  // stands for them: in a child it writes a byte to this pipe.
  static const bool registered = pthread_atfork(nullptr, nullptr, mark_fork_in_child) == 0;
  if (!registered) test::give_up("cannot register a fork handler");
  int marker[2];
  ASSERT_EQ(pipe2(marker, O_CLOEXEC | O_NONBLOCK), 0);
  fork_handler_marker = marker[1];
  const StartResult started = start_detached({REPORT_INHERITED_PATH});
  fork_handler_marker = -1;
  close(marker[1]);
  ASSERT_TRUE(started.started) << started.error_text;
  ASSERT_TRUE(report().has_value());  // the book ran, and its children have ended
  char got = 0;
  EXPECT_EQ(read(marker[0], &got, 1), 0) << "a fork handler ran in a child";
  close(marker[0]);
}

TEST_F(InheritedState, TheWalkOfTheDescriptorFolderMarksEveryOneAboveTheStreams) {
  // The way taken where close_range is missing, tried on its own, over more entries
  // than one read of the folder gives and a number far above the others.
  std::vector<int> many;
  for (int i = 0; i < 300; ++i)
    many.push_back(open("/dev/null", O_RDONLY));
  many.push_back(fcntl(many.back(), F_DUPFD, 900));
  fork_and_exec([] {
    if (!posix::mark_close_on_exec_by_walk(3)) _exit(5);
  });
  for (int fd : many)
    close(fd);
  const auto found = report();
  ASSERT_TRUE(found.has_value());
  for (const std::string& line : *found)
    EXPECT_NE(line.rfind("fd ", 0), 0u) << line;
  EXPECT_THAT(*found, Contains("ignored PIPE"));  // only descriptors are its business
}

}  // namespace
}  // namespace tv::platform
