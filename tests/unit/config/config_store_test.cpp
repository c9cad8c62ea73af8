// config.ini on disk: reading and its failures, the all-or-nothing rewrite, and the
// operations the tool performs on the file.
#include "core/logic/config_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/errors.h"
#include "core/logic/config_format.h"
#include "core/logic/config_template.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#ifndef _WIN32
#include "support/ordinary_user.h"
#endif

namespace tv::core {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The template's bytes as the store puts them on disk, with CRLF line ends; files are compared
// against it after creating, appending, failing and cleaning.
const std::string kTemplateOnDisk = to_crlf(data);

class StoreTest : public ::testing::Test {
 protected:
  // The path config.ini would have; the file itself exists only once a test or the store makes it.
  fs::path file() const { return folder_ / "config.ini"; }
  std::string on_disk() const { return test::read_bytes(file()); }
  void put(std::string_view bytes) const { test::write_bytes(file(), bytes); }
  // Lists every name in the test folder, so a check that only config.ini is there shows that no
  // temporary file was left behind.
  std::vector<std::string> folder_entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_.path())) {
      names.push_back(e.path().filename().string());
    }
    return names;
  }

  test::TempFolder folder_;
  // Built from file(), which reads folder_, so folder_ must stay declared above this member to be
  // constructed first.
  Store store_{file()};
};

TEST_F(StoreTest, ReadingAMissingFileIsFileNotFound) {
  EXPECT_FALSE(store_.exists());
  try {
    store_.read();
    FAIL() << "no error";
  } catch (const FileNotFoundError& e) {
    // The message copies the errno wording: the errno number and text, then the path in single
    // quotes.
    EXPECT_EQ(std::string(e.what()),
              "[Errno 2] No such file or directory: '" + file().string() + "'");
  }
}

TEST_F(StoreTest, ReadGivesLineFeedsWhateverTheFileHolds) {
  // A CRLF, a lone CR and a lone LF all become LF, and no final line end is added: "a\r\nb\rc\nd"
  // reads as "a\nb\nc\nd".
  put("a\r\nb\rc\nd");
  EXPECT_EQ(store_.read(), "a\nb\nc\nd");
}

TEST_F(StoreTest, ReadKeepsAByteOrderMark) {
  // The UTF-8 byte order mark survives the read untouched, while the CRLF after it still becomes
  // LF.
  put("\xEF\xBB\xBF#x\r\n");
  EXPECT_EQ(store_.read(), "\xEF\xBB\xBF#x\n");
}

TEST_F(StoreTest, InvalidUtf8IsAnErrorNotAReplacement) {
  // Each reader of the file refuses these bytes instead of substituting, and none of them changes
  // the file or fills the book dictionary.
  put("Add>{\xB0\xA1}~{p}\r\n");
  EXPECT_THROW(store_.read(), EncodingError);
  BooksDict books;
  EXPECT_THROW(load(store_, "", "", books), EncodingError);
  EXPECT_TRUE(books.empty());
  EXPECT_THROW(append(store_, "x"), EncodingError);
  EXPECT_THROW(delete_matching(store_, "Add>"), EncodingError);
  EXPECT_EQ(on_disk(), "Add>{\xB0\xA1}~{p}\r\n");
}

TEST_F(StoreTest, ReadingAFolderIsAnIoErrorNotFileNotFound) {
  // A directory takes the config file's place.
  fs::create_directory(file());
  try {
    store_.read();
    FAIL() << "no error";
  } catch (const FileNotFoundError&) {
    // This handler comes before the IoError one, so a missing-file report fails the test even if
    // FileNotFoundError is a kind of IoError.
    FAIL() << "reported as missing";
  } catch (const IoError& e) {
    EXPECT_THAT(e.what(), HasSubstr(file().string()));
  }
}

TEST_F(StoreTest, WriteTurnsEveryLineEndIntoCrLf) {
  // Mixed line ends go in and CRLF lands on disk; the read shows that the round trip gives LF
  // back.
  store_.write("a\nb\r\nc\rd\n");
  EXPECT_EQ(on_disk(), "a\r\nb\r\nc\r\nd\r\n");
  EXPECT_EQ(store_.read(), "a\nb\nc\nd\n");
  EXPECT_THAT(folder_entries(), ElementsAre("config.ini"));
}

TEST_F(StoreTest, WriteReplacesALongerFileWhole) {
  // A 10000-byte file replaced by five bytes must not keep a tail of the old content.
  put(std::string(10000, 'x'));
  store_.write("short");
  EXPECT_EQ(on_disk(), "short");
}

#ifndef _WIN32  // POSIX permission bits
TEST_F(StoreTest, WriteKeepsTheFilePermissions) {
  put("old");
  ::chmod(file().c_str(), 0640);
  store_.write("new");
  struct stat st {};
  ASSERT_EQ(::stat(file().c_str(), &st), 0);
  // Masking with 07777 compares the permission, setuid, setgid and sticky bits and ignores the
  // file-type bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}
#endif

// Also for root, who may write any file: no write permission at all is the user's
// wish (on Windows, the read-only attribute).
TEST_F(StoreTest, AReadOnlyFileIsNotReplaced) {
  put("old");
  // Read for owner, group and others; write for nobody.
  const fs::perms read_only =
      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(file(), read_only);
  try {
    store_.write("new");
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.what(), "[Errno 13] Permission denied: '" + file::u8(file()) + "'");
  }
  EXPECT_EQ(on_disk(), "old");
  // The failed write leaves the permissions as they were set, not only the content.
  EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all, read_only);
  EXPECT_THAT(folder_entries(), ElementsAre("config.ini"));
  // Gives the owner write permission back, so the folder's removal at the end of the test meets an
  // ordinary file.
  fs::permissions(file(), fs::perms::owner_write, fs::perm_options::add);
}

#ifndef _WIN32  // POSIX users and links
// What a user who is not root may not change stays as it is, and the error says which
// file or folder is at fault.
TEST_F(StoreTest, AsAUserWhoIsNotRootWhatTheUserMayNotWriteStaysAsItIs) {
  // The same listing as folder_entries, for a folder other than the fixture's.
  const auto names_in = [](const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
      names.push_back(e.path().filename().string());
    return names;
  };
  const std::string permission_denied = "[Errno 13] Permission denied: ";
  // A read-only file, and a writable file in a read-only folder.
  test::as_ordinary_user([&] {
    const test::TempFolder folder;
    const fs::path config = folder / "config.ini";
    test::write_bytes(config, "old");
    ::chmod(config.c_str(), 0444);
    // First case: the file has mode 0444 in a writable folder, and the error names the file.
    try {
      Store(config).write("new");
      ADD_FAILURE() << "no error for the read-only file";
    } catch (const IoError& e) {
      EXPECT_EQ(e.what(), permission_denied + "'" + file::u8(config) + "'");
    }
    ::chmod(config.c_str(), 0644);
    ::chmod(folder.path().c_str(), 0555);
    // Second case: the file is writable again but the folder is 0555, so no new entry can be made
    // in it; the error gets the kFolderTakesNoNewFile prefix and names the folder instead of the
    // file.
    try {
      Store(config).write("new");
      ADD_FAILURE() << "no error for the read-only folder";
    } catch (const IoError& e) {
      EXPECT_EQ(e.what(), std::string(file::kFolderTakesNoNewFile) + permission_denied + "'" +
                              file::u8(folder.path()) + "'");
    }
    ::chmod(folder.path().c_str(), 0755);
    // With the modes restored, neither attempt changed the file or left a temporary file.
    EXPECT_EQ(test::read_bytes(config), "old");
    EXPECT_THAT(names_in(folder.path()), ElementsAre("config.ini")) << "no temporary file";
  });
  // Another user's file in the user's own folder, which only root can put there.
  if (!test::running_as_root()) return;
  // The setup lambda gets the home folder and writes config.ini there; the relative name
  // config.ini below resolves against the working folder, which these checks expect to be that
  // home.
  test::as_ordinary_user(
      [&] {
        try {
          Store("config.ini").write("new");
          ADD_FAILURE() << "no error for another user's file";
        } catch (const IoError& e) {
          // The path in the message is the one given to Store, still relative.
          EXPECT_EQ(e.what(), permission_denied + "'config.ini'");
        }
        EXPECT_EQ(test::read_bytes("config.ini"), "old");
        EXPECT_THAT(names_in("."), ElementsAre("config.ini")) << "no temporary file";
      },
      [](const fs::path& home) { test::write_bytes(home / "config.ini", "old"); });
}

// A config.ini that is a link to a file elsewhere stays a link, and the file it names
// gets the change, its temporary file made beside it.
TEST_F(StoreTest, AWriteThroughASymbolicLinkReplacesTheFileItNamesAndKeepsTheLink) {
  const test::TempFolder elsewhere;
  const fs::path real = elsewhere / "real.ini";
  test::write_bytes(real, "old");
  struct Case {
    const char* what;
    fs::path link_to;
  };
  // The same target, reached once by an absolute path and once by a path relative to the link's
  // own folder.
  const Case cases[] = {
      {"an absolute link", real},
      {"a relative link", fs::relative(real, folder_.path())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the previous case's link before making this one.
    fs::remove(file());
    fs::create_symlink(c.link_to, file());
    store_.write(std::string("new ") + c.what);
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(fs::read_symlink(file()), c.link_to);
    EXPECT_EQ(test::read_bytes(real), std::string("new ") + c.what);
    EXPECT_EQ(store_.read(), std::string("new ") + c.what);
    // After each write, each folder holds only its original entry: no temporary file is left
    // beside the link or beside the target.
    EXPECT_THAT(folder_entries(), ElementsAre("config.ini"));
    std::vector<std::string> there;
    for (const auto& e : fs::directory_iterator(elsewhere.path()))
      there.push_back(e.path().filename().string());
    EXPECT_THAT(there, ElementsAre("real.ini"));
  }
}

TEST_F(StoreTest, AChainOfLinksEndsAtItsFileAndALoopIsAnError) {
  const fs::path real = folder_ / "real.ini";
  test::write_bytes(real, "old");
  fs::create_symlink("real.ini", folder_ / "middle.ini");
  // config.ini -> middle.ini -> real.ini, each link relative; the write follows both hops and
  // leaves both links in place.
  fs::create_symlink("middle.ini", file());
  store_.write("new");
  EXPECT_EQ(test::read_bytes(real), "new");
  EXPECT_TRUE(fs::is_symlink(file()));
  EXPECT_TRUE(fs::is_symlink(folder_ / "middle.ini"));

  fs::remove(real);
  fs::create_symlink("config.ini", real);  // config.ini -> middle -> real -> config.ini
  try {
    store_.write("x");
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    // The message is checked only for the errno tag and for the config.ini path as given.
    EXPECT_THAT(e.what(), HasSubstr("[Errno 40]"));
    EXPECT_THAT(e.what(), HasSubstr(file::u8(file())));
  }
}

TEST_F(StoreTest, ALinkToAFileNotYetThereMakesThatFile) {
  // A dangling relative link: writing through it creates made.ini in the link's folder and keeps
  // config.ini a link.
  fs::create_symlink("made.ini", file());
  store_.write("new");
  EXPECT_TRUE(fs::is_symlink(file()));
  EXPECT_EQ(test::read_bytes(folder_ / "made.ini"), "new");
}

#endif

TEST_F(StoreTest, NoWriterCanPutBytesThatAreNotUtf8IntoTheFile) {
  put(kTemplateOnDisk);
  try {
    // Here the name carries the bad bytes, and add_book refuses it with a ValueError whose text is
    // exactly kNotUtf8Name.
    add_book(store_, "caf\xe9", "/b/caf\xe9/R.exe");
    ADD_FAILURE() << "no error";
  } catch (const ValueError& e) {
    EXPECT_EQ(e.what(), std::string(kNotUtf8Name));
  }
  // Whatever the line: a schedule line, a wallpaper path, any appended text.
  for (const std::string line : {"AutoOpen>[caf\xe9]~[FORMAT-B=2024-01-01 10:00]",
                                 "SetBackground>{/p/\xff.png}", "\xe5\x8d"}) {
    // PrintToString shows the bytes escaped, so the trace stays readable for lines that are not
    // UTF-8.
    SCOPED_TRACE(::testing::PrintToString(line));
    // Both an append and a whole-file write refuse each line with EncodingError.
    EXPECT_THROW(append(store_, line), EncodingError);
    EXPECT_THROW(store_.write(line), EncodingError);
  }
  // None of the seven refused attempts changed the file or left a temporary file.
  EXPECT_EQ(on_disk(), kTemplateOnDisk);
  EXPECT_THAT(folder_entries(), ElementsAre("config.ini"));
}

TEST_F(StoreTest, WriteIntoAMissingFolderIsAnIoError) {
  // The parent folder does not exist, so there is nowhere to make the file.
  Store elsewhere(folder_ / "no such folder" / "config.ini");
  EXPECT_THROW(elsewhere.write("x"), IoError);
}

// A writer that puts the first `limit` bytes on disk and then fails, as a full disk
// or a pulled drive would.
ByteWriter failing_after(std::size_t limit) {
  // Writes min(limit, size) bytes and then always throws: with limit 7 and 3 bytes all 3 land,
  // with limit 7 and 100 bytes only 7 do. The error has no path, so the store must add one.
  return [limit](int fd, std::string_view bytes) {
    write_all_bytes(fd, bytes.substr(0, std::min(limit, bytes.size())));
    throw IoError("[Errno 28] No space left on device");
  };
}

TEST_F(StoreTest, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
  const std::string old_bytes = kTemplateOnDisk + "\r\nAdd>{a}~{b}";
  // From no bytes, through partial writes, to past the end of the new content, which is longer
  // than the template by two Add lines: even when every byte lands, the failure must still leave
  // the old file.
  for (std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{7}, kTemplateOnDisk.size(),
                            kTemplateOnDisk.size() + 100}) {
    SCOPED_TRACE(limit);
    // Restored each round, since the old content is what must survive.
    put(old_bytes);
    Store failing(file(), failing_after(limit));
    try {
      failing.write(std::string(data) + "\nAdd>{c}~{d}\nAdd>{e}~{f}");
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      // Named after the file the user knows, not the temporary one.
      EXPECT_EQ(e.what(), "[Errno 28] No space left on device: '" + file::u8(file()) + "'");
    }
    // The old bytes, including the Add line that the new content drops, are all still there.
    EXPECT_EQ(on_disk(), old_bytes);
    EXPECT_THAT(folder_entries(), ElementsAre("config.ini"));
  }
}

TEST_F(StoreTest, AWriterFailingWithAnotherErrorStillGivesAnIoError) {
  put("old");
  // Any exception from the writer, here a plain runtime_error, reaches the caller as IoError.
  Store failing(file(), [](int, std::string_view) { throw std::runtime_error("broken"); });
  EXPECT_THROW(failing.write("new"), IoError);
  EXPECT_EQ(on_disk(), "old");
  EXPECT_THAT(folder_entries(), ElementsAre("config.ini"));
}

TEST_F(StoreTest, OperationsThatFailOnTheWriteLeaveTheFileAsItWas) {
  put(kTemplateOnDisk);
  // Three bytes land and then the writer fails, for each operation that rewrites the file.
  Store failing(file(), failing_after(3));
  EXPECT_THROW(append(failing, "x"), IoError);
  EXPECT_THROW(add_book(failing, "a", "b"), IoError);
  EXPECT_THROW(delete_matching(failing, "#"), IoError);
  EXPECT_EQ(on_disk(), kTemplateOnDisk);
}

TEST_F(StoreTest, CreateFromTemplateWritesOnlyWhenMissing) {
  // Only the missing-file case writes; the second call finds "mine" and leaves it.
  store_.create_from_template();
  EXPECT_EQ(on_disk(), kTemplateOnDisk);
  put("mine");
  store_.create_from_template();
  EXPECT_EQ(on_disk(), "mine");
}

TEST_F(StoreTest, RemoveDeletesAndAMissingFileIsFileNotFound) {
  put("x");
  store_.remove();
  EXPECT_FALSE(store_.exists());
  // A second remove finds nothing and reports it instead of succeeding.
  EXPECT_THROW(store_.remove(), FileNotFoundError);
}

TEST_F(StoreTest, LoadOfAMissingFileWritesTheTemplateAndYieldsNothing) {
  BooksDict books;
  // An entry present before the load; a load that finds no file must leave the dictionary as it
  // was.
  books.set("kept", BookEntry{"k"});
  // The two colour arguments are defaults, and they come back unchanged when the file sets no
  // colour.
  const LoadResult r = load(store_, "#bg", "#tb", books);
  EXPECT_EQ(on_disk(), kTemplateOnDisk);
  EXPECT_THAT(r.book_name_list, IsEmpty());
  EXPECT_THAT(r.book_executable_list, IsEmpty());
  EXPECT_EQ(r.background_path, std::nullopt);
  EXPECT_EQ(r.background_color, "#bg");
  EXPECT_EQ(r.tool_bar_color, "#tb");
  EXPECT_THAT(r.auto_open_list, IsEmpty());
  EXPECT_EQ(books.names(), std::vector<std::string>{"kept"});
}

TEST_F(StoreTest, TwoLoadsHoldAScheduleLineOnce) {
  put("AutoOpen>[{Mon-09:00}]~[{a}]\r\n");
  BooksDict books;
  // The first load's result is discarded; only the second load's list is checked, and it still
  // holds the line once.
  load(store_, "", "", books);
  EXPECT_THAT(load(store_, "", "", books).auto_open_list,
              ElementsAre("AutoOpen>[{Mon-09:00}]~[{a}]"));
}

TEST_F(StoreTest, AppendNeedsAnExistingFile) {
  // Appending to a missing file fails and does not create it, unlike add_book.
  EXPECT_THROW(append(store_, "SetToolBarColor>{\"#123456\"}"), FileNotFoundError);
  EXPECT_FALSE(store_.exists());
}

TEST_F(StoreTest, AppendsAfterTheTemplateLeaveOneEmptyLineAndNoFinalLineEnd) {
  store_.create_from_template();
  append(store_, "AutoOpen>[{1}]~[{a}]");
  // The template ends in a line end, so one CRLF before the new line leaves one empty line, and
  // nothing follows the appended line.
  EXPECT_EQ(on_disk(), kTemplateOnDisk + "\r\nAutoOpen>[{1}]~[{a}]");
  append(store_, "SetBackgroundColor>{\"#112233\"}");
  // The next append adds a CRLF and its own line, so the file still has no final line end.
  EXPECT_EQ(on_disk(),
            kTemplateOnDisk + "\r\nAutoOpen>[{1}]~[{a}]\r\nSetBackgroundColor>{\"#112233\"}");

  BooksDict books;
  const LoadResult r = load(store_, "", "", books);
  EXPECT_EQ(r.background_color, "#112233");
  EXPECT_THAT(r.auto_open_list, ElementsAre("AutoOpen>[{1}]~[{a}]"));
}

TEST_F(StoreTest, AddBookOnAMissingFileWritesTheTemplateFirst) {
  // On a missing file the template is written first, then the book line after one CRLF.
  add_book(store_, "書", "C:\\books\\a.exe");
  EXPECT_EQ(on_disk(), kTemplateOnDisk + "\r\nAdd>{書}~{C:\\books\\a.exe}");
  add_book(store_, "書", "D:\\b.exe");
  BooksDict books;
  const LoadResult r = load(store_, "", "", books);
  // A second book with the same name is listed again, while the dictionary keeps the path from the
  // later line.
  EXPECT_EQ(r.book_name_list, (std::vector<std::string>{"書", "書"}));
  EXPECT_EQ(books.exec_path("書"), "D:\\b.exe");
}

TEST_F(StoreTest, AddBookRefusesWhatTheLoadCouldNotReadAndWritesNothing) {
  try {
    // A path with a tilde is refused with this exact message, and no file is created.
    add_book(store_, "a", "C:\\PROGRA~1\\a.exe");
    FAIL() << "no error";
  } catch (const ValueError& e) {
    EXPECT_STREQ(e.what(), "電子書路徑不能包含字元「~」!");
  }
  EXPECT_FALSE(store_.exists());
  store_.create_from_template();
  // A name holding a line end is refused too, and the template stays as written.
  EXPECT_THROW(add_book(store_, "a\nb", "p"), ValueError);
  EXPECT_EQ(on_disk(), kTemplateOnDisk);
}

TEST_F(StoreTest, DeleteMatchingNeedsAnExistingFile) {
  EXPECT_THROW(delete_matching(store_, "SetBackground>"), FileNotFoundError);
  EXPECT_FALSE(store_.exists());
}

TEST_F(StoreTest, DeleteMatchingRemovesTheLinesAndReturnsThemAsRead) {
  put("SetBackground>{a}\r\nSetBackgroundColor>{b}\r\n  SetBackground>{c}\r\n"
      "#SetBackground>{d}\r\nx\r\nSetBackground>{e}");
  // Leading spaces still match, a line starting with # does not, and SetBackgroundColor> does not
  // because the prefix includes >; removed lines come back with LF ends as read, the last one
  // without.
  EXPECT_THAT(delete_matching(store_, "SetBackground>"),
              ElementsAre("SetBackground>{a}\n", "  SetBackground>{c}\n", "SetBackground>{e}"));
  // The kept lines are written back with CRLF, including the line end that x already had.
  EXPECT_EQ(on_disk(), "SetBackgroundColor>{b}\r\n#SetBackground>{d}\r\nx\r\n");
}

TEST_F(StoreTest, DeleteMatchingWithNoMatchRewritesWithCrLf) {
  put("a\nb\rc\r\nd");
  // Even with nothing to remove the file is rewritten, so its line ends become CRLF while the last
  // line stays without one.
  EXPECT_THAT(delete_matching(store_, "SetToolBarColor>"), IsEmpty());
  EXPECT_EQ(on_disk(), "a\r\nb\r\nc\r\nd");
}

TEST_F(StoreTest, CleanOfAMissingFileFailsAndLeavesItMissing) {
  // clean needs the file: it neither creates it nor writes the template.
  EXPECT_THROW(clean(store_), FileNotFoundError);
  EXPECT_FALSE(store_.exists());
}

TEST_F(StoreTest, TwoCleansInARowBothSucceed) {
  put("Add>{a}~{b}");
  clean(store_);
  // Cleaning replaces everything with the template, and a second clean of that template gives the
  // same bytes.
  EXPECT_EQ(on_disk(), kTemplateOnDisk);
  clean(store_);
  EXPECT_EQ(on_disk(), kTemplateOnDisk);
}

}  // namespace
}  // namespace tv::core
