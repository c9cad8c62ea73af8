#pragma once
// Starting a book: a separate process that the tool neither waits for nor keeps a
// handle on. It inherits the tool's working directory and environment, and nothing
// else of the tool's own start: every signal at its default, none blocked, and no
// descriptor open but the three standard streams.
#include <string>
#include <string_view>
#include <vector>

namespace tv::platform {

struct StartResult {
  bool started = false;
  int error_code = 0;      // the system's error number when not started
  std::string error_text;  // the system's own text for it
};

// Starts argv[0] with the arguments argv[1..]; argv[0] without a directory part is
// looked up on PATH. Never goes through a shell.
StartResult start_detached(const std::vector<std::string>& argv);

// The argument vector for a whole Windows command line, its program found as
// split_command_line_finding_program says: a prefix is the program when it names an
// existing file that is not a folder (a name without "/" is looked up on PATH).
std::vector<std::string> command_line_argv(std::string_view text);

// Starts a whole Windows command line, as the Windows process start takes it.
StartResult start_command_line(std::string_view text);

}  // namespace tv::platform
