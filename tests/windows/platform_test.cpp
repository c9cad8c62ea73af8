// The Windows platform layer against the system itself, under Wine in CI: the
// single-instance mutex, starting books, the Run value, the tray icon, the dark title
// bar and the shell's opening of files.
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "base/file_io.h"
#include "platform/command_line.h"
#include "platform/dark_title_bar.h"
#include "platform/instance_lock.h"
#include "platform/process.h"
#include "platform/shell_open.h"
#include "platform/start_at_login.h"
#include "platform/tray_icon.h"
#include "platform/win32/wide.h"
#include "support/eventually.h"
#include "support/temp_folder.h"

namespace tv::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
constexpr auto kDeadline = 30s;

// Waits for `done` with a deadline; a started process may take a while under Wine.
template <typename Condition>
bool wait_for(Condition done) {
  return test::eventually(done, kDeadline, 20ms);
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// record_args writes its argument count, then each argument in brackets; the file
// is complete once the process closed it, so the wait is for the last line.
std::string recorded_arguments(const fs::path& out, std::size_t count) {
  std::string text;
  wait_for([&] {
    text = read_text(out);
    std::size_t lines = 0;
    for (char c : text)
      lines += c == '\n';
    return !text.empty() && lines == count + 1;
  });
  return text;
}

class RecordedStart : public ::testing::Test {
 protected:
  void SetUp() override {
    out_ = folder_ / "args.txt";
    SetEnvironmentVariableW(L"RECORD_ARGS_OUT", out_.c_str());
    // A program path with a blank and a name outside the ANSI code page.
    program_ = folder_ / "書 本.exe";
    fs::copy_file(RECORD_ARGS_PATH, program_);
  }
  void TearDown() override { SetEnvironmentVariableW(L"RECORD_ARGS_OUT", nullptr); }

  test::TempFolder folder_{"tv_win_start"};
  fs::path out_;
  fs::path program_;
};

TEST_F(RecordedStart, ACommandLineReachesTheBookWhole) {
  const std::string line =
      "\"" + file::u8(program_) + "\" plain \"two words\" 卷閣 \"a \\\"quote\\\"\" back\\slash";
  const StartResult started = start_command_line(line);
  ASSERT_TRUE(started.started) << started.error_text;
  EXPECT_EQ(recorded_arguments(out_, 5),
            "5\n[plain]\n[two words]\n[卷閣]\n[a \"quote\"]\n[back\\slash]\n");
}

TEST_F(RecordedStart, AnUnquotedProgramWithABlankIsFoundAsWindowsFindsIt) {
  const StartResult started = start_command_line(file::u8(program_) + " -a");
  ASSERT_TRUE(started.started) << started.error_text;
  EXPECT_EQ(recorded_arguments(out_, 1), "1\n[-a]\n");
}

TEST_F(RecordedStart, ABookPathIsThePrograminQuotes) {
  const StartResult started = start_detached({file::u8(program_), "x y", ""});
  ASSERT_TRUE(started.started) << started.error_text;
  EXPECT_EQ(recorded_arguments(out_, 2), "2\n[x y]\n[]\n");
}

// Both launchers start a book in the tool's own process group, where a console book
// hears Ctrl+C in its window.
TEST(Start, ABookHearsCtrlCAsTheToolDoes) {
  const test::TempFolder folder{"tv_win_group"};
  const fs::path out = folder / "ctrl_c.txt";
  const fs::path book = folder / "ctrl_c.exe";
  fs::copy_file(REPORT_CTRL_C_PATH, book);
  SetEnvironmentVariableW(L"REPORT_CTRL_C_OUT", out.c_str());
  struct Case {
    const char* launcher;
    std::function<StartResult()> start;
  };
  const Case cases[] = {
      {"the list window's", [&] { return start_command_line("\"" + file::u8(book) + "\""); }},
      {"the scheduler's", [&] { return start_detached({file::u8(book)}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.launcher);
    fs::remove(out);
    const StartResult started = c.start();
    ASSERT_TRUE(started.started) << started.error_text;
    std::string said;
    ASSERT_TRUE(wait_for([&] { return !(said = read_text(out)).empty(); }));
    EXPECT_EQ(said, "heard");
  }
  SetEnvironmentVariableW(L"REPORT_CTRL_C_OUT", nullptr);
}

TEST(Start, AMissingProgramGivesTheSystemsReason) {
  const StartResult started = start_command_line("C:\\no\\such\\program.exe -a");
  EXPECT_FALSE(started.started);
  EXPECT_NE(started.error_code, 0);
  EXPECT_FALSE(started.error_text.empty());
}

TEST(InstanceLock, TheSecondTakerOfOnePathIsRefusedAndAnotherPathIsNot) {
  const fs::path one = fs::temp_directory_path() / "tv lock one" / "卷閣.exe";
  auto first = take_instance_lock(one);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(take_instance_lock(one), nullptr);
  // The same file in other letter case is the same executable on Windows.
  EXPECT_EQ(take_instance_lock(fs::path(file::from_u8([&] {
              std::string upper = file::u8(one);
              for (char& c : upper)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
              return upper;
            }()))),
            nullptr);
  EXPECT_NE(take_instance_lock(fs::temp_directory_path() / "tv lock two" / "卷閣.exe"), nullptr);
  first.reset();
  EXPECT_NE(take_instance_lock(one), nullptr) << "released with its holder";
}

TEST(InstanceLock, TheCurrentExecutableIsThisProgram) {
  const fs::path me = current_executable();
  EXPECT_TRUE(me.is_absolute());
  EXPECT_EQ(me.extension(), ".exe");
  EXPECT_TRUE(fs::exists(me));
}

std::optional<std::wstring> run_value(const std::wstring& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                    KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return std::nullopt;
  DWORD type = 0, size = 0;
  std::optional<std::wstring> value;
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      type == REG_SZ) {
    std::wstring data(size / sizeof(wchar_t), L'\0');
    RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                     &size);
    while (!data.empty() && data.back() == L'\0')
      data.pop_back();
    value = data;
  }
  RegCloseKey(key);
  return value;
}

void delete_run_value(const std::wstring& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                    KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
    RegDeleteValueW(key, name.c_str());
    RegCloseKey(key);
  }
}

TEST(StartAtLogin, TheRunValueIsWrittenOnceAndReadsBackAsItsCommandLine) {
  const std::string name = "TomevaultTest卷閣";
  const std::wstring wide_name = win32::widen(name);
  delete_run_value(wide_name);
  const StartAtLoginEntry entry{name,
                                file::from_u8("C:\\tools\\卷 閣\\卷閣.exe"),
                                file::from_u8("C:\\tools\\卷 閣"),
                                {"--background"}};
  register_start_at_login(entry);
  register_start_at_login(entry);  // replaces, never adds a second
  const auto value = run_value(wide_name);
  delete_run_value(wide_name);
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(win32::narrow(*value), "\"C:\\tools\\卷 閣\\卷閣.exe\" --background");
  EXPECT_EQ(split_windows_command_line(win32::narrow(*value)),
            (std::vector<std::string>{"C:\\tools\\卷 閣\\卷閣.exe", "--background"}));
}

TEST(StartAtLogin, AStartWithTheRunValuesArgumentsMovesIntoTheExecutablesFolder) {
  EXPECT_EQ(login_start_folder({"--background"}, {"--background"}),
            current_executable().parent_path());
  EXPECT_EQ(login_start_folder({}, {"--background"}), std::nullopt);
  EXPECT_EQ(login_executable(file::from_u8("C:\\t")), file::from_u8("C:\\t\\卷閣.exe"));
}

TEST(Wide, UnitsRoundTripAndBadUtf8Throws) {
  const std::string text = "卷閣 𠀀 a";
  EXPECT_EQ(win32::narrow(win32::widen(text)), text);
  EXPECT_EQ(win32::widen("卷"), std::wstring(L"\u5377"));
  EXPECT_THROW(win32::widen("\xff"), std::exception);
}

TrayPicture square(int height) {
  TrayPicture picture{height, height, {}};
  picture.rgba.assign(static_cast<std::size_t>(height) * height * 4, 200);
  return picture;
}

TEST(TrayIcon, TheIconIsAddedAndTheLoopEndsOnAStopFromAnotherThread) {
  std::mutex mutex;
  std::condition_variable changed;
  std::optional<bool> shown;
  int picture_height = 0;
  std::unique_ptr<TrayIcon> icon;
  std::thread tray([&] {
    TrayIconSpec spec;
    spec.name = "TomevaultTest";
    spec.title = "卷閣";
    spec.picture = [&](int height) {
      picture_height = height;
      return square(height);
    };
    spec.menu = {{"打開視窗", nullptr}, {"退出", nullptr}};
    spec.on_shown_changed = [&](bool now) {
      std::lock_guard lock(mutex);
      shown = now;
      changed.notify_all();
    };
    auto made = make_tray_icon(std::move(spec));
    {
      std::lock_guard lock(mutex);
      icon = std::move(made);
      changed.notify_all();
    }
    icon->run();
  });
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, kDeadline, [&] { return icon && shown.has_value(); }));
    EXPECT_TRUE(*shown) << "the notification area took the icon";
    EXPECT_GT(picture_height, 0);
  }
  icon->stop();
  tray.join();
  icon.reset();
}

TEST(TrayIcon, AStopBeforeRunMakesRunReturnAtOnce) {
  // On a thread of its own, which makes and runs the icon: a run that waited for a
  // stop after the one it missed would hold that thread, not the test.
  auto returned = std::make_shared<std::promise<void>>();
  std::future<void> done = returned->get_future();
  std::thread([returned] {
    try {
      auto icon = make_tray_icon({"TomevaultTest", square, "卷閣", {}, nullptr});
      icon->stop();
      icon->run();
      icon->stop();  // after the loop: nothing happens
      returned->set_value();
    } catch (...) {
      returned->set_exception(std::current_exception());
    }
  }).detach();
  ASSERT_EQ(done.wait_for(kDeadline), std::future_status::ready)
      << "run() did not return after an earlier stop()";
  EXPECT_NO_THROW(done.get());
}

// A frame with a client window inside, as Tk makes a toplevel on Windows: the handle
// Tk gives is the client's, and the title bar belongs to its parent.
class FramedWindow {
 public:
  FramedWindow() {
    frame = CreateWindowExW(0, L"STATIC", L"卷閣", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
    client = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, frame,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~FramedWindow() {
    if (frame) DestroyWindow(frame);  // and its client with it
  }
  FramedWindow(const FramedWindow&) = delete;
  FramedWindow& operator=(const FramedWindow&) = delete;

  static unsigned long handle(HWND window) {
    return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(window));
  }

  HWND frame = nullptr;
  HWND client = nullptr;
};

TEST(DarkTitleBar, TheClientsFrameIsAskedAndAWindowWithoutOneIsReported) {
  FramedWindow window;
  ASSERT_NE(window.frame, nullptr);
  ASSERT_NE(window.client, nullptr);
  // The system may not draw it (Wine accepts the attribute and ignores it), but the
  // call on the frame succeeds.
  EXPECT_EQ(set_dark_title_bar(FramedWindow::handle(window.client)), std::nullopt);

  struct Case {
    const char* what;
    unsigned long handle;
  };
  for (const Case& c :
       {Case{"the frame itself, which has no parent", FramedWindow::handle(window.frame)},
        Case{"no window at all", 0ul}}) {
    const std::optional<std::string> reason = set_dark_title_bar(c.handle);
    ASSERT_TRUE(reason.has_value()) << c.what;
    EXPECT_NE(reason->find("no frame"), std::string::npos) << c.what << ": " << *reason;
  }
}

// What opens is tried by the smoke test, through the settings window: a program the
// shell starts here would hold this test's output open after its end.
TEST(ShellOpen, WhatCannotBeOpenedGivesTheSystemsReason) {
  test::TempFolder dir("tv_shell_open");
  struct Case {
    const char* what;
    std::string target;
  };
  for (const Case& c : {Case{"a missing file", file::u8(dir.path() / "不在.txt")},
                        Case{"a missing folder", file::u8(dir.path() / "不在" / "卷")},
                        Case{"text that is not UTF-8", std::string("\xff\xfe")}}) {
    const StartResult result = shell_open(c.target);
    EXPECT_FALSE(result.started) << c.what;
    EXPECT_NE(result.error_code, 0) << c.what;
    EXPECT_FALSE(result.error_text.empty()) << c.what;
  }
}

}  // namespace
}  // namespace tv::platform
