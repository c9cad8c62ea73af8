#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/start_program.h"
#include "base/diagnostics.h"
#include "base/memory.h"
#include "imaging/picture.h"
#include "platform/tray_icon.h"

#ifdef _WIN32
#include "platform/win32/wide.h"
#endif

namespace {

int run(const char* argv0, std::vector<std::string> options) {
  tv::share_one_allocator_arena();
  int code = 1;
  try {
    code = tv::app::start_program(argv0, options);
  } catch (const std::exception& e) {
    tv::diag::error(e.what());
    code = 1;
  }
  // Background threads are abandoned here, as the process ends with the event loop:
  // running static destructors under their feet would be the crash, not the exit.
  // Nor do the image library's own ends run, which would remove its temporary files.
  tv::imaging::remove_picture_library_files();
  // Nor does the tray icon's own end run, which would take it out of the
  // notification area.
  tv::platform::remove_tray_icons();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace

#ifdef _WIN32
// The arguments as the system holds them, in UTF-16, so no name outside the ANSI code
// page is lost on the way in.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> options;
  for (int i = 1; i < argc; ++i)
    options.push_back(tv::platform::win32::narrow(argv[i]));
  const std::string argv0 = argc > 0 ? tv::platform::win32::narrow(argv[0]) : std::string();
  return run(argv0.c_str(), std::move(options));
}
#else
int main(int argc, char** argv) {
  return run(argv[0], std::vector<std::string>(argv + 1, argv + argc));
}
#endif
