#pragma once
// Registering the tool to start when the user logs in, in background mode.
#include <filesystem>
#include <string>

namespace tv::platform {

struct StartAtLoginEntry {
  std::string name;                   // the entry's name: "Tomevault"
  std::filesystem::path executable;   // the tool's executable in the tool folder
  std::filesystem::path working_dir;  // the tool folder
  std::string arguments;              // "--background"
};

// Creates or replaces the entry; throws std::system_error on failure.
void register_start_at_login(const StartAtLoginEntry& entry);

}  // namespace tv::platform
