/*
 * Reads and writes the config lines that schedule a book to open. Parsing strips the entry and
 * splits it into book name, form letter and value by matching the line pattern by hand. A weekly
 * value is then read by scanning for its keys, and a one-time value by a strict date reader that
 * ends in make_local_datetime. The format functions produce lines in the form these readers
 * accept, and the describe functions give the confirmation wording.
 */
#include "scheduler/logic/schedule_line.h"

#include "base/diagnostics.h"
#include "base/utf8.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>

namespace tv::scheduler {

namespace {

constexpr std::string_view kLinePrefix = "AutoOpen>[";
constexpr std::string_view kValueIntro = "]~[FORMAT-";

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

struct LineParts {
  std::string_view book_name;
  char form_letter;
  std::string_view value;
};

// The line pattern AutoOpen>\[(.*?)\]~\[FORMAT-(A|B)=(.*)\], anchored at the start:
// the shortest name that lets the rest match, and a value that runs to the last "]"
// (neither may hold a line feed, as "." does not match one).
std::optional<LineParts> split_line(std::string_view s) {
  if (s.substr(0, kLinePrefix.size()) != kLinePrefix) return std::nullopt;
  const std::size_t name_start = kLinePrefix.size();
  // Each position is tried as the end of the name, shortest first, and a candidate whose rest
  // fails is skipped rather than failing the line. For "AutoOpen>[a]~[FORMAT-C=x]~[FORMAT-A=y]"
  // the first intro is followed by C, so the name grows to "a]~[FORMAT-C=x" and the value is "y".
  for (std::size_t name_end = name_start; name_end < s.size(); ++name_end) {
    // A line feed inside the name ends the search, because the name may not span lines.
    if (s[name_end] == '\n') return std::nullopt;
    if (s.compare(name_end, kValueIntro.size(), kValueIntro) != 0) continue;
    const std::size_t letter = name_end + kValueIntro.size();
    if (letter + 1 >= s.size() || (s[letter] != 'A' && s[letter] != 'B') || s[letter + 1] != '=')
      continue;
    const std::size_t value_start = letter + 2;
    const std::size_t line_end = std::min(s.find('\n', value_start), s.size());
    // The value closes at the last "]" before the line end, so it may itself hold "]"; text after
    // that bracket on the same line is ignored.
    const std::size_t close = s.substr(0, line_end).rfind(']');
    if (close == std::string_view::npos || close < value_start) continue;
    return LineParts{s.substr(name_start, name_end - name_start), s[letter],
                     s.substr(value_start, close - value_start)};
  }
  return std::nullopt;
}

// Every (Week|Hour|Min):(\d+) from left to right; the last occurrence of a key wins.
void read_weekly_value(std::string_view value, AutoOpenTask& task) {
  struct Key {
    std::string_view word;
    std::optional<int> AutoOpenTask::*field;
  };
  // Member pointers let one loop fill whichever field its key names.
  static const Key keys[] = {{"Week:", &AutoOpenTask::week},
                             {"Hour:", &AutoOpenTask::hour},
                             {"Min:", &AutoOpenTask::minute}};
  std::size_t pos = 0;
  while (pos < value.size()) {
    bool matched = false;
    for (const Key& key : keys) {
      if (value.compare(pos, key.word.size(), key.word) != 0) continue;
      const std::size_t digits = pos + key.word.size();
      std::size_t end = digits;
      while (end < value.size() && is_ascii_digit(value[end]))
        ++end;
      // A key with no digits after it is no match; the loop tries the other keys, and if none
      // matches the scan moves on one character.
      if (end == digits) continue;
      int number = 0;
      const auto [ptr, ec] = std::from_chars(value.data() + digits, value.data() + end, number);
      // A run too long for an int, such as "Min:99999999999", leaves the field empty, and an empty
      // field matches no clock reading.
      task.*key.field = ec == std::errc{} ? std::optional<int>(number) : std::nullopt;
      pos = end;
      matched = true;
      break;
    }
    if (!matched) ++pos;
  }
}

// Reads a run of ASCII digits of an allowed length at `pos`.
std::optional<int> read_digits(std::string_view s, std::size_t& pos, std::size_t min_length,
                               std::size_t max_length) {
  std::size_t end = pos;
  while (end < s.size() && is_ascii_digit(s[end]))
    ++end;
  const std::size_t length = end - pos;
  // Length is checked before conversion, so at most four digits reach from_chars and the int
  // cannot overflow.
  if (length < min_length || length > max_length) return std::nullopt;
  int number = 0;
  std::from_chars(s.data() + pos, s.data() + end, number);
  pos = end;
  return number;
}

bool read_char(std::string_view s, std::size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

// "%Y-%m-%d %H:%M" as a strptime conversion takes it: a four-digit year, one or two
// digits for the other fields, white space between date and time, and nothing after
// the minute.
std::optional<LocalDateTime> read_one_time_value(std::string_view value) {
  std::size_t pos = 0;
  const auto year = read_digits(value, pos, 4, 4);
  if (!year || !read_char(value, pos, '-')) return std::nullopt;
  const auto month = read_digits(value, pos, 1, 2);
  if (!month || !read_char(value, pos, '-')) return std::nullopt;
  const auto day = read_digits(value, pos, 1, 2);
  if (!day) return std::nullopt;
  const std::size_t blanks_start = pos;
  std::size_t n;
  // Any white space, measured by its UTF-8 length, may separate the date from the time, but at
  // least one such character is required.
  while (pos < value.size() && (n = utf8::white_space_length_at(value, pos)) != 0)
    pos += n;
  if (pos == blanks_start) return std::nullopt;
  const auto hour = read_digits(value, pos, 1, 2);
  if (!hour || !read_char(value, pos, ':')) return std::nullopt;
  const auto minute = read_digits(value, pos, 1, 2);
  // Text after the minute rejects the value, as in "2024-4-27 14:5x".
  if (!minute || pos != value.size()) return std::nullopt;
  // The digits may still make no date, such as 2023-02-29, which gives no value here.
  return make_local_datetime(*year, *month, *day, *hour, *minute);
}

bool is_leap_year(long long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

std::optional<LocalDateTime> make_local_datetime(long long year, long long month, long long day,
                                                 long long hour, long long minute) {
  static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  // February gets 29 days in leap years: 2000 and 2024 qualify, 1900 does not.
  const int days = kDaysInMonth[month - 1] + (month == 2 && is_leap_year(year) ? 1 : 0);
  if (day < 1 || day > days || hour < 0 || hour > 23 || minute < 0 || minute > 59)
    return std::nullopt;
  return LocalDateTime{static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
                       static_cast<int>(hour), static_cast<int>(minute)};
}

ParsedLine parse_auto_open_line(std::string_view entry) {
  // Outer white space is stripped before matching, so an indented line still reads.
  const auto parts = split_line(utf8::strip_white_space(entry));
  if (!parts) return {};
  AutoOpenTask task;
  task.book_name = std::string(parts->book_name);
  if (parts->form_letter == 'A') {
    task.type = TaskType::weekly;
    read_weekly_value(parts->value, task);
    // A weekly line always gives a task, even with no keys at all, in which case week, hour and
    // minute read as 0.
    return {std::move(task), false};
  }
  task.type = TaskType::one_time;
  const auto datetime = read_one_time_value(parts->value);
  // Only a bad one-time value sets the flag; an entry that is no schedule line returns the default
  // with the flag false.
  if (!datetime) return {std::nullopt, true};
  task.datetime = *datetime;
  return {std::move(task), false};
}

std::vector<AutoOpenTask> read_tasks(const std::vector<std::string>& auto_open_list,
                                     std::ostream& console) {
  std::vector<AutoOpenTask> tasks;
  for (const std::string& entry : auto_open_list) {
    ParsedLine parsed = parse_auto_open_line(entry);
    if (parsed.task) {
      tasks.push_back(std::move(*parsed.task));
    } else if (parsed.invalid_one_time_value) {
      diag::line(console,
                 "[排程] 指定時間無效，已略過: " + std::string(utf8::strip_white_space(entry)));
    }
  }
  return tasks;
}

std::string format_weekly_value(long long week, long long hour, long long minute) {
  return "FORMAT-A=Week:" + std::to_string(week) + "Hour:" + std::to_string(hour) +
         "Min:" + std::to_string(minute);
}

std::string format_one_time_value(const LocalDateTime& datetime) {
  // Four year digits even before the year 1000, so that the line always reads back.
  char text[64];
  // %02d pads the month, day, hour and minute, which the reader's one-or-two-digit fields accept.
  std::snprintf(text, sizeof text, "FORMAT-B=%04d-%02d-%02d %02d:%02d", datetime.year,
                datetime.month, datetime.day, datetime.hour, datetime.minute);
  return text;
}

std::string format_schedule_line(std::string_view book_name, std::string_view time_value) {
  std::string line = "AutoOpen>[";
  line += book_name;
  line += "]~[";
  line += time_value;
  line += "]";
  return line;
}

std::string describe_weekly(long long week, long long hour, long long minute) {
  return "每個星期" + std::to_string(week) + "的 " + std::to_string(hour) + "點 " +
         std::to_string(minute) + "分";
}

std::string describe_one_time(const LocalDateTime& datetime) {
  return std::to_string(datetime.year) + "年 " + std::to_string(datetime.month) +
         "月:" + std::to_string(datetime.day) + "日:" + std::to_string(datetime.hour) +
         "點:" + std::to_string(datetime.minute) + "分";
}

}  // namespace tv::scheduler
