#include "base/diagnostics.h"

#include <gtest/gtest.h>

#include <iostream>
#include <mutex>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

namespace tv::core {
namespace {

// A stream buffer as a terminal is: the bytes of a write arrive one at a time, other
// threads running in between, so two writes at once mix in `text`. It also records
// each write and each flush it is handed, in order.
class TerminalBuffer : public std::streambuf {
 public:
  std::string text() {
    const std::lock_guard lock(mutex_);
    return text_;
  }
  std::vector<std::string> events() {
    const std::lock_guard lock(mutex_);
    return events_;
  }

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    for (std::streamsize i = 0; i < count; ++i) {
      {
        const std::lock_guard lock(mutex_);
        text_ += bytes[i];
      }
      std::this_thread::yield();
    }
    record("write " + std::string(bytes, static_cast<std::size_t>(count)));
    return count;
  }
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      const char byte = traits_type::to_char_type(c);
      xsputn(&byte, 1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    record("flush");
    return 0;
  }

 private:
  void record(std::string event) {
    const std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }

  std::mutex mutex_;
  std::string text_;
  std::vector<std::string> events_;
};

// Points std::cout at another buffer for the life of the object.
class CoutTo {
 public:
  explicit CoutTo(std::streambuf* buffer) : old_(std::cout.rdbuf(buffer)) {}
  ~CoutTo() { std::cout.rdbuf(old_); }
  CoutTo(const CoutTo&) = delete;
  CoutTo& operator=(const CoutTo&) = delete;

 private:
  std::streambuf* old_;
};

TEST(DiagnosticLines, EachWriterGivesItsTextWithItsTagAndALineEnd) {
  struct Case {
    void (*write)(std::string_view);
    const char* text;
    const char* out;
  };
  const Case cases[] = {
      {diag::info, "加載配置檔案", "[info]加載配置檔案\n"},
      {diag::error, "設定黑色標題欄失敗 x", "[err]設定黑色標題欄失敗 x\n"},
      {diag::error, " OpenBook>no file", "[err] OpenBook>no file\n"},
      {diag::line, "[排程] 指定時間無效，已略過: y", "[排程] 指定時間無效，已略過: y\n"},
      {diag::line, "a.png 解壓完成!", "a.png 解壓完成!\n"},
      {diag::line, "", "\n"},
      {diag::error, "", "[err]\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    {
      const CoutTo to(out.rdbuf());
      c.write(c.text);
    }
    EXPECT_EQ(out.str(), c.out);
  }
}

TEST(DiagnosticLines, AGivenConsoleGetsTheSameLines) {
  std::ostringstream out;
  diag::line(out, "[info]新增 書 到配置檔案");
  diag::lines(out, "/a/b\n/a/c\n");
  EXPECT_EQ(out.str(), "[info]新增 書 到配置檔案\n/a/b\n/a/c\n");
}

TEST(DiagnosticLines, ALineIsOneWriteAndAFlush) {
  TerminalBuffer buffer;
  {
    const CoutTo to(&buffer);
    diag::error("boom");
  }
  std::ostream console(&buffer);
  diag::line(console, "[排程]x");
  diag::lines(console, "1\n2\n");
  EXPECT_EQ(buffer.events(),
            (std::vector<std::string>{"write [err]boom\n", "flush", "write [排程]x\n", "flush",
                                      "write 1\n2\n", "flush"}));
}

TEST(DiagnosticLines, LinesFromTwoThreadsNeverMix) {
  // The GUI thread and the scheduler (or the tray) write at the same moment, through
  // standard output and through a console they were given.
  TerminalBuffer buffer;
  std::ostream console(&buffer);
  constexpr int kLines = 200;
  const std::string a_text(40, 'a'), b_text(40, 'b');
  {
    const CoutTo to(&buffer);
    std::thread a([&] {
      for (int i = 0; i < kLines; ++i)
        diag::error(a_text);
    });
    std::thread b([&] {
      for (int i = 0; i < kLines; ++i)
        diag::line(console, b_text);
    });
    a.join();
    b.join();
  }
  int a_lines = 0, b_lines = 0;
  std::istringstream text(buffer.text());
  for (std::string line; std::getline(text, line);) {
    if (line == "[err]" + a_text)
      ++a_lines;
    else if (line == b_text)
      ++b_lines;
    else
      ADD_FAILURE() << "a mixed line: " << line;
  }
  EXPECT_EQ(a_lines, kLines);
  EXPECT_EQ(b_lines, kLines);
  // Each line is flushed before the next one starts.
  const std::vector<std::string> events = buffer.events();
  ASSERT_EQ(events.size(), 4u * kLines);
  for (std::size_t i = 0; i < events.size(); i += 2)
    EXPECT_EQ(events[i + 1], "flush") << "after " << events[i];
}

}  // namespace
}  // namespace tv::core
