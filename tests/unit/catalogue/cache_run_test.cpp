// A whole copy run against a window that records what was done to it: the status
// label, the boxes in their order, the log file and the closing.
#include "catalogue/logic/cache_run.h"

#include <condition_variable>
#include <future>
#include <memory>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/file_io.h"
#include "unit/catalogue/cache_trees.h"

namespace tv::catalogue {
namespace {

namespace fs = std::filesystem;

using file::u8;
using test::kBig5;
using test::kLatin1;
using test::make_tree;
using test::read_bytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

// Records each operation as a line: "label 等待中....", "box warning 警告 ...", "close";
// the status texts apart, as there is one per file.
class RecordingWindow : public RunWindow {
 public:
  void add_status_label(const std::string& text) override { record("label " + text); }
  void set_status(const std::string& text) override {
    const std::lock_guard lock(mutex_);
    statuses.push_back(text);
  }
  void show_box(BoxKind kind, const std::string& title, const std::string& message) override {
    const char* name = kind == BoxKind::info      ? "info"
                       : kind == BoxKind::warning ? "warning"
                                                  : "error";
    record(std::string("box ") + name + " " + title + " " + message);
  }
  void close() override { record("close"); }

  std::vector<std::string> events;
  std::vector<std::string> statuses;

 protected:
  virtual void record(const std::string& event) {
    const std::lock_guard lock(mutex_);
    events.push_back(event);
  }
  std::mutex mutex_;
};

class CacheRun : public ::testing::Test {
 protected:
  CacheRequest request(const fs::path& source) const {
    CacheRequest r;
    r.source_folder = u8(source);
    r.cache_folder = folder_ / "cache";
    r.log_file = folder_ / "logs" / "error.txt";
    r.log_encoding = "UTF-8";
    return r;
  }
  void SetUp() override { fs::create_directories(folder_ / "cache"); }

  test::TempFolder folder_;
  RecordingWindow window_;
  std::ostringstream console_;
  std::mutex turns_;
};

TEST_F(CacheRun, ACopyWithoutFailuresSaysSoAndCloses) {
  make_tree(folder_ / "books", {"a.txt", "sub/b.txt"});
  do_cache(request(folder_ / "books"), window_, console_, turns_);
  EXPECT_THAT(window_.events, ElementsAre("label 等待中....", "box info 資訊 緩存成功!", "close"));
  EXPECT_THAT(window_.statuses, SizeIs(2));
  EXPECT_EQ(read_bytes(folder_ / "cache" / "books" / "sub" / "b.txt"), "sub/b.txt");
  EXPECT_FALSE(fs::exists(folder_ / "logs"));
  EXPECT_EQ(console_.str(), window_.statuses[0] + "\n" + window_.statuses[1] + "\n");
}

TEST_F(CacheRun, ACancelledChoiceCopiesNothingAndSucceeds) {
  CacheRequest r = request("");
  r.source_folder.clear();
  do_cache(r, window_, console_, turns_);
  EXPECT_THAT(window_.events, ElementsAre("label 等待中....", "box info 資訊 緩存成功!", "close"));
  EXPECT_THAT(test::tree_of(folder_ / "cache"), ::testing::IsEmpty());
  EXPECT_EQ(console_.str(), "");
}

// The same folder cached again replaces the earlier copy, and says so as the first time.
TEST_F(CacheRun, TheSameFolderCachedTwiceSucceedsBothTimes) {
  make_tree(folder_ / "books", {"a.txt", "sub/b.txt", "한글.txt"});
  for (const char* round : {"first", "second"}) {
    SCOPED_TRACE(round);
    window_.events.clear();
    test::put_file(folder_ / "books" / "a.txt", round);
    do_cache(request(folder_ / "books"), window_, console_, turns_);
    EXPECT_THAT(window_.events,
                ElementsAre("label 等待中....", "box info 資訊 緩存成功!", "close"));
    EXPECT_EQ(read_bytes(folder_ / "cache" / "books" / "a.txt"), round);
  }
  EXPECT_FALSE(fs::exists(folder_ / "logs"));
}

// A file that cannot be copied, and the message its failure gives in the log: a file
// another program holds without sharing on Windows, a link to nothing elsewhere.
struct BadFile {
  std::shared_ptr<void> keeps_it_bad;
  std::string message;
};
BadFile make_bad_file(const fs::path& file) {
#ifdef _WIN32
  test::put_file(file, "held");
  return {std::make_shared<test::HeldWithoutSharing>(file),
          "[Errno 13] Permission denied: '" + u8(file) + "'"};
#else
  fs::create_symlink("/no/such/file", file);
  return {nullptr, "[Errno 2] No such file or directory: '" + u8(file) + "'"};
#endif
}

TEST_F(CacheRun, OneBadFileGivesBothWarningsAndALogOfOneLine) {
  make_tree(folder_ / "books", {"a.txt", "b.txt", "c.txt"});
  const fs::path gone = folder_ / "books" / "gone.epub";
  const BadFile bad = make_bad_file(gone);
  // An earlier run's longer log is replaced, not added to.
  test::put_file(folder_ / "logs" / "error.txt", "line 1\r\nline 2\r\nline 3\r\n");

  do_cache(request(folder_ / "books"), window_, console_, turns_);
  EXPECT_THAT(window_.events,
              ElementsAre("label 等待中....", "box warning 警告 某些文件緩存失敗。",
                          "box warning 警告 請檢查logs/error.txt以獲得更多資訊。", "close"));
  EXPECT_EQ(read_bytes(folder_ / "logs" / "error.txt"),
            "無法移動檔案 " + u8(gone) + " 錯誤: " + bad.message + "\r\n");
  for (const char* name : {"a.txt", "b.txt", "c.txt"})
    EXPECT_TRUE(fs::exists(folder_ / "cache" / "books" / name)) << name;
}

TEST_F(CacheRun, ALogThatCannotBeSavedSaysWhyInPlaceOfTheSecondWarning) {
  const fs::path books = folder_.path() / file::from_u8("書庫");
  make_tree(books, {"a.txt"});
  const BadFile bad = make_bad_file(books / file::from_u8("한글.epub"));
  struct Case {
    const char* what;
    std::function<void(CacheRequest&)> spoil;
    const char* reason;
    bool logs_folder;  // made all the same
  };
  const std::vector<Case> cases{
      {"the encoding lacks the characters", [](CacheRequest& r) { r.log_encoding = kLatin1; },
       "codec can't encode character '無'", true},
      // The path's 書庫 it holds, its 한글 not.
      {"a name outside Big5", [](CacheRequest& r) { r.log_encoding = kBig5; },
       "codec can't encode character '한'", true},
      {"the logs folder is taken by a file",
       [this](CacheRequest& r) {
         test::put_file(folder_ / "taken" / "logs", "a file");
         r.log_file = folder_ / "taken" / "logs" / "error.txt";
       },
       "[Errno ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window_.events.clear();
    fs::remove_all(folder_ / "logs");
    CacheRequest r = request(books);
    c.spoil(r);
    do_cache(r, window_, console_, turns_);
    ASSERT_THAT(window_.events, SizeIs(4));
    EXPECT_EQ(window_.events[1], "box warning 警告 某些文件緩存失敗。");
    EXPECT_THAT(window_.events[2], ::testing::StartsWith("box error 錯誤 儲存日誌失敗! "));
    EXPECT_THAT(window_.events[2], HasSubstr(c.reason));
    EXPECT_EQ(window_.events[3], "close");
    EXPECT_EQ(fs::is_directory(r.log_file.parent_path()), c.logs_folder);
    EXPECT_FALSE(fs::exists(r.log_file));
  }
}

TEST_F(CacheRun, TheSourceHoldingTheCacheFolderLeavesItOut) {
  make_tree(folder_.path(), {"config.ini"});
  do_cache(request(folder_.path()), window_, console_, turns_);
  EXPECT_THAT(window_.events, ElementsAre("label 等待中....", "box info 資訊 緩存成功!", "close"));
  EXPECT_THAT(test::tree_of(folder_ / "cache"),
              ElementsAre(folder_.path().filename().string() + "/",
                          folder_.path().filename().string() + "/config.ini"));
}

// A window whose first box waits until the test lets it go, and tells when its status
// label is up and when its run is copying (and so holds its turn).
class HeldWindow : public RecordingWindow {
 public:
  explicit HeldWindow(std::string name, std::vector<std::string>& shared, std::mutex& shared_mutex)
      : name_(std::move(name)), shared_(shared), shared_mutex_(shared_mutex) {}
  std::promise<void> release;
  std::promise<void> label_up;
  std::promise<void> copying;

  void add_status_label(const std::string& text) override {
    RecordingWindow::add_status_label(text);
    label_up.set_value();
  }
  void set_status(const std::string& text) override {
    RecordingWindow::set_status(text);
    record("status");
    if (!copying_told_) {
      copying_told_ = true;
      copying.set_value();
    }
  }
  void show_box(BoxKind kind, const std::string& title, const std::string& message) override {
    if (held_) {
      held_ = false;
      release.get_future().wait();
    }
    RecordingWindow::show_box(kind, title, message);
  }

 private:
  void record(const std::string& event) override {
    const std::lock_guard lock(shared_mutex_);
    shared_.push_back(name_ + " " + event);
  }
  std::string name_;
  std::vector<std::string>& shared_;
  std::mutex& shared_mutex_;
  bool held_ = true;
  bool copying_told_ = false;
};

// Two windows on the same folder: the second run waits, its label saying so, until the
// first has closed its window.
TEST_F(CacheRun, RunsOfTwoWindowsTakeTurns) {
  make_tree(folder_ / "books", {"a.txt", "b.txt"});
  std::vector<std::string> order;
  std::mutex order_mutex;
  HeldWindow first("first", order, order_mutex);
  HeldWindow second("second", order, order_mutex);
  std::ostringstream console_1, console_2;

  std::thread one([&] { do_cache(request(folder_ / "books"), first, console_1, turns_); });
  // Its label is up before it takes its turn; once it copies, it holds the turn.
  std::future<void> first_copying = first.copying.get_future();
  first_copying.wait();
  std::thread two([&] { do_cache(request(folder_ / "books"), second, console_2, turns_); });
  std::future<void> second_label = second.label_up.get_future();
  second_label.wait();
  first.release.set_value();
  second.release.set_value();
  one.join();
  two.join();

  auto at = [&](const std::string& event) {
    return std::find(order.begin(), order.end(), event) - order.begin();
  };
  ASSERT_LT(at("first close"), static_cast<long>(order.size()));
  ASSERT_LT(at("second status"), static_cast<long>(order.size()));
  EXPECT_LT(at("first close"), at("second status"));
  EXPECT_LT(at("second label 等待中...."), at("first close"));
  EXPECT_EQ(order.back(), "second close");
}

}  // namespace
}  // namespace tv::catalogue
