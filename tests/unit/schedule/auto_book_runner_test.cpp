/*
 * Tests for AutoBookRunner, driven through SchedulerWorld. That harness runs it on a FakeClock,
 * which moves only when the runner reads the time, sleeps or pauses, and it records the notices,
 * openings, closes, console lines, sleeps, pauses and timers. Each test sets the auto-open lines,
 * places the clock, runs a number of passes and then checks what opened and at which reading.
 * Between them the tests pin down the rules: a weekly line opens once in its minute, a one-time
 * line opens once per process in its minute, and the list is read once per run. They also require
 * a missing book or a throwing launcher to end only the pass under way. The last table covers
 * find_book_path.
 */
#include "scheduler/logic/auto_book_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "scheduler_world.h"

namespace tv::scheduler {
namespace {

using ::testing::ElementsAre;
using testing::FakeClock;
using ::testing::IsEmpty;
using testing::SchedulerWorld;

// Printed once at the start of each run; every console_lines expectation begins with it.
constexpr const char* kStartLine = "[排程] 參數解析完畢。 開始監控排程...";
// A weekly line for iso weekday 7 at 14:05, so it is due in the minute the Sunday tests start in.
constexpr const char* kWeeklySunday1405 = "AutoOpen>[S本]~[FORMAT-A=Week:7Hour:14Min:5]";
// One-time lines for 14:05 on 28 April 2024, one for each of two books.
constexpr const char* kOnceS1405 = "AutoOpen>[S本]~[FORMAT-B=2024-04-28 14:05]";
constexpr const char* kOnceT1405 = "AutoOpen>[T本]~[FORMAT-B=2024-04-28 14:05]";

// 28 April 2024 is a Sunday.
class AutoBookRunnerTest : public ::testing::Test {
 protected:
  // The day defaults to 28, a Sunday, so the weekly line's weekday matches.
  void start_at(int hour, int minute, int second, int day = 28) {
    world.clock.set(2024, 4, day, hour, minute, second);
  }
  SchedulerWorld world;
};

// Where the run starts, and the clock text the single opening is expected to carry.
struct FirstPass {
  int start_minute, start_second;
  const char* opened_at;
};

class WeeklyFiresOnce : public AutoBookRunnerTest,
                        public ::testing::WithParamInterface<FirstPass> {};

// Whether the run starts before 14:05 or somewhere inside it, the first pass that reads 14:05
// opens the book and no later pass in that minute does.
TEST_P(WeeklyFiresOnce, InTheFirstPassOfItsMinuteWhateverTheSecond) {
  world.auto_open_list = {kWeeklySunday1405};
  start_at(14, GetParam().start_minute, GetParam().start_second);
  // At one second per pass, 150 passes from 14:04:50 reach about 14:07:20, so a second firing
  // within 14:05 would show.
  world.run_passes(150);  // past 14:06
  EXPECT_THAT(world.events(),
              ElementsAre("notice S本", std::string("open S本 /books/s @") + GetParam().opened_at,
                          "close"));
  EXPECT_THAT(world.console_lines(), ElementsAre(kStartLine, "執行 S本 (每週排程)"));
}

// From 14:04:50 the first reading in 14:05 is 14:05:00. Starting at :37 or :59 fires in the very
// first pass, at that same second.
INSTANTIATE_TEST_SUITE_P(Seconds, WeeklyFiresOnce,
                         ::testing::Values(FirstPass{4, 50, "14:05:00"},
                                           FirstPass{5, 0, "14:05:00"},
                                           FirstPass{5, 37, "14:05:37"},
                                           FirstPass{5, 59, "14:05:59"}));

TEST_F(AutoBookRunnerTest, WeeklyFiresAgainInTheSameMinuteOfTheNextWeek) {
  world.auto_open_list = {kWeeklySunday1405};
  start_at(14, 5, 0);
  // The key holds the weekday, not the date: only its release lets next week fire.
  world.after_pass = [this](int pass) {
    // This moves the clock forward a week, to two seconds before the same minute on Sunday 5 May.
    // The second opening and the second release timer show that the first timer freed the key in
    // between.
    if (pass == 100) world.clock.set(2024, 5, 5, 14, 4, 58);
  };
  world.run_passes(200);
  EXPECT_THAT(world.openings(),
              ElementsAre("open S本 /books/s @14:05:00", "open S本 /books/s @14:05:00"));
  EXPECT_THAT(world.clock.started_timer_delays(), ElementsAre(kReleaseDelay, kReleaseDelay));
}

// Equal weekly lines give one key for the minute, so the second finds it taken.
TEST_F(AutoBookRunnerTest, TwoIdenticalWeeklyLinesOpenTheBookOnce) {
  world.auto_open_list = {kWeeklySunday1405, kWeeklySunday1405};
  start_at(14, 5, 10);
  world.run_passes(30);
  EXPECT_THAT(world.openings(), ElementsAre("open S本 /books/s @14:05:10"));
}

// One-time lines are not held by a minute key, so both open in the same pass.
TEST_F(AutoBookRunnerTest, TwoIdenticalOneTimeLinesOpenTheBookTwiceInOnePass) {
  world.auto_open_list = {kOnceS1405, kOnceS1405};
  start_at(14, 4, 59);
  // The two openings are three seconds apart, which is the length of the opening wait, so that
  // wait is kOpenWait.
  world.run_passes(10);
  // The second opening starts after the first one's wait, with the same reading.
  EXPECT_THAT(world.openings(),
              ElementsAre("open S本 /books/s @14:05:00", "open S本 /books/s @14:05:03"));
  EXPECT_THAT(world.console_lines(),
              ElementsAre(kStartLine, "執行 S本 (指定時間)", "執行 S本 (指定時間)"));
}

TEST_F(AutoBookRunnerTest, OneTimeFiresInSecondZero) {
  world.auto_open_list = {kOnceS1405};
  start_at(14, 4, 58);
  world.run_passes(10);
  EXPECT_THAT(world.openings(), ElementsAre("open S本 /books/s @14:05:00"));
}

// Starting one second into the minute still fires, so a one-time line does not need second zero.
TEST_F(AutoBookRunnerTest, OneTimeFiresInTheFirstPassOfItsMinuteWhateverTheSecond) {
  world.auto_open_list = {kOnceS1405};
  start_at(14, 5, 1);
  world.run_passes(200);
  EXPECT_THAT(world.openings(), ElementsAre("open S本 /books/s @14:05:01"));
}

TEST_F(AutoBookRunnerTest, OneTimeFiresAfterABookOpeningBeforeItInItsMinute) {
  // T opens at 14:04:58 and its three-second wait ends at 14:05:01. A whole-second pause then
  // gives a pass at 14:05:02, still inside S's minute.
  world.auto_open_list = {"AutoOpen>[T本]~[FORMAT-A=Week:7Hour:14Min:4]", kOnceS1405};
  start_at(14, 4, 58);
  world.run_passes(200);
  EXPECT_THAT(world.openings(),
              ElementsAre("open T本 /books/t @14:04:58", "open S本 /books/s @14:05:02"));
}

TEST_F(AutoBookRunnerTest, OneTimeFiresAfterAFailingWeeklyTaskEndedThePassBeforeIt) {
  // A weekly line for a book no longer in the catalogue, due in the same minute.
  world.auto_open_list = {"AutoOpen>[缺本]~[FORMAT-A=Week:7Hour:14Min:5]", kOnceS1405};
  // The missing book ends the 14:05:00 pass with a warning; S is reached in the pass at 14:05:01.
  start_at(14, 5, 0);
  world.run_passes(200);
  EXPECT_THAT(world.openings(), ElementsAre("open S本 /books/s @14:05:01"));
  EXPECT_THAT(world.console_lines(),
              ElementsAre(kStartLine, "執行 缺本 (每週排程)",
                          "警告: 排程未知原因重置電子書列表中沒有 缺本", "執行 S本 (指定時間)"));
}

// The seconds of the passes' readings, each whole second once and in order.
void expect_every_second_read_once(const std::vector<LocalTime>& readings) {
  ASSERT_FALSE(readings.empty());
  for (std::size_t i = 1; i < readings.size(); ++i) {
    // The difference of minute*60+second, wrapped modulo 3600 so the turn of an hour counts. For
    // example, 14:59:59 then 15:00:00 gives (0 - 3599 + 3600) % 3600 = 1.
    const int step = (readings[i].minute * 60 + readings[i].second - readings[i - 1].minute * 60 -
                      readings[i - 1].second + 3600) %
                     3600;
    ASSERT_EQ(step, 1) << "pass " << i << ": " << testing::clock_text(readings[i - 1]) << " then "
                       << testing::clock_text(readings[i]);
  }
}

TEST_F(AutoBookRunnerTest, PassesWakeOnTheClocksWholeSecondsAndSkipNone) {
  // A pass costs a little time; counted from its end, the pauses would drift over
  // the seconds and skip one every thousand passes.
  world.clock.set_reading_cost(std::chrono::milliseconds(1));
  start_at(14, 0, 0);
  world.run_passes(2500);
  const auto readings = world.clock.readings();
  // With an empty list each pass takes exactly one reading.
  ASSERT_EQ(readings.size(), 2500u);
  expect_every_second_read_once(readings);
}

TEST_F(AutoBookRunnerTest, APassEndingAtPoint999IsFollowedByOneInTheNextSecond) {
  world.auto_open_list = {kOnceS1405};
  world.clock.set_reading_cost(std::chrono::milliseconds(1));
  // The 1 ms cost of the first reading leaves the clock at .999, so the first pause is only 1 ms.
  world.clock.set(2024, 4, 28, 14, 4, 58, 998);  // the first pass ends at 14:04:58.999
  world.run_passes(4);
  std::vector<std::string> read;
  for (const LocalTime& reading : world.clock.readings())
    read.push_back(testing::clock_text(reading));
  // The opening's wait ends at 14:05:03.001, so the next pass is at 14:05:04.
  EXPECT_THAT(read, ElementsAre("14:04:58", "14:04:59", "14:05:00", "14:05:04"));
  EXPECT_EQ(world.clock.pauses().front(), std::chrono::milliseconds(1));
  EXPECT_THAT(world.openings(), ElementsAre("open S本 /books/s @14:05:00"));
}

TEST_F(AutoBookRunnerTest, ARestartInTheSameMinuteDoesNotFireAOneTimeLineAgain) {
  // All three lines fire in the first pass, each after the previous one's three-second wait.
  world.auto_open_list = {kOnceS1405, kOnceS1405, kOnceT1405};
  start_at(14, 5, 0);
  world.run_passes(3);
  ASSERT_THAT(world.openings(),
              ElementsAre("open S本 /books/s @14:05:00", "open S本 /books/s @14:05:03",
                          "open T本 /books/t @14:05:06"));
  // The restart: a new run reads the same lines within the same minute.
  world.stop.clear();
  // The same world keeps its fired_once record, so the second run reads the list again but opens
  // nothing.
  world.run_passes(5);
  EXPECT_EQ(world.list_reads(), 2);
  EXPECT_EQ(world.openings().size(), 3u);

  // A new process keeps no record: it fires them.
  SchedulerWorld next_process;
  next_process.auto_open_list = world.auto_open_list;
  next_process.clock.set(2024, 4, 28, 14, 5, 30);
  next_process.run_passes(3);
  EXPECT_EQ(next_process.openings().size(), 3u);
}

// Europe's clocks: from UTC+1 to UTC+2 at 01:00 UTC on the last Sunday of March, back
// to UTC+1 at 01:00 UTC on the last Sunday of October.
int central_european_offset(FakeClock::Moment utc) {
  using namespace std::chrono;
  // The last Sunday of a month plus one hour, read as UTC. In 2024 this gives 31 March and 27
  // October at 01:00 UTC.
  const auto year = year_month_day{floor<days>(utc)}.year();
  const auto last_sunday = [&](month m) { return sys_days{year / m / Sunday[last]} + hours{1}; };
  return utc >= last_sunday(March) && utc < last_sunday(October) ? 120 : 60;
}

TEST_F(AutoBookRunnerTest, TheHourThatRepeatsInAutumnFiresAWeeklyLineOnce) {
  world.clock.set_offset_rule(central_european_offset);
  world.auto_open_list = {"AutoOpen>[S本]~[FORMAT-A=Week:7Hour:2Min:30]",
                          "AutoOpen>[T本]~[FORMAT-B=2024-10-27 02:40]"};
  // At 01:00 UTC the local clock goes from 03:00 back to 02:00, so 02:30 and 02:40 each happen
  // twice. Each line must still open only once.
  world.clock.set_utc(2024, 10, 27, 0, 20);  // 02:20 summer time
  // 5400 one-second passes carry 00:20 UTC to 01:50 UTC, which is 02:50 at offset 60.
  world.run_passes(90 * 60);                 // to 02:50 winter time
  ASSERT_EQ(world.clock.current().utc_offset_minutes, 60);
  EXPECT_THAT(world.openings(),
              ElementsAre("open S本 /books/s @02:30:00", "open T本 /books/t @02:40:00"));
}

TEST_F(AutoBookRunnerTest, TheHourSkippedInSpringFiresNothingInIt) {
  world.clock.set_offset_rule(central_european_offset);
  // 02:00 to 02:59 does not happen on that day: those lines are left unfired.
  world.auto_open_list = {"AutoOpen>[S本]~[FORMAT-A=Week:7Hour:2Min:30]",
                          "AutoOpen>[S本]~[FORMAT-B=2024-03-31 02:30]",
                          "AutoOpen>[T本]~[FORMAT-A=Week:7Hour:3Min:0]"};
  // At 01:00 UTC the local clock jumps from 02:00 to 03:00. 30 minutes of passes end at 01:20 UTC,
  // which is 03:20 local.
  world.clock.set_utc(2024, 3, 31, 0, 50);  // 01:50 winter time
  world.run_passes(30 * 60);                // to 03:20 summer time
  ASSERT_EQ(world.clock.current().utc_offset_minutes, 120);
  EXPECT_THAT(world.openings(), ElementsAre("open T本 /books/t @03:00:00"));
}

// One line is a day early and the other a year early; neither date is ever read in 200 passes.
TEST_F(AutoBookRunnerTest, PastDateNeverFires) {
  world.auto_open_list = {"AutoOpen>[S本]~[FORMAT-B=2024-04-27 14:05]",
                          "AutoOpen>[S本]~[FORMAT-B=2023-04-28 14:05]"};
  start_at(14, 4, 0);
  world.run_passes(200);
  EXPECT_THAT(world.openings(), IsEmpty());
}

TEST_F(AutoBookRunnerTest, OneTimeTasksDueTogetherAllFireInListOrderOncePerRun) {
  world.auto_open_list = {kOnceS1405, "AutoOpen>[S本]~[FORMAT-B=2024-04-28 15:00]", kOnceT1405};
  start_at(14, 5, 0);
  // Back to the same second: fired tasks have left the run's list.
  world.after_pass = [this](int pass) {
    // After the first pass the clock goes back to 14:04:59, so 14:05 comes round again. S and T
    // have already fired and do not fire again; the 15:00 line is never due.
    if (pass == 1) world.clock.set(2024, 4, 28, 14, 4, 59);
  };
  world.run_passes(10);
  EXPECT_THAT(world.openings(),
              ElementsAre("open S本 /books/s @14:05:00", "open T本 /books/t @14:05:03"));
}

TEST_F(AutoBookRunnerTest, MissingBookEndsThePassAndTheNextPassGoesOn) {
  // The notice is shown and then closed, and the missing line is not retried in its minute. The
  // weekly S line behind it opens in the next pass.
  world.auto_open_list = {"AutoOpen>[缺本]~[FORMAT-A=Week:7Hour:14Min:5]", kWeeklySunday1405};
  start_at(14, 5, 0);
  world.run_passes(5);
  // The notice of the missing book is closed again, and that task is not retried in
  // its minute, so the task after it is reached in the next pass.
  EXPECT_THAT(world.events(), ElementsAre("notice 缺本", "close", "notice S本",
                                          "open S本 /books/s @14:05:01", "close"));
  EXPECT_THAT(world.console_lines(),
              ElementsAre(kStartLine, "執行 缺本 (每週排程)",
                          "警告: 排程未知原因重置電子書列表中沒有 缺本", "執行 S本 (每週排程)"));
}

TEST_F(AutoBookRunnerTest, MissingOneTimeBookEndsThePassAndLaterPassesGoOn) {
  world.auto_open_list = {"AutoOpen>[缺本]~[FORMAT-B=2024-04-28 14:05]", kWeeklySunday1405};
  start_at(14, 5, 0);
  world.run_passes(5);
  EXPECT_THAT(world.events(), ElementsAre("notice 缺本", "close", "notice S本",
                                          "open S本 /books/s @14:05:01", "close"));
}

TEST_F(AutoBookRunnerTest, FailingLauncherClosesTheNoticeAndIsReportedByThePass) {
  world.auto_open_list = {kOnceS1405};
  // A copy of the world's hooks whose launcher throws.
  auto hooks = world.hooks();
  hooks.open_book = [](const std::string&, const std::string&) {
    throw std::runtime_error("boom");
  };
  start_at(14, 5, 0);
  int passes = 0;
  // The runner is stopped from inside the third pause so that run returns.
  world.clock.on_pause = [&] {
    if (++passes == 3) world.stop.set();
  };
  std::ostringstream console;
  // Built by hand so its console can be captured: world.clock serves as both the Clock and the
  // Timers.
  AutoBookRunner(hooks, world.clock, world.clock, world.fired_once, console).run(world.stop);
  EXPECT_THAT(world.events(), ElementsAre("notice S本", "close"));
  // The exception's message follows the warning prefix, and the notice is still closed.
  EXPECT_EQ(console.str(),
            std::string(kStartLine) + "\n執行 S本 (指定時間)\n警告: 排程未知原因重置boom\n");
}

TEST_F(AutoBookRunnerTest, OpeningShowsTheNoticeStartsTheBookWaitsAndCloses) {
  world.auto_open_list = {kOnceS1405};
  start_at(14, 5, 0);
  world.run_passes(2);
  EXPECT_THAT(world.events(), ElementsAre("notice S本", "open S本 /books/s @14:05:00", "close"));
  // The only sleep in the run is the opening wait.
  EXPECT_THAT(world.clock.sleeps(), ElementsAre(kOpenWait));
}

TEST_F(AutoBookRunnerTest, EmptyListPrintsTheStartLineAndPollsWithNothingToDo) {
  start_at(14, 5, 0);
  world.run_passes(50);
  EXPECT_THAT(world.console_lines(), ElementsAre(kStartLine));
  EXPECT_THAT(world.events(), IsEmpty());
  // Passes read 14:05:00 to 14:05:49, and the stop leaves the clock at the last reading.
  EXPECT_EQ(world.clock.current().second, 49);  // one second per pass
}

TEST_F(AutoBookRunnerTest, TheListIsReadOnceAtTheStartOfTheRun) {
  world.auto_open_list = {};
  start_at(14, 4, 0);
  world.after_pass = [this](int pass) {
    // A line added after the run has started is never read, so it never fires.
    if (pass == 1) world.auto_open_list = {kWeeklySunday1405};
  };
  world.run_passes(120);
  EXPECT_EQ(world.list_reads(), 1);
  EXPECT_THAT(world.openings(), IsEmpty());
}

TEST_F(AutoBookRunnerTest, StopDuringAnOpeningFinishesThePassUnderWay) {
  world.auto_open_list = {kOnceS1405, kOnceT1405, kWeeklySunday1405};
  // The stop is set during every opening, yet all three due lines open in that pass before the run
  // ends.
  world.while_opening = [this](const std::string&) { world.stop.set(); };
  start_at(14, 5, 0);
  world.run_passes(1000);
  EXPECT_THAT(world.openings(),
              ElementsAre("open S本 /books/s @14:05:00", "open T本 /books/t @14:05:03",
                          "open S本 /books/s @14:05:06"));
}

TEST_F(AutoBookRunnerTest, EachRunStartsWithNoFiredTasks) {
  // The weekly key does not outlive a run: the second run opens the weekly line again at 14:05:05.
  // The one-time record in the restart test, by contrast, persists.
  world.auto_open_list = {kWeeklySunday1405};
  start_at(14, 5, 0);
  world.run_passes(3);
  world.stop.clear();
  world.run_passes(3);
  EXPECT_EQ(world.list_reads(), 2);
  EXPECT_THAT(world.openings(),
              ElementsAre("open S本 /books/s @14:05:00", "open S本 /books/s @14:05:05"));
}

// A catalogue of parallel name and path lists, the name to look up, and the expected path or
// nullopt.
struct LookupCase {
  CatalogueSnapshot catalogue;
  const char* name;
  std::optional<std::string> path;
};

class FindBookPath : public ::testing::TestWithParam<LookupCase> {};

TEST_P(FindBookPath, UsesThePositionOfTheFirstEqualName) {
  EXPECT_EQ(find_book_path(GetParam().catalogue, GetParam().name), GetParam().path);
}

// Rows in order: a plain hit; a duplicate name resolving to its first position; a mismatch in
// case; a mismatch from a trailing space; a name whose position has no path; and an empty
// catalogue.
INSTANTIATE_TEST_SUITE_P(
    Table, FindBookPath,
    ::testing::Values(LookupCase{{{"S本", "T本"}, {"/s", "/t"}}, "T本", "/t"},
                      LookupCase{{{"S本", "S本"}, {"/first", "/second"}}, "S本", "/first"},
                      LookupCase{{{"S本"}, {"/s"}}, "s本", std::nullopt},
                      LookupCase{{{"S本"}, {"/s"}}, "S本 ", std::nullopt},
                      LookupCase{{{"S本", "T本"}, {"/s"}}, "T本", std::nullopt},
                      LookupCase{{{}, {}}, "S本", std::nullopt}));

}  // namespace
}  // namespace tv::scheduler
