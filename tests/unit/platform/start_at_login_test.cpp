// The start at login's two forms as text, read back by the rules of their readers, and
// the autostart entry written into a real folder.
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/file_io.h"
#include "platform/command_line.h"
#include "platform/desktop_entry.h"
#include "platform/instance_lock.h"
#include "platform/start_at_login.h"
#include "support/desktop_entry_reader.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace tv::platform {
namespace {

namespace fs = std::filesystem;
using test::exec_words;
using test::key_value;
using test::read_bytes;
using test::TempFolder;
using test::write_bytes;

// The desktop entry is the Linux form, its paths POSIX ones.
#ifndef _WIN32
StartAtLoginEntry entry_in(const std::string& folder) {
  // The entry's four parts are the name, the executable inside the folder, the folder itself,
  // which shows up as Path=, and the single argument --background.
  return {"Tomevault", fs::path(folder) / "tomevault", folder, {"--background"}};
}

TEST(DesktopEntry, ThePlainCaseWordForWord) {
  // Only the Exec program is quoted; the argument, having no reserved character, is not, and Path
  // holds the folder unquoted.
  EXPECT_EQ(desktop_entry_text(entry_in("/opt/tool folder")),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Tomevault\n"
            "Exec=\"/opt/tool folder/tomevault\" --background\n"
            "Path=/opt/tool folder\n"
            "Terminal=false\n");
}

class DesktopEntryFolders : public ::testing::TestWithParam<const char*> {};

TEST_P(DesktopEntryFolders, ReadBackTheExecRunsTheToolInTheToolFolder) {
  const std::string folder = GetParam();
  const std::string text = desktop_entry_text(entry_in(folder));
  // One line per key: nothing in a path breaks a line.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6) << text;
  const auto exec = key_value(text, "Exec");
  ASSERT_TRUE(exec.has_value()) << text;
  // exec_words and key_value read the text by the desktop entry reader's rules, so the words must
  // come back exactly as written once escaping and quoting are undone.
  EXPECT_EQ(exec_words(*exec), (std::vector<std::string>{folder + "/tomevault", "--background"}))
      << text;
  EXPECT_EQ(key_value(text, "Path"), folder) << text;
  EXPECT_EQ(key_value(text, "Type"), "Application");
  EXPECT_EQ(key_value(text, "Terminal"), "false");
}

// The folders carry quotes, shell substitutions, backslashes, percent signs, edge blanks, line
// breaks and shell metacharacters, each of which the escaping or quoting must carry through.
INSTANTIATE_TEST_SUITE_P(Table, DesktopEntryFolders,
                         ::testing::Values("/opt/tomevault", "/tmp/tool folder", "/tmp/書櫃 卷閣",
                                           "/tmp/a\"b", "/tmp/$HOME/`id`", "/tmp/back\\slash",
                                           "/tmp/back\\\\two", "/tmp/100%", "/tmp/%f %u",
                                           "/tmp/ lead and trail ", "/tmp/line\nbreak",
                                           "/tmp/tab\there", "/tmp/cr\rhere",
                                           "/tmp/it's;&|<>~#*?()=[]{}", "/tmp/ends with\\"));

TEST(DesktopEntry, StringValuesEscapeWhatTheReaderWouldTakeOtherwise) {
  // Leading and trailing blanks become \s while inner ones stay, backslashes are doubled, and line
  // feed, tab and carriage return become \n, \t and \r; the empty value stays empty.
  const std::pair<const char*, const char*> cases[] = {
      {"plain", "plain"},     {"a b", "a b"},    {" lead", "\\slead"},
      {"trail ", "trail\\s"}, {"  ", "\\s\\s"},  {"a\\b", "a\\\\b"},
      {"a\nb", "a\\nb"},      {"a\tb", "a\\tb"}, {"a\rb", "a\\rb"},
      {"書 櫃", "書 櫃"},     {"", ""},
  };
  for (const auto& [value, escaped] : cases)
    EXPECT_EQ(desktop_string_value(value), escaped) << value;
}

TEST(DesktopEntry, TextNoEscapeCanCarryIsRefused) {
  // Other control characters, such as 0x01, DEL and escape, have no escape and raise ValueError;
  // bytes that are not UTF-8 raise EncodingError; desktop_entry_text passes the refusal on for a
  // folder holding a bell.
  EXPECT_THROW(desktop_string_value("a\x01"
                                    "b"),
               ValueError);
  EXPECT_THROW(desktop_string_value("a\x7f"), ValueError);
  EXPECT_THROW(desktop_string_value("a\x1b[0m"), ValueError);
  EXPECT_THROW(desktop_string_value("/tmp/\xff\xfe"), EncodingError);
  EXPECT_THROW(desktop_entry_text(entry_in("/tmp/bell\x07")), ValueError);
}

TEST(DesktopEntry, ExecWordsAreQuotedWhenTheyHoldAReservedCharacter) {
  struct Case {
    const char* word;
    bool always;
    const char* quoted;
  };
  const Case cases[] = {
      {"/usr/bin/tomevault", true, "\"/usr/bin/tomevault\""},
      {"--background", false, "--background"},
      {"", false, "\"\""},
      {"a b", false, "\"a b\""},
      {"a\"b", false, "\"a\\\"b\""},
      {"$HOME", false, "\"\\$HOME\""},
      {"`x`", false, "\"\\`x\\`\""},
      {"a\\b", false, "\"a\\\\b\""},
      {"it's", false, "\"it's\""},
      {"100%", false, "100%%"},
      {"50% off", false, "\"50%% off\""},
      {"~", false, "\"~\""},
      {"a;b", false, "\"a;b\""},
      {"a|b&c", false, "\"a|b&c\""},
      {"<>", false, "\"<>\""},
      {"#x", false, "\"#x\""},
      {"*?", false, "\"*?\""},
      {"(x)", false, "\"(x)\""},
      {"a=b", false, "a=b"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(exec_word(c.word, c.always), c.quoted) << c.word;
}

TEST(DesktopEntry, TheAutostartFolderFollowsTheBaseDirectoryRules) {
  // The arguments are the name, the config home value and the home folder: an absolute config home
  // is used as is, and a missing, empty or relative one falls back to home/.config.
  EXPECT_EQ(autostart_entry_path("Tomevault", "/x/config", "/home/u"),
            fs::path("/x/config/autostart/Tomevault.desktop"));
  EXPECT_EQ(autostart_entry_path("Tomevault", nullptr, "/home/u"),
            fs::path("/home/u/.config/autostart/Tomevault.desktop"));
  EXPECT_EQ(autostart_entry_path("Tomevault", "", "/home/u"),
            fs::path("/home/u/.config/autostart/Tomevault.desktop"));
  // A relative value is ignored, as the rules say.
  EXPECT_EQ(autostart_entry_path("Tomevault", "relative/config", "/home/u"),
            fs::path("/home/u/.config/autostart/Tomevault.desktop"));
  EXPECT_EQ(autostart_entry_path("Tomevault", "/書/設定", nullptr),
            fs::path("/書/設定/autostart/Tomevault.desktop"));
  // With no usable folder either way the call throws, and a name that is empty, a dot entry or
  // holds a slash is refused rather than joined.
  EXPECT_THROW(autostart_entry_path("Tomevault", nullptr, nullptr), ValueError);
  EXPECT_THROW(autostart_entry_path("Tomevault", "", "relative"), ValueError);
  for (const char* name : {"", ".", "..", "a/b", "/abs"})
    EXPECT_THROW(autostart_entry_path(name, "/x", "/home/u"), ValueError) << name;
}

// --- the Windows Run value

#endif  // !_WIN32

TEST(RunValue, TheToolFolderJoinedByTheWindowsRules) {
  // A backslash goes between folder and name unless the folder already ends in either separator,
  // which is kept as written; a UNC share is joined like any other folder.
  EXPECT_EQ(windows_path_join("C:\\Tools\\卷閣", "卷閣.exe"), "C:\\Tools\\卷閣\\卷閣.exe");
  EXPECT_EQ(windows_path_join("C:\\Tools\\", "卷閣.exe"), "C:\\Tools\\卷閣.exe");
  EXPECT_EQ(windows_path_join("C:/Tools/", "卷閣.exe"), "C:/Tools/卷閣.exe");
  EXPECT_EQ(windows_path_join("C:\\", "卷閣.exe"), "C:\\卷閣.exe");
  EXPECT_EQ(windows_path_join("\\\\server\\share", "卷閣.exe"), "\\\\server\\share\\卷閣.exe");
}

TEST(RunValue, TheExecutableInQuotesThenTheArguments) {
  const StartAtLoginEntry entry{"Tomevault",
                                file::from_u8("C:\\Program Files\\卷閣\\卷閣.exe"),
                                file::from_u8("C:\\Program Files\\卷閣"),
                                {"--background"}};
  // The executable is quoted and the arguments follow, so splitting the value by the Windows rules
  // gives back executable and arguments.
  EXPECT_EQ(run_value_data(entry), "\"C:\\Program Files\\卷閣\\卷閣.exe\" --background");
  EXPECT_EQ(split_windows_command_line(run_value_data(entry)),
            (std::vector<std::string>{"C:\\Program Files\\卷閣\\卷閣.exe", "--background"}));
}

TEST(RunValue, ArgumentsSplitBackAsTheyWere) {
  const std::vector<std::string> arguments{"--background", "",       "a b",    "a\"b",      "end\\",
                                           "two\\\\",      "q\\\"x", "\\\\\"", "tab\there", "書"};
  const StartAtLoginEntry entry{"Tomevault", file::from_u8("C:\\t\\卷閣.exe"),
                                file::from_u8("C:\\t"), arguments};
  std::vector<std::string> expected{"C:\\t\\卷閣.exe"};
  expected.insert(expected.end(), arguments.begin(), arguments.end());
  // Empty, quoted, backslash-ending and tab-holding arguments must all survive run_value_data and
  // split back unchanged, after the executable.
  EXPECT_EQ(split_windows_command_line(run_value_data(entry)), expected) << run_value_data(entry);
}

TEST(RunValue, AnExecutableWithADoubleQuoteIsRefused) {
  // The program word takes backslashes literally under the splitting rules, so a double quote in
  // the executable has no escape and is refused with ValueError.
  EXPECT_THROW(
      run_value_data(
          {"Tomevault", file::from_u8("C:\\a\"b\\卷閣.exe"), file::from_u8("C:\\a\"b"), {}}),
      ValueError);
}

// The POSIX form on disk; the Run value is tried against the system by the
// Windows build's own platform tests.
#ifndef _WIN32
TEST(LoginStart, TheDesktopEntryNamesItsFolderSoNoStartMoves) {
  // With equal argument lists login_start_folder gives no folder, and login_executable returns the
  // running executable, ignoring the folder it is handed here.
  EXPECT_FALSE(login_start_folder({"--background"}, {"--background"}).has_value());
  EXPECT_EQ(login_executable("/anywhere"), current_executable());
}

// --- the autostart entry on disk

class AutostartEntry : public ::testing::Test {
 protected:
  // The entry's location comes from XDG_CONFIG_HOME, pointed at the temporary folder; the old
  // value, or its absence, is put back in TearDown so later tests see the environment as it was.
  void SetUp() override {
    if (const char* old = getenv("XDG_CONFIG_HOME")) old_ = old;
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  }
  void TearDown() override {
    if (old_) {
      setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
  }
  fs::path entry_file() const { return folder / "config" / "autostart" / "Tomevault.desktop"; }

  TempFolder folder;
  std::optional<std::string> old_;
};

TEST_F(AutostartEntry, RegisteringTwiceLeavesOneEntryWithTheSameText) {
  const StartAtLoginEntry entry = entry_in((folder / "tool folder").string());
  register_start_at_login(entry);
  const std::string first = read_bytes(entry_file());
  EXPECT_EQ(first, desktop_entry_text(entry));
  // The folders made on the way are the user's alone.
  struct stat st {};
  // Both the configuration folder and the autostart folder made by the call must have mode 0700,
  // owner access only.
  ASSERT_EQ(stat((folder / "config").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat((folder / "config" / "autostart").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  register_start_at_login(entry);
  EXPECT_EQ(read_bytes(entry_file()), first);
  std::vector<fs::path> files;
  // After the second registration the folder holds only the entry itself, with no second entry or
  // leftover file.
  for (const auto& e : fs::directory_iterator(folder / "config" / "autostart"))
    files.push_back(e.path());
  EXPECT_EQ(files, std::vector<fs::path>{entry_file()});
}

TEST_F(AutostartEntry, AnExistingEntryIsReplacedAndOtherEntriesStay) {
  fs::create_directories(folder / "config" / "autostart");
  // The existing entry is replaced whole by the new text, while the unrelated other.desktop beside
  // it keeps its bytes.
  write_bytes(entry_file(), "[Desktop Entry]\nExec=old\n");
  write_bytes(folder / "config" / "autostart" / "other.desktop", "keep");
  register_start_at_login(entry_in("/opt/tool"));
  EXPECT_EQ(read_bytes(entry_file()), desktop_entry_text(entry_in("/opt/tool")));
  EXPECT_EQ(read_bytes(folder / "config" / "autostart" / "other.desktop"), "keep");
}

TEST_F(AutostartEntry, AFailureChangesNothing) {
  // The configuration folder is a file: no folder can be made in it.
  write_bytes(folder / "config", "a file");
  EXPECT_THROW(register_start_at_login(entry_in("/opt/tool")), IoError);
  EXPECT_EQ(read_bytes(folder / "config"), "a file");

  // A tool folder the entry cannot hold: nothing is made at all.
  setenv("XDG_CONFIG_HOME", (folder / "fresh").c_str(), 1);
  // The bell makes the entry text invalid, and the fresh folder never appears, so the text is
  // checked before any folder is created.
  EXPECT_THROW(register_start_at_login(entry_in("/opt/bell\x07")), ValueError);
  EXPECT_FALSE(fs::exists(folder / "fresh"));
}

#endif  // !_WIN32

}  // namespace
}  // namespace tv::platform
