// A book's path text from config.ini, split by the Windows rules into the argument
// vector of the process the tool starts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t characters = 0;
  for (const auto& argument : tv::platform::split_windows_command_line(text))
    characters += argument.size();
  // Splitting only drops quotes, backslashes and blanks; it never makes text up.
  if (characters > text.size()) std::abort();
  return 0;
}
