#pragma once
// Starting a book: a separate process that the tool neither waits for nor keeps a
// handle on. It inherits the tool's working directory and environment.
#include <string>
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

}  // namespace tv::platform
