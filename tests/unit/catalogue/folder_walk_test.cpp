// The folder search's rules and its walk over real folder trees, on Linux and as a
// Windows program (whose folder listing is the system's own).
#include "catalogue/logic/folder_walk.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/file_io.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#ifndef _WIN32
#include "support/ordinary_user.h"
#endif

namespace tv::catalogue {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(FileNameSplit, BaseNameAndExtension) {
  struct Case {
    std::string_view name, base, extension;
  };
  const Case cases[] = {
      {"Reader.exe", "Reader", ".exe"},
      {"Reader.tar.exe", "Reader.tar", ".exe"},
      {"Reader", "Reader", ""},
      {".exe", ".exe", ""},
      {"..exe", "..exe", ""},
      {"...", "...", ""},
      {".hidden.exe", ".hidden", ".exe"},
      {"Reader.", "Reader", "."},
      {"a b.EXE", "a b", ".EXE"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FileNameParts parts = split_file_name(c.name);
    EXPECT_EQ(parts.base, c.base);
    EXPECT_EQ(parts.extension, c.extension);
  }
}

TEST(PathJoin, OneSeparatorUnlessTheFolderEndsWithOne) {
  struct Case {
    std::string_view folder, name;
    PathStyle style;
    std::string_view joined;
  };
  const Case cases[] = {
      {"C:/Books", "Sub", PathStyle::windows, "C:/Books\\Sub"},
      {"C:/Books\\Sub", "Reader.exe", PathStyle::windows, "C:/Books\\Sub\\Reader.exe"},
      {"C:/", "Reader.exe", PathStyle::windows, "C:/Reader.exe"},
      {"C:\\", "Reader.exe", PathStyle::windows, "C:\\Reader.exe"},
      {"/home/u", "Reader.exe", PathStyle::posix, "/home/u/Reader.exe"},
      {"/", "Reader.exe", PathStyle::posix, "/Reader.exe"},
      // Here a backslash is part of a folder's name, not a separator.
      {"/home/a\\", "Reader.exe", PathStyle::posix, "/home/a\\/Reader.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.joined);
    EXPECT_EQ(join_path(c.folder, c.name, c.style), c.joined);
  }
}

TEST(HitTest, WholeCaseSensitiveBaseNameAndALowerCaseExe) {
  struct Case {
    std::vector<std::string> names;
    bool must_be_executable;
    std::string_view file;
    bool hit;
  };
  const std::vector<std::string> reader{"Reader"};
  const Case cases[] = {
      {reader, true, "Reader.exe", true},
      {reader, true, "Reader.EXE", false},
      {reader, true, "Reader.Exe", false},
      {reader, true, "Reader", false},
      {reader, true, "MyReader.exe", false},
      {reader, true, "reader.exe", false},
      {reader, true, "Read.exe", false},
      {reader, true, "Reader.tar.exe", false},
      {{"Reader.tar"}, true, "Reader.tar.exe", true},
      {{"Reader "}, true, "Reader.exe", false},  // a trailing space is part of the name
      {{"A", "B"}, true, "B.exe", true},
      {{"Reader", "Reader"}, true, "Reader.exe", true},
      {{}, true, "Reader.exe", false},
      {{}, false, "Reader", false},
      {reader, false, "Reader.txt", true},
      {reader, false, "Reader", true},
      {reader, false, "Reader.EXE", true},
      {reader, false, "MyReader.txt", false},
      {{".exe"}, true, ".exe", false},  // a base name without an extension
      {{".exe"}, false, ".exe", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.must_be_executable ? " (.exe)" : " (any)"));
    EXPECT_EQ(HitTest(c.names, c.must_be_executable)(c.file), c.hit);
  }
}

TEST(ResultRow, FolderNameThenThePathWithForwardSlashes) {
  struct Case {
    std::string_view folder, file, visited;
    PathStyle style;
    std::string_view row;
  };
  const Case cases[] = {
      {"C:/Books\\Sub", "Reader.exe", "C:/Books\\Sub\\Reader.exe", PathStyle::windows,
       "Sub>C:/Books/Sub/Reader.exe"},
      {"C:/Books", "Reader.exe", "C:/Books\\Reader.exe", PathStyle::windows,
       "Books>C:/Books/Reader.exe"},
      // A drive root ends with a separator: the file's base name names the row.
      {"C:/", "Reader.exe", "C:/Reader.exe", PathStyle::windows, "Reader>C:/Reader.exe"},
      {"//server/share/", "Reader.exe", "//server/share/Reader.exe", PathStyle::windows,
       "Reader>//server/share/Reader.exe"},
      {"C:/Program Files/App", "Reader.exe", "C:/Program Files/App\\Reader.exe", PathStyle::windows,
       "App>C:/Program Files/App/Reader.exe"},
      {"/home/u/Books/Sub", "Reader.exe", "/home/u/Books/Sub/Reader.exe", PathStyle::posix,
       "Sub>/home/u/Books/Sub/Reader.exe"},
      {"/", "Reader.tar.exe", "/Reader.tar.exe", PathStyle::posix, "Reader.tar>/Reader.tar.exe"},
      // A backslash in a name here stays, so the row names the very file found.
      {"/home/a\\b", "R\\1.exe", "/home/a\\b/R\\1.exe", PathStyle::posix,
       "a\\b>/home/a\\b/R\\1.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(result_row(c.folder, c.file, c.visited, c.style), c.row);
  }
}

TEST(LatestText, TheReaderIsWokenOnceAndReadsTheNewest) {
  LatestText latest;
  EXPECT_FALSE(latest.take().has_value());
  EXPECT_TRUE(latest.offer("a"));   // wake the reader
  EXPECT_FALSE(latest.offer("b"));  // already woken
  EXPECT_FALSE(latest.offer("c"));
  EXPECT_EQ(latest.take(), "c");
  EXPECT_FALSE(latest.offer("d"));  // the read goes on until nothing is new
  EXPECT_EQ(latest.take(), "d");
  EXPECT_FALSE(latest.take().has_value());  // ends the read
  EXPECT_TRUE(latest.offer("e"));           // so the next offer wakes it again
  EXPECT_EQ(latest.take(), "e");
}

TEST(ConsoleLines, WrittenInPiecesWholeAndInOrder) {
  std::ostringstream out;
  {
    ConsoleLines console(out, 10, std::chrono::hours(1));
    console.line("abc");
    EXPECT_EQ(out.str(), "");  // still gathered
    console.line("defgh");
    EXPECT_EQ(out.str(), "abc\ndefgh\n");  // ten bytes: written
    console.line("i");
    console.flush();
    EXPECT_EQ(out.str(), "abc\ndefgh\ni\n");
    console.line("j");
  }
  EXPECT_EQ(out.str(), "abc\ndefgh\ni\nj\n");  // the rest when it goes
}

TEST(ConsoleLines, ALineThatIsNoUtf8ReachesTheConsoleEscaped) {
  std::ostringstream out;
  {
    ConsoleLines console(out);
    console.line("/b/caf\xe9/R.exe");
    console.line("/b/書/R.exe");
  }
  EXPECT_EQ(out.str(), "/b/caf\\xe9/R.exe\n/b/書/R.exe\n");
}

TEST(ConsoleLines, WrittenAfterTheIntervalAtTheLatest) {
  std::ostringstream out;
  ConsoleLines console(out, 1 << 20, std::chrono::milliseconds(0));
  console.line("a");
  EXPECT_EQ(out.str(), "a\n");
}

TEST(EndEvent, WaitEndsWhenSet) {
  EndEvent event;
  EXPECT_FALSE(event.is_set());
  EXPECT_FALSE(event.wait_for(std::chrono::milliseconds(1)));
  std::thread setter([&] { event.set(); });
  EXPECT_TRUE(event.wait_for(std::chrono::seconds(30)));
  setter.join();
  EXPECT_TRUE(event.is_set());
}

// --- the walk on real trees ---------------------------------------------------------

class FolderWalk : public ::testing::Test {
 protected:
  // The folder that holds the trees, as the folder chooser gives it: with forward
  // slashes on Windows too.
  std::string root() const {
    const std::u8string generic = folder_.path().generic_u8string();
    return std::string(generic.begin(), generic.end());
  }
  // `relative` ("/" between its parts) below root(), as the walk of a start folder
  // at(first part) visits it: each further part joined with the system's separator.
  std::string at(std::string_view relative) const {
    std::string path = root() + "/" + std::string(relative);
    if (kNativeStyle == PathStyle::windows)
      std::replace(path.begin() + static_cast<std::ptrdiff_t>(root().size()) + 1, path.end(), '/',
                   '\\');
    return path;
  }
  // A visited path as a catalogue row writes it: with forward slashes on Windows.
  static std::string slashed(std::string path) {
    if (kNativeStyle == PathStyle::windows) std::replace(path.begin(), path.end(), '\\', '/');
    return path;
  }
  // The catalogue row of the file at(relative) found in the folder `name`.
  std::string row(std::string_view name, std::string_view relative) const {
    return std::string(name) + ">" + slashed(at(relative));
  }
  void file(std::string_view relative) const {
    const fs::path p = folder_.path() / file::from_u8(relative);
    fs::create_directories(p.parent_path());
    test::write_bytes(p, "x");
  }
  void folder(std::string_view relative) const {
    fs::create_directories(folder_.path() / file::from_u8(relative));
  }

  struct Run {
    WalkResult result;
    std::vector<std::string> console;  // the lines written
    std::vector<std::string> shown;
  };
  // `on_show` runs after each path is shown (a test closes the window there).
  Run walk(const std::string& start, std::vector<std::string> names,
           const std::function<void(const std::string&)>& on_show = {}) {
    Run run;
    std::ostringstream out;
    {
      ConsoleLines console(out);
      run.result = search_file(start, HitTest(names), end_event_, console, [&](std::string_view p) {
        run.shown.emplace_back(p);
        if (on_show) on_show(run.shown.back());
      });
    }
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
      run.console.push_back(line);
    return run;
  }

  // Every file under `folder` as the walk must visit them: the folder's files in
  // listing order, then each subfolder's in listing order (links not followed).
  static void expected_order(const std::string& folder, std::vector<std::string>& out) {
    std::vector<std::string> subfolders;
    for (const fs::directory_entry& e : fs::directory_iterator(file::from_u8(folder))) {
      const std::string path = join_path(folder, file::u8(e.path().filename()));
      if (e.is_symlink() && e.is_directory()) continue;
      if (e.is_directory()) {
        subfolders.push_back(path);
      } else {
        out.push_back(path);
      }
    }
    for (const std::string& sub : subfolders)
      expected_order(sub, out);
  }

  test::TempFolder folder_;
  EndEvent end_event_;
};

TEST_F(FolderWalk, HitsInASubfolderAndInTheStartFolder) {
  file("Books/Sub/Reader.exe");
  file("Books/Reader.exe");
  // Each in a folder of its own: on Windows names that differ in case only are one.
  file("Books/Upper/Reader.EXE");
  file("Books/Sub/Reader");
  file("Books/Sub/MyReader.exe");
  file("Books/Lower/reader.exe");
  const Run run = walk(at("Books"), {"Reader"});
  EXPECT_FALSE(run.result.stopped);
  EXPECT_THAT(run.result.found,
              ElementsAre(row("Books", "Books/Reader.exe"), row("Sub", "Books/Sub/Reader.exe")));
  EXPECT_EQ(run.console.size(), 6u);
  EXPECT_EQ(run.shown, run.console);
}

TEST_F(FolderWalk, DepthFirstInListingOrderEachFolderBeforeItsSubfolders) {
  for (const char* f : {"a/1.exe", "a/2.exe", "a/x/3.exe", "a/x/y/4.exe", "a/x/z/5.exe",
                        "a/w/6.exe", "a/w/7.exe", "a/8.exe", "a/v/u/t/9.exe"})
    file(f);
  folder("a/empty");
  std::vector<std::string> expected;
  expected_order(at("a"), expected);
  const Run run = walk(at("a"), {"4", "9", "1"});
  EXPECT_EQ(run.console, expected);
  EXPECT_EQ(run.console.size(), 9u);
  // The rows come in the order of the visits.
  std::vector<std::string> rows;
  for (const std::string& visited : expected) {
    const fs::path path = file::from_u8(visited);
    const std::string name = file::u8(path.filename());
    if (name == "4.exe" || name == "9.exe" || name == "1.exe")
      rows.push_back(file::u8(path.parent_path().filename()) + ">" + slashed(visited));
  }
  EXPECT_EQ(run.result.found, rows);
}

TEST_F(FolderWalk, AStartFolderEndingWithASeparatorNamesRowsByTheFile) {
  file("Books/Reader.exe");
  file("Books/Sub/Reader.exe");
  const Run run = walk(at("Books") + "/", {"Reader"});
  EXPECT_THAT(run.result.found,
              ElementsAre(row("Reader", "Books/Reader.exe"), row("Sub", "Books/Sub/Reader.exe")));
}

TEST_F(FolderWalk, TwoHitsInOneFolderAndTheRightTar) {
  file("Books/App/A.exe");
  file("Books/App/B.exe");
  file("Books/App/Reader.tar.exe");
  const Run ab = walk(at("Books"), {"A", "B"});
  EXPECT_THAT(ab.result.found, ::testing::UnorderedElementsAre(row("App", "Books/App/A.exe"),
                                                               row("App", "Books/App/B.exe")));
  EXPECT_THAT(walk(at("Books"), {"Reader"}).result.found, IsEmpty());
  EXPECT_THAT(walk(at("Books"), {"Reader.tar"}).result.found,
              ElementsAre(row("App", "Books/App/Reader.tar.exe")));
}

TEST_F(FolderWalk, AnEmptyFilterVisitsAndShowsEverythingButFindsNothing) {
  file("Books/Reader.exe");
  file("Books/Sub/Other.txt");
  const Run run = walk(at("Books"), {});
  EXPECT_EQ(run.console.size(), 2u);
  EXPECT_EQ(run.shown.size(), 2u);
  EXPECT_THAT(run.result.found, IsEmpty());
}

// Names with spaces and other characters, names outside the ANSI code page of Windows
// in Chinese (한글), and, where a name may hold one, a backslash.
TEST_F(FolderWalk, NamesWithSpacesBackslashesAndOtherCharacters) {
  file("Program Files/My App/Reader.exe");
  file("Program Files/{x}~y/Reader.exe");
  file("Program Files/한글 書/Reader.exe");
  file("Program Files/App/한글.exe");
  std::vector<std::string> expected{row("My App", "Program Files/My App/Reader.exe"),
                                    row("{x}~y", "Program Files/{x}~y/Reader.exe"),
                                    row("한글 書", "Program Files/한글 書/Reader.exe"),
                                    row("App", "Program Files/App/한글.exe")};
  if (kNativeStyle == PathStyle::posix) {
    file("Program Files/a\\b/Reader.exe");
    expected.push_back(row("a\\b", "Program Files/a\\b/Reader.exe"));
  }
  const Run run = walk(at("Program Files"), {"Reader", "한글"});
  EXPECT_THAT(run.result.found, ::testing::UnorderedElementsAreArray(expected));
  EXPECT_THAT(run.console, ::testing::Contains(at("Program Files/App/한글.exe")));
  for (const std::string& row : run.result.found)  // each path names the file found
    EXPECT_TRUE(fs::is_regular_file(file::from_u8(row.substr(row.find('>') + 1)))) << row;
}

#ifndef _WIN32
TEST_F(FolderWalk, LinkedFoldersAreNotEnteredSoALoopEnds) {
  file("Books/Reader.exe");
  file("Elsewhere/Reader.exe");
  fs::create_directory_symlink(at("Books"), at("Books/loop"));
  fs::create_directory_symlink(at("Elsewhere"), at("Books/elsewhere"));
  fs::create_symlink(at("Elsewhere/Reader.exe"), at("Books/Reader-link.exe"));
  fs::create_symlink(at("nowhere"), at("Books/dangling"));
  const Run run = walk(at("Books"), {"Reader", "Reader-link"});
  // The links to folders are neither entered nor visited; links to files are files.
  EXPECT_THAT(run.console,
              ::testing::UnorderedElementsAre(at("Books/Reader.exe"), at("Books/Reader-link.exe"),
                                              at("Books/dangling")));
  EXPECT_EQ(run.result.found.size(), 2u);
}

TEST_F(FolderWalk, AnUnlistableFolderIsPassedOverSilently) {
  // Root reads every folder, so the walk runs as a user the folder's bits bind, from
  // the folder that holds the tree.
  test::as_ordinary_user(
      [&] {
        EXPECT_THAT(
            walk("Books", {"Reader"}).result.found,
            ::testing::UnorderedElementsAre("A>Books/A/Reader.exe", "Z>Books/Z/Reader.exe"));
      },
      [](const fs::path& home) {
        for (const char* f : {"Books/A/Reader.exe", "Books/Locked/Reader.exe",
                              "Books/Locked/Deeper/Reader.exe", "Books/Z/Reader.exe"}) {
          fs::create_directories((home / f).parent_path());
          test::write_bytes(home / f, "x");
        }
        fs::permissions(home / "Books/Locked", fs::perms::none);
      });
}

#endif  // !_WIN32

TEST_F(FolderWalk, AMissingOrEmptyStartVisitsNothing) {
  for (const std::string& start : {std::string(), at("missing")}) {
    SCOPED_TRACE(start);
    const Run run = walk(start, {"Reader"});
    EXPECT_FALSE(run.result.stopped);
    EXPECT_THAT(run.console, IsEmpty());
  }
  file("a-file.exe");
  const Run on_a_file = walk(at("a-file.exe"), {"a-file"});
  EXPECT_THAT(on_a_file.console, IsEmpty());
  EXPECT_THAT(on_a_file.result.found, IsEmpty());
}

TEST_F(FolderWalk, AnEndEventSetBeforehandStopsAtTheFirstListableFolder) {
  file("Books/Reader.exe");
  end_event_.set();
  const Run run = walk(at("Books"), {"Reader"});
  EXPECT_TRUE(run.result.stopped);
  EXPECT_THAT(run.console, IsEmpty());
  EXPECT_THAT(run.result.found, IsEmpty());
  // A start folder that cannot be listed is no folder reached: no stop to report.
  EXPECT_FALSE(walk(at("missing"), {"Reader"}).result.stopped);
}

TEST_F(FolderWalk, AfterTheEndEventTheFolderIsWrittenButNotShownOrTested) {
  for (const char* f : {"Books/1.exe", "Books/2.exe", "Books/3.exe", "Books/Sub/1.exe"})
    file(f);
  const Run run = walk(at("Books"), {"1", "2", "3"}, [&](const std::string&) { end_event_.set(); });
  EXPECT_TRUE(run.result.stopped);
  EXPECT_EQ(run.console.size(), 3u);  // the start folder's files, none of Sub's
  ASSERT_EQ(run.shown.size(), 1u);
  EXPECT_EQ(run.result.found.size(), 1u);  // the file shown was tested; the others not
  EXPECT_EQ(run.result.found[0],
            row("Books", "Books/" + run.shown[0].substr(at("Books").size() + 1)));
}

TEST_F(FolderWalk, AnEndEventInTheLastFolderKeepsTheRowsFoundBefore) {
  file("Books/Sub/Reader.exe");
  file("Books/Sub/Other.exe");
  const Run run = walk(at("Books"), {"Reader"}, [&](const std::string&) { end_event_.set(); });
  EXPECT_FALSE(run.result.stopped);  // no folder left to stop at
  EXPECT_EQ(run.console.size(), 2u);
  EXPECT_EQ(run.shown.size(), 1u);
  EXPECT_EQ(run.result.found.size(), run.shown[0] == at("Books/Sub/Reader.exe") ? 1u : 0u);
}

}  // namespace
}  // namespace tv::catalogue
