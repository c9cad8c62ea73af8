/*
 * Turns the editor's colon-separated entries into a schedule time value and its confirmation
 * wording, or into a reason for the user. Each entry is split at every colon, and the part count
 * selects the form. Each part must be a signed decimal integer. Only the one-time form then checks
 * that the numbers make a real date and time. A wrong part count returns the default input, whose
 * outcome is wrong_part_count.
 */
#include "scheduler/logic/schedule_input.h"

#include <array>
#include <charconv>
#include <optional>
#include <system_error>
#include <vector>

#include "base/utf8.h"
#include "scheduler/logic/schedule_line.h"

namespace tv::scheduler {
namespace {

std::vector<std::string_view> split_at_colons(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // Every colon splits and empty parts are kept, so n colons give n+1 parts: "7::5" gives "7", ""
  // and "5".
  for (std::size_t at = text.find(':'); at != std::string_view::npos; at = text.find(':', start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

// An optional sign and decimal digits, with white space around them; the same texts
// the user would expect any integer field to take.
std::optional<long long> read_integer(std::string_view part, std::string_view field,
                                      std::string& error) {
  std::string_view text = utf8::strip_white_space(part);
  bool negative = false;
  // A lone sign leaves the text empty, which the digit check below rejects.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const bool all_digits =
      !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  if (!all_digits) {
    error = std::string(field) + "「" + std::string(part) + "」不是整數";
    return std::nullopt;
  }
  long long value = 0;
  // from_chars reads the digits without their sign, and a run beyond long long gives
  // result_out_of_range, which is reported as too large. Because negation comes afterwards,
  // "-9223372036854775808" is also reported as too large.
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{}) {
    error = std::string(field) + "「" + std::string(part) + "」的數字太大";
    return std::nullopt;
  }
  return negative ? -value : value;
}

template <std::size_t N>
std::optional<std::array<long long, N>> read_integers(const std::vector<std::string_view>& parts,
                                                      const std::array<std::string_view, N>& fields,
                                                      std::string& error) {
  std::array<long long, N> values{};
  // Stops at the first bad part, so `error` names only that field.
  for (std::size_t i = 0; i < N; ++i) {
    const auto value = read_integer(parts[i], fields[i], error);
    if (!value) return std::nullopt;
    values[i] = *value;
  }
  return values;
}

std::string out_of_range(std::string_view field, std::string_view range, long long value) {
  return std::string(field) + "必須在 " + std::string(range) + " 之間，輸入的是 " +
         std::to_string(value);
}

// Why the numbers make no calendar date and time, field by field from the year down,
// or no value when they make one.
std::optional<std::string> calendar_error(long long year, long long month, long long day,
                                          long long hour, long long minute) {
  if (year < 1 || year > 9999) return out_of_range("年份", "1~9999", year);
  if (month < 1 || month > 12) return out_of_range("月份", "1~12", month);
  // The day is tested with hour and minute 0, so its message comes before any hour or minute
  // message: 2023:2:29:25:0 reports that February has no 29th, not the hour.
  if (!make_local_datetime(year, month, day, 0, 0))
    return std::to_string(year) + "年" + std::to_string(month) + "月沒有" + std::to_string(day) +
           "日";
  if (hour < 0 || hour > 23) return out_of_range("小時", "0~23", hour);
  if (minute < 0 || minute > 59) return out_of_range("分鐘", "0~59", minute);
  return std::nullopt;
}

ScheduleInput unreadable(std::string error) {
  ScheduleInput input;
  input.outcome = ScheduleInput::Outcome::unreadable;
  input.error = std::move(error);
  return input;
}

}  // namespace

ScheduleInput convert_weekly_input(std::string_view text) {
  const auto parts = split_at_colons(text);
  if (parts.size() != 3) return {};
  std::string error;
  const auto numbers = read_integers<3>(parts, {"星期", "小時", "分鐘"}, error);
  if (!numbers) return unreadable(std::move(error));
  const auto [week, hour, minute] = *numbers;
  ScheduleInput input;
  input.outcome = ScheduleInput::Outcome::converted;
  input.time_value = format_weekly_value(week, hour, minute);
  input.description = describe_weekly(week, hour, minute);
  return input;
}

ScheduleInput convert_one_time_input(std::string_view text) {
  const auto parts = split_at_colons(text);
  if (parts.size() != 5) return {};
  std::string error;
  const auto numbers = read_integers<5>(parts, {"年份", "月份", "日", "小時", "分鐘"}, error);
  if (!numbers) return unreadable(std::move(error));
  const auto [year, month, day, hour, minute] = *numbers;
  // calendar_error runs first so the user learns which field is wrong; make_local_datetime then
  // builds the value.
  if (auto why = calendar_error(year, month, day, hour, minute)) return unreadable(*why);
  const auto datetime = make_local_datetime(year, month, day, hour, minute);
  if (!datetime) return unreadable("不是有效的日期時間");  // calendar_error names every case
  ScheduleInput input;
  input.outcome = ScheduleInput::Outcome::converted;
  input.time_value = format_one_time_value(*datetime);
  input.description = describe_one_time(*datetime);
  return input;
}

std::string parse_failure_message(std::string_view error) {
  return "解析格式失敗。ERR: " + std::string(error) + "\n請檢查格式是否正確。";
}

}  // namespace tv::scheduler
