// Writes the argument vector it was started with, one argument per line, to the
// file named by RECORD_ARGS_OUT, so a test can see exactly what a launcher passed.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const char* out = std::getenv("RECORD_ARGS_OUT");
  if (!out) return 3;
  const char* delay = std::getenv("RECORD_ARGS_SLEEP");
  std::FILE* f = std::fopen(out, "w");
  if (!f) return 4;
  std::fprintf(f, "%d\n", argc - 1);
  for (int i = 1; i < argc; ++i)
    std::fprintf(f, "[%s]\n", argv[i]);
  std::fclose(f);
  if (delay) sleep(static_cast<unsigned>(std::atoi(delay)));
  return 0;
}
