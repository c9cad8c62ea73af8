#pragma once
// The tool's command line: three flags and help. A long option may be shortened to
// any leading part that names one option only.
#include <string>
#include <vector>

namespace tv::core {

struct CommandLineFlags {
  bool background = false;     // --background
  bool no_background = false;  // --no-background
  bool debug_mode = false;     // --debug-mode
};

struct CommandLineOutcome {
  enum class Kind { run, help, usage_error };
  Kind kind = Kind::run;
  CommandLineFlags flags;
  std::string text;  // help (standard output) or usage error (error stream)
  int exit_code = 0;
};

// `args`: everything after the program name. `program` names the tool in the usage.
CommandLineOutcome parse_command_line(const std::vector<std::string>& args,
                                      const std::string& program = "tomevault");

}  // namespace tv::core
