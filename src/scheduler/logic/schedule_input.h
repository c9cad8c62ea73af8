#pragma once
// What the schedule editor's two entries turn into. The user types numbers separated
// by ":" (weekday:hour:minute, or year:month:day:hour:minute); each becomes the time
// value of a schedule line and the words of the confirmation box.
#include <string>
#include <string_view>

namespace tv::scheduler {

struct ScheduleInput {
  enum class Outcome {
    converted,         // `time_value` and `description` are set
    wrong_part_count,  // not the number of ":"-separated parts the form needs
    unreadable,        // a part is no integer, or the numbers make no date; see `error`
  };
  Outcome outcome = Outcome::wrong_part_count;
  std::string time_value;   // "FORMAT-A=..." or "FORMAT-B=..."
  std::string description;  // for "電子書 {} 將會在時間 {} 自動開啟!"
  std::string error;        // what is wrong, in the user's words
};

// "7:14:5": exactly three integers, each an optional sign and decimal digits with
// blanks around it allowed. No range is checked: a weekly line the scheduler can never
// match is still the user's to write.
ScheduleInput convert_weekly_input(std::string_view text);

// "2024:4:27:14:5": exactly five integers as above that make a real calendar date and
// time (years 1 to 9999).
ScheduleInput convert_one_time_input(std::string_view text);

// The box text for an unreadable input: "解析格式失敗。ERR: {}\n請檢查格式是否正確。".
std::string parse_failure_message(std::string_view error);

}  // namespace tv::scheduler
