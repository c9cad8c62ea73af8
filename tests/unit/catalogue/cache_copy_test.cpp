// The cache copy on real folder trees in a temporary folder: the walk, the per-file
// copy and the failures it records.
#include "catalogue/logic/cache_copy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/errors.h"
#include "unit/catalogue/cache_trees.h"

namespace tv::cache {
namespace {

namespace fs = std::filesystem;

using test::make_tree;
using test::mode_of;
using test::put_file;
using test::read_bytes;
using test::tree_of;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class CacheCopy : public ::testing::Test {
 protected:
  fs::path source() const { return folder_ / "books"; }
  fs::path cache() const { return folder_ / "tool" / "cache"; }
  fs::path dest() const { return cache() / "books"; }

  CopyReport copy(const fs::path& from) {
    return copy_tree(from.string(), destination_path(cache(), from.string()), cache(), hooks_);
  }

  void SetUp() override {
    fs::create_directories(cache());
    hooks_.status = [this](const std::string& text) { statuses_.push_back(text); };
    hooks_.console = &console_;
  }

  test::TempFolder folder_;
  CopyHooks hooks_;
  std::vector<std::string> statuses_;
  std::ostringstream console_;
};

TEST(CacheDestination, IsTheCacheFolderJoinedWithTheBaseName) {
  const fs::path cache = "/tool/cache";
  struct Case {
    std::string source;
    fs::path dest;
  };
  for (const Case& c : std::vector<Case>{
           {"/home/u/書庫", "/tool/cache/書庫"},
           {"/home/u/with blank", "/tool/cache/with blank"},
           {"relative/books", "/tool/cache/books"},
           {"/", "/tool/cache"},  // a root has no base name: straight into the cache
           {"", "/tool/cache"},   // a cancelled choice
       }) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(destination_path(cache, c.source), c.dest);
  }
}

TEST(CacheTexts, StatusAndFailureLines) {
  EXPECT_EQ(copying_text("/b/書 1.txt"), "拷貝/b/書 1.txt...");
  EXPECT_EQ(failure_line("/b/x", "[Errno 13] Permission denied: '/b/x'"),
            "無法移動檔案 /b/x 錯誤: [Errno 13] Permission denied: '/b/x'");
  CopyReport report;
  EXPECT_FALSE(report.failed());
  report.add("a");
  report.add("b");
  EXPECT_TRUE(report.failed());
  EXPECT_THAT(report.errors, ElementsAre("a", "b"));
  EXPECT_EQ(report.error_log, "a\nb\n");
}

TEST_F(CacheCopy, CopiesTheWholeTreeWithEmptyFoldersAndSaysEachFile) {
  make_tree(source(), {"a.txt", "書 名.epub", "empty/", "sub/b.txt", "sub/deeper/c.txt",
                       "sub/deeper/empty too/", "sub2/d.txt"});
  const CopyReport report = copy(source());
  EXPECT_FALSE(report.failed());
  EXPECT_EQ(report.error_log, "");
  EXPECT_EQ(tree_of(dest()), tree_of(source()));
  for (const char* file : {"a.txt", "書 名.epub", "sub/b.txt", "sub/deeper/c.txt", "sub2/d.txt"})
    EXPECT_EQ(read_bytes(dest() / file), file);

  // One status and one console line per file, the same text.
  ASSERT_EQ(statuses_.size(), 5u);
  std::string lines;
  for (const auto& s : statuses_) {
    EXPECT_THAT(s, ::testing::StartsWith("拷貝" + source().string() + "/"));
    EXPECT_THAT(s, ::testing::EndsWith("..."));
    lines += s + "\n";
  }
  EXPECT_EQ(console_.str(), lines);

  // Top-down: a folder's own files before its subfolders, each subfolder walked whole
  // before the next one.
  auto at = [&](const std::string& rel) {
    const auto it = std::find(statuses_.begin(), statuses_.end(), copying_text(source() / rel));
    return it - statuses_.begin();
  };
  EXPECT_LT(at("a.txt"), at("sub/b.txt"));
  EXPECT_LT(at("書 名.epub"), at("sub2/d.txt"));
  EXPECT_LT(at("sub/b.txt"), at("sub/deeper/c.txt"));
  EXPECT_TRUE(at("sub2/d.txt") < at("sub/b.txt") || at("sub2/d.txt") > at("sub/deeper/c.txt"));
}

TEST_F(CacheCopy, AnEmptySourceGivesAnEmptyFolderOfItsName) {
  fs::create_directories(source());
  EXPECT_FALSE(copy(source()).failed());
  EXPECT_TRUE(fs::is_directory(dest()));
  EXPECT_THAT(tree_of(dest()), IsEmpty());
  EXPECT_THAT(statuses_, IsEmpty());
}

TEST_F(CacheCopy, ACancelledChoiceCopiesNothing) {
  const CopyReport report = copy_tree("", destination_path(cache(), ""), cache(), hooks_);
  EXPECT_FALSE(report.failed());
  EXPECT_THAT(tree_of(cache()), IsEmpty());
  EXPECT_THAT(statuses_, IsEmpty());
}

TEST_F(CacheCopy, ASourceThatCannotBeListedStillGetsItsFolder) {
  const CopyReport report = copy(folder_ / "no such folder");
  EXPECT_FALSE(report.failed());
  EXPECT_THAT(tree_of(cache()), ElementsAre("no such folder/"));
}

TEST_F(CacheCopy, ASecondCopyReplacesEachFileAndKeepsFilesOnlyTheCopyHas) {
  // A name as long as a file system takes (85 characters of 3 bytes): the copy's
  // temporary name beside it must still fit.
  std::string longest_name;
  for (int i = 0; i < 85; ++i)
    longest_name += "書";
  make_tree(source(), {"a.txt", "sub/b.txt", longest_name});
  put_file(source() / "long.txt", std::string(100000, 'x'));
  ASSERT_FALSE(copy(source()).failed());
  put_file(dest() / "only in the copy.txt", "mine");
  put_file(dest() / "sub" / "old.txt", "old");
  put_file(source() / "a.txt", "new a");
  put_file(source() / "long.txt", "short now");  // the old, longer content must not show
  put_file(source() / longest_name, "new");

  const CopyReport report = copy(source());
  EXPECT_THAT(report.errors, IsEmpty());
  EXPECT_EQ(read_bytes(dest() / "a.txt"), "new a");
  EXPECT_EQ(read_bytes(dest() / "long.txt"), "short now");
  EXPECT_EQ(read_bytes(dest() / longest_name), "new");
  EXPECT_EQ(read_bytes(dest() / "only in the copy.txt"), "mine");
  EXPECT_EQ(read_bytes(dest() / "sub" / "old.txt"), "old");
  // Nothing else: no temporary file stays behind.
  EXPECT_THAT(tree_of(dest()), ElementsAre("a.txt", "long.txt", "only in the copy.txt", "sub/",
                                           "sub/b.txt", "sub/old.txt", longest_name));
}

// A write the system refuses midway, as a full disk refuses it: the copy that failed
// leaves the earlier copy of its book whole, or no file at all, and no temporary file
// either; the failure is one line naming the file that could not be written.
TEST_F(CacheCopy, ACopyRefusedMidwayLeavesTheEarlierCopyOrNothing) {
  struct Case {
    const char* what;
    bool folder_there;  // the book's folder in the cache, before this copy
    bool earlier_copy;  // the book itself, from a copy before
  };
  const std::string earlier(64 * 1024, 'e');
  const std::string book(48 * 1024, 'n');
  for (const Case& c : std::vector<Case>{
           {"a first copy, into a folder it makes", false, false},
           {"a first copy, into a folder that is there", true, false},
           {"a copy over an earlier one", true, true},
       }) {
    SCOPED_TRACE(c.what);
    fs::remove_all(source());
    fs::remove_all(dest());
    make_tree(source(), {"small.txt"});
    put_file(source() / "sub" / "book.bin", book);
    if (c.folder_there) fs::create_directories(dest() / "sub");
    if (c.earlier_copy) put_file(dest() / "sub" / "book.bin", earlier);

    test::with_file_size_limit(16 * 1024, [&] {
      const CopyReport report = copy(source());
      const fs::path copied = dest() / "sub" / "book.bin";
      EXPECT_THAT(report.errors,
                  ElementsAre("無法移動檔案 " + (source() / "sub" / "book.bin").string() +
                              " 錯誤: [Errno 27] File too large: '" + copied.string() + "'"));
      EXPECT_EQ(read_bytes(dest() / "small.txt"), "small.txt");
      const std::vector<std::string> left = test::names_in(dest() / "sub");
      if (c.earlier_copy) {
        EXPECT_THAT(left, ElementsAre("book.bin"));
        const std::string kept = read_bytes(copied);
        EXPECT_EQ(kept.size(), earlier.size());
        EXPECT_TRUE(kept == earlier) << "the earlier copy changed";
      } else {
        EXPECT_THAT(left, IsEmpty());
      }
    });
  }
}

// A reader that has the cached book open while it is cached again goes on reading the
// book it opened, whole; whoever opens it next reads the new one.
TEST_F(CacheCopy, ABookOpenWhileItIsCachedAgainStaysWholeForItsReader) {
  const std::string earlier(100000, 'e');
  put_file(source() / "book.txt", earlier);
  ASSERT_FALSE(copy(source()).failed());
  std::ifstream reader(dest() / "book.txt", std::ios::binary);
  ASSERT_TRUE(reader);

  put_file(source() / "book.txt", "new");
  ASSERT_FALSE(copy(source()).failed());
  const std::string read(std::istreambuf_iterator<char>(reader), {});
  EXPECT_EQ(read.size(), earlier.size());
  EXPECT_TRUE(read == earlier) << "the reader got other bytes";
  EXPECT_EQ(read_bytes(dest() / "book.txt"), "new");
}

TEST_F(CacheCopy, ContentAndPermissionBitsArriveWhole) {
  std::mt19937 random(7);
  std::string big(3 * 1024 * 1024 + 17, '\0');
  for (char& c : big)
    c = static_cast<char>(random());
  put_file(source() / "big.bin", big);
  put_file(source() / "empty.txt", "");
  put_file(source() / "run.sh", "#!/bin/sh\n");
  put_file(source() / "private.txt", "p");
  put_file(source() / "read only.txt", "r");
  fs::permissions(source() / "run.sh", fs::perms(0750));
  fs::permissions(source() / "private.txt", fs::perms(0600));
  fs::permissions(source() / "read only.txt", fs::perms(0444));
  // An earlier copy with other bits: the source's win.
  put_file(dest() / "private.txt", "old");
  fs::permissions(dest() / "private.txt", fs::perms(0666));

  ASSERT_FALSE(copy(source()).failed());
  EXPECT_EQ(read_bytes(dest() / "big.bin"), big);
  EXPECT_EQ(read_bytes(dest() / "empty.txt"), "");
  EXPECT_EQ(mode_of(dest() / "run.sh"), 0750u);
  EXPECT_EQ(mode_of(dest() / "private.txt"), 0600u);
  EXPECT_EQ(mode_of(dest() / "read only.txt"), 0444u);
}

TEST_F(CacheCopy, ALinkToAFileIsCopiedAsTheFileAndALinkToAFolderIsNotFollowed) {
  make_tree(source(), {"real.txt"});
  make_tree(folder_ / "elsewhere", {"inside.txt"});
  fs::create_symlink(source() / "real.txt", source() / "link.txt");
  fs::create_directory_symlink(folder_ / "elsewhere", source() / "folder link");
  ASSERT_FALSE(copy(source()).failed());
  EXPECT_THAT(tree_of(dest()), ElementsAre("link.txt", "real.txt"));
  EXPECT_FALSE(fs::is_symlink(dest() / "link.txt"));
  EXPECT_EQ(read_bytes(dest() / "link.txt"), "real.txt");
}

// Files that cannot be read whoever asks; each is one failure and the walk goes on.
TEST_F(CacheCopy, OneFileThatCannotBeReadIsOneFailureAndTheOthersAreCopied) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* message;
  };
  const std::vector<Case> cases{
      {"a link to nothing", [](const fs::path& p) { fs::create_symlink("/no/such/file", p); },
       "[Errno 2] No such file or directory: '"},
      {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       "' is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(source());
    fs::remove_all(dest());
    statuses_.clear();
    make_tree(source(), {"a.txt", "b.txt", "sub/c.txt"});
    const fs::path bad = source() / "sub" / "bad.epub";
    c.make(bad);
    const CopyReport report = copy(source());
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_THAT(report.errors[0],
                ::testing::StartsWith("無法移動檔案 " + bad.string() + " 錯誤: "));
    EXPECT_THAT(report.errors[0], HasSubstr(c.message));
    EXPECT_EQ(report.error_log, report.errors[0] + "\n");
    EXPECT_THAT(tree_of(dest()), ElementsAre("a.txt", "b.txt", "sub/", "sub/c.txt"));
    EXPECT_EQ(statuses_.size(), 4u);
  }
}

TEST_F(CacheCopy, AFileWithoutReadPermissionIsOneFailure) {
  test::as_ordinary_user([] {
    test::TempFolder folder;
    const fs::path source = folder / "books";
    const fs::path cache = folder / "cache";
    make_tree(source, {"a.txt", "secret.txt", "z.txt"});
    fs::create_directories(cache);
    fs::permissions(source / "secret.txt", fs::perms::none);
    const CopyReport report = copy_tree(source.string(), cache / "books", cache, {});
    EXPECT_THAT(report.errors, ElementsAre("無法移動檔案 " + (source / "secret.txt").string() +
                                           " 錯誤: [Errno 13] Permission denied: '" +
                                           (source / "secret.txt").string() + "'"));
    EXPECT_THAT(tree_of(cache / "books"), ElementsAre("a.txt", "z.txt"));
  });
}

TEST_F(CacheCopy, AReadOnlyFileOfAnEarlierCopyIsOneFailureAndKeepsItsContent) {
  test::as_ordinary_user([] {
    test::TempFolder folder;
    const fs::path source = folder / "books";
    const fs::path cache = folder / "cache";
    make_tree(source, {"a.txt", "locked.txt"});
    put_file(cache / "books" / "locked.txt", "earlier");
    fs::permissions(cache / "books" / "locked.txt", fs::perms(0444));
    const CopyReport report = copy_tree(source.string(), cache / "books", cache, {});
    const std::string locked = (cache / "books" / "locked.txt").string();
    EXPECT_THAT(report.errors,
                ElementsAre("無法移動檔案 " + (source / "locked.txt").string() +
                            " 錯誤: [Errno 13] Permission denied: '" + locked + "'"));
    EXPECT_EQ(read_bytes(locked), "earlier");
    EXPECT_EQ(read_bytes(cache / "books" / "a.txt"), "a.txt");
    EXPECT_THAT(test::names_in(cache / "books"), ElementsAre("a.txt", "locked.txt"));
  });
}

// What an earlier copy's place may hold besides a file (a read-only one is the test
// above). A link there is replaced by the copy and the file it names is left alone: the
// copy writes nothing outside the cache, a link to nothing makes no file where it
// points, and a failed copy cannot cut a file of someone else's.
TEST_F(CacheCopy, WhatStandsInPlaceOfAnEarlierCopy) {
  const fs::path book = source() / "book.txt";
  const fs::path place = dest() / "book.txt";
  const fs::path elsewhere = folder_ / "elsewhere.txt";
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string error;  // the failure's message, empty when the copy is made
    std::function<void()> check;
  };
  const std::vector<Case> cases{
      {"a folder", [&] { fs::create_directories(place / "inside"); },
       "[Errno 21] Is a directory: '" + place.string() + "'",
       [&] { EXPECT_TRUE(fs::is_directory(place / "inside")); }},
      {"a link to a file elsewhere",
       [&] {
         put_file(elsewhere, "someone else's");
         fs::create_symlink(elsewhere, place);
       },
       "",
       [&] {
         EXPECT_FALSE(fs::is_symlink(place));
         EXPECT_EQ(read_bytes(place), "new");
         EXPECT_EQ(read_bytes(elsewhere), "someone else's");
       }},
      {"a link to nothing", [&] { fs::create_symlink(elsewhere, place); }, "",
       [&] {
         EXPECT_FALSE(fs::is_symlink(place));
         EXPECT_EQ(read_bytes(place), "new");
         EXPECT_FALSE(fs::exists(elsewhere));
       }},
      {"a link to the book itself", [&] { fs::create_symlink(book, place); },
       "'" + book.string() + "' and '" + place.string() + "' are the same file",
       [&] {
         EXPECT_TRUE(fs::is_symlink(place));
         EXPECT_EQ(read_bytes(book), "new");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(source());
    fs::remove_all(dest());
    fs::remove(elsewhere);
    put_file(book, "new");
    fs::create_directories(dest());
    c.make();

    const CopyReport report = copy(source());
    if (c.error.empty()) {
      EXPECT_THAT(report.errors, IsEmpty());
    } else {
      EXPECT_THAT(report.errors,
                  ElementsAre("無法移動檔案 " + book.string() + " 錯誤: " + c.error));
    }
    c.check();
    EXPECT_THAT(test::names_in(dest()), ElementsAre("book.txt"));
  }
}

// A copy killed midway leaves its temporary file beside the book's. A later copy of a
// folder that holds one (the cache copied again as a book folder, a tool folder with a
// cache of its own) leaves it out; names merely like it are books' files.
TEST_F(CacheCopy, ATemporaryFileLeftByAKilledCopyIsNoBooksFile) {
  make_tree(source(), {"a.txt", ".a.txt.4242.7.0.tmp", "sub/.書.epub.1.22.333.tmp", ".hidden",
                       "notes.tmp", ".b.1.2.tmp", ".c.1.x.3.tmp"});
  ASSERT_FALSE(copy(source()).failed());
  EXPECT_THAT(tree_of(dest()),
              ElementsAre(".b.1.2.tmp", ".c.1.x.3.tmp", ".hidden", "a.txt", "notes.tmp", "sub/"));
}

// The step a copy ends with, given writers that stand for the system's calls.
TEST_F(CacheCopy, AReplacementTakesThePlaceOnlyWhenWhole) {
  const fs::path place = folder_ / "book.txt";
  put_file(place, "earlier");
  EXPECT_THROW(replace_with_temporary(place,
                                      [](const fs::path& temp) -> bool {
                                        put_file(temp, "half");
                                        throw IoError("disk full");
                                      }),
               IoError);
  EXPECT_EQ(read_bytes(place), "earlier");
  EXPECT_THAT(test::names_in(folder_.path()), ElementsAre("book.txt", "tool"));

  // A name that is taken is passed over, and the file that has it is left alone.
  std::vector<std::string> offered;
  replace_with_temporary(place, [&](const fs::path& temp) {
    EXPECT_EQ(temp.parent_path(), folder_.path());
    offered.push_back(temp.filename().string());
    put_file(temp, offered.size() < 3 ? "someone else's" : "whole");
    return offered.size() == 3;
  });
  EXPECT_EQ(read_bytes(place), "whole");
  ASSERT_THAT(offered, ::testing::SizeIs(3));
  std::vector<std::string> expected{"book.txt", offered[0], offered[1], "tool"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(test::names_in(folder_.path()), expected);
  for (const std::string& name : offered) {
    EXPECT_THAT(name, ::testing::StartsWith(".book.txt."));
    EXPECT_THAT(name, ::testing::EndsWith(".tmp"));
  }
}

TEST_F(CacheCopy, AFolderWhoseCopyCannotBeMadeIsOneFailureAndNothingBelowIsTried) {
  make_tree(source(), {"a.txt", "sub/b.txt", "sub/deeper/c.txt", "z/d.txt"});
  put_file(dest() / "sub", "a file where the folder should go");
  const CopyReport report = copy(source());
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_THAT(
      report.errors[0],
      ::testing::StartsWith("無法移動檔案 " + (source() / "sub").string() + " 錯誤: [Errno "));
  EXPECT_THAT(report.errors[0], HasSubstr((dest() / "sub").string()));
  EXPECT_EQ(read_bytes(dest() / "a.txt"), "a.txt");
  EXPECT_EQ(read_bytes(dest() / "z" / "d.txt"), "z/d.txt");
  EXPECT_EQ(read_bytes(dest() / "sub"), "a file where the folder should go");
}

TEST_F(CacheCopy, ADestinationThatCannotBeMadeIsOneFailureForTheSource) {
  make_tree(source(), {"a.txt"});
  put_file(dest(), "a file named like the copy");
  const CopyReport report = copy(source());
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_THAT(report.errors[0],
              ::testing::StartsWith("無法移動檔案 " + source().string() + " 錯誤: "));
  EXPECT_THAT(statuses_, IsEmpty());
}

// The tool folder holds the cache folder: the copy would go on copying itself.
TEST_F(CacheCopy, ASourceHoldingTheCacheFolderLeavesTheCacheOut) {
  const fs::path tool = folder_ / "tool";
  make_tree(tool, {"config.ini", "assets/a.png", "cache/old book/x.txt"});

  ASSERT_FALSE(copy(tool).failed());
  EXPECT_THAT(tree_of(cache() / "tool"), ElementsAre("assets/", "assets/a.png", "config.ini"));
  EXPECT_THAT(tree_of(cache()), ElementsAre("old book/", "old book/x.txt", "tool/", "tool/assets/",
                                            "tool/assets/a.png", "tool/config.ini"));

  // A folder above the tool folder: everything but the cache.
  fs::remove_all(cache() / "tool");
  make_tree(folder_.path(), {"other/y.txt"});
  ASSERT_FALSE(copy(folder_.path()).failed());
  const fs::path above = cache() / folder_.path().filename();
  EXPECT_TRUE(fs::exists(above / "other" / "y.txt"));
  EXPECT_TRUE(fs::exists(above / "tool" / "config.ini"));
  EXPECT_FALSE(fs::exists(above / "tool" / "cache"));

  // The cache folder itself: nothing to copy, and no cache/cache folder either.
  fs::remove_all(above);
  statuses_.clear();
  ASSERT_FALSE(copy(cache()).failed());
  EXPECT_THAT(statuses_, IsEmpty());
  EXPECT_THAT(tree_of(cache()), ElementsAre("old book/", "old book/x.txt"));

  // Named another way, through a link to it, it is still the cache folder.
  fs::create_directory_symlink(cache(), folder_ / "cache link");
  ASSERT_FALSE(copy(folder_ / "cache link").failed());
  EXPECT_THAT(tree_of(cache()), ElementsAre("old book/", "old book/x.txt"));
}

// A folder chosen inside the cache is its own destination: copying a file onto itself
// would empty it.
TEST_F(CacheCopy, AFolderCopiedOntoItselfKeepsItsFiles) {
  make_tree(cache() / "books", {"a.txt", "sub/b.txt"});
  const CopyReport report = copy(cache() / "books");
  ASSERT_EQ(report.errors.size(), 2u);
  EXPECT_THAT(report.errors[0], HasSubstr("are the same file"));
  EXPECT_EQ(read_bytes(cache() / "books" / "a.txt"), "a.txt");
  EXPECT_EQ(read_bytes(cache() / "books" / "sub" / "b.txt"), "sub/b.txt");
}

TEST_F(CacheCopy, CopyFileNamesTheFileAtFault) {
  make_tree(source(), {"a.txt"});
  try {
    cache::copy_file(source() / "missing.txt", dest() / "missing.txt");
    FAIL() << "no error";
  } catch (const FileNotFoundError& e) {
    EXPECT_EQ(std::string(e.what()),
              "[Errno 2] No such file or directory: '" + (source() / "missing.txt").string() + "'");
  }
  try {
    cache::copy_file(source() / "a.txt", folder_ / "no folder" / "a.txt");
    FAIL() << "no error";
  } catch (const FileNotFoundError& e) {
    EXPECT_THAT(e.what(), HasSubstr((folder_ / "no folder" / "a.txt").string()));
  }
  // A failing copy of one file is recorded with its error's text and the walk goes on.
  CopyHooks failing = hooks_;
  failing.copy_file = [](const fs::path& from, const fs::path&) {
    if (from.filename() == "a.txt") throw IoError("disk on fire");
  };
  make_tree(source(), {"b.txt"});
  const CopyReport report =
      copy_tree(source().string(), destination_path(cache(), source().string()), cache(), failing);
  EXPECT_THAT(report.errors,
              ElementsAre("無法移動檔案 " + (source() / "a.txt").string() + " 錯誤: disk on fire"));
}

}  // namespace
}  // namespace tv::cache
