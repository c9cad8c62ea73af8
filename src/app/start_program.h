#pragma once
#include <string>
#include <vector>

namespace tv::app {

// The process body: the single-instance guard, the first writing-out of the
// pictures and the start-up guard around the application object. Gives the exit code.
int start_program(const char* argv0, const std::vector<std::string>& options);

}  // namespace tv::app
