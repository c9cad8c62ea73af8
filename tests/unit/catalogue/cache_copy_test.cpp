// The cache copy on real folder trees in a temporary folder: the walk, the per-file
// copy and the failures it records, on Linux and as a Windows program.
#include "catalogue/logic/cache_copy.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <system_error>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/file_io.h"
#include "unit/catalogue/cache_trees.h"

namespace tv::catalogue {
namespace {

namespace fs = std::filesystem;

using file::u8;
using test::in_tree;
using test::make_tree;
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
    return copy_tree(u8(from), destination_path(cache(), u8(from)), cache(), hooks_);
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
    std::string dest;
  };
  for (const Case& c : std::vector<Case>{
           {"/home/u/書庫", "/tool/cache/書庫"},
           {"/home/u/한글", "/tool/cache/한글"},
           {"/home/u/with blank", "/tool/cache/with blank"},
           {"relative/books", "/tool/cache/books"},
           {"/", "/tool/cache"},  // a root has no base name: straight into the cache
           {"", "/tool/cache"},   // a cancelled choice
#ifdef _WIN32
           // As the folder chooser gives them there, and with the system's own separator.
           {"C:/Users/u/書庫", "/tool/cache/書庫"},
           {"C:\\Users\\u\\書庫", "/tool/cache/書庫"},
           {"C:/", "/tool/cache"},
           {"D:\\", "/tool/cache"},
#endif
       }) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(destination_path(cache, c.source), file::from_u8(c.dest));
  }
}

TEST(CacheTexts, StatusAndFailureLines) {
  EXPECT_EQ(copying_text(file::from_u8("/b/書 1.txt")), "拷貝/b/書 1.txt...");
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

// Whoever reported a failure, the standard library or the system itself, the log
// says it in one form, the errno's.
TEST(CacheTexts, AFailureReadsAsItsErrno) {
  struct Case {
    std::error_code error;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{
           {std::make_error_code(std::errc::permission_denied), "[Errno 13] Permission denied"},
           {std::make_error_code(std::errc::no_such_file_or_directory),
            "[Errno 2] No such file or directory"},
#ifdef _WIN32
           {{ERROR_ACCESS_DENIED, std::system_category()}, "[Errno 13] Permission denied"},
           {{ERROR_FILE_NOT_FOUND, std::system_category()}, "[Errno 2] No such file or directory"},
           {{ERROR_PATH_NOT_FOUND, std::system_category()}, "[Errno 2] No such file or directory"},
           {{ERROR_FILE_EXISTS, std::system_category()}, "[Errno 17] File exists"},
           {{ERROR_DISK_FULL, std::system_category()}, "[Errno 28] No space left on device"},
           // A file in use, as the C run-time's own calls say it.
           {{ERROR_SHARING_VIOLATION, std::system_category()}, "[Errno 13] Permission denied"},
           {{ERROR_LOCK_VIOLATION, std::system_category()}, "[Errno 13] Permission denied"},
           // One without an errno of its meaning.
           {{ERROR_USER_MAPPED_FILE, std::system_category()}, "[Errno 5] "},
#endif
       }) {
    SCOPED_TRACE(c.error.value());
    EXPECT_THAT(
        error_text(c.error, file::from_u8("/b/書.txt")),
        ::testing::AllOf(::testing::StartsWith(c.text),
                         ::testing::EndsWith(": '" + u8(file::from_u8("/b/書.txt")) + "'")));
  }
}

TEST_F(CacheCopy, CopiesTheWholeTreeWithEmptyFoldersAndSaysEachFile) {
  // 한글 is outside the ANSI code page of Windows in Chinese: only the system's UTF-16
  // calls reach it.
  const std::vector<std::string> files{"a.txt",     "書 名.epub",       "한글.txt",
                                       "sub/b.txt", "sub/deeper/c.txt", "sub2/d.txt"};
  make_tree(source(), files);
  make_tree(source(), {"empty/", "sub/deeper/empty too/"});
  const CopyReport report = copy(source());
  EXPECT_FALSE(report.failed());
  EXPECT_EQ(report.error_log, "");
  EXPECT_EQ(tree_of(dest()), tree_of(source()));
  for (const std::string& file : files)
    EXPECT_EQ(read_bytes(in_tree(dest(), file)), file);

  // One status and one console line per file, the same text.
  ASSERT_EQ(statuses_.size(), files.size());
  std::string lines;
  for (const auto& s : statuses_) {
    EXPECT_THAT(s, ::testing::StartsWith("拷貝" + u8(source() / "")));
    EXPECT_THAT(s, ::testing::EndsWith("..."));
    lines += s + "\n";
  }
  EXPECT_EQ(console_.str(), lines);
  EXPECT_THAT(statuses_, ::testing::Contains(copying_text(in_tree(source(), "한글.txt"))));

  // Top-down: a folder's own files before its subfolders, each subfolder walked whole
  // before the next one.
  auto at = [&](const std::string& rel) {
    const auto it =
        std::find(statuses_.begin(), statuses_.end(), copying_text(in_tree(source(), rel)));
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
  make_tree(source(), {"a.txt", "sub/b.txt", "한글.txt", longest_name});
  put_file(source() / "long.txt", std::string(100000, 'x'));
  ASSERT_THAT(copy(source()).errors, IsEmpty());
  put_file(dest() / "only in the copy.txt", "mine");
  put_file(dest() / "sub" / "old.txt", "old");
  put_file(source() / "a.txt", "new a");
  put_file(source() / "long.txt", "short now");  // the old, longer content must not show
  put_file(in_tree(source(), longest_name), "new");
  put_file(in_tree(source(), "한글.txt"), "new 한글");

  const CopyReport report = copy(source());
  EXPECT_THAT(report.errors, IsEmpty());
  EXPECT_EQ(read_bytes(dest() / "a.txt"), "new a");
  EXPECT_EQ(read_bytes(dest() / "long.txt"), "short now");
  EXPECT_EQ(read_bytes(in_tree(dest(), longest_name)), "new");
  EXPECT_EQ(read_bytes(in_tree(dest(), "한글.txt")), "new 한글");
  EXPECT_EQ(read_bytes(dest() / "sub" / "b.txt"), "sub/b.txt");
  EXPECT_EQ(read_bytes(dest() / "only in the copy.txt"), "mine");
  EXPECT_EQ(read_bytes(dest() / "sub" / "old.txt"), "old");
  // Nothing else: no temporary file stays behind.
  EXPECT_THAT(tree_of(dest()), ElementsAre("a.txt", "long.txt", "only in the copy.txt", "sub/",
                                           "sub/b.txt", "sub/old.txt", longest_name, "한글.txt"));
}

#ifndef _WIN32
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

#endif  // !_WIN32

// A reader that has the cached book open while it is cached again goes on reading the
// book it opened, whole. Elsewhere whoever opens it next reads the new one; Windows
// replaces no file that a program holds open without letting it be deleted, as
// readers do, so there the copy of that book is one failure until the reader is done.
TEST_F(CacheCopy, ABookOpenWhileItIsCachedAgainStaysWholeForItsReader) {
  const std::string earlier(100000, 'e');
  put_file(source() / "book.txt", earlier);
  put_file(source() / "other.txt", "other");
  ASSERT_THAT(copy(source()).errors, IsEmpty());
  std::ifstream reader(dest() / "book.txt", std::ios::binary);
  ASSERT_TRUE(reader);

  put_file(source() / "book.txt", "new");
  put_file(source() / "other.txt", "new other");
  const CopyReport report = copy(source());
  const std::string read(std::istreambuf_iterator<char>(reader), {});
  EXPECT_EQ(read.size(), earlier.size());
  EXPECT_TRUE(read == earlier) << "the reader got other bytes";
  EXPECT_EQ(read_bytes(dest() / "other.txt"), "new other");
#ifdef _WIN32
  EXPECT_THAT(report.errors, ElementsAre("無法移動檔案 " + u8(source() / "book.txt") +
                                         " 錯誤: [Errno 13] Permission denied: '" +
                                         u8(dest() / "book.txt") + "'"));
  reader.close();
  EXPECT_TRUE(read_bytes(dest() / "book.txt") == earlier);
  EXPECT_THAT(test::names_in(dest()), ElementsAre("book.txt", "other.txt"));
  ASSERT_THAT(copy(source()).errors, IsEmpty());
#else
  EXPECT_THAT(report.errors, IsEmpty());
#endif
  EXPECT_EQ(read_bytes(dest() / "book.txt"), "new");
}

TEST_F(CacheCopy, ContentArrivesWhole) {
  std::mt19937 random(7);
  std::string big(3 * 1024 * 1024 + 17, '\0');
  for (char& c : big)
    c = static_cast<char>(random());
  put_file(source() / "big.bin", big);
  put_file(source() / "empty.txt", "");
  put_file(source() / "crlf.txt", "line\r\nline\r\n");
  // An earlier copy longer than the book: nothing of it may stay.
  put_file(dest() / "empty.txt", "earlier");
  ASSERT_THAT(copy(source()).errors, IsEmpty());
  EXPECT_TRUE(read_bytes(dest() / "big.bin") == big) << "the big file changed";
  EXPECT_EQ(read_bytes(dest() / "empty.txt"), "");
  EXPECT_EQ(read_bytes(dest() / "crlf.txt"), "line\r\nline\r\n");
}

#ifdef _WIN32
// The read-only attribute comes with the copy, as the permission bits do elsewhere, and
// a book without it is cached as a file that the next copy may replace.
TEST_F(CacheCopy, TheReadOnlyAttributeArrives) {
  make_tree(source(), {"read only.txt", "writable.txt"});
  test::set_read_only(source() / "read only.txt", true);
  put_file(dest() / "writable.txt", "earlier");
  ASSERT_THAT(copy(source()).errors, IsEmpty());
  EXPECT_TRUE(test::is_read_only(dest() / "read only.txt"));
  EXPECT_FALSE(test::is_read_only(dest() / "writable.txt"));
  EXPECT_EQ(read_bytes(dest() / "read only.txt"), "read only.txt");
  test::set_read_only(source() / "read only.txt", false);
  test::set_read_only(dest() / "read only.txt", false);
}
#else
TEST_F(CacheCopy, PermissionBitsArrive) {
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
  using test::mode_of;
  EXPECT_EQ(mode_of(dest() / "run.sh"), 0750u);
  EXPECT_EQ(mode_of(dest() / "private.txt"), 0600u);
  EXPECT_EQ(mode_of(dest() / "read only.txt"), 0444u);
}

#endif  // _WIN32

#ifndef _WIN32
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
#endif  // !_WIN32

// Files that cannot be read whoever asks; each is one failure and the walk goes on.
TEST_F(CacheCopy, OneFileThatCannotBeReadIsOneFailureAndTheOthersAreCopied) {
  struct Case {
    const char* what;
    // Makes the file `bad`; what it returns keeps it unreadable until the copy is over.
    std::function<std::shared_ptr<void>(const fs::path& bad)> make;
    const char* message;
  };
  const std::vector<Case> cases{
#ifdef _WIN32
      // Said as the C run-time's own calls say it, and so the rest of the tool.
      {"a file a program holds without sharing",
       [](const fs::path& p) -> std::shared_ptr<void> {
         put_file(p, "held");
         return std::make_shared<test::HeldWithoutSharing>(p);
       },
       "[Errno 13] Permission denied: '"},
#else
      {"a link to nothing",
       [](const fs::path& p) -> std::shared_ptr<void> {
         fs::create_symlink("/no/such/file", p);
         return nullptr;
       },
       "[Errno 2] No such file or directory: '"},
      {"a named pipe",
       [](const fs::path& p) -> std::shared_ptr<void> {
         EXPECT_EQ(::mkfifo(p.c_str(), 0644), 0);
         return nullptr;
       },
       "' is not a regular file"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(source());
    fs::remove_all(dest());
    statuses_.clear();
    make_tree(source(), {"a.txt", "b.txt", "sub/c.txt"});
    const fs::path bad = source() / "sub" / "bad.epub";
    const std::shared_ptr<void> keeps_it_unreadable = c.make(bad);
    const CopyReport report = copy(source());
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_THAT(report.errors[0], ::testing::StartsWith("無法移動檔案 " + u8(bad) + " 錯誤: "));
    EXPECT_THAT(report.errors[0], HasSubstr(c.message));
    EXPECT_EQ(report.error_log, report.errors[0] + "\n");
    EXPECT_THAT(tree_of(dest()), ElementsAre("a.txt", "b.txt", "sub/", "sub/c.txt"));
    EXPECT_EQ(statuses_.size(), 4u);
  }
}

#ifndef _WIN32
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

#endif  // !_WIN32

// A read-only earlier copy: the permission bits elsewhere, binding a user who is not
// root; the read-only attribute on Windows, binding every user.
TEST_F(CacheCopy, AReadOnlyFileOfAnEarlierCopyIsOneFailureAndKeepsItsContent) {
  const auto check = [] {
    test::TempFolder folder;
    const fs::path source = folder / "books";
    const fs::path cache = folder / "cache";
    make_tree(source, {"a.txt", "locked.txt"});
    const fs::path locked = cache / "books" / "locked.txt";
    put_file(locked, "earlier");
#ifdef _WIN32
    test::set_read_only(locked, true);
#else
    fs::permissions(locked, fs::perms(0444));
#endif
    const CopyReport report = copy_tree(u8(source), cache / "books", cache, {});
    EXPECT_THAT(report.errors,
                ElementsAre("無法移動檔案 " + u8(source / "locked.txt") +
                            " 錯誤: [Errno 13] Permission denied: '" + u8(locked) + "'"));
    EXPECT_EQ(read_bytes(locked), "earlier");
    EXPECT_EQ(read_bytes(cache / "books" / "a.txt"), "a.txt");
    EXPECT_THAT(test::names_in(cache / "books"), ElementsAre("a.txt", "locked.txt"));
#ifdef _WIN32
    test::set_read_only(locked, false);  // so that the folder can go
#endif
  };
#ifdef _WIN32
  check();
#else
  test::as_ordinary_user(check);
#endif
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
#ifndef _WIN32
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
#endif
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

#ifndef _WIN32
  // Named another way, through a link to it, it is still the cache folder.
  fs::create_directory_symlink(cache(), folder_ / "cache link");
  ASSERT_FALSE(copy(folder_ / "cache link").failed());
  EXPECT_THAT(tree_of(cache()), ElementsAre("old book/", "old book/x.txt"));
#endif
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

// Nothing but a file is copied: a device would never end, a folder is no book's file.
TEST_F(CacheCopy, CopyFileRefusesWhatIsNoRegularFile) {
#ifdef _WIN32
  const fs::path device = "NUL";
#else
  const fs::path device = "/dev/null";
#endif
  make_tree(source(), {"sub/a.txt"});
  for (const fs::path& from : {source() / "sub", device}) {
    SCOPED_TRACE(u8(from));
    try {
      catalogue::copy_file(from, dest() / "copy");
      ADD_FAILURE() << "copied";
    } catch (const IoError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + u8(from) + "' is not a regular file");
    }
    EXPECT_FALSE(fs::exists(dest() / "copy"));
  }
}

TEST_F(CacheCopy, CopyFileNamesTheFileAtFault) {
  make_tree(source(), {"a.txt"});
  try {
    catalogue::copy_file(source() / "missing.txt", dest() / "missing.txt");
    FAIL() << "no error";
  } catch (const FileNotFoundError& e) {
    EXPECT_EQ(std::string(e.what()),
              "[Errno 2] No such file or directory: '" + (source() / "missing.txt").string() + "'");
  }
  try {
    catalogue::copy_file(source() / "a.txt", folder_ / "no folder" / "a.txt");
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
      copy_tree(u8(source()), destination_path(cache(), u8(source())), cache(), failing);
  EXPECT_THAT(report.errors,
              ElementsAre("無法移動檔案 " + (source() / "a.txt").string() + " 錯誤: disk on fire"));
}

}  // namespace
}  // namespace tv::catalogue
