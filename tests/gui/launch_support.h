#pragma once
// For tests that start real books: the test program record_args writes the argument
// vector it got to a file, which these helpers wait for and read back.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/tk_harness.h"

namespace tv::test {

// Sets RECORD_ARGS_OUT for the children started while alive (the children inherit
// the tool's environment) and clears it and RECORD_ARGS_SLEEP again at the end.
class RecordedArgs {
 public:
  explicit RecordedArgs(std::filesystem::path file) : file_(std::move(file)) {
    setenv("RECORD_ARGS_OUT", file_.c_str(), 1);
  }
  ~RecordedArgs() {
    unsetenv("RECORD_ARGS_OUT");
    unsetenv("RECORD_ARGS_SLEEP");
  }
  RecordedArgs(const RecordedArgs&) = delete;
  RecordedArgs& operator=(const RecordedArgs&) = delete;

  // The arguments of the started child, once it has written them all; no value when
  // nothing was written within the time (no child ran).
  std::optional<std::vector<std::string>> wait(int timeout_ms = kDeadlineMs) const {
    std::optional<std::vector<std::string>> got;
    static_cast<void>(pump_until([&] { return (got = read()).has_value(); }, timeout_ms));
    return got;
  }

  // Whether a child wrote anything.
  bool written() const { return std::filesystem::exists(file_); }

 private:
  std::optional<std::vector<std::string>> read() const {
    std::ifstream in(file_);
    std::string count_line;
    if (!in || !std::getline(in, count_line) || count_line.empty()) return std::nullopt;
    const int count = std::atoi(count_line.c_str());
    std::vector<std::string> args;
    std::string line;
    while (static_cast<int>(args.size()) < count && std::getline(in, line)) {
      if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
      args.push_back(line.substr(1, line.size() - 2));
    }
    if (static_cast<int>(args.size()) != count) return std::nullopt;
    return args;
  }

  std::filesystem::path file_;
};

// A copy of record_args at `folder`/`name`, so a test can use a path with spaces.
inline std::filesystem::path copy_record_args(const std::filesystem::path& folder,
                                              const std::string& name) {
  std::filesystem::create_directories(folder);
  const std::filesystem::path copy = folder / name;
  std::filesystem::copy_file(RECORD_ARGS_PATH, copy,
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
  return copy;
}

}  // namespace tv::test
