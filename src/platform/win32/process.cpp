// Starting a book with CreateProcessW: no shell, no inherited handles, and the
// process and thread handles closed at once, as the tool neither waits nor keeps it.
#include "platform/process.h"

#include "platform/command_line.h"
#include "platform/win32/wide.h"

namespace tv::platform {
namespace {

StartResult failure(DWORD error) {
  return {false, static_cast<int>(error), win32::error_text(error)};
}

bool is_file(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// What CreateProcessW accepts as its program: a path to a file, or a bare name found
// where the system looks for it (with ".exe" added when it has no extension).
bool names_program(const std::string& candidate) {
  std::wstring wide;
  try {
    wide = win32::widen(candidate);
  } catch (...) {
    return false;
  }
  if (candidate.find_first_of("\\/:") != std::string::npos)
    return is_file(wide) || is_file(wide + L".exe");
  wchar_t found[MAX_PATH];
  return SearchPathW(nullptr, wide.c_str(), L".exe", MAX_PATH, found, nullptr) > 0 &&
         is_file(found);
}

StartResult create_process(std::wstring command_line) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, so it gets a copy of its own.
  command_line.push_back(L'\0');
  // In the tool's own process group: a group of its own would start a console book
  // with Ctrl+C turned off in its window.
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE,
                      CREATE_DEFAULT_ERROR_MODE, nullptr, nullptr, &startup, &process))
    return failure(GetLastError());
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return {true, 0, {}};
}

}  // namespace

StartResult start_detached(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return failure(ERROR_FILE_NOT_FOUND);
  if (argv[0].find('"') != std::string::npos) return failure(ERROR_INVALID_NAME);
  // The program in quotes, so a path with blanks is never cut at its first blank.
  std::string line = "\"" + argv[0] + "\"";
  for (std::size_t i = 1; i < argv.size(); ++i) {
    line += ' ';
    line += quote_windows_argument(argv[i]);
  }
  try {
    return create_process(win32::widen(line));
  } catch (const std::exception&) {
    return failure(ERROR_NO_UNICODE_TRANSLATION);
  }
}

std::vector<std::string> command_line_argv(std::string_view text) {
  return split_command_line_finding_program(text, names_program);
}

StartResult start_command_line(std::string_view text) {
  // The text goes to the system whole: it splits and searches the program itself,
  // and the book gets its command line exactly as written.
  try {
    return create_process(win32::widen(text));
  } catch (const std::exception&) {
    return failure(ERROR_NO_UNICODE_TRANSLATION);
  }
}

}  // namespace tv::platform
