// The scheduler of the application object on a real Tk: a weekly line due now opens
// its book, with the notice window on screen meanwhile.
#include <chrono>
#include <memory>
#include <set>

#include "launch_support.h"
#include "scheduler/logic/auto_book_runner.h"
#include "scheduler/logic/clock.h"
#include "scheduler/logic/schedule_line.h"
#include "scheduler/logic/scheduler_control.h"
#include "support/stdout_capture.h"
#include "support/tomevault_fixture.h"

namespace tv::test {
namespace {

class SchedulerNotice : public ToolFolderTest {};

std::vector<std::string> notice_windows() {
  std::vector<std::string> out;
  for (const auto& path : window_tree())
    if (path != "." && interp().call({"winfo", "class", path}).str() == "Toplevel" &&
        interp().call({"wm", "title", path}).str() == "排程")
      out.push_back(path);
  return out;
}

int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    ++n;
  return n;
}

// The system's local clock, moved so that the test begins five seconds into a
// minute: the start, the first pass, the book's wait and two more passes all fall in
// that minute, whenever the test runs. Half an hour ahead, so that a scheduler on
// any other clock would find no line due. It waits as the local clock does.
class FiveSecondsIntoAMinute : public scheduler::LocalClock {
 public:
  FiveSecondsIntoAMinute() {
    using namespace std::chrono;
    const auto real = system_clock::now();
    const auto into_minute = floor<seconds>(real) - floor<minutes>(real);
    shift_ = minutes(30) + seconds(5) - into_minute;
  }
  scheduler::LocalTime now() override {
    return scheduler::local_time_at(std::chrono::system_clock::now() + shift_);
  }
  std::chrono::milliseconds past_whole_second() override {
    return scheduler::past_whole_second(std::chrono::system_clock::now() + shift_);
  }

 private:
  std::chrono::seconds shift_{0};
};

TEST_F(SchedulerNotice, ADueBookOpensWithItsNoticeWindowWhichClosesAfterwards) {
  // A weekly line for the clock's minute: it fires in the first pass.
  auto clock = std::make_unique<FiveSecondsIntoAMinute>();
  const scheduler::LocalTime local = clock->now();
  const auto book = copy_record_args(folder() / "books", "reader");
  write_config(
      "Add>{排程書}~{" + book.string() + "}\r\n" +
      scheduler::format_schedule_line(
          "排程書", scheduler::format_weekly_value(local.iso_weekday, local.hour, local.minute)));
  RecordedArgs recorded(folder() / "args.txt");
  StdoutCapture console;
  app::Tomevault& app = start_tomevault({"--no-background"}, std::move(clock));
  app.auto_book_thread().start();

  // Every notice window that shows, each firing having one of its own.
  std::set<std::string> notices;
  auto look = [&] {
    for (const auto& path : notice_windows())
      notices.insert(path);
  };
  ASSERT_TRUE(pump_until([&] {
    look();
    return !notices.empty();
  }));
  const std::string notice = notice_windows().front();
  std::string label_text;
  for (const auto& child : interp().call({"winfo", "children", notice}).elements())
    label_text = interp().call({child, "cget", "-text"}).str();
  EXPECT_EQ(label_text, "正在打開電子書 排程書");

  const auto args = recorded.wait();
  ASSERT_TRUE(args.has_value()) << "the book was started";
  EXPECT_TRUE(args->empty()) << "the scheduler starts the path alone";
  EXPECT_TRUE(interp().widget_exists(notice)) << "the notice stays while the book starts";
  EXPECT_TRUE(pump_until([&] {
    look();
    return !interp().widget_exists(notice);
  })) << "the notice closes after the wait";
  EXPECT_TRUE(notice_windows().empty()) << "the weekly task fires once in its minute";

  // The passes go on once a second, still in the line's minute: past two more of them
  // a second firing would have shown its notice and printed its line. Nothing marks a
  // pass that does nothing, so this waits them out.
  const std::string fired = "執行 排程書 (每週排程)";
  EXPECT_TRUE(stays_false(
      [&] {
        look();
        return notices.size() > 1 || count_of(console.text(), fired) > 1;
      },
      3000));  // two passes, a second apart, and room for a slow one
  EXPECT_EQ(notices.size(), 1u) << "the weekly task fires once in its minute";
  EXPECT_EQ(count_of(console.text(), fired), 1) << console.text();
}

}  // namespace
}  // namespace tv::test
