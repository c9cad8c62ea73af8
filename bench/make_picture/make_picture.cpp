// Writes the benches' pictures without holding them in memory:
//   make_picture jpeg WIDTH HEIGHT FILE   a photograph-like JPEG
//   make_picture blank-png WIDTH HEIGHT FILE
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/big_pictures.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: make_picture jpeg|blank-png WIDTH HEIGHT FILE\n");
    return 2;
  }
  const std::string kind = argv[1];
  const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
  if (kind == "jpeg")
    tv::test::write_photo_jpeg(argv[4], width, height);
  else if (kind == "blank-png")
    tv::test::write_blank_png(argv[4], width, height);
  else
    return 2;
  return 0;
}
