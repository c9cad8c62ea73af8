// Starting books as real child processes: the book list window's launcher takes the
// path text as a whole command line, the scheduler's launcher takes it as the program
// itself; neither waits for the child; failures are told in a box with the system's
// own text.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "catalogue/open_book.h"
#include "gui/launch_support.h"
#include "support/precondition.h"
#include "support/stdout_capture.h"
#include "support/tomevault_fixture.h"
#include "tk/widget.h"

namespace tv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

class Launch : public ToolFolderTest {
 protected:
  void SetUp() override {
    ToolFolderTest::SetUp();
    spaced_program_ = copy_record_args(folder() / "dir with space", "record args");
    recorded_.emplace(folder() / "args.txt");
    start_tomevault();
  }
  void TearDown() override {
    if (left_running_ > 0) kill(left_running_, SIGKILL);
    recorded_.reset();
    ToolFolderTest::TearDown();
  }

  catalogue::OpenBook& book_window() { return tomevault->book_list_window(); }

  static std::string book_line(const std::string& name, const std::string& path) {
    return "Add>{" + name + "}~{" + path + "}\r\n";
  }
  // Opens the list window on config.ini as it is now and waits until it is on screen.
  void show_list_window() {
    book_window().open_book_main_window();
    if (!pump_until([&] {
          return tcl().call({"winfo", "viewable", book_window().window.path()}).to_bool();
        }))
      test::give_up("the book list window never showed");
  }
  // As a user does it: a click on the row, then the open button.
  void press_open_on_row(int row) {
    book_window().listbox("selection", "clear", 0, "end");
    book_window().listbox("selection", "set", row);
    tcl().call({"event", "generate", book_window().listbox.path(), "<<ListboxSelect>>"});
    book_window().btn("invoke");
  }

  // Runs open_book on a thread of its own, as the scheduler does, and waits for that
  // thread only: the GUI thread runs no event meanwhile, so a launcher that waited
  // for the GUI thread would never return.
  void open_book_from_scheduler(const std::string& window, const std::string& name,
                                const std::string& path, bool ignore_err = false) {
    std::thread scheduler([&] { tomevault->open_book(window, name, path, ignore_err); });
    scheduler.join();
  }

  // The running processes whose program is `program`.
  std::vector<pid_t> processes_of(const fs::path& program) {
    std::vector<pid_t> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::error_code ec;
      const fs::path exe = fs::read_symlink(entry.path() / "exe", ec);
      if (!ec && exe == program) found.push_back(std::stoi(name));
    }
    return found;
  }

  pid_t parent_of(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // "pid (comm) state ppid ...": comm may hold blanks, so read after the last ")".
    std::istringstream rest(text.substr(text.rfind(')') + 1));
    std::string state;
    pid_t ppid = 0;
    rest >> state >> ppid;
    return ppid;
  }

  fs::path spaced_program_;
  pid_t left_running_ = 0;  // a child of a failed assertion, ended at tear-down
  std::optional<RecordedArgs> recorded_;
};

TEST_F(Launch, ExecuteBookPassesTheWordsAfterTheProgramAsArguments) {
  BoxAnswerer boxes;
  book_window().execute_book(std::string(RECORD_ARGS_PATH) + " arg \"two words\" a\\\"b");
  const auto args = recorded_->wait();
  ASSERT_TRUE(args.has_value());
  EXPECT_THAT(*args, ElementsAre("arg", "two words", "a\"b"));
  EXPECT_THAT(boxes.seen(), IsEmpty());
}

TEST_F(Launch, ABookLineWhosePathHoldsBlanksStartsFromTheListWindow) {
  // config.ini drops double quotes, so such a path only ever arrives unquoted.
  const fs::path one_blank = copy_record_args(folder() / "My Books", "reader");
  const fs::path two_blanks = copy_record_args(folder() / "My Books", "the reader");
  struct Case {
    std::string path;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {one_blank.string(), {}},
      {two_blanks.string(), {}},
      {two_blanks.string() + " -a b\\c", {"-a", "b\\c"}},
      {one_blank.string() + " x", {"x"}},
  };
  std::string lines;
  for (std::size_t i = 0; i < std::size(cases); ++i)
    lines += book_line("書" + std::to_string(i), cases[i].path);
  write_config(lines);
  show_list_window();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].path);
    fs::remove(folder() / "args.txt");
    BoxAnswerer boxes;
    press_open_on_row(static_cast<int>(i));
    const auto args = recorded_->wait();
    ASSERT_TRUE(args.has_value()) << ::testing::PrintToString(boxes.messages());
    EXPECT_EQ(*args, cases[i].args);
    EXPECT_THAT(boxes.messages(), ElementsAre("正在打開電子書..."));
  }
}

TEST_F(Launch, ABookStartedFromTheListWindowInheritsNoSignalStateAndNoDescriptor) {
  // The tool's Tcl ignores SIGPIPE; a parent may leave a descriptor open to the tool.
  int leaked[2];
  ASSERT_EQ(pipe(leaked), 0);
  write_config(book_line("報告", REPORT_INHERITED_PATH));
  show_list_window();
  BoxAnswerer boxes;
  press_open_on_row(0);
  const auto found = recorded_->wait();
  close(leaked[0]);
  close(leaked[1]);
  ASSERT_TRUE(found.has_value());
  EXPECT_THAT(*found, IsEmpty());
}

TEST_F(Launch, OpenBookTakesThePathWithSpacesAsTheProgramWithNoArguments) {
  BoxAnswerer boxes;
  open_book_from_scheduler(".", "書", spaced_program_.string());
  const auto args = recorded_->wait();
  ASSERT_TRUE(args.has_value());
  EXPECT_THAT(*args, IsEmpty());
  ASSERT_TRUE(run_posted_closures());  // a failure box would have been handed over first
  EXPECT_THAT(boxes.seen(), IsEmpty());
}

TEST_F(Launch, OpenBookWithAProgramAndAnArgumentFailsInABoxThenFocusesTheWindow) {
  tk::Widget notice = tk::Widget::create(tcl(), "toplevel", ".", {}, "notice");
  ASSERT_TRUE(wait_shown(notice.path()));  // the focus can only go to a window on the screen
  BoxAnswerer boxes;
  const std::string text = std::string(RECORD_ARGS_PATH) + " arg";
  open_book_from_scheduler(notice.path(), "三國志", text);
  ASSERT_TRUE(pump_until([&] { return !boxes.seen().empty(); }));
  EXPECT_EQ(boxes.seen()[0].title, "錯誤");
  EXPECT_EQ(boxes.seen()[0].message,
            "無法開啟電子書 三國志 \n 未知錯誤: " + std::string(std::strerror(ENOENT)));
  EXPECT_TRUE(pump_until([&] { return tcl().call({"focus"}).str() == notice.path(); }));
  EXPECT_FALSE(recorded_->written());
}

TEST_F(Launch, OpenBookIgnoringErrorsShowsNothing) {
  BoxAnswerer boxes;
  open_book_from_scheduler(".", "x", (folder() / "missing").string(), true);
  ASSERT_TRUE(run_posted_closures());
  EXPECT_THAT(boxes.seen(), IsEmpty());
}

TEST_F(Launch, ExecuteBookReportsAFailedStartOnTheConsoleAndInABox) {
  const fs::path not_executable = folder() / "plain file";
  std::ofstream(not_executable) << "x";
  fs::permissions(not_executable, fs::perms::owner_read | fs::perms::owner_write);
  // The focus can only go to a window on the screen.
  tcl().call({"wm", "deiconify", book_window().window.path()});
  ASSERT_TRUE(pump_until([&] {
    return tcl().call({"winfo", "viewable", book_window().window.path()}).to_bool();
  }));
  struct Case {
    std::string text;
    int error;
  };
  const Case cases[] = {
      {"/nonexistent dir/prog -x", ENOENT},
      {"", ENOENT},
      {"\"" + not_executable.string() + "\"", EACCES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    BoxAnswerer boxes;
    std::string console;
    {
      StdoutCapture capture;
      book_window().execute_book(c.text);
      console = capture.text();
    }
    const std::string message = "指定的電子書/程式無法打開，錯誤代碼:\n" +
                                std::string(std::strerror(c.error)) + "\n執行檔案路徑: " + c.text;
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].title, "錯誤");
    EXPECT_EQ(boxes.seen()[0].message, message);
    // Above the list window that asked, not behind it.
    EXPECT_EQ(boxes.seen()[0].transient_for, book_window().window.path());
    EXPECT_TRUE(stands_above(boxes.seen()[0].stack_order, boxes.seen()[0].path,
                             book_window().window.path()));
    EXPECT_EQ(console, "[OpenBook]Exec info : " + c.text + "\n[err] OpenBook>" + message + "\n");
    EXPECT_TRUE(
        pump_until([&] { return tcl().call({"focus"}).str() == book_window().window.path(); }));
  }
}

TEST_F(Launch, NeitherLauncherWaitsForTheBookNorKeepsItAsItsChild) {
  setenv("RECORD_ARGS_SLEEP", "5", 1);
  const std::function<void()> launchers[] = {
      [&] { book_window().execute_book(spaced_program_.string()); },
      [&] { open_book_from_scheduler(".", "書", spaced_program_.string()); },
  };
  for (const auto& launch : launchers) {
    fs::remove(folder() / "args.txt");
    BoxAnswerer boxes;  // a failed start answers its box and fails below
    launch();
    // Back here while the child sleeps: once it has written its arguments it is
    // still running for seconds.
    ASSERT_TRUE(recorded_->wait().has_value());
    const std::vector<pid_t> running = processes_of(spaced_program_);
    ASSERT_EQ(running.size(), 1u);
    left_running_ = running[0];
    EXPECT_NE(parent_of(running[0]), getpid());
    kill(running[0], SIGKILL);
    left_running_ = 0;
    ASSERT_TRUE(pump_until([&] { return processes_of(spaced_program_).empty(); }));
  }
}

TEST_F(Launch, TheOlderListWindowShowsItsFailureAboveItselfThenFocusesIt) {
  write_config("Add>{乙}~{" + (folder() / "missing book").string() + "}\r\n");
  tomevault->load_config();
  tomevault->open_book_window();
  std::string top, list, button;
  for (const std::string& path : window_tree()) {
    if (path.find("open_book_window") == std::string::npos) continue;
    const std::string kind = tcl().call({"winfo", "class", path}).str();
    if (kind == "Toplevel") top = path;
    if (kind == "Listbox") list = path;
    if (kind == "Button") button = path;
  }
  ASSERT_TRUE(pump_until([&] { return tcl().call({"winfo", "viewable", top}).to_bool(); }));
  BoxAnswerer boxes;
  tcl().call({list, "selection", "set", 0});
  tcl().call({button, "invoke"});
  ASSERT_TRUE(pump_until([&] { return !boxes.seen().empty(); }));
  EXPECT_EQ(boxes.seen()[0].message,
            "無法開啟電子書 乙 \n 未知錯誤: " + std::string(std::strerror(ENOENT)));
  EXPECT_EQ(boxes.seen()[0].transient_for, top);
  EXPECT_EQ(boxes.seen()[0].stack_order.back(), boxes.seen()[0].path);
  EXPECT_TRUE(pump_until([&] { return tcl().call({"focus"}).str() == top; }));
}

TEST_F(Launch, TheOlderListWindowStartsTheSelectedBookAsAProgram) {
  write_config("Add>{甲}~{" + spaced_program_.string() + "}\r\n");
  tomevault->load_config();
  tomevault->open_book_window();
  std::string top, list, button;
  for (const std::string& path : window_tree()) {
    const std::string kind = tcl().call({"winfo", "class", path}).str();
    if (path.find("open_book_window") == std::string::npos) continue;
    if (kind == "Toplevel") top = path;
    if (kind == "Listbox") list = path;
    if (kind == "Button") button = path;
  }
  ASSERT_FALSE(top.empty());
  EXPECT_EQ(tcl().call({"wm", "title", top}).str(), "OpenBook");
  EXPECT_EQ(tcl().call({"wm", "resizable", top}).str(), "0 0");
  ASSERT_EQ(tcl().call({list, "get", 0, "end"}).str(), "甲");
  tcl().call({list, "selection", "set", 0});
  tcl().call({button, "invoke"});
  const auto args = recorded_->wait();
  ASSERT_TRUE(args.has_value());
  EXPECT_THAT(*args, IsEmpty());
}

}  // namespace
}  // namespace tv::test
