// Where the program of a command line ends when its path holds blanks: the text is
// tried up to each blank against the files of a real folder, shortest first, as the
// Windows process start does, so a path read from config.ini (never quoted) starts.
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/command_line.h"
#include "platform/process.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace tv::platform {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using test::write_bytes;

// "@" in a case stands for the fixture folder.
std::string in_folder(const std::string& text, const fs::path& folder) {
  std::string out;
  for (char c : text) {
    if (c == '@')
      out += folder.string();
    else
      out += c;
  }
  return out;
}

class ProgramWithBlanks : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* file : {"My Books/reader", "My Books/the reader", "x", "x y", "dir x/prog",
                             "tab\tname", "bin/rec prog"}) {
      fs::create_directories((folder_ / file).parent_path());
      write_bytes(folder_ / file, "#!/bin/sh\n");
      fs::permissions(folder_ / file, fs::perms::owner_all);
    }
    fs::create_directories(folder_ / "dir");
    if (const char* path = getenv("PATH")) old_path_ = path;
    setenv("PATH", (folder_ / "bin").c_str(), 1);
  }
  void TearDown() override {
    if (old_path_)
      setenv("PATH", old_path_->c_str(), 1);
    else
      unsetenv("PATH");
  }
  std::vector<std::string> argv(const std::string& text) {
    return command_line_argv(in_folder(text, folder_.path()));
  }
  std::vector<std::string> expected(const std::vector<std::string>& words) {
    std::vector<std::string> out;
    for (const std::string& w : words)
      out.push_back(in_folder(w, folder_.path()));
    return out;
  }

  TempFolder folder_;
  std::optional<std::string> old_path_;
};

TEST_F(ProgramWithBlanks, TheShortestPrefixThatNamesAFileIsTheProgram) {
  struct Case {
    std::string text;
    std::vector<std::string> argv;
  };
  const Case cases[] = {
      {"@/My Books/reader", {"@/My Books/reader"}},
      {"@/My Books/the reader", {"@/My Books/the reader"}},
      {R"(@/My Books/the reader -a b\c)", {"@/My Books/the reader", "-a", R"(b\c)"}},
      {"  @/My Books/reader   -a  ", {"@/My Books/reader", "-a"}},
      // What follows the program is split by the Windows rules.
      {R"(@/My Books/reader "two words" x\"y)", {"@/My Books/reader", "two words", R"(x"y)"}},
      // Shortest first, as Windows tries them: "@/x" wins over "@/x y".
      {"@/x y z", {"@/x", "y", "z"}},
      // A folder is not a program.
      {"@/dir x/prog a", {"@/dir x/prog", "a"}},
      {"@/tab\tname -a", {"@/tab\tname", "-a"}},
      // A quoted program is taken as quoted.
      {R"("@/My Books/reader" a)", {"@/My Books/reader", "a"}},
      // No prefix names a file: the first word, so the start reports it missing.
      {"@/My Books/nothing here -a", {"@/My", "Books/nothing", "here", "-a"}},
      // A prefix reaching a double quote ends the search; the quoting rules decide.
      {R"(@/My Books/reader" a)", {"@/My", R"(Books/reader a)"}},
      {"", {}},
      {"  \t", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(argv(c.text), expected(c.argv));
  }
}

TEST_F(ProgramWithBlanks, ANameWithoutAFolderIsLookedUpOnPath) {
  EXPECT_EQ(argv("rec prog x"), expected({"rec prog", "x"}));
  EXPECT_EQ(argv("rec x"), expected({"rec", "x"}));  // not found: exec reports it
}

TEST_F(ProgramWithBlanks, TheRuleItselfTakesWhatThePredicateAccepts) {
  const auto only = [](std::string name) {
    return [name](const std::string& candidate) { return candidate == name; };
  };
  EXPECT_EQ(split_command_line_finding_program("a b c d", only("a b c")),
            (std::vector<std::string>{"a b c", "d"}));
  EXPECT_EQ(split_command_line_finding_program("a b c d", only("a b c d")),
            (std::vector<std::string>{"a b c d"}));
  EXPECT_EQ(split_command_line_finding_program("a  b", only("a  b")),
            (std::vector<std::string>{"a  b"}));
  EXPECT_EQ(split_command_line_finding_program("a b", only("none")),
            (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace tv::platform
