/*
 * Tests the schedule line format. parse_auto_open_line turns one AutoOpen line into a ParsedLine
 * holding a weekly or one-time task, nothing at all, or a flag marking a one-time value that is no
 * real date. read_tasks applies that reader to a whole list and writes the flagged lines to a
 * console stream. The format_ and describe_ functions write the lines and texts the editor shows,
 * and their output must read back unchanged. The tables pin down a lenient weekly value reader, a
 * strict one-time value reader, the lines skipped silently, and the calendar limits of
 * make_local_datetime.
 */
#include "scheduler/logic/schedule_line.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace tv::scheduler {
namespace {

// The expected fields are optional because digits too long for an int read as no value at all.
// This differs from a missing key, which reads as 0.
struct WeeklyCase {
  const char* entry;
  const char* book_name;
  std::optional<int> week, hour, minute;
};

class WeeklyLine : public ::testing::TestWithParam<WeeklyCase> {};

TEST_P(WeeklyLine, Reads) {
  const WeeklyCase& c = GetParam();
  const ParsedLine parsed = parse_auto_open_line(c.entry);
  ASSERT_TRUE(parsed.task) << c.entry;
  EXPECT_EQ(parsed.task->type, TaskType::weekly);
  EXPECT_EQ(parsed.task->book_name, c.book_name);
  EXPECT_EQ(parsed.task->week, c.week);
  EXPECT_EQ(parsed.task->hour, c.hour);
  EXPECT_EQ(parsed.task->minute, c.minute);
  // A weekly line never raises the one-time flag, whatever its value text holds.
  EXPECT_FALSE(parsed.invalid_one_time_value);
}

// Marks a weekly field that was read without a value, as in the overflow rows.
constexpr auto kNone = std::nullopt;

// Pairs are found anywhere in the value and the last match wins. In "Week:Week:7", the first key
// has no digit after it, and the second sets 7. The int boundary is exact: 2147483647 is kept,
// while 2147483648 has no value. In the row with "Hour:14]Min:5]", the value runs to the last "]",
// so Min:5 is still read.
INSTANTIATE_TEST_SUITE_P(
    Table, WeeklyLine,
    ::testing::Values(
        WeeklyCase{"AutoOpen>[S本]~[FORMAT-A=Week:7Hour:14Min:5]", "S本", 7, 14, 5},
        // The last occurrence of a key wins; leading zeros count for nothing.
        WeeklyCase{"AutoOpen>[S本]~[FORMAT-A=Week:1Week:2Hour:8Min:0]", "S本", 2, 8, 0},
        WeeklyCase{"AutoOpen>[S本]~[FORMAT-A=Week:07Hour:14Min:5]", "S本", 7, 14, 5},
        WeeklyCase{"AutoOpen>[S本]~[FORMAT-A=Week:0000000000000000000007Hour:1Min:2]", "S本", 7, 1,
                   2},
        // A missing key is 0, and so is a negative number (no digit after the colon).
        WeeklyCase{"AutoOpen>[S本]~[FORMAT-A=Hour:8Min:0]", "S本", 0, 8, 0},
        WeeklyCase{"AutoOpen>[S本]~[FORMAT-A=Week:-1Hour:14Min:5]", "S本", 0, 14, 5},
        WeeklyCase{"AutoOpen>[S本]~[FORMAT-A=]", "S本", 0, 0, 0},
        // Keys are case-sensitive: a lower-case key reads as missing.
        WeeklyCase{"AutoOpen>[S本]~[FORMAT-A=week:7Hour:14Min:5]", "S本", 0, 14, 5},
        // Any order, anything between the pairs.
        WeeklyCase{"AutoOpen>[S本]~[FORMAT-A=Min:5, Hour:14 / Week:Week:7]", "S本", 7, 14, 5},
        // Out-of-range numbers are kept as read (such a task never fires).
        WeeklyCase{"AutoOpen>[S本]~[FORMAT-A=Week:9Hour:25Min:70]", "S本", 9, 25, 70},
        // Digits too long for an int have no value, also when a valid pair came first.
        WeeklyCase{"AutoOpen>[S本]~[FORMAT-A=Week:7Hour:14Min:5Min:99999999999999999999]", "S本", 7,
                   14, kNone},
        WeeklyCase{"AutoOpen>[S本]~[FORMAT-A=Week:2147483648Hour:14Min:5]", "S本", kNone, 14, 5},
        WeeklyCase{"AutoOpen>[S本]~[FORMAT-A=Week:2147483647Hour:14Min:5]", "S本",
                   std::numeric_limits<int>::max(), 14, 5},
        // White space at both ends and text after the last "]" are ignored.
        WeeklyCase{"AutoOpen>[S本]~[FORMAT-A=Week:7Hour:14Min:5] ", "S本", 7, 14, 5},
        WeeklyCase{"AutoOpen>[S本]~[FORMAT-A=Week:7Hour:14Min:5]\r", "S本", 7, 14, 5},
        WeeklyCase{"  \tAutoOpen>[S本]~[FORMAT-A=Week:7Hour:14Min:5]\xE3\x80\x80", "S本", 7, 14, 5},
        WeeklyCase{"AutoOpen>[S本]~[FORMAT-A=Week:7Hour:14Min:5] trailing", "S本", 7, 14, 5},
        WeeklyCase{"AutoOpen>[S本]~[FORMAT-A=Week:7Hour:14]Min:5]", "S本", 7, 14, 5},
        // A name may hold "]" and even "]~[" when no form follows it.
        WeeklyCase{"AutoOpen>[a]b]~[FORMAT-A=Week:1Hour:2Min:3]", "a]b", 1, 2, 3},
        WeeklyCase{"AutoOpen>[a]~[b]~[FORMAT-A=Week:1Hour:2Min:3]", "a]~[b", 1, 2, 3},
        WeeklyCase{"AutoOpen>[a]~[FORMAT-Cx]~[FORMAT-A=Week:1Hour:2Min:3]", "a]~[FORMAT-Cx", 1, 2,
                   3},
        // The shortest name wins: a later form text belongs to the value.
        WeeklyCase{"AutoOpen>[x]~[FORMAT-A=Week:1]~[FORMAT-B=2024-04-27 14:05]", "x", 1, 0, 0},
        WeeklyCase{"AutoOpen>[]~[FORMAT-A=Week:1Hour:2Min:3]", "", 1, 2, 3},
        WeeklyCase{"AutoOpen>[電子書 {1} $x \\y]~[FORMAT-A=Week:1Hour:2Min:3]", "電子書 {1} $x \\y",
                   1, 2, 3}));

// One-time rows share the name "S本"; only the entry and the expected date vary.
struct OneTimeCase {
  const char* entry;
  LocalDateTime datetime;
};

class OneTimeLine : public ::testing::TestWithParam<OneTimeCase> {};

TEST_P(OneTimeLine, Reads) {
  const OneTimeCase& c = GetParam();
  const ParsedLine parsed = parse_auto_open_line(c.entry);
  ASSERT_TRUE(parsed.task) << c.entry;
  EXPECT_EQ(parsed.task->type, TaskType::one_time);
  EXPECT_EQ(parsed.task->book_name, "S本");
  EXPECT_EQ(parsed.task->datetime, c.datetime);
}

// Month, day, hour and minute may be unpadded, and any run of blanks or tabs may separate date
// from time. A trailing "\r\n" after the closing bracket is trimmed with the other outer white
// space.
INSTANTIATE_TEST_SUITE_P(
    Table, OneTimeLine,
    ::testing::Values(
        OneTimeCase{"AutoOpen>[S本]~[FORMAT-B=2024-04-27 14:05]", {2024, 4, 27, 14, 5}},
        OneTimeCase{"AutoOpen>[S本]~[FORMAT-B=2024-4-7 9:5]", {2024, 4, 7, 9, 5}},
        OneTimeCase{"AutoOpen>[S本]~[FORMAT-B=2024-04-27  \t14:05]\r\n", {2024, 4, 27, 14, 5}},
        OneTimeCase{"AutoOpen>[S本]~[FORMAT-B=2024-02-29 00:00]", {2024, 2, 29, 0, 0}},
        OneTimeCase{"AutoOpen>[S本]~[FORMAT-B=2000-02-29 23:59]", {2000, 2, 29, 23, 59}},
        OneTimeCase{"AutoOpen>[S本]~[FORMAT-B=0001-01-01 00:00]", {1, 1, 1, 0, 0}}));

// Lines of the schedule form whose one-time value is no date and time: each is left
// out with a console line, never a task with a made-up date.
class InvalidOneTimeValue : public ::testing::TestWithParam<const char*> {};

// The flag is what lets read_tasks report the line. No task comes back with it, so no guessed date
// can fire.
TEST_P(InvalidOneTimeValue, IsSkippedAndReported) {
  const ParsedLine parsed = parse_auto_open_line(GetParam());
  EXPECT_FALSE(parsed.task);
  EXPECT_TRUE(parsed.invalid_one_time_value);
}

// Rejected here: seconds, a "T" separator, blanks at either end of the value, two- or five-digit
// years, three-digit months, non-digits and an empty value. Dates the calendar lacks and the year
// 0 are rejected as well.
INSTANTIATE_TEST_SUITE_P(
    Table, InvalidOneTimeValue,
    ::testing::Values(
        "AutoOpen>[S本]~[FORMAT-B=2024-02-30 10:00]", "AutoOpen>[S本]~[FORMAT-B=2023-02-29 10:00]",
        "AutoOpen>[S本]~[FORMAT-B=1900-02-29 10:00]", "AutoOpen>[S本]~[FORMAT-B=2024-13-01 10:00]",
        "AutoOpen>[S本]~[FORMAT-B=2024-00-01 10:00]", "AutoOpen>[S本]~[FORMAT-B=2024-04-27 24:00]",
        "AutoOpen>[S本]~[FORMAT-B=2024-04-27 14:60]", "AutoOpen>[S本]~[FORMAT-B=0000-01-01 00:00]",
        "AutoOpen>[S本]~[FORMAT-B=2024-04-27 14:05:00]",
        "AutoOpen>[S本]~[FORMAT-B=2024-04-27T14:05]", "AutoOpen>[S本]~[FORMAT-B=2024-04-27 14:05 ]",
        "AutoOpen>[S本]~[FORMAT-B= 2024-04-27 14:05]", "AutoOpen>[S本]~[FORMAT-B=24-04-27 14:05]",
        "AutoOpen>[S本]~[FORMAT-B=12024-04-27 14:05]",
        "AutoOpen>[S本]~[FORMAT-B=2024-004-27 14:05]", "AutoOpen>[S本]~[FORMAT-B=abcd-ef-gh ij:kl]",
        "AutoOpen>[S本]~[FORMAT-B=]"));

// Anything that is not a schedule line gives neither a task nor the flag, so read_tasks drops it
// without a console line.
class NotAScheduleLine : public ::testing::TestWithParam<const char*> {};

TEST_P(NotAScheduleLine, IsSkippedSilently) {
  const ParsedLine parsed = parse_auto_open_line(GetParam());
  EXPECT_FALSE(parsed.task);
  EXPECT_FALSE(parsed.invalid_one_time_value);
}

// The prefix, the brackets and the form names are case-sensitive, and no text may come before
// "AutoOpen>". An unknown form such as FORMAT-C counts as no schedule line.
INSTANTIATE_TEST_SUITE_P(Table, NotAScheduleLine,
                         ::testing::Values("AutoOpen>[S本]~[FORMAT-C=Week:7Hour:14Min:5]",
                                           "AutoOpen>(S本)~(FORMAT-A=Week:7Hour:14Min:5)",
                                           "AutoOpen>[S本]~[format-A=Week:7Hour:14Min:5]",
                                           "autoopen>[S本]~[FORMAT-A=Week:7Hour:14Min:5]",
                                           "AutoOpenX>[S本]~[FORMAT-A=Week:7Hour:14Min:5]",
                                           "AutoOpen>[S本]~[FORMAT-A=Week:7Hour:14Min:5",
                                           "AutoOpen>S本~FORMAT-A=Week:7Hour:14Min:5",
                                           "AutoOpen>[S本]~FORMAT-A=Week:7Hour:14Min:5]",
                                           "x AutoOpen>[S本]~[FORMAT-A=Week:7Hour:14Min:5]",
                                           // A line feed inside is no part of a line.
                                           "AutoOpen>[S\n本]~[FORMAT-A=Week:7Hour:14Min:5]",
                                           "AutoOpen>[S本]~[FORMAT-A=Week:7\n]", "AutoOpen", ""));

// Five lines go in and three tasks come out. The FORMAT-C line vanishes silently, and the 30
// February line is dropped with exactly one console line quoting it. The duplicate weekly line is
// kept both times, in list order.
TEST(ReadTasks, KeepsListOrderAndDuplicatesAndReportsOnlyBadDates) {
  const std::vector<std::string> list = {
      "AutoOpen>[S本]~[FORMAT-A=Week:7Hour:14Min:5]",
      "AutoOpen>[S本]~[FORMAT-C=Week:7Hour:14Min:5]",
      "AutoOpen>[T本]~[FORMAT-B=2024-02-30 10:00]",
      "AutoOpen>[T本]~[FORMAT-B=2024-04-27 14:05]",
      "AutoOpen>[S本]~[FORMAT-A=Week:7Hour:14Min:5]",
  };
  std::ostringstream console;
  const auto tasks = read_tasks(list, console);
  ASSERT_EQ(tasks.size(), 3u);
  EXPECT_EQ(tasks[0].type, TaskType::weekly);
  EXPECT_EQ(tasks[1].type, TaskType::one_time);
  EXPECT_EQ(tasks[1].book_name, "T本");
  EXPECT_EQ(tasks[2].type, TaskType::weekly);
  EXPECT_EQ(console.str(),
            "[排程] 指定時間無效，已略過: AutoOpen>[T本]~[FORMAT-B=2024-02-30 10:00]\n");
}

// The writers and the reader must agree. Each written line is parsed again and compared field by
// field with what was written.
TEST(FormatLine, WritesTheEditorsLinesAndTheyReadBack) {
  const std::string weekly = format_schedule_line("S本", format_weekly_value(7, 14, 5));
  EXPECT_EQ(weekly, "AutoOpen>[S本]~[FORMAT-A=Week:7Hour:14Min:5]");
  const auto weekly_task = parse_auto_open_line(weekly).task;
  ASSERT_TRUE(weekly_task);
  EXPECT_EQ(weekly_task->week, 7);
  EXPECT_EQ(weekly_task->hour, 14);
  EXPECT_EQ(weekly_task->minute, 5);

  const LocalDateTime at{2024, 4, 27, 14, 5};
  const std::string once = format_schedule_line("S本", format_one_time_value(at));
  EXPECT_EQ(once, "AutoOpen>[S本]~[FORMAT-B=2024-04-27 14:05]");
  const auto once_task = parse_auto_open_line(once).task;
  ASSERT_TRUE(once_task);
  EXPECT_EQ(once_task->datetime, at);
}

// The weekly writer does no range check, so the numbers go into the line unchanged, signs
// included.
TEST(FormatLine, WeeklyNumbersAreWrittenAsTyped) {
  EXPECT_EQ(format_weekly_value(-1, 25, 70), "FORMAT-A=Week:-1Hour:25Min:70");
}

// Year 999 is written as "0999", which the one-time reader needs in order to accept the year.
TEST(FormatLine, EarlyYearsKeepFourDigitsSoTheLineReadsBack) {
  const LocalDateTime at{999, 1, 2, 3, 4};
  EXPECT_EQ(format_one_time_value(at), "FORMAT-B=0999-01-02 03:04");
  const auto task =
      parse_auto_open_line(format_schedule_line("S本", format_one_time_value(at))).task;
  ASSERT_TRUE(task);
  EXPECT_EQ(task->datetime, at);
}

// Descriptions keep numbers unpadded. The one-time description puts a blank after the year and
// colons between the later fields.
TEST(FormatLine, Descriptions) {
  EXPECT_EQ(describe_weekly(7, 14, 5), "每個星期7的 14點 5分");
  EXPECT_EQ(describe_one_time({2024, 4, 27, 14, 5}), "2024年 4月:27日:14點:5分");
}

// Fields are long long so rows can pass values far beyond int. For example, 4294967297 is 2^32 +
// 1, its low 32 bits are 1, a valid year, yet it must still be rejected.
struct DateCase {
  long long year, month, day, hour, minute;
  bool valid;
};

class MakeLocalDatetime : public ::testing::TestWithParam<DateCase> {};

// Only whether a value comes back is checked. The table bounds the year to 1–9999, the hour to
// 0–23 and the minute to 0–59, and the day to the month's real length.
TEST_P(MakeLocalDatetime, AcceptsOnlyCalendarValues) {
  const DateCase& c = GetParam();
  EXPECT_EQ(make_local_datetime(c.year, c.month, c.day, c.hour, c.minute).has_value(), c.valid);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MakeLocalDatetime,
    ::testing::Values(DateCase{2024, 4, 27, 14, 5, true}, DateCase{2024, 2, 29, 0, 0, true},
                      DateCase{2023, 2, 29, 0, 0, false}, DateCase{2024, 2, 30, 10, 0, false},
                      DateCase{2024, 4, 31, 10, 0, false}, DateCase{2024, 12, 31, 23, 59, true},
                      DateCase{2024, 13, 1, 0, 0, false}, DateCase{2024, 1, 1, 24, 0, false},
                      DateCase{2024, 1, 1, 0, 60, false}, DateCase{2024, 1, 1, -1, 0, false},
                      DateCase{0, 1, 1, 0, 0, false}, DateCase{9999, 12, 31, 23, 59, true},
                      DateCase{10000, 1, 1, 0, 0, false},
                      DateCase{4294967297LL, 1, 1, 0, 0, false}));

}  // namespace
}  // namespace tv::scheduler
