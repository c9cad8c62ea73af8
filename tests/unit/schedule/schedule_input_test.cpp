/*
 * Checks how convert_weekly_input and convert_one_time_input turn colon-separated text into a
 * ScheduleInput carrying an outcome, a time value for the schedule line, a description and an
 * error text. Each parameter table feeds one test body. Converted rows compare the value and the
 * description. Wrong-count rows only require that no value is left behind. Unreadable rows also
 * compare the exact error. A round-trip test passes converted values through format_schedule_line
 * and parse_auto_open_line, to show the converter and the line reader agree on both forms.
 */
#include "scheduler/logic/schedule_input.h"

#include <gtest/gtest.h>

#include "scheduler/logic/schedule_line.h"

namespace tv::scheduler {
namespace {

using Outcome = ScheduleInput::Outcome;

// One row of a successful conversion: the typed text, and the exact time value and description
// expected from it.
struct ConvertedCase {
  const char* text;
  const char* time_value;
  const char* description;
};

class WeeklyInput : public ::testing::TestWithParam<ConvertedCase> {};

TEST_P(WeeklyInput, Converts) {
  const ConvertedCase& c = GetParam();
  const ScheduleInput input = convert_weekly_input(c.text);
  // ASSERT rather than EXPECT, because the other fields mean nothing unless the outcome is
  // converted. The error is streamed so a failing row shows why it failed.
  ASSERT_EQ(input.outcome, Outcome::converted) << c.text << ": " << input.error;
  EXPECT_EQ(input.time_value, c.time_value);
  EXPECT_EQ(input.description, c.description);
}

// The weekly form takes exactly three numbers and writes them back bare. For example, "+1:+0:007"
// reads as 1, 0 and 7, so neither the sign nor the zeros reach the value.
INSTANTIATE_TEST_SUITE_P(
    Table, WeeklyInput,
    ::testing::Values(
        ConvertedCase{"7:14:5", "FORMAT-A=Week:7Hour:14Min:5", "每個星期7的 14點 5分"},
        // Blanks around a number, a plus sign and leading zeros are read away.
        ConvertedCase{" 7 :\t14: 05 ", "FORMAT-A=Week:7Hour:14Min:5", "每個星期7的 14點 5分"},
        ConvertedCase{"+1:+0:007", "FORMAT-A=Week:1Hour:0Min:7", "每個星期1的 0點 7分"},
        // Full-width blanks count as blanks too.
        ConvertedCase{"\u30007\u3000:8:9", "FORMAT-A=Week:7Hour:8Min:9", "每個星期7的 8點 9分"},
        // No range check: such a line is written and simply never fires.
        ConvertedCase{"9:25:70", "FORMAT-A=Week:9Hour:25Min:70", "每個星期9的 25點 70分"},
        ConvertedCase{"-1:-0:0", "FORMAT-A=Week:-1Hour:0Min:0", "每個星期-1的 0點 0分"}));

class OneTimeInput : public ::testing::TestWithParam<ConvertedCase> {};

TEST_P(OneTimeInput, Converts) {
  const ConvertedCase& c = GetParam();
  // Same checks as the weekly body, run through the five-field one-time converter.
  const ScheduleInput input = convert_one_time_input(c.text);
  ASSERT_EQ(input.outcome, Outcome::converted) << c.text << ": " << input.error;
  EXPECT_EQ(input.time_value, c.time_value);
  EXPECT_EQ(input.description, c.description);
}

// The value pads month, day, hour and minute to two digits and the year to four, while the
// description keeps the numbers unpadded. For example, " 2024 : 04 : 07 : 00 : 00 " gives
// "2024-04-07 00:00" but day 7 in the description. The 2024 and 2000 rows show 29 February is
// accepted in leap years.
INSTANTIATE_TEST_SUITE_P(
    Table, OneTimeInput,
    ::testing::Values(
        ConvertedCase{"2024:4:27:14:5", "FORMAT-B=2024-04-27 14:05", "2024年 4月:27日:14點:5分"},
        ConvertedCase{" 2024 : 04 : 07 : 00 : 00 ", "FORMAT-B=2024-04-07 00:00",
                      "2024年 4月:7日:0點:0分"},
        ConvertedCase{"2024:2:29:23:59", "FORMAT-B=2024-02-29 23:59", "2024年 2月:29日:23點:59分"},
        ConvertedCase{"2000:2:29:0:0", "FORMAT-B=2000-02-29 00:00", "2000年 2月:29日:0點:0分"},
        // A year before 1000 keeps four digits in the line, so that it reads back.
        ConvertedCase{"999:12:31:1:2", "FORMAT-B=0999-12-31 01:02", "999年 12月:31日:1點:2分"},
        ConvertedCase{"9999:12:31:23:59", "FORMAT-B=9999-12-31 23:59",
                      "9999年 12月:31日:23點:59分"}));

// The line written for each converted value must parse back to the same weekly numbers or the same
// one-time date. Otherwise the editor could save a schedule that the reader later sees
// differently.
TEST(ScheduleInput, WhatEachFormConvertsReadsBackAsTheSameTask) {
  const ScheduleInput weekly = convert_weekly_input("7:14:5");
  const ParsedLine a = parse_auto_open_line(format_schedule_line("S本", weekly.time_value));
  ASSERT_TRUE(a.task);
  EXPECT_EQ(format_schedule_line("S本", weekly.time_value),
            "AutoOpen>[S本]~[FORMAT-A=Week:7Hour:14Min:5]");
  EXPECT_EQ(a.task->week, 7);
  EXPECT_EQ(a.task->hour, 14);
  EXPECT_EQ(a.task->minute, 5);

  const ScheduleInput once = convert_one_time_input("2024:4:27:14:5");
  const ParsedLine b = parse_auto_open_line(format_schedule_line("S本", once.time_value));
  ASSERT_TRUE(b.task);
  EXPECT_EQ(b.task->type, TaskType::one_time);
  EXPECT_EQ(b.task->datetime, (LocalDateTime{2024, 4, 27, 14, 5}));
}

// weekly picks which converter a row goes through, so one table covers both forms.
struct WrongCountCase {
  const char* text;
  bool weekly;
};

class WrongPartCount : public ::testing::TestWithParam<WrongCountCase> {};

// A wrong number of parts is an outcome of its own, apart from unreadable, and it never leaves a
// value behind.
TEST_P(WrongPartCount, IsToldApartFromABadNumber) {
  const WrongCountCase& c = GetParam();
  const ScheduleInput input =
      c.weekly ? convert_weekly_input(c.text) : convert_one_time_input(c.text);
  EXPECT_EQ(input.outcome, Outcome::wrong_part_count) << c.text;
  EXPECT_TRUE(input.time_value.empty());
}

// Parts are split on ASCII colons only. Full-width colons, or prompt text with no colon, give a
// single part, and a three-part weekly text fails the one-time form's count of five.
INSTANTIATE_TEST_SUITE_P(Table, WrongPartCount,
                         ::testing::Values(WrongCountCase{"7:14", true}, WrongCountCase{"", true},
                                           WrongCountCase{"7:14:5:0", true},
                                           WrongCountCase{"7：14：5", true},  // full-width colons
                                           WrongCountCase{"請輸入格式A...", true},
                                           WrongCountCase{"2024:4:27:14", false},
                                           WrongCountCase{"2024:4:27:14:5:0", false},
                                           WrongCountCase{"7:14:5", false},
                                           WrongCountCase{"請輸入格式B...", false}));

// error is the exact message expected; it quotes the offending field as typed.
struct UnreadableCase {
  const char* text;
  bool weekly;
  const char* error;
};

class UnreadableInput : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableInput, NamesWhatIsWrong) {
  const UnreadableCase& c = GetParam();
  const ScheduleInput input =
      c.weekly ? convert_weekly_input(c.text) : convert_one_time_input(c.text);
  EXPECT_EQ(input.outcome, Outcome::unreadable) << c.text;
  EXPECT_EQ(input.error, c.error);
  EXPECT_TRUE(input.time_value.empty());
}

// A field fails when it is not a plain integer. Blanks inside a number, a lone sign, decimals, hex
// prefixes and full-width digits all fail, and a number too big to read has its own message.
// One-time rows also check the calendar: 2000 has 29 February, but 1900 and 2023 do not.
INSTANTIATE_TEST_SUITE_P(
    Table, UnreadableInput,
    ::testing::Values(
        UnreadableCase{"a:b:c", true, "星期「a」不是整數"},
        UnreadableCase{"7:1 4:5", true, "小時「1 4」不是整數"},
        UnreadableCase{"7:14:", true, "分鐘「」不是整數"},
        UnreadableCase{"7:14: ", true, "分鐘「 」不是整數"},
        UnreadableCase{"7:+:5", true, "小時「+」不是整數"},
        UnreadableCase{"7:- 1:5", true, "小時「- 1」不是整數"},
        UnreadableCase{"7:1.5:5", true, "小時「1.5」不是整數"},
        UnreadableCase{"7:0x1:5", true, "小時「0x1」不是整數"},
        UnreadableCase{"７:14:5", true, "星期「７」不是整數"},  // full-width digit
        UnreadableCase{"7:14:99999999999999999999", true, "分鐘「99999999999999999999」的數字太大"},
        UnreadableCase{"2024:a:27:14:5", false, "月份「a」不是整數"},
        UnreadableCase{"2024:2:30:10:0", false, "2024年2月沒有30日"},
        UnreadableCase{"2023:2:29:10:0", false, "2023年2月沒有29日"},
        UnreadableCase{"1900:2:29:10:0", false, "1900年2月沒有29日"},
        UnreadableCase{"2024:4:31:10:0", false, "2024年4月沒有31日"},
        UnreadableCase{"2024:4:0:10:0", false, "2024年4月沒有0日"},
        UnreadableCase{"2024:13:1:10:0", false, "月份必須在 1~12 之間，輸入的是 13"},
        UnreadableCase{"2024:0:1:10:0", false, "月份必須在 1~12 之間，輸入的是 0"},
        UnreadableCase{"0:1:1:10:0", false, "年份必須在 1~9999 之間，輸入的是 0"},
        UnreadableCase{"10000:1:1:10:0", false, "年份必須在 1~9999 之間，輸入的是 10000"},
        UnreadableCase{"-2024:1:1:10:0", false, "年份必須在 1~9999 之間，輸入的是 -2024"},
        UnreadableCase{"2024:1:1:24:0", false, "小時必須在 0~23 之間，輸入的是 24"},
        UnreadableCase{"2024:1:1:-1:0", false, "小時必須在 0~23 之間，輸入的是 -1"},
        UnreadableCase{"2024:1:1:10:60", false, "分鐘必須在 0~59 之間，輸入的是 60"},
        // The first field at fault is named, from the year down.
        UnreadableCase{"2024:13:40:25:61", false, "月份必須在 1~12 之間，輸入的是 13"}));

// parse_failure_message wraps the converter's error unchanged between a fixed opening and a
// closing hint, on two lines.
TEST(ScheduleInput, TheFailureBoxNamesTheError) {
  EXPECT_EQ(parse_failure_message("星期「a」不是整數"),
            "解析格式失敗。ERR: 星期「a」不是整數\n請檢查格式是否正確。");
}

}  // namespace
}  // namespace tv::scheduler
