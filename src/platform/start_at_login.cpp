// The parts of the start at login that are the same text on every platform; the
// entry itself is written by posix/ or win32/.
#include "platform/start_at_login.h"

#include "base/errors.h"
#include "base/file_io.h"
#include "platform/command_line.h"
#include "platform/instance_lock.h"

namespace tv::platform {

std::string windows_path_join(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (!out.empty() && out.back() != '\\' && out.back() != '/') out += '\\';
  out += name;
  return out;
}

std::string run_value_data(const StartAtLoginEntry& entry) {
  const std::string executable = file::u8(entry.executable);
  if (executable.find('"') != std::string::npos) {
    throw ValueError("執行檔路徑不能包含雙引號: " + executable);
  }
  std::string data = "\"" + executable + "\"";
  for (const std::string& argument : entry.arguments) {
    data += ' ';
    data += quote_windows_argument(argument);
  }
  return data;
}

std::filesystem::path login_executable(const std::filesystem::path& tool_folder) {
#ifdef _WIN32
  return file::from_u8(windows_path_join(file::u8(tool_folder), "卷閣.exe"));
#else
  return current_executable();
#endif
}

std::optional<std::filesystem::path> login_start_folder(
    const std::vector<std::string>& arguments, const std::vector<std::string>& entry_arguments) {
#ifdef _WIN32
  if (arguments == entry_arguments) return current_executable().parent_path();
#endif
  return std::nullopt;
}

}  // namespace tv::platform
