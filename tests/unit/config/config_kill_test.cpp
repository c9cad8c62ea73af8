// config.ini rewrites that do not finish: a process killed in the middle of one, a
// write the system refuses half-way, and the temporary files such ends leave behind.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "base/errors.h"
#include "base/file_io.h"
#include "core/logic/config_store.h"
#include "core/logic/config_template.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace tv::core {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

// A catalogue of `books` lines after the template, each line naming `tag`, so two
// versions differ all through and a mixture of them is seen.
std::string catalogue_text(const std::string& tag, int books) {
  std::string text(data);
  for (int i = 0; i < books; ++i)
    text += "\nAdd>{" + tag + " 書 " + std::to_string(i) + "}~{C:\\books\\" + tag + "\\" +
            std::to_string(i) + ".exe}";
  return text;
}

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

std::size_t temporaries_in(const fs::path& folder) {
  std::size_t n = 0;
  for (const auto& name : names_in(folder))
    n += file::is_temporary_name_for(name, "config.ini");
  return n;
}

// A folder in memory where the system has one: a kill leaves what the killed process
// wrote in the page cache either way, and there a rewrite takes microseconds instead
// of a disk's sync, so the kills fall in every step of many rewrites.
fs::path memory_folder() {
  std::error_code ec;
  return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

TEST(KilledRewrite, LeavesTheOldOrTheNewFileWholeEveryTime) {
  test::TempFolder folder(memory_folder(), "tv_kill");
  const fs::path path = folder / "config.ini";
  const std::string old_text = catalogue_text("舊", 400);
  const std::string new_text = catalogue_text("新", 420);
  const std::string old_bytes = to_crlf(old_text);
  const std::string new_bytes = to_crlf(new_text);
  Store(path).write(old_text);

  constexpr int kKills = 300;
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delay_us(0, 3000);
  int old_seen = 0, new_seen = 0, left_temporaries = 0;
  for (int kill_number = 0; kill_number < kKills; ++kill_number) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The tool's rewrites, back to back, until the kill.
      Store store(path);
      for (;;) {
        store.write(new_text);
        store.write(old_text);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself";

    const std::string on_disk = test::read_bytes(path);
    ASSERT_TRUE(fs::is_regular_file(path)) << "missing after kill " << kill_number;
    if (on_disk == old_bytes) {
      ++old_seen;
    } else if (on_disk == new_bytes) {
      ++new_seen;
    } else {
      FAIL() << "after kill " << kill_number << " the file holds " << on_disk.size()
             << " bytes, neither version whole";
    }
    // What the next start clears away.
    left_temporaries += file::remove_leftover_temporaries(path);
    ASSERT_EQ(temporaries_in(folder.path()), 0u);
  }
  std::cout << "[kills] " << kKills << ": old file " << old_seen << ", new file " << new_seen
            << ", a temporary file left by " << left_temporaries << "\n";
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"config.ini"});
}

TEST(LeftoverTemporaries, OnlyThoseOfTheFileGo) {
  test::TempFolder folder;
  const std::set<std::string> leftovers = {".config.ini.4711.0.0.tmp", ".config.ini.12.345.3.tmp"};
  const std::set<std::string> kept = {"config.ini",
                                      ".config.ini.tmp",
                                      ".config.ini.1.2.tmp",
                                      ".config.ini.a.2.3.tmp",
                                      ".settings.ini.1.2.3.tmp",
                                      "config.ini.1.2.3.tmp"};
  for (const auto& name : leftovers)
    test::write_bytes(folder / name, "cut");
  for (const auto& name : kept)
    test::write_bytes(folder / name, "mine");
  // A folder or a link of that name is no temporary file of ours.
  fs::create_directory(folder / ".config.ini.1.1.1.tmp");
  fs::create_symlink(folder / "config.ini", folder / ".config.ini.2.2.2.tmp");

  EXPECT_EQ(file::remove_leftover_temporaries(folder / "config.ini"), 2);
  std::set<std::string> expected = kept;
  expected.insert(".config.ini.1.1.1.tmp");
  expected.insert(".config.ini.2.2.2.tmp");
  EXPECT_EQ(names_in(folder.path()), expected);
  EXPECT_EQ(test::read_bytes(folder / "config.ini"), "mine");
}

TEST(LeftoverTemporaries, AMissingFolderIsNoError) {
  test::TempFolder folder;
  EXPECT_EQ(file::remove_leftover_temporaries(folder / "gone" / "config.ini"), 0);
}

// A real refusal of the system half-way through the bytes: a file size limit, in a
// child process, as a full disk would refuse them.
TEST(RefusedRewrite, NamesConfigIniAndKeepsTheOldFile) {
  test::TempFolder folder;
  const fs::path path = folder / "config.ini";
  const std::string old_text = catalogue_text("舊", 10);
  Store(path).write(old_text);
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipe_fds[0]);
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string message = "no error";
    try {
      Store(path).write(catalogue_text("新", 1000));
    } catch (const IoError& e) {
      message = e.what();
    }
    [[maybe_unused]] const auto written = ::write(pipe_fds[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string message;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
    message.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe_fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);

  EXPECT_EQ(message, "[Errno 27] File too large: '" + file::u8(path) + "'");
  EXPECT_THAT(message, Not(HasSubstr(".tmp")));
  EXPECT_EQ(test::read_bytes(path), to_crlf(old_text));
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"config.ini"});
}

}  // namespace
}  // namespace tv::core
