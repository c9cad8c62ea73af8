#pragma once
// Registering the tool to start when the user logs in, in background mode. Windows
// keeps such a start as a value under the current user's Run key: a command line and
// nothing else. The Linux desktops keep it as an autostart entry, which also names
// the folder to start in.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv::platform {

struct StartAtLoginEntry {
  std::string name;                    // the Run value's name, the entry file's base name
  std::filesystem::path executable;    // absolute; what the login starts
  std::filesystem::path tool_folder;   // absolute; where the start has to work
  std::vector<std::string> arguments;  // after the executable
};

// Creates the entry, or replaces the one of the same name, so registering twice
// leaves one. Windows: the value `name` (REG_SZ) under
// HKCU\Software\Microsoft\Windows\CurrentVersion\Run, opened (not created) with
// KEY_SET_VALUE only, holding run_value_data(entry). Elsewhere:
// autostart_entry_path(name) holding desktop_entry_text(entry), written all or
// nothing. Throws on failure (std::system_error, tv::IoError, tv::ValueError for a
// path the entry cannot hold) and leaves an existing entry as it was.
void register_start_at_login(const StartAtLoginEntry& entry);

// The program a login starts for the tool in `tool_folder`. Windows: the tool's own
// file name, "卷閣.exe", in that folder, whatever name this process was started
// under. Elsewhere: this process's executable, as the desktop entry must name a
// program that exists.
std::filesystem::path login_executable(const std::filesystem::path& tool_folder);

// The folder a start has to move into before the tool folder is taken from the
// working directory, or no value. The Run value cannot name a working directory and
// Windows starts it in a folder of its own choosing, so there a start whose arguments
// are exactly `entry_arguments` moves into its executable's folder: the tool folder,
// since the value names the executable in it. The desktop entry names its folder
// itself, so elsewhere nothing moves.
std::optional<std::filesystem::path> login_start_folder(
    const std::vector<std::string>& arguments, const std::vector<std::string>& entry_arguments);

// --- the texts of the two forms, the same on every platform so both are tested here

// `folder` and `name` joined by the Windows path rules: a backslash between the two
// unless `folder` already ends in a path separator ("\" or "/").
std::string windows_path_join(std::string_view folder, std::string_view name);

// The Run value's data: the executable in double quotes, then each argument after one
// blank, quoted by the Windows command-line rules when it needs it
// ("\"C:\\tools\\卷閣.exe\" --background"). Throws tv::ValueError for an executable
// that holds a double quote, which no quoting can carry.
std::string run_value_data(const StartAtLoginEntry& entry);

}  // namespace tv::platform
