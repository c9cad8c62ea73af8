// A Windows book that reports whether Ctrl+C reaches it: writes "ignored" or "heard" to
// the file named by REPORT_CTRL_C_OUT. A process started in a process group of its own
// has Ctrl+C turned off from its start; one started in the group of the program that
// started it hears Ctrl+C in its console as that program does.
#include <windows.h>
// After windows.h, which it needs.
#include <winternl.h>

#include <cstdio>
#include <cstdlib>

int main() {
  const char* out = std::getenv("REPORT_CTRL_C_OUT");
  if (!out) return 3;
    // The system keeps the start's choice in the process parameters' console flags,
    // the second field after the four 32-bit ones that this header calls Reserved1.
    // The compiler sees NtCurrentTeb's fixed-address read as out of bounds; it is the
    // system's own way to the thread's block.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
  const RTL_USER_PROCESS_PARAMETERS* parameters =
      NtCurrentTeb()->ProcessEnvironmentBlock->ProcessParameters;
#pragma GCC diagnostic pop
  const auto console_flags =
      static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(parameters->Reserved2[1]));
  std::FILE* f = std::fopen(out, "wb");
  if (!f) return 4;
  std::fputs((console_flags & 1) ? "ignored" : "heard", f);
  std::fclose(f);
  return 0;
}
