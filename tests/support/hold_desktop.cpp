// Keeps Wine's desktop process alive for a whole test run. That process hosts the
// notification area, and Wine ends it a moment after the last program that used it
// has gone; a test whose program starts just then finds the old one going away. On
// Windows the shell is there for the whole session: so it is here, from before the
// first test to the end of the run, when wineserver -k ends this program.
//
// Prints "ready" once the notification area's window exists.
#include <windows.h>

#include <cstdio>

int main() {
  // Asking for the desktop window is what makes Wine start the desktop process.
  GetDesktopWindow();
  constexpr int kTries = 1200;  // 100 ms each: two minutes, for a slow first start
  for (int i = 0; !FindWindowW(L"Shell_TrayWnd", nullptr); ++i) {
    if (i == kTries) {
      std::fputs("hold_desktop: the notification area's window never came\n", stderr);
      return 1;
    }
    Sleep(100);
  }
  std::puts("ready");
  std::fflush(stdout);
  Sleep(INFINITE);
  return 0;
}
