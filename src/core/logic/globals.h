#pragma once
// Values fixed once at start-up and never changed afterwards.
#include <filesystem>
#include <string>

namespace tv::core {

struct Globals {
  std::filesystem::path root_dir;  // the working directory at start: the tool folder
  std::filesystem::path config;    // root_dir / "config.ini"
};

// Fixes root_dir and config from the current working directory. Called once by
// start_program before anything reads them.
void fix_globals();
const Globals& globals();

inline constexpr const char* version = "3.1beta2";

}  // namespace tv::core
