#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/start_program.h"
#include "imaging/picture.h"

int main(int argc, char** argv) {
  int code = 1;
  try {
    code = tv::start_program(argv[0], std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << "[err]" << e.what() << std::endl;
    code = 1;
  }
  // Background threads are abandoned here, as the process ends with the event loop:
  // running static destructors under their feet would be the crash, not the exit.
  // Nor do the image library's own ends run, which would remove its temporary files.
  tv::imaging::remove_picture_library_files();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(code);
}
