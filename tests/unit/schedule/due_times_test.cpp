/*
 * Tests for the pure time logic behind the runner. This covers weekly and one-time dueness, the
 * task key and its repeated-minute check, the pause to the next whole second, and conversion from
 * std::tm. The helpers build a LocalTime on Sunday 28 April 2024, along with weekly or one-time
 * tasks for one book, so that each check varies a single field.
 */
#include <gtest/gtest.h>

#include "scheduler/logic/clock.h"
#include "scheduler/logic/due_test.h"

namespace tv::scheduler {
namespace {

// Sunday 28 April 2024.
LocalTime sunday_at(int hour, int minute, int second) {
  // The fields in order are year, month, day, iso weekday, hour, minute and second; 7 is Sunday.
  return LocalTime{2024, 4, 28, 7, hour, minute, second};
}

// The fields are optional so that a line with a missing field can be built.
AutoOpenTask weekly(std::optional<int> week, std::optional<int> hour, std::optional<int> minute) {
  AutoOpenTask task;
  task.book_name = "S本";
  task.type = TaskType::weekly;
  task.week = week;
  task.hour = hour;
  task.minute = minute;
  return task;
}

AutoOpenTask one_time(LocalDateTime at) {
  AutoOpenTask task;
  task.book_name = "S本";
  task.type = TaskType::one_time;
  task.datetime = at;
  return task;
}

TEST(WeeklyDue, MatchesTheWholeMinuteOnItsWeekday) {
  const AutoOpenTask task = weekly(7, 14, 5);
  for (int second : {0, 1, 30, 59})
    EXPECT_TRUE(weekly_time_matches(task, sunday_at(14, 5, second)));
  EXPECT_FALSE(weekly_time_matches(task, sunday_at(14, 4, 59)));
  EXPECT_FALSE(weekly_time_matches(task, sunday_at(14, 6, 0)));
  EXPECT_FALSE(weekly_time_matches(task, sunday_at(15, 5, 0)));
  // Saturday, weekday 6, at 14:05 does not match a weekday-7 task.
  EXPECT_FALSE(weekly_time_matches(task, LocalTime{2024, 4, 27, 6, 14, 5, 0}));
}

TEST(WeeklyDue, OutOfRangeOrUnreadableFieldsNeverMatch) {
  // Week 0 is what a line without its Week key reads as.
  for (int weekday = 1; weekday <= 7; ++weekday) {
    // 22 to 28 April 2024 run from Monday to Sunday, so day and weekday agree on each turn of the
    // loop.
    const LocalTime now{2024, 4, 22 + weekday - 1, weekday, 14, 5, 0};
    EXPECT_FALSE(weekly_time_matches(weekly(0, 14, 5), now));
    EXPECT_FALSE(weekly_time_matches(weekly(std::nullopt, 14, 5), now));
  }
  EXPECT_FALSE(weekly_time_matches(weekly(7, std::nullopt, 5), sunday_at(0, 5, 0)));
  EXPECT_FALSE(weekly_time_matches(weekly(7, 14, std::nullopt), sunday_at(14, 0, 0)));
}

TEST(WeeklyDue, OneTimeTasksAreNeverWeeklyDue) {
  EXPECT_FALSE(weekly_time_matches(one_time({2024, 4, 28, 14, 5}), sunday_at(14, 5, 0)));
}

TEST(TaskKey, SameBookAndMinuteGiveOneKey) {
  const AutoOpenTask first = weekly(7, 14, 5);
  const AutoOpenTask second = weekly(7, 14, 5);
  // Two equal tasks read at second 0 and second 59 of the minute give the same key, so one blocks
  // the other.
  EXPECT_EQ(task_key(first, sunday_at(14, 5, 0)), task_key(second, sunday_at(14, 5, 59)));

  AutoOpenTask other_book = first;
  other_book.book_name = "T本";
  EXPECT_NE(task_key(first, sunday_at(14, 5, 0)), task_key(other_book, sunday_at(14, 5, 0)));
  EXPECT_NE(task_key(first, sunday_at(14, 5, 0)), task_key(first, sunday_at(14, 6, 0)));
  // The same Sunday and clock time a year later is a different key, so the date is part of the
  // key.
  EXPECT_NE(task_key(first, sunday_at(14, 5, 0)),
            task_key(first, LocalTime{2025, 4, 27, 7, 14, 5, 0}));
}

TEST(TaskKey, TheUtcOffsetTellsARepeatedLocalMinuteApart) {
  const AutoOpenTask task = weekly(7, 2, 30);
  // 02:30 on the morning the clocks go back, read first at offset 120 and then at 60.
  LocalTime summer{2024, 10, 27, 7, 2, 30, 0, 120};
  LocalTime winter = summer;
  winter.utc_offset_minutes = 60;
  const TaskKey first = task_key(task, summer);
  const TaskKey repeat = task_key(task, winter);
  EXPECT_NE(first, repeat);
  EXPECT_TRUE(same_local_minute_other_offset(first, repeat));
  EXPECT_FALSE(same_local_minute_other_offset(first, first));

  // The same local minute a week later is no repeat, whatever its offset.
  LocalTime next_week = winter;
  next_week.month = 11;
  next_week.day = 3;
  // 3 November at the same local time is a different date, so it is not a repeat.
  EXPECT_FALSE(same_local_minute_other_offset(first, task_key(task, next_week)));
  AutoOpenTask other_book = task;
  other_book.book_name = "T本";
  EXPECT_FALSE(same_local_minute_other_offset(first, task_key(other_book, winter)));
}

TEST(OneTimeDue, InEverySecondOfItsMinute) {
  const AutoOpenTask task = one_time({2024, 4, 28, 14, 5});
  for (int second : {0, 1, 30, 59})
    EXPECT_TRUE(one_time_due(task, sunday_at(14, 5, second))) << second;
  EXPECT_FALSE(one_time_due(task, sunday_at(14, 4, 59)));
  EXPECT_FALSE(one_time_due(task, sunday_at(14, 6, 0)));
  // The next day, the next month and the next year at 14:05 are not due; only the full date and
  // minute match.
  EXPECT_FALSE(one_time_due(task, LocalTime{2024, 4, 29, 1, 14, 5, 0}));
  EXPECT_FALSE(one_time_due(task, LocalTime{2024, 5, 28, 2, 14, 5, 0}));
  EXPECT_FALSE(one_time_due(task, LocalTime{2025, 4, 28, 1, 14, 5, 0}));
  EXPECT_FALSE(one_time_due(weekly(7, 14, 5), sunday_at(14, 5, 0)));
}

TEST(PassPause, EndsOnTheNextWholeSecond) {
  using namespace std::chrono_literals;
  struct Case {
    std::chrono::milliseconds past, pause;
  };
  // The pause is 1000 ms minus the part past the second, so a reading exactly on a second waits a
  // whole second rather than zero.
  for (const Case c : {Case{0ms, 1000ms}, Case{1ms, 999ms}, Case{600ms, 400ms}, Case{999ms, 1ms}}) {
    EXPECT_EQ(pause_to_next_second(c.past), c.pause) << c.past.count();
  }
}

TEST(PassPause, ThePartOfAMomentAfterItsWholeSecond) {
  using namespace std::chrono;
  // A moment exactly on a whole second, so adding milliseconds sets the remainder directly; 1001
  // ms wraps to 1 ms.
  const sys_seconds whole = sys_days{2024y / 4 / 28} + 14h + 5min;
  EXPECT_EQ(past_whole_second(whole), 0ms);
  EXPECT_EQ(past_whole_second(whole + 999ms), 999ms);
  EXPECT_EQ(past_whole_second(whole + 1001ms), 1ms);
}

TEST(LocalTimeFromTm, CountsSundayAsSevenAndTakesTheOffsetFromTheMoment) {
  std::tm tm{};
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 3 mean April 2024; tm_wday 0, Sunday,
  // must map to 7.
  tm.tm_year = 124;
  tm.tm_mon = 3;
  tm.tm_mday = 28;
  tm.tm_wday = 0;
  tm.tm_hour = 14;
  tm.tm_min = 5;
  tm.tm_sec = 9;
  using namespace std::chrono;
  const sys_seconds local_as_utc = sys_days{2024y / 4 / 28} + 14h + 5min + 9s;
  // The UTC moment is two hours behind the local fields, so the offset comes out as +120 minutes.
  const std::time_t utc = system_clock::to_time_t(local_as_utc - 2h);
  const LocalTime t = local_time_from_tm(tm, utc);
  EXPECT_EQ(t.year, 2024);
  EXPECT_EQ(t.month, 4);
  EXPECT_EQ(t.day, 28);
  EXPECT_EQ(t.iso_weekday, 7);
  EXPECT_EQ(t.second, 9);
  EXPECT_EQ(t.utc_offset_minutes, 120);
  tm.tm_wday = 1;
  // A UTC moment five hours after the local fields gives -300. tm_wday 1 maps to iso weekday 1
  // unchanged.
  EXPECT_EQ(local_time_from_tm(tm, system_clock::to_time_t(local_as_utc + 5h)).iso_weekday, 1);
  EXPECT_EQ(local_time_from_tm(tm, system_clock::to_time_t(local_as_utc + 5h)).utc_offset_minutes,
            -300);
}

}  // namespace
}  // namespace tv::scheduler
