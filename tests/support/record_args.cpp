// Writes the argument vector it was started with, one argument per line, to the
// file named by RECORD_ARGS_OUT, so a test can see exactly what a launcher passed.
// On Windows the arguments are read in UTF-16 and written as UTF-8, so what the test
// compares is what the launcher meant, whatever the ANSI code page.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

int record(const std::vector<std::string>& args) {
  const char* out = std::getenv("RECORD_ARGS_OUT");
  if (!out) return 3;
  const char* delay = std::getenv("RECORD_ARGS_SLEEP");
  std::FILE* f = std::fopen(out, "wb");
  if (!f) return 4;
  std::fprintf(f, "%d\n", static_cast<int>(args.size()));
  for (const std::string& arg : args)
    std::fprintf(f, "[%s]\n", arg.c_str());
  std::fclose(f);
#ifdef _WIN32
  if (delay) Sleep(static_cast<DWORD>(std::atoi(delay)) * 1000);
#else
  if (delay) sleep(static_cast<unsigned>(std::atoi(delay)));
#endif
  return 0;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
    std::string arg(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, arg.data(), size, nullptr, nullptr);
    args.push_back(arg);
  }
  return record(args);
}
#else
int main(int argc, char** argv) { return record(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
